#include "core/ui/msgbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace msgbox {

namespace {

// Past this many characters a word may break: a path's parts fit the
// narrowest box on lines of their own.
constexpr int kLongestUnbroken = 24;
// A word longer than this (about five lines of the box) keeps its start and
// its end: the box stays within the display's height.
constexpr int kLongestWord = 300;
constexpr int kWidth = 600;
constexpr int kDisplayMargin = 40;

QString middleElided(const QString &word)
{
    if (word.size() <= kLongestWord)
        return word;
    const int kept = kLongestWord - 1;
    return word.left(kept / 2) + QChar(0x2026) + word.right(kept - kept / 2);
}

// The marks that open a direction (embeddings, overrides, isolates) and
// those that close one.
bool opensEmbedding(QChar ch)
{
    return ch == QChar(0x202A) || ch == QChar(0x202B) || ch == QChar(0x202D) || ch == QChar(0x202E);
}
bool opensIsolate(QChar ch)
{
    return ch == QChar(0x2066) || ch == QChar(0x2067) || ch == QChar(0x2068);
}
constexpr char16_t kClosesEmbedding = 0x202C;
constexpr char16_t kClosesIsolate = 0x2069;

void wrapped(QLabel *label)
{
    if (!label)
        return;
    label->setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
}

}  // namespace

Box::Box(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
    : QMessageBox(icon, withoutOpenDirections(title), breakable(withoutOpenDirections(text)), buttons, parent)
{
    // Messages carry names people typed (customers, callers): never markup.
    setTextFormat(Qt::PlainText);
    // A path or a record named in a message can be copied from it.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // At the default size the dots and breves of capitals ("Ö", "Ü", "İ",
    // "Ğ") come out faint enough to look cut; a touch screen wants larger
    // type anyway.
    setProperty("class", QStringLiteral("message"));
}

void Box::setDetail(const QString &detail)
{
    setInformativeText(breakable(withoutOpenDirections(detail)));
}

int Box::widthOn(int displayWidth)
{
    return std::min(kWidth, displayWidth - 2 * kDisplayMargin);
}

bool Box::event(QEvent *event)
{
    const bool handled = QMessageBox::event(event);
    switch (event->type()) {
    // Qt sizes the box to its text again on each layout request.
    case QEvent::LayoutRequest:
    case QEvent::Show:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
        holdWidth();
        break;
    default:
        break;
    }
    return handled;
}

void Box::holdWidth()
{
    if (!isVisible() || !layout())
        return;
    const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen();
    const int width = widthOn(display ? display->availableGeometry().width() : kWidth + 2 * kDisplayMargin);
    wrapped(findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
    wrapped(findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                     : layout()->totalMinimumSize().height();
    setFixedSize(width, height);
    // What the labels' wrapping asked for is done: no request to size anew.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

QString withoutOpenDirections(const QString &text)
{
    // Where each direction still open was opened, innermost last.
    struct Open {
        qsizetype at;
        bool isolate;
    };
    QList<Open> open;
    QList<qsizetype> dropped;
    const auto dropOpen = [&] {
        for (const Open &mark : std::as_const(open))
            dropped << mark.at;
        open.clear();
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar ch = text.at(at);
        if (opensEmbedding(ch) || opensIsolate(ch)) {
            open << Open{at, opensIsolate(ch)};
        } else if (ch == kClosesEmbedding) {
            if (!open.isEmpty() && !open.last().isolate)
                open.removeLast();
        } else if (ch == kClosesIsolate) {
            // An isolate's end closes what was opened within it too.
            const auto isolate = std::find_if(open.crbegin(), open.crend(), [](const Open &mark) { return mark.isolate; });
            if (isolate != open.crend())
                open.resize(open.size() - 1 - std::distance(open.crbegin(), isolate));
        } else if (ch == u'\n' || ch == QChar::ParagraphSeparator) {
            dropOpen();
        }
    }
    dropOpen();
    QString kept = text;
    std::sort(dropped.begin(), dropped.end());
    for (auto mark = dropped.crbegin(); mark != dropped.crend(); ++mark)
        kept.remove(*mark, 1);
    return kept;
}

QString breakable(const QString &text)
{
    const QChar kMayBreak(0x200B);
    QString result;
    result.reserve(text.size() + text.size() / kLongestUnbroken);
    const auto addWord = [&](const QString &word) {
        int run = 0;
        for (const QChar ch : middleElided(word)) {
            result += ch;
            ++run;
            // After a path's separator, else at the longest.
            if (ch == u'/' || ch == u'\\' || run >= kLongestUnbroken) {
                result += kMayBreak;
                run = 0;
            }
        }
    };
    QString word;
    for (const QChar ch : text) {
        if (!ch.isSpace()) {
            word += ch;
            continue;
        }
        addWord(word);
        word.clear();
        result += ch;
    }
    addWord(word);
    return result;
}

void show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    Box box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButton defaultButton)
{
    return ask(parent, icon, title, text, QString(), defaultButton);
}

bool ask(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text, const QString &detail,
         QMessageBox::StandardButton defaultButton)
{
    Box box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDetail(detail);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace msgbox
