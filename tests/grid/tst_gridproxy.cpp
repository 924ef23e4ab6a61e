/*
 * Checks a table model and the proxy that filters, sorts, totals and ticks its rows, together with
 * the database reads that fill the model and the export, printing and column-width code. Many
 * tests build a Grid, a model filled with five fixture rows under a proxy, then change one side
 * and compare model row numbers, shown texts or footers with values worked out by hand. Reads are
 * taken from a plain load through background loads to reads split over several threads while a
 * second connection writes. For those the expected list is read whole first, so it must be taken
 * before the other connection changes anything.
 */
#include "core/ayarmodul.h"
#include "core/grid/columnwidths.h"
#include "core/grid/gridoutput.h"
#include "core/grid/gridproxy.h"
#include "core/db/rowreader.h"
#include "core/settingskeys.h"
#include "gridfixture.h"
#include "platform/report/output.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

using namespace gridfixture;
using grid::GridModel;
using grid::GridProxy;

namespace {

// The model's row numbers in the order the proxy shows them, so a test can state a filter and a
// sort in one list: {4, 2, 0} means that model row 4 is on top and rows 1 and 3 are hidden.
QList<int> shown(const GridProxy &rows)
{
    // Copied into a QList of int, so that QCOMPARE can set it against a written list and print
    // both when they differ.
    return QList<int>(rows.shownRows().cbegin(), rows.shownRows().cend());
}

// A model with its proxy, each watched by Qt's model tester, which checks the signals and indexes
// at every change and fails the running test when they contradict each other. The model is
// declared first because the proxy and the testers take its address: members are built in this
// order and destroyed in the reverse one.
struct Grid {
    GridModel model{columns()};
    GridProxy rows{&model};
    QAbstractItemModelTester modelTester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester rowsTester{&rows, QAbstractItemModelTester::FailureReportingMode::QtTest};

    // What the model held the moment a background read's first rows came:
    // by the time a test looks, later rows may be in too.
    struct AtFirstRows {
        // Filled by the slot connected in the constructor. The -1 in the counts below stands until
        // the signal has come, so a signal that never came cannot pass for an empty list.
        bool loading = false;
        int rows = -1;
        int shown = -1;
    } atFirstRows;

    // The fixture rows are in before a test starts, so a test that expects no rows after a load
    // also shows that the earlier five are gone.
    Grid()
    {
        model.setRows(gridfixture::rows());
        // Qt calls slots in the order they were connected. This one is connected before any spy a
        // test makes, so atFirstRows is already filled when that spy's wait returns.
        QObject::connect(&model, &GridModel::firstRowsShown,
                         [this] { atFirstRows = {model.isLoading(), model.rowCount(), rows.rowCount()}; });
    }

    // Only the names holding `filter`, in descending order of name.
    void narrow(const QString &filter)
    {
        // Filtering and sorting are two separate changes of the proxy, each applied to the rows in
        // at that moment; rows that a running load adds later have to pass the same filter and
        // find their place in the same order.
        rows.setFilterText(Name, filter);
        rows.sortBy(Name, Qt::DescendingOrder);
    }
    // The products read in the background, narrowed while the first rows
    // show, read to the end.
    bool readNarrowing(QSqlDatabase database, const QString &filter)
    {
        // Both spies are made before the load starts, so that neither signal can be missed.
        QSignalSpy first(&model, &GridModel::firstRowsShown);
        QSignalSpy loaded(&model, &GridModel::loaded);
        // The value "yok" leaves every product of the table in the list, while "GIDA" in its place
        // leaves half of them, as the test of overtaken loads counts.
        model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
        if (!first.wait(10000))
            return false;
        narrow(filter);
        // The load may already have ended while the first rows were waited for, and waiting then
        // would run into the time limit, so the count is looked at first. True means that the load
        // ended, not that it succeeded: the flag carried by the signal is not read here.
        return loaded.size() == 1 || loaded.wait(10000);
    }
};

}  // namespace

// QtTest runs the private slots in their declared order and calls a slot whose name ends in _data
// first, to fill the rows of the test it is named after. The class has no fields, so the tests
// hand nothing to each other through it.
class tst_gridproxy : public QObject {
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void filtersCombineAndWiden();
    void footersFollowTheFilters();
    void moneyFootersAreExact();
    void amountsAndQuantitiesShowTheirThousands();
    void valuesKeepEveryBitPastThirtyTwoBits();
    void headerClicksToggle();
    void sorts_data();
    void sorts();
    void sortAndFilterTogether();
    void editedRowStaysUntilTheNextFilter();
    void ticksFollowTheRows();
    void filterTextIsConverted();
    void cellsAreWrittenThroughTheWriter();
    void cellsAreShadedByTheirText();
    void readsRowsFromTheDatabase();
    void readsRowsFromTheServer();
    void repeatedTextsAreReadAsTheirOwn();
    void textsReadAgainStayEachRowsOwn();
    void refusesAQueryWithoutAColumn();
    void readsInTheBackground();
    void backgroundReadEndsAsTheWholeRead();
    void backgroundFailureIsReported();
    void laterLoadOvertakesTheBackgroundOne();
    void longListReadInPartsIsTheWholeList_data();
    void longListReadInPartsIsTheWholeList();
    void readInPartsStopsWhenOvertaken();
    void partsSeeTheListAsAtItsStart_data();
    void partsSeeTheListAsAtItsStart();
    void listIsReadAfterTheServerDroppedItsConnections();
    void exportsWhatIsShown();
    void footerTextsUnderFiguresAreExportedAsFigures_data();
    void footerTextsUnderFiguresAreExportedAsFigures();
    void printsWhatIsShown();
    void refusesToPrintTooMuch();
    void remembersColumnWidths();
};

void tst_gridproxy::filters_data()
{
    // Each row filters one column of a fresh Grid. The expected numbers are model rows in rising
    // order, since nothing is sorted here.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> all{0, 1, 2, 3, 4};
    // How a text is compared is a property of the column, not of the typed text: Name and Barcode
    // look for it anywhere, Group wants the whole text, Unit the beginning and Note the end.
    // Letters are folded the Turkish way in each of them.
    QTest::newRow("contains, capitals typed small") << int(Name) << QStringLiteral("şek") << QList<int>{0};
    QTest::newRow("contains, small typed in capitals") << int(Name) << QStringLiteral("ŞEK") << QList<int>{0};
    QTest::newRow("dotless I matches ı") << int(Name) << QStringLiteral("IŞIK") << QList<int>{1, 4};
    QTest::newRow("ı matches dotless I") << int(Name) << QStringLiteral("ışık") << QList<int>{1, 4};
    QTest::newRow("i is not ı") << int(Name) << QStringLiteral("işik") << QList<int>{};
    QTest::newRow("i matches dotted İ") << int(Name) << QStringLiteral("incir") << QList<int>{2};
    QTest::newRow("İ typed matches İ") << int(Name) << QStringLiteral("İNC") << QList<int>{2};
    // Percent, underscore and quote mean something in SQL patterns and literals. The rows from
    // here to the quoted word show that the filter takes them as plain letters.
    QTest::newRow("percent is a letter") << int(Name) << QStringLiteral("%") << QList<int>{1, 3};
    QTest::newRow("percent and digits") << int(Name) << QStringLiteral("%50") << QList<int>{1};
    QTest::newRow("underscore is a letter") << int(Name) << QStringLiteral("_") << QList<int>{3};
    QTest::newRow("quote is a letter") << int(Name) << QStringLiteral("'") << QList<int>{2};
    QTest::newRow("quoted word") << int(Name) << QStringLiteral("'kuru'") << QList<int>{2};
    // A filter of blanks alone counts as none. A blank after a word does count, as the row "equals
    // with a blank is not equal" shows: "GIDA " finds nothing where "gıda" finds three rows.
    QTest::newRow("blanks only filter nothing") << int(Name) << QStringLiteral("   ") << all;
    QTest::newRow("code contains digits") << int(Barcode) << QStringLiteral("12345") << QList<int>{0, 2};
    // Codes are compared as texts: "00123" finds only row 0, whose code is 0012345, although
    // "12345" above finds row 2 as well.
    QTest::newRow("leading zeros kept") << int(Barcode) << QStringLiteral("00123") << QList<int>{0};
    QTest::newRow("equals, case folded") << int(Group) << QStringLiteral("gıda") << QList<int>{0, 2, 4};
    QTest::newRow("equals needs the whole text") << int(Group) << QStringLiteral("GID") << QList<int>{};
    QTest::newRow("equals with a blank is not equal") << int(Group) << QStringLiteral("GIDA ") << QList<int>{};
    QTest::newRow("begins with") << int(Unit) << QStringLiteral("ki") << QList<int>{0, 3};
    QTest::newRow("begins with, not inside") << int(Unit) << QStringLiteral("lo") << QList<int>{};
    QTest::newRow("ends with") << int(Note) << QStringLiteral("LI") << QList<int>{0, 3};
    QTest::newRow("ends with underscore word") << int(Note) << QStringLiteral("_ürün") << QList<int>{1};
    QTest::newRow("ends with, not at the start") << int(Note) << QStringLiteral("kamp") << QList<int>{};
    // An amount is found both as it is shown, 1.234,50, and without its thousands point, so
    // "1.234" and "1234,5" lead to the same row.
    QTest::newRow("amount with thousands dot") << int(Price) << QStringLiteral("1.234") << QList<int>{1};
    QTest::newRow("amount without thousands dot") << int(Price) << QStringLiteral("1234,5") << QList<int>{1};
    QTest::newRow("amount as shown") << int(Price) << QStringLiteral("0,10") << QList<int>{2};
    QTest::newRow("quantity") << int(Stock) << QStringLiteral("2,5") << QList<int>{1};
    QTest::newRow("negative quantity") << int(Stock) << QStringLiteral("-1") << QList<int>{2};
    QTest::newRow("number") << int(Vat) << QStringLiteral("18") << QList<int>{1};
    // Dates are matched by their shown text, day first, and not by the form they are stored in.
    QTest::newRow("date as shown") << int(Added) << QStringLiteral("05.01") << QList<int>{0};
}

