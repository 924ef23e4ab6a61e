/*
 * Drives the list grid with key presses, clicks, resizes and model changes, then checks what is
 * shown, stored, exported and printed. A test usually builds a Screen, acts through list->view(),
 * list->model() or the filter boxes, and reads the result from list->rows(), which holds the rows
 * after filter and sort. Row numbers therefore come in two kinds, model rows and shown rows, with
 * rowOf() and sourceRow() leading from one to the other. Layout and loading finish partly in the
 * event loop, so checks that depend on them wait or deliver posted events first. The temporary
 * program folder and the installed printer are shared state that init() and cleanup() renew around
 * each test.
 */
#include "core/grid/columnwidths.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/look.h"
#include "gridfixture.h"
#include "platform/report/ui/reportpreview.h"
#include "platform/report/ui/systemprinter.h"
#include "report/printedjobs.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace gridfixture;
using grid::ui::ListGrid;

namespace {

// The name under which storedWidths() and storeWidths() find this grid's column widths. Two grids
// made under it in one test share their widths, which columnWidthsAreRemembered() relies on.
const QString kGridName = QStringLiteral("deneme.liste");

// A dialog with a default button around the grid, as screens hold it.
struct Screen {
    // Declared first because the members below take its address as their parent. It also deletes
    // them as its children, so neither pointer is deleted by hand.
    QDialog dialog;
    QPushButton *save = new QPushButton(QStringLiteral("KAYDET"), &dialog);
    ListGrid *list = new ListGrid(kGridName, columns(), &dialog);

    Screen()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(list);
        layout->addWidget(save);
        // A default button takes Enter in a dialog unless the focused widget consumes the key;
        // enterAndDoubleClickActivateTheRow() needs that rival to prove that the grid keeps Enter
        // for itself.
        save->setDefault(true);
        list->setTitle(QStringLiteral("ÜRÜN LİSTESİ"));
        list->model()->setRows(rows());
        dialog.resize(1200, 600);
        dialog.show();
    }
};

