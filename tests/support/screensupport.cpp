#include "support/screensupport.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QWidget>

#include <utility>

namespace testsupport {

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

void deleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            windows << window;
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

void click(QWidget *window, const QString &button)
{
    auto *pressed = window->findChild<QAbstractButton *>(button);
    QVERIFY2(pressed, qPrintable(button));
    pressed->click();
}

void doubleTap(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

void addScreenSizeRows()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024 × 768") << QSize(1024, 768);
    QTest::newRow("1366 × 768") << QSize(1366, 768);
}

namespace {

// What a scroll area shows may reach past the window: it scrolls. The
// scroll area of a long form is the only one whose controls are still read
// for cut captions and numbers, and for what lies past a side that does
// not scroll; a list's are its own affair.
struct Scrolling {
    const QAbstractScrollArea *area = nullptr;
    bool list = false;
};

Scrolling scrolls(const QWidget *control, const QWidget *window)
{
    for (const QWidget *up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        if (area && area->viewport() == up)
            return {area, !qobject_cast<const QScrollArea *>(area)};
    }
    return {};
}

QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

bool looksLikeANumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9][0-9.,]*\\s*$"));
    return number.match(text).hasMatch();
}

// The text a control shows on one line and the room it has for it; no text
// where the control wraps, scrolls or draws rich text.
std::pair<QString, QSize> shownText(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return {button->text(), button->size()};
    if (const auto *label = qobject_cast<const QLabel *>(control); label && !label->wordWrap())
        return {label->text(), label->contentsRect().size()};
    if (const auto *choice = qobject_cast<const QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(choice);
        option.editable = choice->isEditable();
        const QRect field =
            choice->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, choice);
        return {choice->currentText(), field.size()};
    }
    // A box inside a choice or number box is the outer control's affair; a
    // long text typed into a box scrolls, a number or a shown value must not.
    if (const auto *box = qobject_cast<const QLineEdit *>(control);
        box && !box->parentWidget()->inherits("QComboBox") && !box->parentWidget()->inherits("QAbstractSpinBox")
        && (box->isReadOnly() || looksLikeANumber(box->text()))) {
        QStyleOptionFrame option;
        option.initFrom(box);
        const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        constexpr int kInnerMargin = 2;  // QLineEdit's own margin at each side
        const QMargins margins = box->textMargins();
        const QString text = box->echoMode() == QLineEdit::Normal ? box->text() : QString();
        return {text, QSize(box->width() - 2 * (frame + kInnerMargin) - margins.left() - margins.right(),
                            box->height())};
    }
    return {};
}

// The headers of a grid's visible columns that are cut.
QStringList cutHeaders(const QHeaderView *header)
{
    QStringList cut;
    const QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return cut;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
        if (!text.isEmpty() && needed > header->sectionSize(section))
            cut << QStringLiteral("\"%1\" needs %2 in %3").arg(text).arg(needed).arg(header->sectionSize(section));
    }
    return cut;
}

}  // namespace

QStringList unfittedControls(QWidget *window, const QSize &size)
{
    // A window that its opener has shown is measured as it opened: without
    // a window manager nothing makes it smaller than it asked to be.
    if (!window->isVisible()) {
        window->showNormal();
        window->resize(size);
    }
    QCoreApplication::processEvents();
    QStringList unfitted;
    const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (window->width() > size.width() || window->height() > size.height())
        unfitted << QStringLiteral("the window: %1×%2").arg(window->width()).arg(window->height());
    else if (window->layout() && (smallest.width() > size.width() || smallest.height() > size.height()))
        unfitted << QStringLiteral("the window: at least %1×%2").arg(smallest.width()).arg(smallest.height());
    const QRect inside(QPoint(0, 0), window->size());
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const Scrolling scrolling = scrolls(control, window);
        if (!control->isVisibleTo(window) || control->isWindow() || control->width() <= 0 || scrolling.list
            || control->property("cutByView").toBool())
            continue;
        const QString name = nameOf(control);
        const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
        QRect allowed = inside;
        if (scrolling.area) {
            const QWidget *viewport = scrolling.area->viewport();
            const QRect shown(viewport->mapTo(window, QPoint(0, 0)), viewport->size());
            allowed = scrolling.area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                          ? QRect(shown.left(), at.top(), shown.width(), at.height())
                          : at;
        }
        if (!allowed.contains(at))
            unfitted << QStringLiteral("%1: outside the window at %2,%3 %4×%5")
                            .arg(name)
                            .arg(at.x())
                            .arg(at.y())
                            .arg(at.width())
                            .arg(at.height());
        if (const auto *header = qobject_cast<const QHeaderView *>(control)) {
            for (const QString &cut : cutHeaders(header))
                unfitted << QStringLiteral("%1: header %2").arg(nameOf(header->parentWidget()), cut);
            continue;
        }
        const auto [text, room] = shownText(control);
        if (text.isEmpty() || Qt::mightBeRichText(text))
            continue;
        const QSize needed = control->fontMetrics().size(Qt::TextShowMnemonic, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            unfitted << QStringLiteral("%1: \"%2\" needs %3×%4 in %5×%6")
                            .arg(name, text)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height());
    }
    return unfitted;
}

bool screenshotsWanted()
{
    return qEnvironmentVariable("DALVEX_SCREENSHOTS") == QLatin1String("1");
}

QString screenshotFolder()
{
    static const QString folder = [] {
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("dalvex-screenshots-%1-XXXXXX")
                                                    .arg(QCoreApplication::applicationName())));
        if (!dir.isValid())
            return QString();
        dir.setAutoRemove(false);
        qInfo("screenshots in %s", qPrintable(dir.path()));
        return dir.path();
    }();
    return folder;
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    return !screenshotsWanted() || saveScreenshot(widget->grab().toImage(), name);
}

bool saveScreenshot(const QImage &image, const QString &name)
{
    if (!screenshotsWanted())
        return true;
    const QString folder = screenshotFolder();
    return !folder.isEmpty() && image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace testsupport