void tst_gridproxy::filters()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    Grid grid;
    // The filter is set on a fresh Grid each time, so no row of the table depends on the filter of
    // the one before.
    grid.rows.setFilterText(column, text);
    QCOMPARE(shown(grid.rows), expected);
    // The proxy gives back the text exactly as typed, blanks and letter case included, although it
    // compares a folded form.
    QCOMPARE(grid.rows.filterText(column), text);
    QCOMPARE(grid.rows.rowCount(), expected.size());
    // The same rows once more through the public index mapping, which has to agree with the list
    // that shownRows gives.
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(grid.rows.mapToSource(grid.rows.index(row, column)).row(), expected.at(row));
}

void tst_gridproxy::filtersCombineAndWiden()
{
    Grid grid;
    // Filters on different columns must all hold: GIDA leaves rows 0, 2 and 4, the letter ş is in
    // the names of 0, 1 and 4, so 0 and 4 remain.
    grid.rows.setFilterText(Group, QStringLiteral("GIDA"));
    grid.rows.setFilterText(Name, QStringLiteral("ş"));
    QCOMPARE(shown(grid.rows), (QList<int>{0, 4}));
    // Typing on narrows, taking letters back widens again.
    grid.rows.setFilterText(Name, QStringLiteral("şe"));
    QCOMPARE(shown(grid.rows), QList<int>{0});
    // Row 4 was dropped by "şe" and must come back, so a shorter filter cannot be worked out from
    // the rows still shown.
    grid.rows.setFilterText(Name, QStringLiteral("ş"));
    QCOMPARE(shown(grid.rows), (QList<int>{0, 4}));
    // Emptying one column's filter leaves the others in force: GIDA still hides rows 1 and 3.
    grid.rows.setFilterText(Name, QString());
    QCOMPARE(shown(grid.rows), (QList<int>{0, 2, 4}));
    grid.rows.setFilterText(Name, QStringLiteral("yokböyle"));
    QCOMPARE(grid.rows.rowCount(), 0);
    // A proxy without rows must also say that it has no children, or a view could offer to open an
    // empty list.
    QVERIFY(!grid.rows.hasChildren());
    // Two filters are set at this point, one on Group and one on Name; both have to go for all
    // five rows to return.
    grid.rows.clearFilters();
    QCOMPARE(shown(grid.rows), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(grid.rows.filterText(Group), QString());
    // rowOf maps a model row to its shown row; with no filter and no sort the two are the same.
    QCOMPARE(grid.rows.rowOf(4), 4);
}

void tst_gridproxy::footersFollowTheFilters()
{
    Grid grid;
    QSignalSpy changed(&grid.rows, &GridProxy::footersChanged);
    // Three columns total themselves here: Barcode counts the rows, Price and Stock add up. The
    // prices are 12,50 + 1.234,50 + 0,10 + 0,20 and one missing, which gives 1.247,30.
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("5"));
    QCOMPARE(grid.rows.footerText(Price), QStringLiteral("1.247,30"));
    QCOMPARE(grid.rows.footerText(Stock), QStringLiteral("11,5"));
    // Name has no total, so its text is empty and its value invalid rather than zero.
    QCOMPARE(grid.rows.footerText(Name), QString());
    QVERIFY(!grid.rows.footerValue(Name).isValid());

    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    // The footers depend on which rows are shown, so a filter has to announce them as changed. How
    // often is left open; at least once is enough.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("3"));
    // The product with no price or stock counts as nothing.
    QCOMPARE(grid.rows.footerValue(Price).value<Money>(), *Money::parse(QStringLiteral("12,60")));
    QCOMPARE(grid.rows.footerText(Price), QStringLiteral("12,60"));
    QCOMPARE(grid.rows.footerText(Stock), QStringLiteral("9"));

    // A text set by hand replaces the computed total in both footerText and footerValue, and it
    // stays through changes of the filter until clearFooterText brings the count back.
    grid.rows.setFooterText(Barcode, QStringLiteral("TOPLAM"));
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("TOPLAM"));
    QCOMPARE(grid.rows.footerValue(Barcode), QVariant(QStringLiteral("TOPLAM")));
    grid.rows.setFilterText(Group, QString());
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("TOPLAM"));
    grid.rows.clearFooterText(Barcode);
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("5"));
}

void tst_gridproxy::moneyFootersAreExact()
{
    GridModel model({grid::Column(QStringLiteral("tutar"), QStringLiteral("Tutar"), grid::ValueKind::Money)
                         .totalled(grid::Footer::Sum),
                     grid::Column(QStringLiteral("miktar"), QStringLiteral("Miktar"), grid::ValueKind::Number)
                         .totalled(grid::Footer::Sum)});
    QList<QVariantList> rows;
    // Adding 0.1 a thousand times as doubles drifts away from 100, which would show in a sum that
    // is not kept in whole kuruş.
    for (int i = 0; i < 1000; ++i)
        rows.append({0.1, 0.1});
    rows.append({1.005, 0.0});  // a stored double that reads as 1,005: 1,01
    model.setRows(rows);
    GridProxy proxy(&model);
    // Each value becomes whole kuruş before it is added: 1000 × 10 + 101 = 10101. Adding first and
    // rounding at the end would not keep to the amounts the rows show.
    QCOMPARE(proxy.footerValue(0).value<Money>().kurus(), qint64(10101));
    QCOMPARE(proxy.footerText(0), QStringLiteral("101,01"));
    // A plain number column sums as doubles and shows the rounded result.
    QCOMPARE(proxy.footerText(1), QStringLiteral("100"));
}

// Whatever pattern a column of amounts or quantities was declared with, its
// figures carry their thousands points; the pattern's decimals and words stay.
void tst_gridproxy::amountsAndQuantitiesShowTheirThousands()
{
    using grid::ValueKind;
    // Column a has no grouping in its pattern and still shows points. Column b has no decimals, so
    // 1234567.0 becomes 1.234.567. The blank that ends column c's pattern stays behind the figure,
    // and column e has no pattern at all.
    GridModel model({grid::Column(QStringLiteral("a"), QStringLiteral("A"), ValueKind::Money).formatted(QStringLiteral("###0.00")),
                     grid::Column(QStringLiteral("b"), QStringLiteral("B"), ValueKind::Money).formatted(QStringLiteral("###")),
                     grid::Column(QStringLiteral("c"), QStringLiteral("C"), ValueKind::Money).formatted(QStringLiteral("#,##0.00 ")),
                     grid::Column(QStringLiteral("d"), QStringLiteral("D"), ValueKind::Quantity).formatted(QStringLiteral("0.###")),
                     grid::Column(QStringLiteral("e"), QStringLiteral("E"), ValueKind::Quantity)});
    model.setRows({{-1234567891.23, 1234567.0, 9999999.99, 10000000.002, -10000000.002}});
    QCOMPARE(model.text(0, 0), QStringLiteral("-1.234.567.891,23"));
    QCOMPARE(model.text(0, 1), QStringLiteral("1.234.567"));
    QCOMPARE(model.text(0, 2), QStringLiteral("9.999.999,99 "));
    QCOMPARE(model.text(0, 3), QStringLiteral("10.000.000,002"));
    QCOMPARE(model.text(0, 4), QStringLiteral("-10.000.000,002"));
}