// Clicks the middle of a column's header, away from the edges, where a press would start a resize
// instead of a sort. The position is relative to the header's viewport and so already counts
// scrolling, but the column must be in view for the click to reach it.
void clickHeader(ListGrid *list, int column)
{
    QHeaderView *header = list->view()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Takes a shown row, counted after filter and sort, not a model row. The point is in the
// coordinates of the view's viewport, which is therefore the widget to click.
QPoint cellCentre(ListGrid *list, int row, int column)
{
    return list->view()->visualRect(list->rows()->index(row, column)).center();
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once at the
// start, init() and cleanup() around each test, and again around each row of a test that has a
// _data slot. A new test must be declared among these slots to be run.
class tst_listgrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The grid as the program draws it, by the program's one sheet.
        look::apply();
        // Hands a printer over to the report module, which then owns it. cleanup() installs a new
        // one after each test, so this one serves the first test only.
        report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
    }
    void init();
    void cleanup();
    void typingFiltersAndUpdatesFooters();
    void filterBoxesFollowTheColumns();
    void headerClickSortsBothWays();
    void enterAndDoubleClickActivateTheRow();
    void filterKeepsTheCurrentRow();
    void cellsAreEditedInPlace();
    void aTypedValueShowsWhole();
    void rowNumbersShowWhole_data();
    void rowNumbersShowWhole();
    void footerOfACutColumnIsCutWithIt();
    void footerOfTheFillingColumnIsWhole();
    void footerInWordsMovesNoColumn();
    void aLongNameKeepsTheFiguresInView_data();
    void aLongNameKeepsTheFiguresInView();
    void figuresShrinkBeforeTheListScrolls_data();
    void figuresShrinkBeforeTheListScrolls();
    void choiceBoxFilters();
    void everyActiveFilterIsShownInItsBox();
    void saysWhileItReads();
    void footersWaitForEveryRow();
    void columnWidthsAreRemembered();
    void datesAreShownWhole();
    void aFigureFurtherDownShowsWhole();
    void exportsTheVisibleColumns();
    void previewShowsThePagesAndPrints();
    void previewOffersTheQueueElseTheDefault();
    void tooLongListIsNotPrinted();
    void pictures_data();
    void pictures();

private:
    // Replaced by init() before each test. The new folder is made before the assignment destroys
    // the old one, so for a moment both exist.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};

// Gives each test its own program folder. Widths dragged in one test must not reach the next:
// columnWidthsAreRemembered() expects Name at 260, though an earlier test sets it to 400 under the
// same grid name.
void tst_listgrid::init()
{
    m_folder = std::make_unique<testsupport::TempProgramFolder>();
    // A failed check in init() makes Qt Test skip the test itself, so no test runs without a valid
    // folder.
    QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
}

// Follows the two ways to set a filter, typing in the box and setFilterText(), through to the row
// count and the footers. The barcode footer counts the shown rows and the price footer sums them.
void tst_listgrid::typingFiltersAndUpdatesFooters()
{
    Screen screen;
    ListGrid *list = screen.list;
    QCOMPARE(list->footerLabel(Price)->text(), QStringLiteral("1.247,30"));
    QVERIFY(list->footerLabel(Price)->isVisible());
    // Goes through the box key by key, as a user does, with Turkish letters that lie outside
    // Latin-1. Of the five rows two remain.
    testsupport::typeText(list->filterBox(Name), QStringLiteral("ışık"));
    QCOMPARE(list->rows()->rowCount(), 2);
    QCOMPARE(list->view()->model()->index(0, Name).data().toString(), QStringLiteral("ışık lamba %50"));
    QCOMPARE(list->footerLabel(Barcode)->text(), QStringLiteral("2"));
    // The sum covers the rows left by the filter: 1.247,30 less the 12,80 of the three rows
    // filtered out.
    QCOMPARE(list->footerLabel(Price)->text(), QStringLiteral("1.234,50"));
    // Filters on different columns add up: a row must meet both, so two rows become one. The text
    // set by code must also appear in the box.
    list->setFilterText(Group, QStringLiteral("GIDA"));
    QCOMPARE(list->filterBox(Group)->text(), QStringLiteral("GIDA"));
    QCOMPARE(list->rows()->rowCount(), 1);
    // Must empty the boxes as well as the conditions. A count of five shows that the filter on
    // Group went too, not only the one on Name.
    list->clearFilters();
    QCOMPARE(list->filterBox(Name)->text(), QString());
    QCOMPARE(list->rows()->rowCount(), 5);
    QCOMPARE(list->footerLabel(Barcode)->text(), QStringLiteral("5"));
}

// Checks that each box and footer tried sits exactly on its column after a resize, a scroll and a
// hidden column. No events are processed between a change and its check, so the boxes have to
// follow within the same call.
void tst_listgrid::filterBoxesFollowTheColumns()
{
    Screen screen;
    ListGrid *list = screen.list;
    QTableView *view = list->view();
    QHeaderView *header = view->horizontalHeader();
    // Positions are compared in the list's own coordinates, since a widget's x() counts from its
    // parent and the parents may differ.
    const auto leftOf = [&](const QWidget *widget) { return widget->mapTo(list, QPoint()).x(); };
    const auto linedUp = [&](int column) {
        const QWidget *box = list->filterBox(column);
        const QWidget *footer = list->footerLabel(column);
        // sectionViewportPosition() already takes the scroll offset off, so only the viewport's
        // own place in the list is added.
        const int left = leftOf(view->viewport()) + header->sectionViewportPosition(column);
        return leftOf(box) == left && box->width() == header->sectionSize(column) && leftOf(footer) == left
               && footer->width() == box->width();
    };
    QVERIFY(linedUp(Price));
    header->resizeSection(Name, 400);
    QVERIFY(linedUp(Price));
    // QScrollBar limits 150 to its range. The check holds for whatever offset results, since
    // linedUp() reads the header's position anew.
    view->horizontalScrollBar()->setValue(150);
    QVERIFY(linedUp(Price));
    list->setColumnHidden(Group, true);
    QVERIFY(!list->filterBox(Group)->isVisible());
    QVERIFY(linedUp(Unit));
    QVERIFY(!list->shownColumns().columns.contains(Group));
}

// A column that the view's edge cuts keeps its footer as wide as itself,
// cut at the same edge as its rows: a right-aligned total narrowed to the
// part in view would show its last digits as a whole smaller figure.
void tst_listgrid::footerOfACutColumnIsCutWithIt()
{
    Screen screen;
    ListGrid *list = screen.list;
    QTableView *view = list->view();
    QHeaderView *header = view->horizontalHeader();
    // Both edges of the view are worked out in the list's coordinates, the same ones the footer's
    // position is mapped to below.
    const int viewLeft = view->viewport()->mapTo(list, QPoint()).x();
    const int viewRight = viewLeft + view->viewport()->width();
    // The name column widened until the price column's right half lies
    // past the view's right edge.
    const int priceLeft = viewLeft + header->sectionViewportPosition(Price);
    // Price comes after Name, so widening Name moves Price right by the same amount. Say the view
    // ends at 1180 and Price starts at 700, 100 wide: Name grows by 1180 - 50 - 700 = 430, Price
    // then runs from 1130 to 1230, and its right 50 pixels lie past the edge.
    header->resizeSection(Name, header->sectionSize(Name) + viewRight - header->sectionSize(Price) / 2 - priceLeft);
    QLabel *footer = list->footerLabel(Price);
    QTRY_VERIFY(footer->isVisible());
    const int footerLeft = footer->mapTo(list, QPoint()).x();
    // The two checks together prove that the edge runs through the footer: it starts before the
    // edge and ends after it.
    QVERIFY(footerLeft < viewRight);
    QVERIFY(footerLeft + footer->width() > viewRight);
    QCOMPARE(footer->width(), header->sectionSize(Price));
    // The mask drops the vertical flags, which alignment() returns in the same value.
    QCOMPARE(footer->alignment() & Qt::AlignRight, Qt::AlignRight);
}

// The column that fills the list stretches: its footer's room comes from
// the list's least width, on a window as narrow as its layout allows.
void tst_listgrid::footerOfTheFillingColumnIsWhole()
{
    Screen screen;
    ListGrid *list = screen.list;
    list->setFillColumn(Unit);
    list->rows()->setFooterText(Unit, QStringLiteral("TOPLAMLAR VE ORTALAMALAR"));
    // A width of 1 is less than the dialog's layout allows, so Qt raises it to the layout's
    // minimum, which is the width this test is about.
    screen.dialog.resize(1, screen.dialog.height());
    QLabel *footer = list->footerLabel(Unit);
    QTRY_VERIFY(footer->isVisible());
    // A label's size hint is the room its whole text needs. The check is retried because a new
    // minimum width reaches the window through posted layout events.
    QTRY_VERIFY2(footer->width() >= footer->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(footer->width()).arg(footer->sizeHint().width())));
}

// Totals in words (a count and a sum in a name column, as a list's
// TOPLAMLARI GÖSTER writes them) run on over the empty footers after them:
// no column moves when they show.
void tst_listgrid::footerInWordsMovesNoColumn()
{
    Screen screen;
    ListGrid *list = screen.list;
    QHeaderView *header = list->view()->horizontalHeader();
    // Waits until the footers are laid out, so that the widths noted next are settled ones and not
    // those of a layout still under way.
    QTRY_VERIFY(list->footerLabel(Price)->isVisible());
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths << header->sectionSize(column);
    list->rows()->setFooterText(Name, QStringLiteral("500 Çeşit ürün  -1.234.567.891,00 TL. - ve daha uzun bir söz"));
    // A changed label asks its layout for room by a posted LayoutRequest. Delivering these first,
    // and then whatever they set off, makes sure that a column which would move has moved before
    // the widths are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (int column = 0; column < header->count(); ++column)
        QCOMPARE(header->sectionSize(column), widths.at(column));
    QLabel *footer = list->footerLabel(Name);
    QVERIFY2(footer->width() >= footer->sizeHint().width(),
             qPrintable(QStringLiteral("%1 < %2").arg(footer->width()).arg(footer->sizeHint().width())));
    // The long words take over the room of the empty Group footer, which is hidden for it. Price
    // has a figure of its own, so its footer must stay.
    QVERIFY(!list->footerLabel(Group)->isVisible());
    QVERIFY(list->footerLabel(Price)->isVisible());
}

// Names of 50 and 100 letters beside the figures: the window asks for no
// more room than before they came, the names end with "…" inside the view
// and every figure stays in view, whether a name column fills the list or
// not.
void tst_listgrid::aLongNameKeepsTheFiguresInView_data()
{
    // Both rows run the same checks, because a column that fills the list gets its width in
    // another way than one with a given width.
    QTest::addColumn<bool>("fills");
    QTest::newRow("columns as given") << false;
    QTest::newRow("the name filling the list") << true;
}

