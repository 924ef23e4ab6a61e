#include "support/screensupport.h"

#include "platform/turkishtext.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>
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

QString withoutBreaks(QString shown)
{
    return shown.remove(QChar(0x200B));
}

QList<QWidget *> shownWindows()
{
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

QWidget *shownWindow(const QString &objectName)
{
    for (QWidget *window : shownWindows()) {
        if (window->objectName() == objectName)
            return window;
    }
    return nullptr;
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

void onceRunning(std::function<bool()> ready, std::function<void()> then)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, ready = std::move(ready), then = std::move(then)] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Ok);
            return;
        }
        if (!ready())
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start(20);
}

void click(QWidget *window, const QString &button)
{
    auto *pressed = window->findChild<QAbstractButton *>(button);
    QVERIFY2(pressed, qPrintable(button));
    pressed->click();
}

QStringList rightClickMenu(QWidget *widget, const QString &choose)
{
    QStringList entries;
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
            return;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            entries << action->text();
            if (action->text() == choose)
                chosen = action;
        }
        menu->close();
        if (chosen)
            chosen->trigger();
    });
    QWidget *window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, widget->mapTo(window, widget->rect().center()));
    QTest::qWait(50);
    return entries;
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

QStringList overlappingTexts(const QList<QPair<QString, QRectF>> &texts)
{
    QStringList overlapping;
    for (int one = 0; one < texts.size(); ++one) {
        for (int other = one + 1; other < texts.size(); ++other) {
            if (texts.at(one).second.intersects(texts.at(other).second))
                overlapping << texts.at(one).first + QStringLiteral(" / ") + texts.at(other).first;
        }
    }
    return overlapping;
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

// A list's filter or footer cell that the view's edge cuts, or a control
// inside one: the rest shows when the list scrolls.
bool cutByView(const QWidget *control, const QWidget *window)
{
    for (const QWidget *up = control; up && up != window; up = up->parentWidget())
        if (up->property("cutByView").toBool())
            return true;
    return false;
}

QString nameOf(const QWidget *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// A figure: an amount, a quantity, a code, a date or a time of day.
bool looksLikeANumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9][0-9.,:/]*\\s*$"));
    return number.match(text).hasMatch();
}

// A line that is a figure, with its currency where it has one ("12,50 TL").
bool looksLikeAFigureLine(QString line)
{
    line = line.trimmed();
    if (line.endsWith(QLatin1String(" TL")))
        line.chop(3);
    return looksLikeANumber(line);
}

// A control that shows data may end a long name with "…" (its property
// "elidesData"); a figure it shows, or a line of it that is one, is never
// cut. What it shows is then the text to measure: its "shownText", where it
// tells it; none where it also tells that what it shows fits ("shownFits":
// its lines may take types of their own). The whole text where a figure is
// cut or what it shows does not fit.
QString measuredText(const QWidget *control, const QString &text)
{
    if (!control->property("elidesData").toBool())
        return text;
    const QVariant told = control->property("shownText");
    if (!told.isValid())
        return looksLikeAFigureLine(text) ? text : QString();
    const QString shown = told.toString();
    const QStringList wholeLines = text.split(QLatin1Char('\n'));
    const QStringList shownLines = shown.split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < wholeLines.size(); ++line) {
        if (looksLikeAFigureLine(wholeLines.at(line)) && shownLines.value(line) != wholeLines.at(line))
            return text;
    }
    const QVariant fits = control->property("shownFits");
    if (fits.isValid())
        return fits.toBool() ? QString() : text;
    return shown;
}

// A figure of a line that the control, telling what it shows, shows
// otherwise (cut, ending with "…"): a figure read as another; empty when
// every figure shows whole.
QString figureShownCut(const QWidget *control, const QString &text)
{
    const QVariant told = control->property("shownText");
    if (!control->property("elidesData").toBool() || !told.isValid())
        return {};
    const QStringList wholeLines = text.split(QLatin1Char('\n'));
    const QStringList shownLines = told.toString().split(QLatin1Char('\n'));
    for (qsizetype line = 0; line < wholeLines.size(); ++line) {
        if (looksLikeAFigureLine(wholeLines.at(line)) && shownLines.value(line) != wholeLines.at(line))
            return QStringLiteral("\"%1\" shown as \"%2\"").arg(wholeLines.at(line), shownLines.value(line));
    }
    return {};
}