void tst_gridproxy::valuesKeepEveryBitPastThirtyTwoBits()
{
    // Amounts at and past the edge of 32 bits, in rows after ones that fit;
    // reals that only look whole; a text longer than most.
    const QString longName = QStringLiteral("ŞEKER ") + QString(300, QLatin1Char('a')) + QStringLiteral(" ışık SONU");
    // Amounts are given in their smallest unit, so a test value can sit exactly on the edge of 32
    // bits: 2147483647 is the largest signed one and 2147483648 the first beyond it.
    const auto kurus = [](qint64 value) { return QVariant::fromValue(Money::fromKurus(value)); };
    const auto thousandths = [](qint64 value) { return QVariant::fromValue(Quantity::fromThousandths(value)); };
    // Row 1 holds the last values that fit 32 bits and row 2 the first that do not, so the columns
    // have to widen halfway through while the rows already stored keep their values.
    const QList<QVariantList> rows{
        {QStringLiteral("1"), longName, QString(), QString(), QString(), kurus(1250), thousandths(10000), 8.0,
         QDate(2024, 1, 5)},
        {QStringLiteral("2"), QStringLiteral("çay"), QString(), QString(), QString(), kurus(2147483647),
         thousandths(-2147483648LL), -0.0, QDate(1, 1, 1)},
        {QStringLiteral("3"), QStringLiteral("ABC"), QString(), QString(), QString(), kurus(2147483648LL),
         thousandths(-2147483649LL), 2147483648.0, QDate(9999, 12, 31)},
        {QStringLiteral("4"), QString(), QString(), QString(), QString(), kurus(-1), thousandths(1), 0.5, QVariant()},
    };
    Grid grid;
    grid.model.setRows(rows);
    for (int row = 0; row < rows.size(); ++row) {
        // Name is compared as it was given, since its empty entry in row 3 is still a text. In the
        // other columns a missing entry has to come back as an invalid value and not as zero.
        for (int column : {int(Name), int(Price), int(Stock), int(Vat), int(Added)})
            QCOMPARE(grid.model.value(row, column), rows.at(row).at(column).isNull() && column != Name
                                                        ? QVariant()
                                                        : rows.at(row).at(column));
    }
    // -0.0 and 0.0 compare equal, so the comparison above cannot tell whether the sign was kept;
    // only the sign bit shows it. A real stored as a whole number would lose it.
    QVERIFY(std::signbit(grid.model.value(1, Vat).toDouble()));
    QCOMPARE(grid.model.text(0, Name), longName);
    // The total is 4294968544 kuruş, past even the unsigned range of 32 bits, so the sum needs 64
    // bits although two of its parts fit in 32.
    QCOMPARE(grid.rows.footerValue(Price).value<Money>().kurus(), 1250 + 2147483647LL + 2147483648LL - 1);
    QCOMPARE(grid.rows.footerValue(Stock).value<Quantity>().thousandths(), 10000 - 2147483648LL - 2147483649LL + 1);
    grid.rows.sortBy(Price, Qt::DescendingOrder);
    // Model row 2 holds 2147483648 and row 1 one less. Cut to 32 bits, row 2 would turn negative
    // and sort last.
    QCOMPARE(shown(grid.rows), (QList<int>{2, 1, 0, 3}));
    grid.rows.sortBy(Stock, Qt::AscendingOrder);
    QCOMPARE(shown(grid.rows), (QList<int>{2, 1, 3, 0}));
    grid.rows.sortBy(Vat, Qt::AscendingOrder);
    // Row 1 is -0.0, then 0.5, 8 and 2147483648: reals are ordered by their real value, not by a
    // whole part.
    QCOMPARE(shown(grid.rows), (QList<int>{1, 3, 0, 2}));
    grid.rows.sortBy(Name, Qt::AscendingOrder);
    // The empty name comes first, then ABC, çay and ŞEKER, regardless of letter case.
    QCOMPARE(shown(grid.rows), (QList<int>{3, 2, 1, 0}));
    // The end of the long text is found, and a filter on it sees it whole.
    grid.rows.setFilterText(Name, QStringLiteral("IŞIK SONU"));
    QCOMPARE(shown(grid.rows), QList<int>{0});
    grid.rows.setFilterText(Name, QString());
    // A column empty throughout takes a value in one row only.
    grid.model.setValue(2, Group, QStringLiteral("GIDA"));
    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    QCOMPARE(shown(grid.rows), QList<int>{2});
    QCOMPARE(grid.model.text(1, Group), QString());
    QCOMPARE(grid.model.text(3, Group), QString());
    grid.rows.setFilterText(Group, QString());

    // Here the rows hold equal values, or none, in each figure column. One row is then changed in
    // a column, and the other row must keep the common value.
    Grid same;
    same.model.setRows({{QStringLiteral("1"), QString(), QString(), QString(), QString(), kurus(5), QVariant(), 1.0,
                         QVariant()},
                        {QStringLiteral("2"), QString(), QString(), QString(), QString(), kurus(5), QVariant(), 1.0,
                         QVariant()}});
    // 1LL << 40 is 1099511627776, far beyond 32 bits, so the single edit both ends the equality
    // and needs a wider store. The next line does the like with a real, 0.25, in a column where
    // each value was 1.0.
    same.model.setValue(1, Price, kurus(1LL << 40));
    same.model.setValue(0, Vat, 0.25);
    QCOMPARE(same.model.value(0, Price), kurus(5));
    QCOMPARE(same.model.value(1, Price), kurus(1LL << 40));
    QCOMPARE(same.model.value(0, Vat), QVariant(0.25));
    QCOMPARE(same.model.value(1, Vat), QVariant(1.0));
    // Stock was missing in both rows and was not touched; the edits in its neighbours must not
    // give it a value.
    QVERIFY(same.model.isMissing(1, Stock));

    // A value put in later widens the column without losing the others;
    // a long text put over a short one and back.
    Grid narrow;
    // One below the smallest signed 32-bit number, set in a column that so far holds only small
    // amounts.
    narrow.model.setValue(0, Price, kurus(-2147483649LL));
    narrow.model.setValue(1, Name, longName);
    QCOMPARE(narrow.model.value(0, Price), kurus(-2147483649LL));
    QCOMPARE(narrow.model.text(1, Name), longName);
    narrow.model.setValue(1, Name, QStringLiteral("kısa"));
    QCOMPARE(narrow.model.text(1, Name), QStringLiteral("kısa"));
    const QList<QVariantList> fixture = gridfixture::rows();
    // Row 0 was the one changed; the fixture prices from row 1 on must read as before.
    for (int row = 1; row < fixture.size(); ++row)
        QCOMPARE(narrow.model.value(row, Price), fixture.at(row).at(Price));
    QCOMPARE(narrow.model.text(0, Name), fixture.at(0).at(Name).toString());
}

void tst_gridproxy::headerClicksToggle()
{
    Grid grid;
    // -1 stands for no sort: the rows are in the order they were read in.
    QCOMPARE(grid.rows.sortColumn(), -1);
    // The first click sorts ascending whichever column it meets, as there is no earlier direction
    // to reverse. toggleSort returns the direction it has just set.
    QCOMPARE(grid.rows.toggleSort(Name), Qt::AscendingOrder);
    QCOMPARE(grid.rows.toggleSort(Name), Qt::DescendingOrder);
    // After a descending sort the next column sorts ascending, after an
    // ascending one descending: each click reverses the last direction.
    QCOMPARE(grid.rows.toggleSort(Price), Qt::AscendingOrder);
    QCOMPARE(grid.rows.toggleSort(Group), Qt::DescendingOrder);
    QCOMPARE(grid.rows.sortColumn(), int(Group));
    QCOMPARE(grid.rows.sortOrder(), Qt::DescendingOrder);
}

void tst_gridproxy::sorts_data()
{
    // The expected lists hold model row numbers from the top down, each on a fresh Grid without a
    // filter.
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("expected");
    // Turkish alphabet: ç after c, ı before i, ş after s; case ignored.
    QTest::newRow("names") << int(Name) << false << QList<int>{3, 4, 1, 2, 0};
    QTest::newRow("names descending") << int(Name) << true << QList<int>{0, 2, 1, 4, 3};
    // As numbers: 12,50 before 1.234,50; a missing price first.
    QTest::newRow("prices") << int(Price) << false << QList<int>{4, 2, 3, 0, 1};
    QTest::newRow("stock") << int(Stock) << false << QList<int>{4, 2, 3, 1, 0};
    // Equal values keep the order they were read in, in both directions.
    QTest::newRow("numbers descending") << int(Vat) << true << QList<int>{1, 0, 3, 2, 4};
    // Compared as texts, codes with leading zeros come first, so 0012345 in row 0 stands before
    // 12345 in row 2.
    QTest::newRow("codes as text") << int(Barcode) << false << QList<int>{0, 2, 4, 3, 1};
    QTest::newRow("dates") << int(Added) << false << QList<int>{1, 4, 2, 0, 3};
}

void tst_gridproxy::sorts()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, expected);
    Grid grid;
    // sortBy sets the direction given, unlike toggleSort, which works it out from the last one.
    grid.rows.sortBy(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(shown(grid.rows), expected);
}

void tst_gridproxy::sortAndFilterTogether()
{
    Grid grid;
    // A persistent index must follow its row through sorting, as a view's selection relies on it.
    // It is taken on model row 1, whose price of 1.234,50 is the highest, so an ascending sort of
    // five rows moves it to shown row 4.
    const QPersistentModelIndex held = grid.rows.index(1, Name);
    grid.rows.sortBy(Price, Qt::AscendingOrder);
    QCOMPARE(held.row(), 4);
    QCOMPARE(grid.rows.mapToSource(held).row(), 1);

    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    // The order by price still holds after filtering: row 4 has no price and comes first, then
    // 0,10 in row 2 and 12,50 in row 0.
    QCOMPARE(shown(grid.rows), (QList<int>{4, 2, 0}));
    grid.rows.sortBy(Price, Qt::DescendingOrder);
    QCOMPARE(shown(grid.rows), (QList<int>{0, 2, 4}));
    // With the filter gone, rows 1 and 3 have to come back in their places in the order and not at
    // the end.
    grid.rows.setFilterText(Group, QString());
    QCOMPARE(shown(grid.rows), (QList<int>{1, 0, 3, 2, 4}));

    // New rows are filtered and sorted as the old ones were.
    grid.rows.setFilterText(Note, QStringLiteral("lı"));
    QList<QVariantList> more = gridfixture::rows();
    // The added row 5 ends in "lı" and costs 50,00, so it passes the Note filter and stands above
    // row 0 with 12,50 and row 3 with 0,20.
    more.append({QStringLiteral("77"), QStringLiteral("ZEYTİN"), QStringLiteral("GIDA"), QStringLiteral("KİLOGRAM"),
                 QStringLiteral("fırsatlı"), money("50"), quantity("1"), 8.0, QDate(2024, 3, 1)});
    grid.model.setRows(more);
    QCOMPARE(shown(grid.rows), (QList<int>{5, 0, 3}));
    QCOMPARE(grid.rows.footerText(Barcode), QStringLiteral("3"));
}