void tst_listgrid::aLongNameKeepsTheFiguresInView()
{
    QFETCH(bool, fills);
    Screen screen;
    ListGrid *list = screen.list;
    if (fills)
        list->setFillColumn(Name);
    QVERIFY(QTest::qWaitForWindowExposed(&screen.dialog));
    // Noted while the names are still short. The comparison below is for equality, so the contents
    // of a cell may not raise the window's least width by even a pixel.
    const int asked = screen.dialog.minimumSizeHint().width();
    QList<QVariantList> longest = rows();
    // W is among the widest letters, so 50 of them need far more room than the column has. The two
    // long texts go to different rows and columns, and each must be cut in its own column.
    longest[0][Name] = QString(50, QLatin1Char('W'));
    longest[1][Note] = QString(100, QLatin1Char('W'));
    list->model()->setRows(longest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    QCOMPARE(screen.dialog.minimumSizeHint().width(), asked);
    const QHeaderView *header = list->view()->horizontalHeader();
    const int edge = list->view()->viewport()->width();
    // The columns whose values would mislead when cut. Each must end at or before the viewport's
    // right edge, with the list not scrolled.
    for (const int figure : {Barcode, Price, Stock, Vat, Added}) {
        const int right = header->sectionViewportPosition(figure) + header->sectionSize(figure);
        QVERIFY2(right <= edge, qPrintable(QStringLiteral("column %1 ends at %2 past %3").arg(figure).arg(right).arg(edge)));
    }
    // Each pair is a model row and a column; rowOf() turns the first into the shown row that the
    // view works with.
    for (const auto &[row, column] : {std::pair{0, int(Name)}, std::pair{1, int(Note)}}) {
        const QModelIndex cell = list->rows()->index(list->rows()->rowOf(row), column);
        // The column is narrower than its text needs, which proves that the name was cut and not
        // that the window happened to have room for it.
        QVERIFY(header->sectionSize(column) < list->view()->sizeHintForIndex(cell).width());
    }
    QCOMPARE(list->view()->textElideMode(), Qt::ElideRight);
}

// Figures of eight digits in lists too narrow for them: the figures' type
// shrinks until every figure column is whole and in view, their footers
// with them; never below the least type, where the list scrolls; in their
// own type where there is room. On a list grid and on a plain table alike.
void tst_listgrid::figuresShrinkBeforeTheListScrolls_data()
{
    QTest::addColumn<bool>("plainTable");
    QTest::addColumn<int>("width");
    // "own" is the view's font size, "smaller" lies below that but not below
    // kSmallestFigurePoints, and "scrolls" is exactly that least size with a figure column still
    // out of view.
    QTest::addColumn<QString>("expected");  // "own", "smaller", "scrolls"
    for (const bool plain : {false, true}) {
        const char *road = plain ? "plain table" : "list grid";
        QTest::addRow("%s with room", road) << plain << 1300 << QStringLiteral("own");
        // The middle width has to lie between the one that fits the normal type and the one that
        // fits no type. The list grid has more columns than the plain table's five, so its middle
        // lies higher, at 840 against 460.
        QTest::addRow("%s too narrow for its type", road) << plain << (plain ? 460 : 840) << QStringLiteral("smaller");
        QTest::addRow("%s too narrow for any type", road) << plain << 240 << QStringLiteral("scrolls");
    }
}

// Builds either a plain table with a fitter added or a list grid that brings its own, then checks
// both alike through view, figures and footer. A change to the fitting rule must hold for both.
void tst_listgrid::figuresShrinkBeforeTheListScrolls()
{
    QFETCH(bool, plainTable);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const QString amount = QStringLiteral("99.999.999,99");
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    QTableView *view = nullptr;
    QList<int> figures;
    // Stays null for the plain table, which has no footers; the footer check at the end is skipped
    // for it.
    QLabel *footer = nullptr;
    QStandardItemModel plain(3, 5);
    if (plainTable) {
        view = new QTableView(&dialog);
        for (int row = 0; row < plain.rowCount(); ++row) {
            plain.setItem(row, 0, new QStandardItem(QString(50, QLatin1Char('W'))));
            for (int column = 1; column < plain.columnCount(); ++column)
                plain.setItem(row, column, new QStandardItem(amount));
        }
        plain.setHorizontalHeaderLabels({QStringLiteral("ÜRÜN ADI"), QStringLiteral("ALIŞ"), QStringLiteral("SATIŞ"),
                                         QStringLiteral("POS"), QStringLiteral("TUTAR")});
        view->setModel(&plain);
        view->setTextElideMode(Qt::ElideRight);
        // Column 0 holds the 50-letter names and is the one named to the fitter. The four amounts
        // beside it are the figures that must stay whole.
        grid::ui::keepColumnsFitted(view, {0});
        figures = {1, 2, 3, 4};
        layout->addWidget(view);
    } else {
        auto *list = new ListGrid(kGridName, columns(), &dialog);
        QList<QVariantList> longest = rows();
        // The large values go into each row, so the outcome doesn't depend on which rows the
        // fitter measures.
        for (QVariantList &row : longest) {
            row[Name] = QString(50, QLatin1Char('W'));
            row[Price] = money("99.999.999,99");
            row[Stock] = quantity("9.999,999");
        }
        list->model()->setRows(longest);
        view = list->view();
        figures = {Price, Stock, Vat, Added};
        footer = list->footerLabel(Price);
        layout->addWidget(list);
    }
    dialog.resize(width, 500);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Delivers the layout requests already posted, then runs the event loop for 20 ms so that work
    // they queue in turn is done before the columns are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(20);

    // The fitter is looked up as a child of the view, so it has to stay parented to the view on
    // both roads.
    const auto *fitter = view->findChild<grid::ui::ColumnFitter *>();
    QVERIFY(fitter);
    const QHeaderView *header = view->horizontalHeader();
    const int edge = view->viewport()->width();
    bool allInView = true;
    for (const int figure : std::as_const(figures)) {
        // One column past the edge is enough to make this false, and it stays false for the
        // columns after it.
        allInView = allInView && header->sectionViewportPosition(figure) + header->sectionSize(figure) <= edge;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex each = view->model()->index(row, figure);
            // Checked in all three cases: even when the list scrolls, a figure column must be wide
            // enough for its figures. One pixel of difference is allowed.
            QVERIFY2(view->sizeHintForIndex(each).width() <= header->sectionSize(figure) + 1,
                     qPrintable(QStringLiteral("%1 cut in column %2").arg(each.data().toString()).arg(figure)));
        }
    }
    // The type that the view itself has, against which figurePoints() is compared. pointSizeF()
    // would be -1 for a font set in pixels, so the view's font must be set in points.
    const qreal own = view->font().pointSizeF();
    const qreal points = fitter->figurePoints();
    if (expected == QLatin1String("own")) {
        QCOMPARE(points, own);
        QVERIFY(allInView);
    } else if (expected == QLatin1String("smaller")) {
        // Strictly below the view's own size, so that a fitter which did nothing fails here, and
        // not below the least size.
        QVERIFY2(points < own && points >= grid::ui::ColumnFitter::kSmallestFigurePoints, qPrintable(QString::number(points)));
        QVERIFY2(allInView, "a figure column out of view");
    } else {
        QCOMPARE(points, qreal(grid::ui::ColumnFitter::kSmallestFigurePoints));
        // Guards the test's own premise: if all figures fitted at the least size, 240 pixels would
        // no longer be too narrow for them.
        QVERIFY2(!allInView, "the list fits after all");
    }
    // A figure's footer shows whole in its type.
    if (footer && allInView)
        QVERIFY2(footer->width() >= footer->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(footer->width()).arg(footer->sizeHint().width())));
}