// The width a box shows its text in.
int textRoomOf(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    constexpr int kInnerMargin = 2;  // QLineEdit's own margin at each side
    const QMargins margins = box->textMargins();
    return box->width() - 2 * (frame + kInnerMargin) - margins.left() - margins.right();
}

// A box, typed into or not, that shows the end of a text wider than it and
// hides its start: a name read from its last letters. A data box that draws
// its text itself shows the start; a number or date box is its own affair.
bool showsItsEnd(const QLineEdit *box)
{
    const bool drawsItself = box->property("elidesData").toBool() && box->isReadOnly();
    if (drawsItself || box->echoMode() != QLineEdit::Normal || box->cursorPosition() == 0
        || (box->parentWidget() && box->parentWidget()->inherits("QAbstractSpinBox")))
        return false;
    return box->fontMetrics().horizontalAdvance(box->text()) > textRoomOf(box);
}

// The text a control shows on one line and the room it has for it; no text
// where the control wraps, scrolls or draws rich text.
std::pair<QString, QSize> shownText(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return {button->text(), button->size()};
    if (const auto *label = qobject_cast<const QLabel *>(control); label && !label->wordWrap())
        return {label->text(), label->contentsRect().size()};
    // A frame's title runs no further than the frame.
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return {group->title(), group->size()};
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
        const QString text = box->echoMode() == QLineEdit::Normal ? box->text() : QString();
        return {text, QSize(textRoomOf(box), box->height())};
    }
    return {};
}

// A closed choice that, as it is drawn, shows neither its whole text nor its
// start ending with "…"; empty for one that does, or for no choice.
QString choiceCut(QWidget *control)
{
    auto *choice = qobject_cast<QComboBox *>(control);
    if (!choice || choice->isEditable() || choice->currentText().isEmpty())
        return {};
    choice->grab();  // drawn as the user sees it
    const QVariant told = choice->property("shownText");
    if (!told.isValid())
        return QStringLiteral("\"%1\" drawn by no one who tells what it shows").arg(choice->currentText());
    const QString shown = told.toString();
    // A mark the choice leaves open is not drawn.
    const QString whole = trtext::withoutOpenDirections(choice->currentText());
    const QChar ellipsis(0x2026);
    if (shown == whole || (shown.size() > 1 && shown.endsWith(ellipsis) && whole.startsWith(shown.chopped(1))))
        return {};
    return QStringLiteral("shows \"%1\" of \"%2\"").arg(shown, whole);
}

// What a header section needs, as the header measures it itself: its
// caption in bold (as a style sheet or a selected column draws it), with
// the section's padding and sort arrow.
class HeaderMeasure : public QHeaderView {
public:
    static QSize needed(const QHeaderView *header, int section)
    {
        return (header->*(&HeaderMeasure::sectionSizeFromContents))(section);
    }
};

// The headers of a grid's visible columns that are cut.
QStringList cutHeaders(const QHeaderView *header)
{
    QStringList cut;
    const QAbstractItemModel *model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return cut;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const QString text = model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        const int needed = HeaderMeasure::needed(header, section).width();
        if (!text.isEmpty() && needed > header->sectionSize(section))
            cut << QStringLiteral("\"%1\" needs %2 in %3").arg(text).arg(needed).arg(header->sectionSize(section));
    }
    return cut;
}

// Where in its cell a cell's text is drawn.
QRect textArea(const QAbstractItemView *view, const QModelIndex &index, const QRect &cell)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int width = view->sizeHintForIndex(index).width() - 2 * margin;
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const int left = alignment & Qt::AlignRight ? cell.right() - margin - width : cell.left() + margin;
    return QRect(left, cell.top(), width, cell.height());
}

// A number of which the list's side edge shows a part: "100,0" of 100,00
// reads as another number, though the rest shows when the list scrolls.
bool numberCutByEdge(const QAbstractItemView *view, const QModelIndex &index, const QRect &cell, const QRect &shown)
{
    if (!looksLikeANumber(index.data(Qt::DisplayRole).toString()))
        return false;
    const QRect area = textArea(view, index, cell);
    const bool partlyInSight = area.left() < shown.right() && area.right() > shown.left();
    return partlyInSight && (area.left() < shown.left() || area.right() > shown.right());
}