void tst_gridproxy::editedRowStaysUntilTheNextFilter()
{
    Grid grid;
    grid.rows.setFilterText(Name, QStringLiteral("ş"));
    QCOMPARE(shown(grid.rows), (QList<int>{0, 1, 4}));
    QSignalSpy changed(&grid.rows, &QAbstractItemModel::dataChanged);
    grid.model.setValue(0, Name, QStringLiteral("TUZ"));
    grid.model.setValue(0, Price, QStringLiteral("99,99"));
    // Each edit in the model reaches the view as one dataChanged of the proxy, with the proxy's
    // own index. A view gets nothing from the model directly.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.first().at(0).toModelIndex(), grid.rows.index(0, Name));
    QCOMPARE(grid.rows.index(0, Price).data().toString(), QStringLiteral("99,99"));
    // The total follows the edit at once, though the rows shown do not: 99,99 + 1.234,50 and a
    // missing price make 1.334,49.
    QCOMPARE(grid.rows.footerText(Price), QStringLiteral("1.334,49"));
    // TUZ no longer holds the letter ş, yet the row stays, so that a row does not vanish under the
    // user who is editing it. The next change of the filter looks at the names anew and drops it.
    QCOMPARE(shown(grid.rows), (QList<int>{0, 1, 4}));
    grid.rows.setFilterText(Name, QStringLiteral("şı"));
    QCOMPARE(shown(grid.rows), (QList<int>{1, 4}));
}

// Ticks are set through the rows shown and belong to rows of the model;
// new rows come unticked.
void tst_gridproxy::ticksFollowTheRows()
{
    Grid grid;
    // Rows can be ticked only after setTickable, and only in column 0, as the check on Name below
    // shows.
    QVERIFY(!(grid.rows.index(0, 0).flags() & Qt::ItemIsUserCheckable));
    grid.model.setTickable(true);
    QVERIFY(grid.rows.index(0, 0).flags() & Qt::ItemIsUserCheckable);
    QVERIFY(!(grid.rows.index(0, Name).flags() & Qt::ItemIsUserCheckable));
    grid.rows.setFilterText(Name, QStringLiteral("ışık"));
    QCOMPARE(shown(grid.rows), (QList<int>{1, 4}));
    QSignalSpy ticks(&grid.model, &grid::GridModel::ticksChanged);
    // Shown row 1 is model row 4 under this filter; the tick has to land on that row and not on
    // model row 1.
    QVERIFY(grid.rows.setData(grid.rows.index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(grid.model.isTicked(4));
    QCOMPARE(grid.rows.index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(grid.rows.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    grid.model.setAllTicked(true);
    // One signal for the single tick and one for ticking all, not one for each row.
    QCOMPARE(ticks.size(), 2);
    // setAllTicked belongs to the model and also reaches rows 0 and 3, which the filter hides at
    // this moment.
    QVERIFY(grid.model.isTicked(0) && grid.model.isTicked(3));
    grid.model.setRows(gridfixture::rows());
    QVERIFY(!grid.model.isTicked(4));
}

void tst_gridproxy::filterTextIsConverted()
{
    // A scanned code without its leading zeros, as the product list reads it.
    grid::Columns converted = columns();
    converted[Barcode] = grid::Column(QStringLiteral("barkod"), QStringLiteral("Barkod")).filteredAs([](const QString &typed) {
        QString digits = typed;
        // A text of zeros alone ends as an empty one, and the loop stops there because an empty
        // text starts with nothing.
        while (digits.startsWith(u'0'))
            digits.remove(0, 1);
        return digits;
    });
    GridModel model(converted);
    GridProxy rows(&model);
    model.setRows(gridfixture::rows());
    rows.setFilterText(Barcode, QStringLiteral("0012345"));
    QCOMPARE(shown(rows), (QList<int>{0, 2}));
    // The conversion is used for comparing only; the filter box gets back what was typed.
    QCOMPARE(rows.filterText(Barcode), QStringLiteral("0012345"));
    // Typing on narrows by the converted texts too.
    rows.setFilterText(Barcode, QStringLiteral("00123450"));
    QCOMPARE(shown(rows), QList<int>());
    // Converted to "8", found in rows 1 and 3. Neither was among the rows shown before, so the
    // search has to start again from the whole list.
    rows.setFilterText(Barcode, QStringLiteral("008"));
    QCOMPARE(shown(rows), (QList<int>{1, 3}));
}

void tst_gridproxy::cellsAreWrittenThroughTheWriter()
{
    grid::Columns editable = columns();
    // Group is left out on purpose: a cell can be edited only when its column is editable and the
    // model has a writer, and the checks below take away one of the two at a time.
    for (int column : {Name, Price, Stock})
        editable[column].editable = true;
    GridModel model(editable);
    GridProxy rows(&model);
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(gridfixture::rows());
    // Sorting by name puts model row 3 at the top, so that a proxy row passed on unchanged would
    // give the writer row 0 instead.
    rows.sortBy(Name, Qt::AscendingOrder);
    const QModelIndex price = rows.index(0, Price);  // row 3, "Çay _ 100%"
    QVERIFY(!(price.flags() & Qt::ItemIsEditable));
    QVERIFY(!rows.setData(price, QStringLiteral("1")));

    QList<std::tuple<int, int, QString>> written;
    bool refuse = false;
    // The writer gets the model's row, the column and the text as typed. What it returns goes into
    // the cell; nullopt leaves the cell as it was and makes setData fail.
    model.setCellWriter([&](int row, int column, const QString &typed) -> std::optional<QVariant> {
        written.append({row, column, typed});
        if (refuse)
            return std::nullopt;
        return QVariant(7.5);  // what the database holds afterwards
    });
    QVERIFY(price.flags() & Qt::ItemIsEditable);
    QVERIFY(!(rows.index(0, Group).flags() & Qt::ItemIsEditable));
    QVERIFY(rows.setData(price, QStringLiteral("7,499")));
    QCOMPARE(written.last(), std::make_tuple(3, int(Price), QStringLiteral("7,499")));
    // The cell shows the returned 7.5 and not the typed 7,499.
    QCOMPARE(price.data().toString(), QStringLiteral("7,50"));
    // The edit replaces 0,20 by 7,50: 1.247,30 − 0,20 + 7,50 = 1.254,60.
    QCOMPARE(rows.footerText(Price), QStringLiteral("1.254,60"));
    refuse = true;
    QVERIFY(!rows.setData(rows.index(0, Stock), QStringLiteral("x")));
    QCOMPARE(rows.index(0, Stock).data().toString(), QStringLiteral("0"));
    QVERIFY(!rows.setData(rows.index(0, Group), QStringLiteral("GIDA")));
    // Two calls in all, the accepted and the refused one. The attempt on Group was turned away
    // before it reached the writer.
    QCOMPARE(written.size(), 2);
    // An empty writer takes editing away again, even for an index that was editable a moment ago.
    model.setCellWriter({});
    QVERIFY(!(price.flags() & Qt::ItemIsEditable));
}

void tst_gridproxy::cellsAreShadedByTheirText()
{
    grid::Columns shaded = columns();
    // The function sees the shown text and not the value. Stock reads 10, 2,5, -1, 0 and nothing
    // in the five rows, so only rows 2 and 3 turn red; the missing stock gives an empty text and
    // no colour.
    shaded[Stock] = std::move(shaded[Stock]).shaded([](QStringView shown) -> std::optional<QColor> {
        if (shown.startsWith(u'0') || shown.contains(u'-'))
            return QColor(Qt::red);
        return std::nullopt;
    });
    GridModel model(shaded);
    model.setRows(gridfixture::rows());
    QList<QVariant> colours;
    for (int row = 0; row < model.rowCount(); ++row)
        colours.append(model.data(model.index(row, Stock), Qt::BackgroundRole));
    QCOMPARE(colours, (QList<QVariant>{QVariant(), QVariant(), QColor(Qt::red), QColor(Qt::red), QVariant()}));
    QCOMPARE(model.data(model.index(0, Price), Qt::BackgroundRole), QVariant());
}

namespace {

// Reads a product table of both kinds of row, with values of every kind and
// missing ones, as each engine keeps them.
void checkTypedRead(QSqlDatabase database, const QString &dateType)
{
    // A check that fails in here leaves this helper only and not the test that called it; the
    // failure is still recorded against the running test.
    QSqlQuery query(database);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE urunler (barkod TEXT, urun TEXT, grub TEXT, a TEXT, aciklama TEXT, "
                                      "satis DOUBLE PRECISION, stok DOUBLE PRECISION, kdv DOUBLE PRECISION, "
                                      "kayittarih %1)").arg(dateType)));
    // 1.005 and 0.0125 lie halfway between two shown values and must read as 1,01 and 0,013. The
    // second row below leaves all but its code and name missing.
    QVERIFY(db::exec(query, QStringLiteral("INSERT INTO urunler VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("0042"), QStringLiteral("ÜZÜM"), QStringLiteral("MEYVE"), QStringLiteral("ADET"),
                      QVariant(), 1.005, 0.0125, 8, QStringLiteral("2024-05-06")}));
    QVERIFY(db::exec(query, QStringLiteral("INSERT INTO urunler VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("0043"), QStringLiteral("ARMUT"), QVariant(), QVariant(), QVariant(), QVariant(),
                      QVariant(), QVariant(), QVariant()}));
    Grid grid;
    QString error;
    // A mark inside a quoted text is no bound value.
    QVERIFY2(grid.model.load(database,
                             QStringLiteral("SELECT KAYITTARIH, kdv, stok, satis, aciklama, a, grub, urun, barkod "
                                            "FROM urunler WHERE barkod LIKE ? AND urun <> '?' ORDER BY barkod"),
                             {QStringLiteral("004%")}, &error),
             qPrintable(error));
    // The query names its columns in the reverse order and one of them in capitals, so the cells
    // checked from here on are right only if columns are found by name, whatever the case and
    // position.
    QCOMPARE(grid.rows.rowCount(), 2);
    QCOMPARE(grid.model.text(0, Barcode), QStringLiteral("0042"));
    QCOMPARE(grid.model.text(0, Name), QStringLiteral("ÜZÜM"));
    QCOMPARE(grid.model.money(0, Price), *Money::parse(QStringLiteral("1,01")));
    QCOMPARE(grid.model.text(0, Stock), QStringLiteral("0,013"));
    QCOMPARE(grid.model.value(0, Vat), QVariant(8.0));
    QCOMPARE(grid.model.value(0, Added), QVariant(QDate(2024, 5, 6)));
    QCOMPARE(grid.model.text(0, Added), QStringLiteral("06.05.2024"));
    QVERIFY(grid.model.isMissing(1, Price));
    QVERIFY(grid.model.isMissing(1, Added));
    QCOMPARE(grid.model.text(1, Price), QString());
    QCOMPARE(grid.model.text(1, Group), QString());
    // The second product has no price and adds nothing to the total.
    QCOMPARE(grid.rows.footerText(Price), QStringLiteral("1,01"));
    QCOMPARE(grid.model.data(grid.model.index(0, Price), Qt::TextAlignmentRole).toInt(),
             int(Qt::AlignRight | Qt::AlignVCenter));
}

}  // namespace

void tst_gridproxy::readsRowsFromTheDatabase()
{
    QTemporaryDir dir;
    QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("grid-read"));
    // This engine gets a text column for the date and the server a real DATE column; both must end
    // as the same QDate.
    checkTypedRead(database, QStringLiteral("TEXT"));
    database.close();
}

void tst_gridproxy::readsRowsFromTheServer()
{
    testsupport::PgDatabase pg;
    // Asked before the database is opened, as this test cannot run without a server.
    DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
    QSqlDatabase database = pg.open(QStringLiteral("grid-read-server"));
    checkTypedRead(database, QStringLiteral("DATE"));
    // A list read whole while the driver's own statements run on the
    // same connection before and after.
    QSqlQuery before(database);
    // Left open on purpose, without finishing the statement, so that the list is read while this
    // one still holds its result on the connection.
    QVERIFY(before.exec(QStringLiteral("SELECT COUNT(*) FROM urunler")) && before.next());
    Grid grid;
    QVERIFY(grid.model.load(database, QStringLiteral("SELECT * FROM urunler ORDER BY barkod")));
    QCOMPARE(grid.model.rowCount(), 2);
    QSqlQuery after(database);
    QVERIFY(after.exec(QStringLiteral("SELECT COUNT(*) FROM urunler")) && after.next());
    QCOMPARE(after.value(0).toInt(), 2);
    database.close();
}

// A cell like the row before's is kept once: a missing value, an edit of
// one row and texts and dates of every stored form stay each row's own.
void tst_gridproxy::repeatedTextsAreReadAsTheirOwn()
{
    QTemporaryDir dir;
    QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("grid-repeats"));
    QVERIFY(testsupport::run(QStringLiteral("CREATE TABLE t (n INTEGER, ad TEXT, gun TEXT)"), {}, database));
    // Neighbouring rows repeat or nearly repeat each other: missing beside empty, a day beside the
    // same day with a time, a day that does not exist twice, and a form that is not read as a
    // date.
    const QList<QVariantList> stored{{QVariant(), QStringLiteral("2024-05-06")},
                                     {QString(""), QStringLiteral("2024-05-06")},
                                     {QString(""), QStringLiteral("2024-05-06 13:45:10")},
                                     {QStringLiteral("KAŞAR"), QStringLiteral("2024-02-30")},
                                     {QStringLiteral("KAŞAR"), QStringLiteral("2024-02-30")},
                                     {QStringLiteral("ÇAY"), QVariant()},
                                     {QStringLiteral("ÇAY"), QStringLiteral("06.05.2024")}};
    for (int row = 0; row < stored.size(); ++row)
        QVERIFY(testsupport::run(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                                 {row, stored[row][0], stored[row][1]}, database));
    // The database column gun feeds two columns of the grid, once as a day and once as a moment.
    GridModel model({grid::Column(QStringLiteral("ad"), QStringLiteral("AD")),
                     grid::Column(QStringLiteral("gun"), QStringLiteral("GÜN"), grid::ValueKind::Date),
                     grid::Column(QStringLiteral("gun"), QStringLiteral("AN"), grid::ValueKind::DateTime)});
    QString error;
    QVERIFY2(model.load(database, QStringLiteral("SELECT ad, gun FROM t ORDER BY n"), {}, &error), qPrintable(error));
    // Row 4 holds the same KAŞAR as row 3. If the two share one stored text, this edit must not
    // reach row 4.
    model.setValue(3, 0, QStringLiteral("PEYNİR"));
    QStringList texts;
    QList<QVariant> days;
    QList<QVariant> moments;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.text(row, 0);
        days << model.value(row, 1);
        moments << model.value(row, 2);
    }
    QCOMPARE(texts, (QStringList{"", "", "", "PEYNİR", "KAŞAR", "ÇAY", "ÇAY"}));
    const QDate day(2024, 5, 6);
    // The time in row 2 is dropped for the day. The 30th of February and the day-first text in row
    // 6 count as missing instead of being bent into some date.
    QCOMPARE(days, (QList<QVariant>{day, day, day, {}, {}, {}, {}}));
    // A stored day without a time becomes the start of that day; only row 2 has a time of its own.
    QCOMPARE(moments, (QList<QVariant>{day.startOfDay(), day.startOfDay(), QDateTime(day, QTime(13, 45, 10)), {}, {},
                                       {}, {}}));
    // The key is folded from the row's own text, so it still says kaşar after the edit of the row
    // above.
    QCOMPARE(model.filterKey(4, 0), QStringLiteral("kaşar"));
    database.close();
}