// The first click on a column sorts it upwards, the second downwards, and a click on another
// column starts upwards again. sourceRow(0) tells which model row is on top: 4 with the lowest
// price, then 1 with the highest, and 3 first by name.
void tst_listgrid::headerClickSortsBothWays()
{
    Screen screen;
    ListGrid *list = screen.list;
    QHeaderView *header = list->view()->horizontalHeader();
    clickHeader(list, Price);
    QCOMPARE(header->sortIndicatorSection(), int(Price));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(list->rows()->sourceRow(0), 4);
    clickHeader(list, Price);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(list->rows()->sourceRow(0), 1);
    clickHeader(list, Name);
    QCOMPARE(header->sortIndicatorSection(), int(Name));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(list->rows()->sourceRow(0), 3);
}

// Checks that Return, the keypad's Enter and a double click each activate one row, and that the
// signal carries the model row.
void tst_listgrid::enterAndDoubleClickActivateTheRow()
{
    Screen screen;
    ListGrid *list = screen.list;
    QVERIFY(QTest::qWaitForWindowExposed(&screen.dialog));
    QSignalSpy activated(list, &ListGrid::activated);
    QSignalSpy saved(screen.save, &QPushButton::clicked);
    // Sorting makes shown and model rows differ. By name the order begins with model row 3, and 0
    // follows directly on 2, so a signal carrying the shown row would be caught.
    list->rows()->sortBy(Name, Qt::AscendingOrder);

    list->view()->setFocus();
    // Takes a model row, the same kind of number that activated and currentRowChanged carry.
    list->setCurrentRow(2);
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.last().at(0).toInt(), 2);
    QTest::keyClick(list->view(), Qt::Key_Down);
    // Key_Enter is the key of the number pad and Key_Return the main one. Qt reports them as
    // different keys, so both have to be handled.
    QTest::keyClick(list->view(), Qt::Key_Enter);
    QCOMPARE(activated.last().at(0).toInt(), 0);
    // Enter belongs to the row, not to the screen's default button.
    QCOMPARE(saved.size(), 0);

    // A double click follows the press of its first click.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, Name));
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, Name));
    // Three in all: two by key and one by the double click. The single click before it must
    // therefore have added none.
    QCOMPARE(activated.size(), 3);
    QCOMPARE(activated.last().at(0).toInt(), 3);

    // Enter in a filter box goes to the rows.
    list->filterBox(Name)->setFocus();
    testsupport::typeText(list->filterBox(Name), QStringLiteral("i"));
    QTest::keyClick(list->filterBox(Name), Qt::Key_Return);
    // Return in the box only moves the focus to the rows; the save button must not have been
    // pressed by it.
    QVERIFY(list->view()->hasFocus());
    QCOMPARE(saved.size(), 0);
}

// The current row belongs to the model row, not to its place on screen: it stays current while the
// filter lets it through and is lost when the filter takes it away.
void tst_listgrid::filterKeepsTheCurrentRow()
{
    Screen screen;
    ListGrid *list = screen.list;
    QSignalSpy current(list, &ListGrid::currentRowChanged);
    list->setCurrentRow(2);
    QCOMPARE(current.last().at(0).toInt(), 2);
    list->setFilterText(Group, QStringLiteral("gıda"));
    QCOMPARE(list->currentRow(), 2);
    list->setFilterText(Group, QStringLiteral("ELEKTRİK"));
    // -1 stands for no current row; the selection doesn't jump to one of the rows that remain.
    QCOMPARE(list->currentRow(), -1);
}

// An editable cell takes the double click and Enter for editing, while other cells still use them
// to activate the row. Needs its own dialog, because Screen makes its list from the columns as the
// fixture gives them.
void tst_listgrid::cellsAreEditedInPlace()
{
    grid::Columns editable = columns();
    editable[Price].editable = true;
    QDialog dialog;
    ListGrid *list = new ListGrid(kGridName, editable, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(list);
    list->model()->setRows(rows());
    dialog.resize(1200, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy activated(list, &ListGrid::activated);
    QStringList typed;
    list->model()->setCellWriter([&](int, int, const QString &text) -> std::optional<QVariant> {
        typed.append(text);
        return QVariant(text.toDouble());
    });

    // A double click on an editable cell edits it, shown without grouping.
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 1, Price));
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 1, Price));
    QCOMPARE(activated.size(), 0);
    auto *editor = list->view()->findChild<QLineEdit *>(QStringLiteral("hucreduzenleme"));
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    // The cell's 1.234,50 loses its grouping point in the editor but keeps the decimal comma.
    QCOMPARE(editor->text(), QStringLiteral("1234,50"));
    editor->setText(QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Retried because an editor may hand its text over from the event loop, after the key press
    // has already returned.
    QTRY_COMPARE(typed, QStringList{QStringLiteral("9")});
    QCOMPARE(list->rows()->index(1, Price).data().toString(), QStringLiteral("9,00"));
    // Enter on an editable cell edits it too; other cells still activate.
    list->view()->setFocus();
    list->view()->setCurrentIndex(list->rows()->index(0, Price));
    // Looks for an editor that is visible, not merely present: a closed one can remain a child of
    // the view until the event loop deletes it.
    const auto editing = [list] {
        for (QLineEdit *box : list->view()->findChildren<QLineEdit *>(QStringLiteral("hucreduzenleme"))) {
            if (box->isVisible())
                return box;
        }
        // The cast gives both returns the same type, which the lambda needs to have its return
        // type deduced.
        return static_cast<QLineEdit *>(nullptr);
    };
    // The first editor has to be gone before Enter is sent, or editing() would find it and the
    // check after the key would prove nothing.
    QTRY_VERIFY(!editing());
    QTest::keyClick(list->view(), Qt::Key_Return);
    QVERIFY(editing());
    QCOMPARE(editing()->text(), QStringLiteral("12,50"));
    QCOMPARE(activated.size(), 0);
    QTest::keyClick(editing(), Qt::Key_Escape);
    QTRY_VERIFY(!editing());
    // Escape throws the edit away: the writer isn't called again, so the list of typed texts still
    // holds only the "9".
    QCOMPARE(typed.size(), 1);
    QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, Name));
    QTest::mouseDClick(list->view()->viewport(), Qt::LeftButton, {}, cellCentre(list, 0, Name));
    QCOMPARE(activated.size(), 1);
}