// A fitted list (one that tells the least width of a name, "readableNameWidth")
// may leave figures out of view, behind the scroll, only while no name in
// view is wider than that or its caption: the names in view that are.
QStringList namesWiderThanReadable(const QTableView *table)
{
    QStringList wide;
    const int readable = table->property("readableNameWidth").toInt();
    const QAbstractItemModel *model = table->model();
    const QHeaderView *header = table->horizontalHeader();
    const QRect shown = table->viewport()->rect();
    for (int column = 0; column < model->columnCount(); ++column) {
        const int left = table->columnViewportPosition(column);
        if (table->isColumnHidden(column) || left < 0 || left >= shown.right())
            continue;
        bool names = false;
        for (int row = 0; row < model->rowCount() && !names; ++row)
            names = !model->index(row, column).data(Qt::DisplayRole).toString().trimmed().isEmpty()
                    && !looksLikeANumber(model->index(row, column).data(Qt::DisplayRole).toString());
        constexpr int kGridLine = 1;
        const int allowed = std::max(readable, HeaderMeasure::needed(header, column).width()) + kGridLine;
        if (names && table->columnWidth(column) > allowed)
            wide << QStringLiteral("column %1 %2 wide, %3 allowed").arg(column).arg(table->columnWidth(column)).arg(allowed);
    }
    return wide;
}

// The cells a view shows, row by row: a table's rows and columns not
// hidden, a tree's items in their columns (an open item's children too), a
// list's items.
QList<QModelIndex> shownCells(const QAbstractItemView *view)
{
    QList<QModelIndex> cells;
    const QAbstractItemModel *model = view->model();
    const auto *table = qobject_cast<const QTableView *>(view);
    const auto *tree = qobject_cast<const QTreeView *>(view);
    const auto *list = qobject_cast<const QListView *>(view);
    const std::function<void(const QModelIndex &)> addRows = [&](const QModelIndex &parent) {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            if ((table && table->isRowHidden(row)) || (tree && tree->isRowHidden(row, parent))
                || (list && list->isRowHidden(row)))
                continue;
            for (int column = 0; column < model->columnCount(parent); ++column) {
                if ((table && table->isColumnHidden(column)) || (tree && tree->isColumnHidden(column))
                    || (list && column != list->modelColumn()))
                    continue;
                cells << model->index(row, column, parent);
            }
            const QModelIndex first = model->index(row, 0, parent);
            if (tree && tree->isExpanded(first))
                addRows(first);
        }
    };
    if (model && (table || tree || list))
        addRows(view->rootIndex());
    return cells;
}

// The header over a view's columns, where it shows one.
const QHeaderView *columnHeader(const QAbstractItemView *view)
{
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->horizontalHeader();
    if (const auto *tree = qobject_cast<const QTreeView *>(view))
        return tree->header();
    return nullptr;
}

// What of a name its cell shows: its start up to "…" where it is cut.
QString shownName(const QAbstractItemView *view, const QModelIndex &index, const QRect &cell)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view->font();
    return QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), view->textElideMode(),
                                         cell.width() - 2 * margin);
}