// A column of few texts keeps each once, read again anywhere below: each
// row still shows its own, past the texts a column numbers (the rest kept
// a row each), after an edit of one row, and through its filter keys.
void tst_gridproxy::textsReadAgainStayEachRowsOwn()
{
    QTemporaryDir dir;
    QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("grid-few"));
    QVERIFY(testsupport::run(QStringLiteral("CREATE TABLE t (n INTEGER, ad TEXT)"), {}, database));
    QStringList expected;
    // The first 300 rows share five texts. The other 400 bring 350 more, and the numbers 300 to
    // 349 come twice, in rows 300 to 349 and again in rows 650 to 699.
    for (int row = 0; row < 700; ++row)
        expected << (row < 300 ? QStringLiteral("BİRİM %1").arg(row % 5) : QStringLiteral("TEDARİKÇİ %1").arg(row % 350));
    for (int row = 0; row < expected.size(); ++row)
        QVERIFY(testsupport::run(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {row, expected[row]}, database));
    // The few texts alone, and past them.
    for (const int rows : {300, 700}) {
        GridModel model({grid::Column(QStringLiteral("ad"), QStringLiteral("AD"))});
        QString error;
        QVERIFY2(model.load(database, QStringLiteral("SELECT ad FROM t WHERE n < ? ORDER BY n"), {rows}, &error),
                 qPrintable(error));
        QStringList wanted = expected.mid(0, rows);
        // Row 2 gets a text new to the column. The other row gets one it already has: row 250 was
        // BİRİM 0 in the short list, and row 650 was TEDARİKÇİ 300 in the long one.
        for (const int row : {2, rows - 50}) {
            wanted[row] = row == 2 ? QStringLiteral("KOLİ") : QStringLiteral("BİRİM 1");
            model.setValue(row, 0, wanted[row]);
        }
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.text(row, 0);
        QCOMPARE(texts, wanted);
        // 7 % 5 = 2. The last row gives 299 % 5 = 4 in the short list and 699 % 350 = 349 in the
        // long one.
        QCOMPARE(model.filterKey(7, 0), QStringLiteral("birim 2"));
        QCOMPARE(model.filterKey(rows - 1, 0), rows == 300 ? QStringLiteral("birim 4") : QStringLiteral("tedarikçi 349"));
    }
    database.close();
}