// A value typed into a narrow column (a new price of seven digits) widens
// it to show whole once it is kept.
void tst_listgrid::aTypedValueShowsWhole()
{
    grid::Columns editable = columns();
    editable[Name].editable = true;
    editable[Name].width = 40;
    QDialog dialog;
    // Has a grid name of its own, so its narrow starting width doesn't mix with widths stored for
    // the other grids.
    ListGrid *list = new ListGrid(QStringLiteral("deneme.yazilan"), editable, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(list);
    list->model()->setRows(rows());
    dialog.resize(1200, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    list->model()->setCellWriter([](int, int, const QString &text) -> std::optional<QVariant> { return text; });
    const QString typed = QStringLiteral("2.345.678,90 2.345.678,90");
    // Sets the value on the model directly, without an editor. This shows that the column widens
    // because the value changed and not because an editor closed.
    QVERIFY(list->model()->setData(list->model()->index(0, Name), typed));
    // Measured on the shown cell, found again through rowOf(), since the size hint belongs to the
    // view's index and not to the model's.
    const QModelIndex shown = list->rows()->index(list->rows()->rowOf(0), Name);
    QCOMPARE(shown.data().toString(), typed);
    QVERIFY2(list->view()->columnWidth(Name) >= list->view()->sizeHintForIndex(shown).width(),
             qPrintable(QString::number(list->view()->columnWidth(Name))));
}

void tst_listgrid::rowNumbersShowWhole_data()
{
    // The counts give last numbers of one, five and six digits. With nine rows the 30 pixels given
    // may be enough; the longer numbers can ask for more.
    QTest::addColumn<int>("count");
    QTest::newRow("a few rows keep the column's width") << 9;
    QTest::newRow("20,000 rows") << 20000;
    QTest::newRow("100,000 rows") << 100000;
}

// The row key column, where a screen keeps the current row's "X", shows
// the number of the last row whole, as wide as the header asks for it.
void tst_listgrid::rowNumbersShowWhole()
{
    QFETCH(int, count);
    constexpr int kKeyWidth = 30;
    Screen screen;
    ListGrid *list = screen.list;
    list->setFillColumn(Name);
    // The key column is the view's vertical header. The 30 pixels are its least width, not a fixed
    // one.
    list->showRowKeyColumn(kKeyWidth);
    QList<QVariantList> many;
    many.reserve(count);
    for (int row = 0; row < count; ++row)
        many.append(rows().at(row % 5));
    list->model()->setRows(many);
    QVERIFY(QTest::qWaitForWindowExposed(&screen.dialog));
    const QHeaderView *numbers = list->view()->verticalHeader();
    // Numbers count from 1, so the last row, at index count - 1, shows the count itself.
    QCOMPARE(numbers->model()->headerData(count - 1, Qt::Vertical).toString(), QString::number(count));
    // The larger of the two bounds applies: with short numbers the given 30 holds, with long ones
    // the header's own size hint.
    QVERIFY2(numbers->width() >= std::max(kKeyWidth, numbers->sizeHint().width()),
             qPrintable(QStringLiteral("%1 < %2").arg(numbers->width()).arg(numbers->sizeHint().width())));
}

// A choice box made while its column was out of view shows what is chosen
// in it once the column is in view; a column brought into view brings its
// box, and the filter in it, with it.
void tst_listgrid::everyActiveFilterIsShownInItsBox()
{
    Screen screen;
    ListGrid *list = screen.list;
    // At 300 pixels the Vat column lies past the view's edge, and its filter box is hidden along
    // with it. The wait makes sure of that before the choice box is made.
    screen.dialog.resize(300, 600);
    QTRY_VERIFY(!list->filterBox(Vat)->isVisible());
    QComboBox *vat = list->setFilterChoices(Vat, {QString(), QStringLiteral("8"), QStringLiteral("18")});
    screen.dialog.resize(1700, 600);
    QTRY_VERIFY(vat->isVisible());
    vat->setCurrentIndex(1);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex(), so the
    // test emits it itself to act as the user.
    emit vat->activated(1);
    QCOMPARE(list->filterBox(Vat)->text(), QStringLiteral("8"));
    QVERIFY(list->filterBox(Vat)->isVisible());

    screen.dialog.resize(300, 600);
    QTRY_VERIFY(!vat->isVisible());
    // The filter is set while the box is hidden. The box must still show 18 when bringIntoView()
    // brings the column back, or a filter would be at work unseen.
    list->setFilterText(Vat, QStringLiteral("18"));
    list->bringIntoView(Vat);
    QTRY_VERIFY(vat->isVisible());
    QVERIFY(list->filterBox(Vat)->isVisible());
    QCOMPARE(vat->currentText(), QStringLiteral("18"));
}

// Turns a column's filter box into a choice box and checks that filtering, new choices, placement
// and clearing work through it as before.
void tst_listgrid::choiceBoxFilters()
{
    Screen screen;
    ListGrid *list = screen.list;
    QComboBox *units = list->setFilterChoices(Unit, {QString(), QStringLiteral("ADET"), QStringLiteral("KİLOGRAM")});
    QVERIFY(units);
    // Once choices are set, filterBox() returns the choice box's own line edit. Ask for it again
    // after setFilterChoices() instead of keeping an earlier pointer.
    QCOMPARE(units->lineEdit(), list->filterBox(Unit));
    QCOMPARE(list->filterBox(Unit)->text(), QString());
    units->setCurrentIndex(2);
    emit units->activated(2);
    QCOMPARE(list->rows()->filterText(Unit), QStringLiteral("KİLOGRAM"));
    QCOMPARE(list->rows()->rowCount(), 2);
    // New choices keep the filter.
    QCOMPARE(list->setFilterChoices(Unit, {QStringLiteral("PAKET")}), units);
    QCOMPARE(units->count(), 1);
    QCOMPARE(list->filterBox(Unit)->text(), QStringLiteral("KİLOGRAM"));
    QCOMPARE(list->rows()->rowCount(), 2);
    // The box over the column is the choice box.
    QTest::qWait(0);
    QCOMPARE(units->mapTo(list, QPoint()).x(), list->view()->horizontalHeader()->sectionViewportPosition(Unit)
                                                   + list->view()->viewport()->mapTo(list, QPoint()).x());
    list->clearFilters();
    QCOMPARE(units->currentText(), QString());
    QCOMPARE(list->rows()->rowCount(), 5);
}

// Follows the notice through a good read, a failed one, and rows shown meanwhile that have to go
// again. The notice covers both reading and failure, and must be hidden once rows have been read.
void tst_listgrid::saysWhileItReads()
{
    QTemporaryDir dir;
    QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("listgrid-reads"));
    QSqlQuery query(database);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (barkod TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES ('0012')")));
    grid::ui::ListGrid list(kGridName, {grid::Column(QStringLiteral("barkod"), QStringLiteral("Barkod"))});
    list.show();
    QSignalSpy loaded(list.model(), &grid::GridModel::loaded);
    list.model()->loadInBackground(database, QStringLiteral("SELECT barkod FROM t"));
    // Checked before the event loop runs again, so the notice has to be up by the time
    // loadInBackground() returns.
    QVERIFY(list.notice()->isVisible());
    QCOMPARE(list.notice()->text(), QStringLiteral("Liste yükleniyor…"));
    QVERIFY(loaded.wait(10000));
    QVERIFY(!list.notice()->isVisible());
    // The leading zeros show that the barcode stays text on its way from the database to the cell.
    QCOMPARE(list.rows()->index(0, 0).data().toString(), QStringLiteral("0012"));
    // Keeps the rows of the good read, to be shown again after the failed read has emptied the
    // list.
    const grid::SharedRows held = list.model()->sharedRows();

    // Read again, the rows read before are not this read's: none shows.
    list.model()->loadInBackground(database, QStringLiteral("SELECT barkod FROM yok"));
    QCOMPARE(list.rows()->rowCount(), 0);
    QVERIFY(loaded.wait(10000));
    QVERIFY(list.notice()->isVisible());
    QVERIFY(list.notice()->text().startsWith(QStringLiteral("Liste okunamadı")));
    QCOMPARE(list.rows()->rowCount(), 0);

    // Rows in hand shown while fresher ones are read go when that read fails.
    list.model()->showShared(held, grid::GridModel::Shown::WhileFresherRead);
    QCOMPARE(list.rows()->rowCount(), 1);
    list.model()->endLoading(QStringLiteral("Liste okunamadı: canceling statement due to statement timeout"));
    QCOMPARE(list.rows()->rowCount(), 0);
    QVERIFY(list.notice()->isVisible());
    // Closed before the temporary folder is removed at the end of the scope; some systems don't
    // delete a file that is still open.
    database.close();
}

// While the rest of a long list is still read, the footers show no sum of
// the first rows only.
void tst_listgrid::footersWaitForEveryRow()
{
    QTemporaryDir dir;
    QSqlDatabase database = productFile(dir, QStringLiteral("listgrid-footers"), 3000);
    ListGrid list(kGridName, columns());
    list.show();
    QSignalSpy first(list.model(), &grid::GridModel::firstRowsShown);
    QSignalSpy loaded(list.model(), &grid::GridModel::loaded);
    list.model()->loadInBackground(database, kProducts, {QStringLiteral("yok")});
    QVERIFY(first.wait(10000));
    // The read may already be complete when the first wait returns. Then the moment with "…" has
    // passed and a further wait for loaded would run out, so that part is checked only while the
    // read is still going on.
    if (loaded.isEmpty()) {
        QCOMPARE(list.footerLabel(Price)->text(), QStringLiteral("…"));
        QCOMPARE(list.footerLabel(Barcode)->text(), QStringLiteral("…"));
        QVERIFY(loaded.wait(10000));
    }
    // The sum of all 3000 rows, 1,25 each on average. A sum of only the first rows would be
    // smaller.
    QCOMPARE(list.footerLabel(Price)->text(), QStringLiteral("3.750,00"));
    QCOMPARE(list.footerLabel(Barcode)->text(), list.rows()->footerText(Barcode));
    database.close();
}

void tst_listgrid::columnWidthsAreRemembered()
{
    {
        // The inner scope destroys this screen before the widths are read back and a second one is
        // made, as when a user closes and reopens it.
        Screen screen;
        QCOMPARE(screen.list->view()->columnWidth(Name), 260);
        screen.list->view()->horizontalHeader()->resizeSection(Name, 333);
        // Retried because the grid may store a dragged width a little later than the drag itself.
        // The 9 is the number of columns asked for.
        QTRY_COMPARE(grid::storedWidths(kGridName, 9).value(Name), 333);
        // Hiding a column does not forget its width.
        screen.list->setColumnHidden(Note, true);
        // A width a screen's mode sets, or a drag, never cuts a figure.
        QTableView *view = screen.list->view();
        // 20 pixels is too narrow for a price, and the check follows with no events in between, so
        // the column must be widened within the call.
        view->setColumnWidth(Price, 20);
        for (int row = 0; row < screen.list->rows()->rowCount(); ++row)
            QVERIFY(view->sizeHintForIndex(screen.list->rows()->index(row, Price)).width() <= view->columnWidth(Price));
        // No wait follows before the screen closes, so a width not yet stored at that time must be
        // stored as the list goes away.
        view->horizontalHeader()->resizeSection(Price, 77);
    }
    const QList<int> stored = grid::storedWidths(kGridName, 9);
    QCOMPARE(stored.value(Price), 77);
    // A hidden section has the size 0 in QHeaderView. Storing the header's current sizes would
    // therefore lose the 120.
    QCOMPARE(stored.value(Note), 120);
    Screen again;
    QCOMPARE(again.list->view()->columnWidth(Name), 333);
    // A column narrower than its footer's figure or its caption (in bold)
    // is shown wide enough for them; the width chosen stays stored.
    QCOMPARE(again.list->view()->columnWidth(Price),
             std::max({77, again.list->footerLabel(Price)->sizeHint().width(),
                       again.list->view()->horizontalHeader()->sectionSizeHint(Price)}));
    QCOMPARE(grid::storedWidths(kGridName, 9).value(Price), 77);
}

// A date column is never narrower than a whole date in the list's type,
// also one a style sheet makes larger after the list is made ("14.12.20…"
// reads as another day); the width chosen stays stored.
void tst_listgrid::datesAreShownWhole()
{
    // One width for each of the nine columns, in column order. The last, 30 for Added, is far too
    // narrow for a date.
    grid::storeWidths(kGridName, {120, 260, 100, 90, 120, 90, 70, 50, 30});
    Screen screen;
    // Applied after the list exists, so widths worked out once at the start, in the smaller type,
    // would be wrong.
    screen.dialog.setStyleSheet(QStringLiteral("QTableView { font-size: 22pt; }"));
    QTableView *view = screen.list->view();
    const QString date = screen.list->rows()->index(0, Added).data().toString();
    // Makes sure that the sample is a whole date of ten characters, as in dd.mm.yyyy; a shorter
    // text would make the width check too easy.
    QVERIFY2(date.size() == 10, qPrintable(date));
    // In the type the list's figures take: a name's readable share may leave
    // them smaller than the list's own.
    QFont figures = view->font();
    figures.setPointSizeF(view->findChild<grid::ui::ColumnFitter *>()->figurePoints());
    QVERIFY2(QFontMetrics(figures).horizontalAdvance(date) < view->columnWidth(Added),
             qPrintable(QString::number(view->columnWidth(Added))));
    QCOMPARE(grid::storedWidths(kGridName, 9).value(Added), 30);
}

// A figure on a row out of sight as the list opens (a statement's running
// balance, far down) has its column as wide as it: scrolled to, it shows
// whole, not "214000000…". A grid and a plain list fitted by the same rule.
void tst_listgrid::aFigureFurtherDownShowsWhole()
{
    constexpr int kRows = 300;
    QList<QVariantList> many;
    // Only the first four sample rows are repeated; the long figures then go into the last row
    // alone.
    for (int row = 0; row < kRows; ++row)
        many.append(rows().at(row % 4));
    many.last()[Price] = money("-2.140.000.000,00");
    many.last()[Stock] = quantity("-9.999.999,999");
    Screen screen;
    screen.list->model()->setRows(many);
    QVERIFY(QTest::qWaitForWindowExposed(&screen.dialog));
    QTableView *view = screen.list->view();
    for (const int column : {int(Price), int(Stock)}) {
        const QModelIndex last = screen.list->rows()->index(kRows - 1, column);
        // Checks the premise: the last row lies below the visible part, so its width can't come
        // from measuring just the rows in view.
        QVERIFY(view->visualRect(last).top() > view->viewport()->height());
        QVERIFY2(view->sizeHintForIndex(last).width() <= view->visualRect(last).width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(last.data().toString()).arg(view->visualRect(last).width())));
    }

    QTableView plain;
    QStandardItemModel figures(kRows, 2);
    for (int row = 0; row < kRows; ++row) {
        figures.setItem(row, 0, new QStandardItem(QStringLiteral("ŞEKER")));
        figures.setItem(row, 1, new QStandardItem(row + 1 == kRows ? QStringLiteral("2140000000,00")
                                                                   : QStringLiteral("12,50")));
    }
    plain.setModel(&figures);
    plain.resize(600, 300);
    grid::ui::keepColumnsFitted(&plain, {0}, 0);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // Polls until the column is wide enough, because a plain table is fitted from the event loop.
    // Gives false when the time runs out.
    QVERIFY(QTest::qWaitFor([&] {
        const QModelIndex last = figures.index(kRows - 1, 1);
        return plain.sizeHintForIndex(last).width() <= plain.visualRect(last).width();
    }));
}

// Writes the list as filtered and with Group hidden, then reads the file back to check what a user
// would find in it.
void tst_listgrid::exportsTheVisibleColumns()
{
    Screen screen;
    ListGrid *list = screen.list;
    list->setColumnHidden(Group, true);
    list->setFilterText(Unit, QStringLiteral("ki"));
    QTemporaryDir dir;
    const auto written = list->exportTo(dir.filePath(QStringLiteral("Stok LİSTESİ.xls")));
    QVERIFY2(written.ok, qPrintable(written.error));
    QString error;
    // Reads from written.path, the path that the export reports, and not from the one it was asked
    // for.
    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(written.path), 0, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->name, QStringLiteral("ÜRÜN LİSTESİ"));
    // Row 0 holds the captions. Group is left out, so column 2 has the unit's caption and no empty
    // column stands in its place.
    QCOMPARE(sheet->text(0, 2), QStringLiteral("Birim"));
    QCOMPARE(sheet->rowCount(), 4);
    QCOMPARE(sheet->text(2, 1), QStringLiteral("Çay _ 100%"));
}