// The cells of a list's rows in sight whose text is cut, covered by a
// control over the list or shown under no caption: of every item view, a
// table, a tree or a list. A column or row that the view's edge cuts shows
// the rest when the list scrolls, but for a number that the edge shows in
// part; one wholly in sight shows its figures whole, further down too, and
// its names from their start, at least a letter of them before "…". A
// fitted list's name shows a readable share of its text.
QStringList cutCells(const QAbstractItemView *view)
{
    QStringList cut;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return cut;
    const auto *table = qobject_cast<const QTableView *>(view);
    const QHeaderView *header = columnHeader(view);
    const QRect shown = view->viewport()->rect();
    const int readable = view->property("readableNameWidth").toInt();
    // Figures behind the scroll are the list's due only once every name in
    // view is down to its readable share.
    const QStringList wideNames = table && readable > 0 ? namesWiderThanReadable(table) : QStringList();
    const bool figuresMayScroll = readable > 0 && wideNames.isEmpty();
    QList<const QWidget *> over;
    for (const QWidget *child : view->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->inherits("QLineEdit") && child->objectName() != QLatin1String("okumadurumu"))
            over << child;
    }
    const QChar ellipsis(0x2026);
    for (const QModelIndex &index : shownCells(view)) {
        const QRect cell = view->visualRect(index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty() || view->indexWidget(index) || cell.isEmpty())
            continue;
        const QString name =
            QStringLiteral("%1: cell %2,%3 \"%4\"").arg(nameOf(view)).arg(index.row()).arg(index.column()).arg(text);
        const bool figure = looksLikeANumber(text);
        if (!shown.contains(cell)) {
            const bool rowInSight = cell.top() >= shown.top() && cell.bottom() <= shown.bottom();
            const bool columnInSight = cell.left() >= shown.left() && cell.right() <= shown.right();
            // A figure further down shows whole once the list is
            // scrolled to it: its column is as wide as it.
            if (!rowInSight && columnInSight && figure && view->sizeHintForIndex(index).width() > cell.width())
                cut << QStringLiteral("%1 needs %2 in %3 when scrolled to")
                           .arg(name)
                           .arg(view->sizeHintForIndex(index).width())
                           .arg(cell.width());
            else if (rowInSight && numberCutByEdge(view, index, cell, shown))
                cut << QStringLiteral("%1 shown in part at the list's edge").arg(name);
            // A figure beside the names stays in view: a list scrolled to
            // its start shows every figure column, unless its names in
            // view take no more than their readable share.
            else if (rowInSight && figure && cell.left() >= shown.right()
                     && view->horizontalScrollBar()->value() == 0 && !figuresMayScroll)
                cut << QStringLiteral("%1 out of view%2")
                           .arg(name, wideNames.isEmpty() ? QString()
                                                          : QStringLiteral(", names wider: ") + wideNames.join(u' '));
            continue;
        }
        const int needed = view->sizeHintForIndex(index).width();
        // A name may end with "…" in its cell, its start showing; a figure
        // never.
        const bool startShows = view->textElideMode() == Qt::ElideRight || view->textElideMode() == Qt::ElideMiddle;
        const bool elided = startShows && !figure;
        if (needed > cell.width() && !elided)
            cut << QStringLiteral("%1 needs %2 in %3").arg(name).arg(needed).arg(cell.width());
        if (elided && needed > cell.width()) {
            const QString start = shownName(view, index, cell);
            if (start.isEmpty() || start == QString(ellipsis))
                cut << QStringLiteral("%1 shows no letter in %2").arg(name).arg(cell.width());
        }
        // A name cut shows about a dozen of its letters at least.
        constexpr int kGridLine = 1;
        if (elided && readable > 0 && needed > cell.width() && cell.width() + kGridLine < readable)
            cut << QStringLiteral("%1 shows too little in %2, a readable share being %3")
                       .arg(name)
                       .arg(cell.width())
                       .arg(readable);
        if (header && header->isVisible() && index.parent() == view->rootIndex()
            && model->headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString().trimmed().isEmpty())
            cut << QStringLiteral("%1 under no caption").arg(name);
        const QRect area = textArea(view, index, cell);
        for (const QWidget *control : std::as_const(over)) {
            if (control->geometry().intersects(area))
                cut << QStringLiteral("%1 under %2").arg(name, nameOf(control));
        }
    }
    return cut;
}

// A cell's text as its delegate draws it.
QString shownCellText(const QAbstractItemView *view, const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (const auto *cell = qobject_cast<const QStyledItemDelegate *>(view->itemDelegateForIndex(index)))
        return cell->displayText(value, view->locale());
    return value.toString();
}

// The cells in sight that show a direction mark left open: it would turn
// the cell's "…" and whatever is drawn after the name.
QStringList cellsLeavingDirectionsOpen(const QAbstractItemView *view)
{
    QStringList open;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return open;
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (!shown.intersects(view->visualRect(index)))
                continue;
            const QString text = shownCellText(view, index);
            if (trtext::withoutOpenDirections(text) != text)
                open << QStringLiteral("%1: cell %2,%3 \"%4\" leaves a direction mark open")
                            .arg(nameOf(view)).arg(row).arg(column).arg(text);
        }
    }
    return open;
}

// What a control shows, as it draws it, where that is not the user's own
// typing (a box being typed into is a line of its own).
std::optional<QString> drawnText(const QWidget *control)
{
    const QVariant told = control->property("shownText");
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->isReadOnly() ? std::optional<QString>(told.isValid() ? told.toString() : box->text()) : std::nullopt;
    if (told.isValid())
        return told.toString();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *key = qobject_cast<const QAbstractButton *>(control))
        return key->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    return std::nullopt;
}

// A label that wraps its text: cut when the text needs more lines than it
// has room for, or a word of it is wider than the label.
bool wrappedTextCut(const QLabel *label)
{
    if (!label->wordWrap() || label->text().isEmpty())
        return false;
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, room.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap,
                                                          label->text());
    return label->heightForWidth(label->width()) > label->height() || needed.width() > room.width();
}

}  // namespace