void tst_gridproxy::refusesAQueryWithoutAColumn()
{
    QTemporaryDir dir;
    QSqlDatabase database = testsupport::openSqlite(dir, QStringLiteral("grid-missing"));
    Grid grid;
    QString error;
    // The query has barkod but not the next column, so the error names urun, the first one that is
    // missing.
    QVERIFY(!grid.model.load(database, QStringLiteral("SELECT 1 AS barkod"), {}, &error));
    QCOMPARE(error, QStringLiteral("Listede sütun yok: urun"));
    // A refused load leaves no rows behind: the five fixture rows are gone as well.
    QCOMPARE(grid.rows.rowCount(), 0);
    QVERIFY(!grid.model.load(database, QStringLiteral("SELECT * FROM yok"), {}, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Liste okunamadı")), qPrintable(error));
    database.close();
}

void tst_gridproxy::readsInTheBackground()
{
    QTemporaryDir dir;
    QSqlDatabase database = productFile(dir, QStringLiteral("grid-background"), 3000);
    Grid grid;
    QSignalSpy started(&grid.model, &GridModel::loadingStarted);
    QSignalSpy loaded(&grid.model, &GridModel::loaded);
    QSignalSpy first(&grid.model, &GridModel::firstRowsShown);
    grid.model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
    // The start is announced during the call itself; no event loop has run yet.
    QCOMPARE(started.size(), 1);
    QVERIFY(grid.model.isLoading());
    // The rows shown so far are not this read's: none shows until the first
    // new ones are in; a filter typed meanwhile applies to the rows that come.
    QCOMPARE(grid.rows.rowCount(), 0);
    // Set while the list is empty, so nothing can match yet; the rows must be checked against it
    // as they arrive.
    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    QVERIFY(first.wait(10000));
    QVERIFY(grid.atFirstRows.loading);
    // Read from the copy taken inside the signal, because the model may have grown since. Every
    // second product is GIDA, so half of the first rows pass the filter.
    QCOMPARE(grid.atFirstRows.rows, GridModel::kFirstRows);
    QCOMPARE(grid.atFirstRows.shown, GridModel::kFirstRows / 2);
    QCOMPARE(grid.model.text(GridModel::kFirstRows - 1, Name), QStringLiteral("ÜRÜN 99"));
    QVERIFY(loaded.size() == 1 || loaded.wait(10000));
    QCOMPARE(loaded.first().at(0).toBool(), true);
    QVERIFY(!grid.model.isLoading());
    QCOMPARE(grid.model.rowCount(), 3000);
    QCOMPARE(grid.rows.rowCount(), 1500);
    QCOMPARE(grid.model.text(2999, Name), QStringLiteral("ÜRÜN 2999"));
    // The total covers the rows shown: 1500 × 1,25 = 1.875,00.
    QCOMPARE(grid.rows.footerText(Price), QStringLiteral("1.875,00"));
    database.close();
}

// Filtered and sorted while its first rows are shown, a list read in the
// background ends as the same list read whole: the same rows in the same
// order, the same totals.
void tst_gridproxy::backgroundReadEndsAsTheWholeRead()
{
    QTemporaryDir dir;
    QSqlDatabase database = productFile(dir, QStringLiteral("grid-paged"), 5000);
    Grid paged;
    QVERIFY(paged.readNarrowing(database, QStringLiteral("9")));

    Grid whole;
    QVERIFY(whole.model.load(database, kProducts, {QStringLiteral("yok")}));
    whole.narrow(QStringLiteral("9"));
    QCOMPARE(paged.rows.rowCount(), whole.rows.rowCount());
    // Of the numbers 0 to 4999, 5 × 9 × 9 × 9 = 3645 are written without a 9, which leaves 1355
    // names that hold one. The fixed number keeps the test from passing when both lists are wrong
    // in the same way.
    QCOMPARE(paged.rows.rowCount(), 1355);
    // Codes differ from product to product, so comparing them row by row also finds rows that are
    // doubled, missing or out of place.
    for (int row = 0; row < whole.rows.rowCount(); ++row)
        QCOMPARE(paged.rows.index(row, Barcode).data().toString(), whole.rows.index(row, Barcode).data().toString());
    for (int column : {Barcode, Price, Stock})
        QCOMPARE(paged.rows.footerText(column), whole.rows.footerText(column));
    database.close();
}

void tst_gridproxy::backgroundFailureIsReported()
{
    QTemporaryDir dir;
    QSqlDatabase database = productFile(dir, QStringLiteral("grid-background-fails"), 1);
    Grid grid;
    QSignalSpy loaded(&grid.model, &GridModel::loaded);
    grid.model.loadInBackground(database, QStringLiteral("SELECT barkod FROM yok"));
    // A failed background load ends with the same signal as a good one; the first argument tells
    // them apart and the second holds the error text.
    QVERIFY(loaded.wait(10000));
    QCOMPARE(loaded.first().at(0).toBool(), false);
    QVERIFY2(loaded.first().at(1).toString().startsWith(QStringLiteral("Liste okunamadı")),
             qPrintable(loaded.first().at(1).toString()));
    QCOMPARE(grid.model.rowCount(), 0);
    database.close();
}

void tst_gridproxy::laterLoadOvertakesTheBackgroundOne()
{
    QTemporaryDir dir;
    QSqlDatabase database = productFile(dir, QStringLiteral("grid-overtaken"), 2000);
    Grid grid;
    QSignalSpy loaded(&grid.model, &GridModel::loaded);
    grid.model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
    // Started before the event loop has run, so the first load cannot have delivered anything yet.
    // Its 2000 products must not appear; the second one leaves out GIDA and ends with 1000.
    grid.model.loadInBackground(database, kProducts, {QStringLiteral("GIDA")});
    QVERIFY(loaded.wait(10000));
    QCOMPARE(grid.model.rowCount(), 1000);
    // Rows set by the screen overtake a load still running.
    grid.model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
    grid.model.setRows(gridfixture::rows());
    // The overtaken load sent no signal of its own, so there is one from the load that finished
    // and one that setRows sent at once for the load it broke off.
    QCOMPARE(loaded.size(), 2);
    QVERIFY(!grid.model.isLoading());
    // Gives a reader that is still running time to deliver something late; neither a signal nor a
    // row may come.
    QVERIFY(!loaded.wait(500));
    QCOMPARE(grid.model.rowCount(), 5);
    // A model closed while it reads waits for its reader.
    auto closing = std::make_unique<GridModel>(columns());
    closing->loadInBackground(database, kProducts, {QStringLiteral("yok")});
    closing.reset();
    database.close();
}

namespace {

// A list long enough to be read in parts, in the order of an index, so that
// every part can skip the rows before it: in an SQLite file kept as the
// program keeps it, or in a server database.
bool writeLongProducts(QSqlDatabase database, bool server)
{
    // One statement for both engines' rows, with codes padded to six digits so that their order as
    // texts is their order as numbers: 000002 stands before 000010.
    QSqlQuery query(database);
    // The rows productFile writes, written by the engine in one statement.
    const QString rows = server
        ? QStringLiteral("INSERT INTO urunler SELECT lpad(i::text, 6, '0'), 'ÜRÜN ' || i,"
                         " CASE WHEN i % 2 = 1 THEN 'GIDA' ELSE 'TEMİZLİK' END, 'ADET', NULL, 1.25, 1.0, 8.0,"
                         " '2024-01-01 10:15:00' FROM generate_series(0, ? - 1) AS n(i)")
        : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?)"
                         " INSERT INTO urunler SELECT printf('%06d', i), 'ÜRÜN ' || i,"
                         " CASE WHEN i % 2 THEN 'GIDA' ELSE 'TEMİZLİK' END, 'ADET', NULL, 1.25, 1.0,"
                         " 8.0, '2024-01-01 10:15:00' FROM n");
    // WAL lets another connection write while this file is being read, which the tests with a
    // second till need. On the server the product table is made here, since only the file version
    // gets it from productFile. The steps run in this order and stop at the first failure; the
    // index is built after the rows, and ANALYZE comes last so that the server's row estimates
    // include them.
    return (server || query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) && (!server || query.exec(kProductTable))
           && db::exec(query, rows, {GridModel::kPartedFrom + 3 * GridModel::kFirstPartRows + 7})
           && query.exec(QStringLiteral("CREATE INDEX urunler_barkod ON urunler (barkod)"))
           && (!server || query.exec(QStringLiteral("ANALYZE urunler")));
}

QSqlDatabase longProductFile(const QTemporaryDir &dir, const QString &name)
{
    // Zero products: the call makes the file and its table, and the rows follow in one statement.
    // A failure there is only written to the log, so the caller finds out from the rows it reads.
    QSqlDatabase database = productFile(dir, name, 0);
    if (!writeLongProducts(database, false))
        qWarning() << database.lastError().text();
    return database;
}

// Unlike shown, this gives the codes themselves, so lists from two different models can be
// compared even where the row numbers would be the same.
QStringList shownCodes(const GridProxy &rows)
{
    QStringList codes;
    for (int row = 0; row < rows.rowCount(); ++row)
        codes << rows.index(row, Barcode).data().toString();
    return codes;
}

// The long list on a test row's engine, and its rows read whole.
struct LongList {
    // The folder and the server database are declared before the connection, so they are built
    // before it and outlive it.
    QTemporaryDir dir;
    testsupport::PgDatabase pg;
    QSqlDatabase database;
    Grid whole;
    QStringList everyCode;

    // The body runs before any member is destroyed, so the connection closes while its file or
    // server database still exists.
    ~LongList() { database.close(); }
    // Why the list could not be written or read; empty when it was.
    QString open(bool server, const QString &name)
    {
        // The file version is filled while it is opened and the server version in the next step.
        // After that both are read in the same way.
        database = server ? pg.open(name) : longProductFile(dir, name);
        if (server && !writeLongProducts(database, true))
            return database.lastError().text();
        QString error;
        if (!whole.model.load(database, kProducts, {QStringLiteral("yok")}, &error))
            return error;
        // Taken before any other connection writes: this is the state that later reads, begun
        // before such a write, must reproduce.
        everyCode = shownCodes(whole.rows);
        return {};
    }
    // Another till's connection to the list's database.
    platform::ScopedConnection openAnotherTill() const
    {
        // A Qt database connection may be used only on the thread that opened it, so the tests
        // call this from inside the other till's thread.
        return testsupport::openAnother(database, database.driverName() == QLatin1String("QPSQL") ? &pg : nullptr);
    }
};

// Adds a product among the first of the long list, takes away a later one.
bool addAndRemoveProducts(const QSqlDatabase &other)
{
    // '000000a' sorts between 000000 and 000001, so it becomes row 1 and shifts each row below it.
    // One row comes and one goes, so the number of rows stays the same and only a comparison of
    // the codes can show the change.
    return testsupport::run(QStringLiteral("INSERT INTO urunler (barkod, urun, grub) VALUES ('000000a', 'YENİ', 'GIDA')"), {}, other)
           && testsupport::run(QStringLiteral("DELETE FROM urunler WHERE barkod = '020000'"), {}, other);
}

}  // namespace