void tst_listgrid::previewShowsThePagesAndPrints()
{
    Screen screen;
    QString error;
    const auto list = screen.list->printedList(&error);
    QVERIFY2(list, qPrintable(error));
    grid::ui::GridPrintDialog dialog(*list, screen.list->title());
    // Needs no printer, so it comes before the check for the print service.
    QCOMPARE(dialog.preview()->pageCount(), 1);

    DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
    // The queue of the kind of print comes first: the receipt printer unless told.
    QCOMPARE(dialog.printers()->currentText(), QStringLiteral("fis"));
    // The kind of print given as the last argument decides which queue is offered first; without
    // it the dialog above chose fis.
    const grid::ui::GridPrintDialog labels(*list, screen.list->title(), nullptr, QStringLiteral("BARKOD"));
    QCOMPARE(labels.printers()->currentText(), QStringLiteral("barkod"));
    const int queue = dialog.printers()->findText(QStringLiteral("barkod"));
    QVERIFY(queue >= 0);
    dialog.printers()->setCurrentIndex(queue);
    // The jobs already there are noted first, so waitForNew() can tell the new job from those of
    // earlier runs.
    const QStringList before = printedjobs::all();
    auto *print = dialog.findChild<QPushButton *>(QStringLiteral("yazdir"));
    QVERIFY(print && print->isEnabled());
    dialog.show();
    QTest::mouseClick(print, Qt::LeftButton);
    // Read directly after the click: the dialog must have accepted by then. That the job arrived
    // is checked separately, since the queue may take longer.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY2(!printedjobs::waitForNew(QStringLiteral("barkod"), before).isEmpty(), "no job on the queue barkod");
}

