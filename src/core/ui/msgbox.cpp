#include "core/ui/msgbox.h"

#include "platform/turkishtext.h"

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
    : QMessageBox(icon, trtext::withoutOpenDirections(title), breakable(trtext::withoutOpenDirections(text)), buttons, parent)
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
    setInformativeText(breakable(trtext::withoutOpenDirections(detail)));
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