void tst_gridproxy::longListReadInPartsIsTheWholeList_data()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("SQLite file") << false;
    QTest::newRow("PostgreSQL") << true;
}

// Read in parts on several threads, a long list comes in its order with
// every row once; a filter and a sort chosen while its parts come in take
// in the rows that follow; what another till writes once the first part
// is shown is not in it.
void tst_gridproxy::longListReadInPartsIsTheWholeList()
{
    QFETCH(bool, server);
    LongList list;
    if (server)
        DALVEX_REQUIRE_SERVICE(list.pg.isAvailable(), "PostgreSQL");
    const QString error = list.open(server, server ? QStringLiteral("grid-parts-server") : QStringLiteral("grid-parts"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QSqlDatabase &database = list.database;
    Grid &whole = list.whole;
    const QStringList &everyCode = list.everyCode;
    // Makes sure that the list is long enough to be read in parts and that all of its products
    // were written.
    QCOMPARE(everyCode.size(), GridModel::kPartedFrom + 3 * GridModel::kFirstPartRows + 7);

    Grid parted;
    QSignalSpy first(&parted.model, &GridModel::firstRowsShown);
    QSignalSpy loaded(&parted.model, &GridModel::loaded);
    parted.model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
    QVERIFY(first.wait(10000));
    // The first part is short; a machine of one or two threads reads the
    // list whole.
    if (QThread::idealThreadCount() > 2)
        QCOMPARE(parted.atFirstRows.rows, GridModel::kFirstPartRows);
    // Another till adds a product among the first and takes away a later
    // one meanwhile.
    bool written = false;
    // The thread writes to `written`, which is read only after the wait on the thread below has
    // returned; that wait is what makes the value visible here.
    std::unique_ptr<QThread> till(QThread::create([&] {
        const platform::ScopedConnection other = list.openAnotherTill();
        written = addAndRemoveProducts(other.database());
    }));
    till->start();
    QVERIFY(loaded.size() == 1 || loaded.wait(10000));
    QVERIFY(till->wait(10000));
    QVERIFY(written);
    QCOMPARE(loaded.first().at(0).toBool(), true);
    // Compared with the codes read before the write: 000000a must not be there and 020000 must be.
    QCOMPARE(shownCodes(parted.rows), everyCode);
    // `whole` still holds the rows from before the write at this point; it is read again only
    // further down.
    QCOMPARE(parted.rows.footerText(Price), whole.rows.footerText(Price));

    Grid narrowed;
    // This read starts after the other till has finished, so it is measured against a fresh whole
    // read and not against everyCode.
    QVERIFY(narrowed.readNarrowing(database, QStringLiteral("7")));
    // Now with the other till's writes.
    QVERIFY(whole.model.load(database, kProducts, {QStringLiteral("yok")}));
    // The same number as before, as one product was added and one removed; the code in row 1 shows
    // that the new state was read.
    QCOMPARE(whole.model.rowCount(), everyCode.size());
    QCOMPARE(whole.model.text(1, Barcode), QStringLiteral("000000a"));
    whole.narrow(QStringLiteral("7"));
    QCOMPARE(shownCodes(narrowed.rows), shownCodes(whole.rows));
    QCOMPARE(narrowed.rows.footerText(Barcode), whole.rows.footerText(Barcode));
}

void tst_gridproxy::readInPartsStopsWhenOvertaken()
{
    QTemporaryDir dir;
    QSqlDatabase database = longProductFile(dir, QStringLiteral("grid-parts-overtaken"));
    Grid grid;
    QSignalSpy loaded(&grid.model, &GridModel::loaded);
    QSignalSpy first(&grid.model, &GridModel::firstRowsShown);
    grid.model.loadInBackground(database, kProducts, {QStringLiteral("yok")});
    QVERIFY(first.wait(10000));
    // Parts still coming are dropped: the rows set stay as they are.
    grid.model.setRows(gridfixture::rows());
    // setRows reports the end of the broken-off load before it returns, and the late parts must
    // not report a second one.
    QCOMPARE(loaded.size(), 1);
    QVERIFY(!loaded.wait(500));
    QCOMPARE(grid.model.rowCount(), 5);
    // The proxy is checked beside the model, since parts that were dropped by one must not linger
    // in the other.
    QCOMPARE(grid.rows.rowCount(), 5);
    // A model closed while its parts are read waits for its readers.
    auto closing = std::make_unique<GridModel>(columns());
    closing->loadInBackground(database, kProducts, {QStringLiteral("yok")});
    closing.reset();
    database.close();
}

void tst_gridproxy::partsSeeTheListAsAtItsStart_data()
{
    // The same two engines, taken from the other test's table so that the two tests stay alike.
    longListReadInPartsIsTheWholeList_data();
}

// Another till writes as soon as the first part is being read, before the
// readers of the later parts may have begun: no part sees the write, so no
// row is read twice or missed for rows shifted below it.
void tst_gridproxy::partsSeeTheListAsAtItsStart()
{
    QFETCH(bool, server);
    LongList list;
    if (server)
        DALVEX_REQUIRE_SERVICE(list.pg.isAvailable(), "PostgreSQL");
    const QString error = list.open(server, server ? QStringLiteral("grid-moment-server") : QStringLiteral("grid-moment"));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    db::PartedRead::Plan plan;
    // The numbers are set here instead of being taken from the machine, so that the list is split
    // however many threads it has.
    plan.readers = 3;
    plan.fewestRows = 1000;
    plan.firstPartRows = 100;
    QMutex mutex;
    std::map<int, QStringList> parts;
    // The other till is connected beforehand, so that its write takes one
    // statement's time once the first part is being read.
    QSemaphore connected;
    // The three semaphores force the order: the till connects, the first part is opened, the till
    // writes, and only then are rows taken.
    QSemaphore go;
    QSemaphore done;
    bool written = false;
    std::unique_ptr<QThread> till(QThread::create([&] {
        const platform::ScopedConnection other = list.openAnotherTill();
        connected.release();
        go.acquire();
        written = addAndRemoveProducts(other.database());
        done.release();
    }));
    till->start();
    connected.acquire();
    std::once_flag writing;
    const QString failure = db::PartedRead::read(
        list.database.connectionName(), kProducts, {QStringLiteral("yok")}, plan,
        [&](db::RowReader &rows, const db::PartedRead::Part &part) {
            // The first part to arrive lets the till write and waits for it. The other parts'
            // callbacks wait in call_once until that is done, so every part takes its rows here
            // after the write, and only a view fixed earlier can hide it from them.
            std::call_once(writing, [&] {
                go.release();
                done.acquire();
            });
            QStringList codes;
            // Each text is copied into a QString before the next row is asked for.
            while (rows.next())
                codes << QString::fromUtf8(rows.cell(0).text.data(), qsizetype(rows.cell(0).text.size()));
            // The parts come in on several threads at once and share the map. The rows are
            // gathered before the lock, so readers hold each other up only for the insertion.
            const QMutexLocker locked(&mutex);
            // A list that was not split counts as part 0. The map is ordered by index, so the
            // parts can be joined below in list order, whichever ended first.
            parts.emplace(part.whole ? 0 : part.index, codes);
            return rows.error();
        },
        {});
    // Lets the till end even where no part was read.
    go.release();
    QVERIFY(till->wait(10000));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(written);
    // With a single part the comparison below would hold without testing anything about parts.
    QVERIFY(parts.size() > 1);
    QStringList joined;
    for (const auto &[index, codes] : parts)
        joined += codes;
    QCOMPARE(joined, list.everyCode);
}

// The server restarted (its connections dropped) just after a list was read:
// the connections kept for the next read are dead, and the next read is
// still read whole and right.
void tst_gridproxy::listIsReadAfterTheServerDroppedItsConnections()
{
    LongList list;
    DALVEX_REQUIRE_SERVICE(list.pg.isAvailable(), "PostgreSQL");
    const QString error = list.open(true, QStringLiteral("grid-dropped"));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    Grid grid;
    // The first round reads normally and leaves connections for reuse; the second ends them on the
    // server and reads again with the same model.
    for (const bool dropped : {false, true}) {
        if (dropped) {
            // The statement spares its own connection, pid <> pg_backend_pid(), because it is the
            // one used here and named again in the next load.
            QVERIFY(testsupport::run(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                                    " WHERE datname = current_database() AND pid <> pg_backend_pid()"),
                                     {}, list.database));
        }
        QSignalSpy loaded(&grid.model, &GridModel::loaded);
        grid.model.loadInBackground(list.database, kProducts, {QStringLiteral("yok")});
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.first().at(0).toBool(), true);
        QCOMPARE(shownCodes(grid.rows), list.everyCode);
    }
}