// Without its queue the dialog offers the system's default printer, else
// none; with no printer at all it says why, and so does its print button.
void tst_listgrid::previewOffersTheQueueElseTheDefault()
{
    Screen screen;
    QString error;
    const auto list = screen.list->printedList(&error);
    QVERIFY2(list, qPrintable(error));
    // Takes the place of the installed printer, so this test needs no print service; cleanup()
    // puts the system's printer back.
    testsupport::InstalledPaperPrinter paper;
    // The queues leave out the receipt printer's, the one the dialog looks for first, so it has to
    // fall back on the default.
    paper->queues = {QStringLiteral("ofis"), report::kLabelQueue};
    paper->defaultPrinter = QStringLiteral("ofis");
    QCOMPARE(grid::ui::GridPrintDialog(*list, screen.list->title()).printers()->currentText(), QStringLiteral("ofis"));
    paper->defaultPrinter.clear();
    {
        // Neither: it says that there is no "fis", before and at the print.
        grid::ui::GridPrintDialog none(*list, QStringLiteral("STOK LİSTESİ"));
        // -1 means that nothing is chosen. The dialog doesn't pick one of the two queues by
        // itself, since a list could then come out on the label printer.
        QCOMPARE(none.printers()->currentIndex(), -1);
        const QString missing = report::why::noQueueNorDefault(report::kReceiptQueue);
        QVERIFY2(none.findChild<QLabel *>(QStringLiteral("yazicidurumu"))->text().startsWith(missing),
                 qPrintable(none.findChild<QLabel *>(QStringLiteral("yazicidurumu"))->text()));
        testsupport::MessageCatcher catcher;
        none.findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
        QVERIFY2(catcher.lastText().startsWith(report::notPrinted(QStringLiteral("STOK LİSTESİ"), missing)),
                 qPrintable(catcher.lastText()));
        // The refused print leaves the same dialog usable: once a queue is chosen by hand, a
        // second click prints on it.
        none.printers()->setCurrentIndex(none.printers()->findText(QStringLiteral("ofis")));
        none.findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
        QCOMPARE(paper->printersUsed(), QStringList{QStringLiteral("ofis")});
        // Emptied so that the last check of the test sees only jobs sent while the server is down.
        paper->jobs.clear();
    }

    paper->serverDown = true;
    // Made after the server went down, since the status is already expected as the dialog opens.
    // The label and the message must give the same reason.
    grid::ui::GridPrintDialog down(*list, QStringLiteral("STOK LİSTESİ"));
    QCOMPARE(down.findChild<QLabel *>(QStringLiteral("yazicidurumu"))->text(),
             QStringLiteral("Yazdırılamaz: ") + report::why::serverUnreachable());
    testsupport::MessageCatcher catcher;
    down.findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
    QCOMPARE(catcher.lastText(), report::notPrinted(QStringLiteral("STOK LİSTESİ"), report::why::serverUnreachable()));
    QVERIFY(paper->jobs.isEmpty());
}