QStringList unfittedControls(QWidget *window, const QSize &size)
{
    // Measured as its opener left it, at the size and place it took: without
    // a window manager nothing makes it smaller than it asked to be. One
    // that nothing showed is no screen the user sees.
    if (!window->isVisible())
        return {QStringLiteral("the window: not shown")};
    QCoreApplication::processEvents();
    QStringList unfitted;
    const QSize smallest = window->minimumSize().expandedTo(window->minimumSizeHint());
    // Its place only on a display of that size: on another one the place
    // is where that display puts it.
    const QRect display = window->screen() ? window->screen()->availableGeometry() : QRect();
    if (window->width() > size.width() || window->height() > size.height())
        unfitted << QStringLiteral("the window: %1×%2").arg(window->width()).arg(window->height());
    else if (display.size() == size && !display.contains(window->geometry()))
        unfitted << QStringLiteral("the window: at %1,%2 past the display's edge").arg(window->x()).arg(window->y());
    else if (window->layout() && (smallest.width() > size.width() || smallest.height() > size.height()))
        unfitted << QStringLiteral("the window: at least %1×%2").arg(smallest.width()).arg(smallest.height());
    const QRect inside(QPoint(0, 0), window->size());
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const Scrolling scrolling = scrolls(control, window);
        if (!control->isVisibleTo(window) || control->isWindow() || control->width() <= 0 || scrolling.list
            || cutByView(control, window))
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
        if (const auto *view = qobject_cast<const QAbstractItemView *>(control)) {
            unfitted << cutCells(view) << cellsLeavingDirectionsOpen(view);
            continue;
        }
        if (const auto *label = qobject_cast<const QLabel *>(control); label && wrappedTextCut(label)) {
            unfitted << QStringLiteral("%1: \"%2\" needs %3 rows in %4")
                            .arg(name, label->text())
                            .arg(label->heightForWidth(label->width()))
                            .arg(label->height());
            continue;
        }
        if (const auto *box = qobject_cast<const QLineEdit *>(control); box && showsItsEnd(box))
            unfitted << QStringLiteral("%1: \"%2\" shows its end, its start hidden").arg(name, box->text());
        if (const QString cut = choiceCut(control); !cut.isEmpty())
            unfitted << QStringLiteral("%1: %2").arg(name, cut);
        // A mark a name leaves open turns what is drawn after it: the
        // program's words, another field, the name's "…".
        if (const std::optional<QString> drawn = drawnText(control);
            drawn && trtext::withoutOpenDirections(*drawn) != *drawn)
            unfitted << QStringLiteral("%1: \"%2\" leaves a direction mark open").arg(name, *drawn);
        const auto [whole, room] = shownText(control);
        if (const QString cut = figureShownCut(control, whole); !cut.isEmpty()) {
            unfitted << QStringLiteral("%1: %2").arg(name, cut);
            continue;
        }
        const QString text = measuredText(control, whole);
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

namespace {

// What a control that is not a data control shows; nothing for one that is.
std::optional<QString> plainText(const QWidget *control)
{
    if (control->property("elidesData").toBool())
        return std::nullopt;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    if (const auto *key = qobject_cast<const QAbstractButton *>(control))
        return key->text();
    if (const auto *box = qobject_cast<const QLineEdit *>(control);
        box && box->isReadOnly() && !box->parentWidget()->inherits("QAbstractSpinBox"))
        return box->text();
    if (const auto *choice = qobject_cast<const QComboBox *>(control))
        return choice->currentText();
    return std::nullopt;
}

bool shownIn(const QWidget *control, const QWidget *window)
{
    return control->isVisibleTo(window) && !control->isWindow();
}

// A key of a list (its corner, one drawn on its current row) is the list's:
// it follows the rows, as the list's own columns do.
bool inAList(const QWidget *control, const QWidget *window)
{
    for (const QWidget *up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(up))
            return true;
    }
    return false;
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Each control under `parent` by its place among the window's controls: its
// class, name and place among its like at each level down from the window.
void picture(const QWidget *parent, const QString &parentPlace, const QWidget *window, WindowPicture &into)
{
    QHash<QPair<const QMetaObject *, QString>, int> alike;
    for (const QObject *child : parent->children()) {
        const auto *control = qobject_cast<const QWidget *>(child);
        if (!control)
            continue;
        const int before = alike[{control->metaObject(), control->objectName()}]++;
        const QString step = QStringLiteral("%1#%2[%3]")
                                 .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
                                 .arg(before);
        const QString place = parentPlace.isEmpty() ? step : parentPlace + QLatin1Char('/') + step;
        if (shownIn(control, window)) {
            into.names.insert(place, nameOf(control));
            if (qobject_cast<const QAbstractButton *>(control) && !inAList(control, window))
                into.keys.insert(place, {control->mapTo(window, QPoint(0, 0)), control->size()});
            if (const std::optional<QString> text = plainText(control)) {
                into.plainTexts.insert(place, *text);
                if (qobject_cast<const QLineEdit *>(control))
                    into.plainBoxes.insert(place);
            }
        }
        picture(control, place, window, into);
    }
}

}  // namespace

WindowPicture pictureOf(const QWidget *window)
{
    QCoreApplication::processEvents();
    WindowPicture shown;
    shown.size = window->size();
    picture(window, QString(), window, shown);
    return shown;
}

QStringList heldAgainst(const WindowPicture &empty, const WindowPicture &shown,
                        const std::function<bool(const QString &)> &isData)
{
    QStringList faults;
    if (shown.size != empty.size)
        faults << QStringLiteral("the window: %1×%2 on the empty shop, %3×%4 with the data")
                      .arg(empty.size.width())
                      .arg(empty.size.height())
                      .arg(shown.size.width())
                      .arg(shown.size.height());
    for (auto key = shown.keys.cbegin(); key != shown.keys.cend(); ++key) {
        if (empty.keys.contains(key.key()) && empty.keys.value(key.key()) != key.value())
            faults << QStringLiteral("%1: a key moved from %2 to %3")
                          .arg(shown.names.value(key.key()), rectText(empty.keys.value(key.key())), rectText(key.value()));
    }
    for (auto text = shown.plainTexts.cbegin(); text != shown.plainTexts.cend(); ++text) {
        const QString &name = shown.names.value(text.key());
        if (shown.plainBoxes.contains(text.key()) && !text.value().isEmpty())
            faults << QStringLiteral("%1: a read-only box that is no data box shows \"%2\"").arg(name, text.value());
        else if (isData(text.value()) && empty.plainTexts.value(text.key()) != text.value())
            faults << QStringLiteral("%1: a plain control shows data \"%2\"").arg(name, text.value());
    }
    return faults;
}

QStringList heldAgainst(const WindowPicture &empty, const QWidget *window,
                        const std::function<bool(const QString &)> &isData)
{
    return heldAgainst(empty, pictureOf(window), isData);
}

namespace {

// What a widget shows in words: a caption, a box's text and its hint, a
// choice with its list.
QString shownWords(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return box->text() + QStringLiteral(" | ") + box->placeholderText();
    if (const auto *choice = qobject_cast<const QComboBox *>(widget)) {
        QStringList items;
        for (int index = 0; index < choice->count(); ++index)
            items << choice->itemText(index);
        return choice->currentText() + QStringLiteral(" | ") + items.join(QLatin1Char(','));
    }
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(widget))
        return date->text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->toPlainText();
    return {};
}

void addTree(const QWidget *widget, int depth, QStringList &lines)
{
    const QRect place = widget->geometry();
    lines << QStringLiteral("%1%2 \"%3\" %4,%5 %6x%7%8 \"%9\"")
                 .arg(QString(depth * 2, QLatin1Char(' ')), QString::fromLatin1(widget->metaObject()->className()),
                      widget->objectName())
                 .arg(place.x())
                 .arg(place.y())
                 .arg(place.width())
                 .arg(place.height())
                 .arg(widget->isHidden() ? QStringLiteral(" hidden") : QString(), shownWords(widget));
    for (const QObject *child : widget->children()) {
        if (const auto *inner = qobject_cast<const QWidget *>(child); inner && !inner->isWindow())
            addTree(inner, depth + 1, lines);
    }
}

}  // namespace

QStringList widgetTree(const QWidget *window)
{
    QStringList lines;
    addTree(window, 0, lines);
    lines << QStringLiteral("tab order:");
    const QWidget *next = window->nextInFocusChain();
    for (int steps = 0; next && next != window && steps < 10000; next = next->nextInFocusChain(), ++steps) {
        if (window->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus))
            lines << QStringLiteral("  %1 \"%2\"").arg(QString::fromLatin1(next->metaObject()->className()),
                                                        next->objectName());
    }
    return lines;
}

bool saveWidgetTree(const QWidget *window, const QString &name)
{
    if (!screenshotsWanted())
        return true;
    const QString folder = screenshotFolder();
    QFile file(QDir(folder).filePath(name + QStringLiteral(".txt")));
    return !folder.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(widgetTree(window).join(QLatin1Char('\n')).toUtf8() + '\n') >= 0;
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