void tst_gridproxy::exportsWhatIsShown()
{
    QTemporaryDir dir;
    Grid grid;
    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    grid.rows.sortBy(Price, Qt::DescendingOrder);
    // The columns are given in the order they are shown, with their widths, so the sheet has the
    // name first, then the code and the price, unlike the model.
    const grid::ShownColumns columns{{Name, Barcode, Price}, {200, 100, 80}};
    const auto written = grid::exportShown(grid.rows, columns, QStringLiteral("Stok"), dir.filePath(QStringLiteral("stok.xls")));
    QVERIFY2(written.ok, qPrintable(written.error));
    QString error;
    // Read back from the path that the export reports instead of the one that was asked for.
    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(written.path), 0, &error);
    QVERIFY2(sheet, qPrintable(error));
    // One row of headings, three products and one row of footers.
    QCOMPARE(sheet->rowCount(), 5);
    QCOMPARE(sheet->text(0, 0), QStringLiteral("Ürün adı"));
    QCOMPARE(sheet->text(1, 0), QStringLiteral("ŞEKER 1 KG"));
    // The code is compared as a text cell: as a number it would lose its two leading zeros. The
    // price beside it has to be a number.
    QCOMPARE(sheet->cell(1, 1), QVariant(QStringLiteral("0012345")));
    QCOMPARE(sheet->cell(1, 2), QVariant(12.5));
    QCOMPARE(sheet->text(2, 1), QStringLiteral("12345"));
    QCOMPARE(sheet->text(3, 0), QStringLiteral("IŞIK"));
    // The last product has no price; its cell stays empty instead of showing 0.
    QVERIFY(!sheet->cell(3, 2).isValid());
    // Footers: the count under the code, the sum under the price.
    QCOMPARE(sheet->cell(4, 1), QVariant(3.0));
    QCOMPARE(sheet->cell(4, 2), QVariant(12.6));

    const auto html = grid::exportShown(grid.rows, columns, QStringLiteral("Stok"),
                                        dir.filePath(QStringLiteral("Kritik stok.doc")));
    QVERIFY2(html.ok, qPrintable(html.error));
    QFile file(html.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains(QStringLiteral("<td>İNCİR 'KURU'</td>")));
    // ŞEKER costs 12,50 and İNCİR 0,10, so the descending order must show in the text as well.
    QVERIFY(text.indexOf(QStringLiteral("ŞEKER")) < text.indexOf(QStringLiteral("İNCİR")));
}

// A footer the screen writes as text (a plain sum, a figure with words)
// goes to the sheet as a number when it is a figure under figures, and as
// text otherwise.
void tst_gridproxy::footerTextsUnderFiguresAreExportedAsFigures_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QVariant>("exported");
    // Turkish figures become plain numbers: the comma starts the decimals and the point groups
    // thousands, so "1.234,50" is 1234.5. A figure followed by words stays text as a whole, and so
    // does any footer under a text column.
    QTest::newRow("plain sum of money") << int(Price) << "2807,00" << QVariant(2807.0);
    QTest::newRow("grouped money") << int(Price) << "1.234,50" << QVariant(1234.5);
    QTest::newRow("quantity") << int(Stock) << "11,5" << QVariant(11.5);
    QTest::newRow("number") << int(Vat) << "18" << QVariant(18.0);
    QTest::newRow("money with words") << int(Price) << "203,00 TL." << QVariant(QStringLiteral("203,00 TL."));
    QTest::newRow("count with words") << int(Stock) << "5 Kişi" << QVariant(QStringLiteral("5 Kişi"));
    QTest::newRow("figure under texts") << int(Name) << "12" << QVariant(QStringLiteral("12"));
}

void tst_gridproxy::footerTextsUnderFiguresAreExportedAsFigures()
{
    QFETCH(int, column);
    QFETCH(QString, footer);
    QFETCH(QVariant, exported);
    QTemporaryDir dir;
    Grid grid;
    grid.rows.setFooterText(column, footer);
    const auto written = grid::exportShown(grid.rows, grid::allColumns(grid.model), QStringLiteral("Liste"),
                                           dir.filePath(QStringLiteral("liste.xlsx")));
    QVERIFY2(written.ok, qPrintable(written.error));
    QString error;
    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(written.path), 0, &error);
    QVERIFY2(sheet, qPrintable(error));
    // The footer is the sheet's last row. All columns are exported in the model's order, so the
    // column number is the same in both.
    const QVariant cell = sheet->cell(sheet->rowCount() - 1, column);
    // QVariants of different number types can compare equal, so the type is compared by itself
    // before the value.
    QCOMPARE(cell.typeId(), exported.typeId());
    QCOMPARE(cell, exported);
}

void tst_gridproxy::printsWhatIsShown()
{
    Grid grid;
    grid.rows.setFilterText(Group, QStringLiteral("gıda"));
    QString error;
    const auto list = grid::printedList(grid.rows, grid::allColumns(grid.model), QStringLiteral("ÜRÜN LİSTESİ"),
                                        QDateTime(QDate(2024, 6, 1), QTime(10, 30)), &error);
    QVERIFY2(list, qPrintable(error));
    QCOMPARE(list->pages.size(), 1);
    // The columns need more than an upright page: it is turned.
    QCOMPARE(list->pages.first().size, QSizeF(297, 210));
    const QString text = report::toText(*list);
    for (const QString &expected :
         {QStringLiteral("ÜRÜN LİSTESİ"), QStringLiteral("01.06.2024 10:30:00"), QStringLiteral("Ürün adı"),
          QStringLiteral("ŞEKER 1 KG"), QStringLiteral("İNCİR 'KURU'"), QStringLiteral("12,60"),
          QStringLiteral("Sayfa 1 / 1")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
    // A word from a product outside the group: a row hidden by the filter must not be printed.
    QVERIFY(!text.contains(QStringLiteral("ELEKTRİK")));

    // A long narrow list: upright pages, the headings on each.
    QList<QVariantList> many;
    for (int i = 0; i < 150; ++i)
        many.append({QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("ÜRÜN %1").arg(i)});
    grid.model.setRows(many);
    grid.rows.clearFilters();
    const auto pages = grid::printedList(grid.rows, grid::ShownColumns{{Barcode, Name}, {120, 220}},
                                         QStringLiteral("LİSTE"), QDateTime::currentDateTime(), &error);
    QVERIFY2(pages, qPrintable(error));
    QVERIFY(pages->pages.size() > 2);
    QCOMPARE(pages->pages.first().size, QSizeF(210, 297));
    // One heading for each page. The product names are in capitals, so they do not add to this
    // count.
    QCOMPARE(report::toText(*pages).count(QStringLiteral("Ürün adı")), pages->pages.size());
    // The last product must be there, or the page breaks have lost rows at the end.
    QVERIFY(report::toText(*pages).contains(QStringLiteral("ÜRÜN 149")));
}

void tst_gridproxy::refusesToPrintTooMuch()
{
    Grid grid;
    // One row over the limit, the smallest list that has to be refused.
    QList<QVariantList> many(grid::kMostPrintedRows + 1, QVariantList{QStringLiteral("1")});
    grid.model.setRows(many);
    QString error;
    QVERIFY(!grid::printedList(grid.rows, grid::allColumns(grid.model), QStringLiteral("LİSTE"),
                               QDateTime::currentDateTime(), &error));
    QCOMPARE(error, QStringLiteral("Listede 20001 satır var; en çok 20000 satır yazdırılır. Önce listeyi süzün."));
    // None of the codes holds a 2, so nothing is shown. Printing works again, which shows that the
    // limit counts the shown rows and not the model's, and that an empty list can be printed.
    grid.rows.setFilterText(Barcode, QStringLiteral("2"));
    QVERIFY(grid::printedList(grid.rows, grid::allColumns(grid.model), QStringLiteral("LİSTE"),
                              QDateTime::currentDateTime(), &error));
}

void tst_gridproxy::remembersColumnWidths()
{
    // Settings go into a folder of their own for as long as this object lives, so the test neither
    // reads nor changes the user's widths.
    testsupport::TempProgramFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.error()));
    const QString name = QStringLiteral("urunlistesiyeni.TDBGrid1");
    QVERIFY(grid::storedWidths(name, 3).isEmpty());
    grid::storeWidths(name, {40, 120, 300});
    QCOMPARE(grid::storedWidths(name, 3), (QList<int>{40, 120, 300}));
    // Reads the setting itself, which fixes the stored form: whole numbers with commas between
    // them, under the list's name.
    QCOMPARE(ayarmodul::ReadSetting(QStringLiteral("sütun genişlikleri"), name, folder.settingsFile()),
             QStringLiteral("40,120,300"));
    // Widths for another set of columns are not used.
    QVERIFY(grid::storedWidths(name, 4).isEmpty());
    QVERIFY(grid::storedWidths(QStringLiteral("kritikstokraporu.TDBGrid1"), 3).isEmpty());
    // Too many to keep in one value: the last widths stay.
    grid::storeWidths(name, QList<int>(80, 1000));
    QCOMPARE(grid::storedWidths(name, 3), (QList<int>{40, 120, 300}));
    // One wrong part spoils the whole value: a letter, a zero, an empty part or a width beyond the
    // accepted range. None of the other widths is used then, as they might land on the wrong
    // columns.
    for (const QString &garbage : {QStringLiteral("40,x,300"), QStringLiteral("40,0,300"), QStringLiteral("40,,300"),
                                   QStringLiteral("40,99999,300")}) {
        // Written past storeWidths, straight into the setting, as a damaged settings file would
        // hold it.
        ayarmodul::WriteSetting(settings::section::ColumnWidths, name, garbage, folder.settingsFile());
        QVERIFY2(grid::storedWidths(name, 3).isEmpty(), qPrintable(garbage));
    }
}

// The tests wait for signals from other threads, which needs a running application object and its
// event loop.
QTEST_MAIN(tst_gridproxy)
#include "tst_gridproxy.moc"