// Runs after each test, also after one that failed, so a replaced printer can't reach the tests
// that follow.
void tst_listgrid::cleanup()
{
    report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
}

void tst_listgrid::tooLongListIsNotPrinted()
{
    Screen screen;
    // One row over the limit, so the first count that must be refused. Each row has a single
    // value, which is enough because only the number of rows matters here.
    screen.list->model()->setRows(QList<QVariantList>(grid::kMostPrintedRows + 1, QVariantList{QStringLiteral("1")}));
    testsupport::MessageCatcher catcher;
    screen.list->showPrintPreview();
    QCOMPARE(catcher.messages.size(), 1);
    QCOMPARE(catcher.messages.first().title, QStringLiteral("UYARI"));
    // The message names the actual count, 20001, which puts the limit at 20000; changing
    // kMostPrintedRows means changing this text.
    QVERIFY(catcher.lastText().startsWith(QStringLiteral("Listede 20001 satır var")));
    // The refusal is a message alone: no preview may be left open behind it.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_listgrid::pictures_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x768") << QSize(1024, 768);
}

// Pictures of the grid, filtered and sorted with its footers, and of its
// print preview, for a person to look at.
void tst_listgrid::pictures()
{
    DALVEX_SCREENSHOT_TEST();
    QFETCH(QSize, size);
    Screen screen;
    screen.dialog.resize(size);
    screen.list->setFilterText(Unit, QStringLiteral("ki"));
    screen.list->setFilterText(Name, QStringLiteral("ç"));
    // Setting the name filter and emptying it again leaves only the unit filter, so the picture
    // also shows the grid after a filter was taken back.
    screen.list->setFilterText(Name, QString());
    clickHeader(screen.list, Price);
    screen.list->setCurrentRow(0);
    QVERIFY(QTest::qWaitForWindowExposed(&screen.dialog));
    const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
    QVERIFY(testsupport::saveScreenshot(&screen.dialog, QStringLiteral("listgrid") + suffix));

    // Starts a read only to have the reading notice in the picture. The database is an invalid
    // default one, so no rows are expected from it.
    screen.list->model()->loadInBackground(QSqlDatabase(), QStringLiteral("SELECT 1"));
    QVERIFY(testsupport::saveScreenshot(&screen.dialog, QStringLiteral("listgrid_reading") + suffix));

    QString error;
    // Puts the sample rows back, since the read just started took them out of the list and the
    // preview needs rows to print.
    screen.list->model()->setRows(rows());
    const auto list = screen.list->printedList(&error);
    QVERIFY2(list, qPrintable(error));
    grid::ui::GridPrintDialog dialog(*list, screen.list->title());
    dialog.resize(size);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(testsupport::saveScreenshot(&dialog, QStringLiteral("listgrid_print") + suffix));
}

// Makes main() with a QApplication, which widgets need. The moc file is included after it because
// Q_OBJECT stands in a source file here, and the generated code needs the whole class above it.
QTEST_MAIN(tst_listgrid)
#include "tst_listgrid.moc"
