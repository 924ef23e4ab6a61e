/*
 * Checks the figures and texts of the shop reports by loading each report's rows from a filled
 * test database and comparing them, joined into one string, with the expected text. Qt Test calls
 * a slot once per row of its _data slot, and the row's tag chooses SQLite or PostgreSQL. Each
 * engine's database is created and filled on first use, then shared by the later tests, so tests
 * that add rows do it inside a transaction. Rows mostly pass through a GridModel, and a GridProxy
 * over it where the list can be filtered. Slots for printouts, chart XML, periods and markup work
 * on values built by hand and need no database.
 */
#include "core/grid/gridmodel.h"
#include "core/db/statements.h"
#include "core/grid/gridproxy.h"
#include "reportfixture.h"
#include "core/charts/chartdocument.h"
#include "reports/auditreport.h"
#include "reports/chartreports.h"
#include "reports/productsummary.h"
#include "reports/receiptreport.h"
#include "reports/reportbasics.h"
#include "reports/salelinereport.h"
#include "reports/salesanalysis.h"
#include "reports/staffperformance.h"
#include "reports/stockflow.h"

#include <memory>

using reportfixture::at;
using reportfixture::kFirst;
using reportfixture::kLast;

namespace {

using Filters = QList<QPair<int, QString>>;

// Runs from the first instant of 09.03.2026 to the last second of 10.03.2026. The audit log has a
// row at 00:00:00 and one at 23:59:59 of these days, and both are expected in the results, so a
// shorter range here would change many of the figures below.
const db::MomentRange kWholePeriod(kFirst.startOfDay(), at(kLast, 23, 59, 59));

// A column of the rows shown, joined by "|".
QString shownColumn(const grid::GridProxy &shown, int column)
{
    // shownRows() yields row numbers of the grid behind the proxy, so the text is read from that
    // grid. The rows left out by a filter are missing here, unlike in shownRows() below.
    QStringList texts;
    for (const int row : shown.shownRows())
        texts << shown.grid()->text(row, column);
    return texts.join(QLatin1Char('|'));
}

// Every row shown, its cells joined by blanks, rows by "|".
QString shownRows(const grid::GridModel &model)
{
    // Takes the model and knows nothing of a proxy's filters. An empty cell still takes its place
    // in the join, so it shows in the expected texts as two blanks in a row, or as a blank at the
    // end of a row.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.text(row, column);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('|'));
}

// The figures of a series, "|" between them.
QString seriesText(const reports::charts::Series &series)
{
    // An empty figure keeps its place between the bars, so the position tells the month or day: in
    // "||308,00" the figure stands third, which is March.
    QStringList texts;
    for (const auto &figure : series)
        texts << reports::charts::boxText(figure);
    return texts.join(QLatin1Char('|'));
}

// Calls the function once for each engine with the row just created, under a tag such as "sqlite
// whole period". The engine name has to come first, because fixtureDatabase() picks the database
// by the start of the tag. The function is called at once and not kept, so callers may capture
// their arguments by reference.
void addEngineRows(const char *name, const std::function<void(QTestData &)> &values)
{
    for (const char *engine : {"sqlite", "postgres"})
        values(QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(name)))));
}

}  // namespace

// Qt Test stores column values as meta types, so these types must be declared before addColumn and
// QFETCH can use them. The macro has to stand at global scope, outside the unnamed namespace. The
// alias Filters also keeps the comma of the QPair out of the macro's argument list.
Q_DECLARE_METATYPE(Filters)
Q_DECLARE_METATYPE(reports::charts::Days)
Q_DECLARE_METATYPE(db::MomentRange)

// Every report's figures over the one shop fixture, on both engines.
class tst_reportfigures : public QObject {
    Q_OBJECT

private:
    // One database per engine, empty until the first test that needs it. What a test leaves behind
    // in it is seen by the tests after it, so added rows must be taken back.
    std::unique_ptr<testsupport::EngineDatabase> m_sqlite;
    std::unique_ptr<testsupport::EngineDatabase> m_postgres;

    // The data for tests that differ by engine only. Qt Test wants a column before it takes rows,
    // so there is one that no test fetches; the tag alone carries the choice.
    static void engines()
    {
        QTest::addColumn<bool>("unused");
        QTest::newRow("sqlite") << true;
        QTest::newRow("postgres") << true;
    }

    // The filled database of the engine the current row names.
    QSqlDatabase fixtureDatabase()
    {
        // Only the start of the tag counts. A test without a data slot has no tag and would get
        // SQLite.
        const bool server = QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("postgres"));
        // A reference to the member itself, so that the database made below stays for the later
        // tests.
        std::unique_ptr<testsupport::EngineDatabase> &engine = server ? m_postgres : m_sqlite;
        // Filling happens once per engine. An engine that did not open keeps its object too, so
        // later rows do not try to connect again but get the closed handle at once.
        if (!engine) {
            engine = std::make_unique<testsupport::EngineDatabase>(server ? QStringLiteral("postgres")
                                                                         : QStringLiteral("sqlite"),
                                                                  server ? QStringLiteral("figures_pg")
                                                                         : QStringLiteral("figures_lite"));
            if (engine->isOpen()) {
                QSqlDatabase filled = engine->database();
                reportfixture::fill(filled);
            }
        }
        // A default QSqlDatabase is not open, which is the condition FIXTURE_DATABASE tests before
        // the body of a test goes on.
        return engine->isOpen() ? engine->database() : QSqlDatabase();
    }

// A macro and not a function, so that the handle is declared in the test's own scope and the
// service check runs inside the test function itself. It must come before the first use of the
// database in a test.
#define FIXTURE_DATABASE(variable)                                                                                 \
    QSqlDatabase variable = fixtureDatabase();                                                                            \
    DALVEX_REQUIRE_SERVICE(variable.isOpen(), QStringLiteral("PostgreSQL (DALVEX_TEST_PGHOST)"))

private slots:
    void cleanupTestCase()
    {
        // Qt Test calls this slot after the last test function, when no test still holds a local
        // copy of a database handle, so the databases can go.
        m_sqlite.reset();
        m_postgres.reset();
    }

    // The sale lines of a period of date and time, narrowed in the list:
    // both ends of the period taken whole, a return counted against the
    // sales, the payment kind and the receipt number matched whole, the
    // rest by any part.
    void saleLines_data()
    {
        QTest::addColumn<db::MomentRange>("period");
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("profit");
        using namespace reports::salelines;
        // Turns the plain literals into the fetched types and adds the row for both engines. The
        // texts are decoded as UTF-8, since the Turkish letters would not survive a Latin-1
        // reading.
        const auto rows = [](const char *name, db::MomentRange period, Filters filters, int lines,
                             const char *quantity, const char *total, const char *profit) {
            addEngineRows(name, [&](QTestData &row) {
                row << period << filters << lines << QString::fromUtf8(quantity) << QString::fromUtf8(total)
                    << QString::fromUtf8(profit);
            });
        };
        // The later totals can be checked against this row: 14 pieces, 203,00 and 57,50 are also
        // the sums of the product summary, the quick totals and the rankings over the same two
        // days. The 14 is already net of one returned apple.
        rows("whole period", kWholePeriod, {}, 11, "14", "203,00", "57,50");
        // One unbroken stretch from the first day into the second, not the same hours on both
        // days. Compared with the whole period it leaves out 4 lines worth 35,00, with 9,00 of
        // profit.
        rows("10:00 to 11:00 next day", db::MomentRange(at(kFirst, 10, 0), at(kLast, 11, 0)), {}, 7, "10", "168,00",
             "48,50");
        // Ends one second before kWholePeriod begins, so the line found here must not appear in
        // the row for the whole period.
        rows("day before, last second", db::MomentRange(kFirst.addDays(-1).startOfDay(), at(kFirst.addDays(-1), 23, 59, 59)),
             {}, 1, "5", "50,00", "15,00");
        // There is also a payment kind "PEŞİN + POS" with 40,00 in these days. Matching by part
        // would take it in and give 85,00 instead of 45,00.
        rows("payment PEŞİN whole", kWholePeriod, {{PaymentColumn, "PEŞİN"}}, 3, "5", "45,00", "12,00");
        rows("meal card", kWholePeriod, {{PaymentColumn, "MULTINET"}}, 1, "1", "15,00", "3,00");
        // "AYŞE" also finds AYŞEGÜL: 80,00 and 40,00 make the 120,00, and the profits 19,00 and
        // 9,00 make the 28,00.
        rows("user by part", kWholePeriod, {{UserColumn, "AYŞE"}}, 7, "7", "120,00", "28,00");
        // Takes in MEYVE with 20,00 and MEYVE SUYU with 8,00. Four lines give only 3 pieces
        // because the returned apple counts as -1.
        rows("group by part", kWholePeriod, {{GroupColumn, "MEYVE"}}, 4, "3", "28,00", "8,00");
        // Receipt 11 lies in the same period, so a match by part would bring its line in as well.
        rows("receipt whole", kWholePeriod, {{ReceiptColumn, "1"}}, 2, "3", "35,00", "9,00");
        // Two filters must both hold for a line to stay, and the user is found although typed in
        // small letters.
        rows("sale type and user", kWholePeriod, {{SaleKindColumn, "MASA"}, {UserColumn, "ayşe"}}, 1, "1", "40,00",
             "10,00");
    }

    void saleLines()
    {
        QFETCH(db::MomentRange, period);
        QFETCH(Filters, filters);
        FIXTURE_DATABASE(database);
        namespace salelines = reports::salelines;
        grid::GridModel model(salelines::columns());
        grid::GridProxy shown(&model);
        QString error;
        QVERIFY2(model.load(database, salelines::listSql(), salelines::listValues(period), &error), qPrintable(error));
        // The filters are set on the proxy after loading, and totalsOf() takes the proxy, so the
        // totals cover the lines left by the filters and not all that the model holds.
        for (const auto &[column, text] : filters)
            shown.setFilterText(column, text);
        const salelines::Totals totals = salelines::totalsOf(shown);
        QTEST(totals.lines, "lines");
        QTEST(totals.quantity.text(), "quantity");
        QTEST(totals.total.text(), "total");
        QTEST(totals.profit.text(), "profit");
    }

    // The summary line of the lines shown, and the quick totals of the
    // period, which no filter narrows.
    void saleLineTotals_data() { engines(); }
    void saleLineTotals()
    {
        FIXTURE_DATABASE(database);
        namespace salelines = reports::salelines;
        grid::GridModel model(salelines::columns());
        grid::GridProxy shown(&model);
        QVERIFY(model.load(database, salelines::listSql(), salelines::listValues(kWholePeriod)));
        QCOMPARE(salelines::summaryText(salelines::totalsOf(shown)),
                 QStringLiteral("Toplam 11 işlemde 14 Adet ürün satıldı  KAR % 39,51"));
        // The returned apple shows below zero; the receipt total is on the
        // first line of each receipt.
        shown.setFilterText(salelines::PaymentColumn, QStringLiteral("İADE"));
        // The return is a line of its own with a negative quantity and a negative receipt total,
        // which is how it lowers the sums without any special case in the adding.
        QCOMPARE(shownColumn(shown, salelines::QuantityColumn), QStringLiteral("-1"));
        QCOMPARE(shownColumn(shown, salelines::ReceiptTotalColumn), QStringLiteral("-10,00"));
        // Reads from the database by period alone and never sees the proxy. The filter on returns
        // set above is still in place here, yet the result is again 14 pieces and 203,00.
        const auto quick = salelines::quickTotals(database, kWholePeriod);
        QVERIFY(quick);
        QCOMPARE(salelines::quickTotalsText(*quick),
                 QStringLiteral("Satış adet 14 Toplam Satışınız 203,00 Toplam Kazancınız 57,50"));
        // A stretch without sales is a valid result with zeros. A missing value is kept for a read
        // that failed, so the two must not be mixed up.
        const auto none = salelines::quickTotals(database, db::MomentRange(at(kLast, 16, 0), at(kLast, 23, 0)));
        QVERIFY(none);
        QCOMPARE(salelines::quickTotalsText(*none),
                 QStringLiteral("Satış adet 0 Toplam Satışınız 0,00 Toplam Kazancınız 0,00"));
    }

    // Receipts of the period with their payment split; the lines of one
    // receipt matched on its whole number; the till summary.
    void receipts_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("summary");
        addEngineRows("everyone", [](QTestData &row) {
            // The four kinds of payment make up the total: 105,00 + 38,00 + 15,00 + 40,00 =
            // 198,00. That is the 203,00 of the sale lines less the discount of 5,00, because
            // receipts count after their discount and lines before it.
            row << QString() << QStringLiteral("1|2|3|4|5|6|7|11")
                << QStringLiteral("Toplam Satışınız : 198,00  T.L.  NAKİT 105,00  T.L. POS 38,00  T.L. DİĞER ÖDEMELER "
                                  "15,00  T.L. CARİ 40,00  T.L. İSKONTO TOPLAMI : 5,00  T.L. ");
        });
        addEngineRows("user by part", [](QTestData &row) {
            row << QStringLiteral("AYŞE") << QStringLiteral("1|3|4|6|7")
                << QStringLiteral("Toplam Satışınız : 120,00  T.L.  NAKİT 50,00  T.L. POS 15,00  T.L. DİĞER ÖDEMELER "
                                  "15,00  T.L. CARİ 40,00  T.L. İSKONTO TOPLAMI : 0,00  T.L. ");
        });
    }

    void receipts()
    {
        QFETCH(QString, user);
        FIXTURE_DATABASE(database);
        namespace receipts = reports::receipts;
        // Five names are passed for the meal card columns and only the first is filled. It becomes
        // the caption of the first meal card column, which is checked below.
        const QStringList cards{QStringLiteral("MULTINET"), QString(), QString(), QString(), QString()};
        grid::GridModel model(receipts::columns(cards));
        grid::GridProxy shown(&model);
        QVERIFY(model.load(database, receipts::listSql(), receipts::listValues(kWholePeriod)));
        shown.setFilterText(receipts::UserColumn, user);
        QTEST(shownColumn(shown, receipts::NumberColumn), "numbers");
        const receipts::Totals totals = receipts::totalsOf(shown);
        // Read as one line; it breaks only after a figure's "T.L.", never
        // between a caption and its figure.
        const QString summary = receipts::summaryText(totals);
        // The replacement works on a copy. The summary itself must keep its non-breaking spaces,
        // since the loop below splits it at ordinary blanks to find the places where the line may
        // break.
        QTEST(QString(summary).replace(QChar::Nbsp, QLatin1Char(' ')), "summary");
        for (const QString &piece : summary.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY2(piece.endsWith(QStringLiteral("T.L.")), qPrintable(piece));
        // The same number is expected with and without the user filter, so the receipts of the
        // other user add no guests to the total.
        QCOMPARE(receipts::guestsText(totals.guests), QStringLiteral("5 Kişi"));
        QCOMPARE(model.column(receipts::FirstMealCardColumn).caption, QStringLiteral("MULTINET"));

        grid::GridModel lines(receipts::lineColumns(cards));
        // Receipt 11 exists too, with bread on it. Exactly two lines, apple and milk, show that
        // the number "1" is matched whole; the second load then replaces these rows and does not
        // add to them.
        QVERIFY(lines.load(database, receipts::linesSql(), receipts::linesValues(QStringLiteral("1"))));
        QCOMPARE(lines.rowCount(), 2);
        QCOMPARE(lines.text(0, 2) + QLatin1Char('|') + lines.text(1, 2), QStringLiteral("ELMA|SÜT"));
        QVERIFY(lines.load(database, receipts::linesSql(), receipts::linesValues(QStringLiteral("11"))));
        QCOMPARE(lines.rowCount(), 1);
        QCOMPARE(lines.text(0, 2), QStringLiteral("EKMEK"));
    }

    void receiptPrinterSummary()
    {
        // The total is deliberately not the sum of the parts, which is 183,00. It has to be
        // printed as it was passed in, with a point between the thousands: 1234567 kuruş are
        // 12.345,67.
        reports::receipts::Totals totals;
        totals.cash = Money::fromKurus(10500);
        totals.card = Money::fromKurus(3800);
        totals.account = Money::fromKurus(4000);
        totals.total = Money::fromKurus(1234567);
        QCOMPARE(reports::receipts::printerSummary(totals, kFirst, kLast),
                 QStringLiteral("\r\n09.03.2026 ile  10.03.2026 TARİH ARASINDA \r\n GENEL RAPOR\r\n\r\n\r\n\r\n\r\n"
                                "KASA BİLGİLERİ : \r\nNakit satış    : 105,00  T.L.\r\nPos satış      : 38,00  T.L.\r\n"
                                "Cari satış     : 40,00  T.L.\r\nToplam satışı  : 12.345,67  T.L.\r\n\r\n\r\n"));
    }

    // One row per product as the lines carry it (a second name is a second
    // row), summed over whole days, narrowed by group.
    void productSummary_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("footers");
        addEngineRows("all groups", [](QTestData &row) {
            // ÇAY has no group, hence the two blanks after its name, and the other double and
            // closing blanks are empty cells as well. ELMA and ELMA AMASYA share a barcode but
            // stay two rows. The apple's single piece is its sales less the return.
            row << QString()
                << QStringLiteral("5 0012345 EKMEK FIRIN 25,00  7,50 |1 8690001 ELMA MEYVE 10,00  3,00 |"
                                  "1 8690001 ELMA AMASYA MEYVE 10,00  3,00 |4 8690002 SÜT SÜT ÜRÜNLERİ 60,00  12,00 |"
                                  "1 8690004 ÇAY  40,00  10,00 |1 8690005 KAHVE İÇECEK 50,00  20,00 |"
                                  "1 8690007 VİŞNE SUYU MEYVE SUYU 8,00  2,00 ")
                << QStringLiteral("Toplamlar|Adet : 14|203,00|57,50");
        });
        addEngineRows("group by part", [](QTestData &row) {
            row << QStringLiteral("MEYVE")
                << QStringLiteral("1 8690001 ELMA MEYVE 10,00  3,00 |1 8690001 ELMA AMASYA MEYVE 10,00  3,00 |"
                                  "1 8690007 VİŞNE SUYU MEYVE SUYU 8,00  2,00 ")
                << QStringLiteral("Toplamlar|Adet : 3|28,00|8,00");
        });
    }

    void productSummary()
    {
        QFETCH(QString, group);
        FIXTURE_DATABASE(database);
        namespace summary = reports::productsummary;
        grid::GridModel model(summary::columns());
        grid::GridProxy shown(&model);
        const db::DayRange days(kFirst, kLast);
        // The statement and its values are both made from the same days and belong together. The
        // text of the statement takes the database and the days as well, so it must not be kept
        // and reused for another engine or range.
        QVERIFY(model.load(database, summary::sql(database, days), summary::values(days)));
        shown.setFilterText(summary::GroupColumn, group);
        // The rows are joined here by way of the proxy, because the helper shownRows() reads the
        // whole model and would ignore the group filter set above.
        QStringList rows;
        for (const int row : shown.shownRows()) {
            QStringList cells;
            for (int column = 0; column < model.columnCount(); ++column)
                cells << model.text(row, column);
            rows << cells.join(QLatin1Char(' '));
        }
        QTEST(rows.join(QLatin1Char('|')), "rows");
        // The footers come from the rows left by the filter, through totalsOf(). The hash has no
        // order of its own, so the texts are picked column by column to give a fixed one.
        const QHash<int, QString> footers = summary::footerTexts(summary::totalsOf(summary::shownRows(shown)));
        QTEST(QStringList({footers.value(summary::QuantityColumn), footers.value(summary::ProductColumn),
                           footers.value(summary::TotalColumn), footers.value(summary::ProfitColumn)})
                  .join(QLatin1Char('|')),
              "footers");
    }

    // More barcodes than one statement takes, and so many that the product
    // table is read whole: each found as its first product by number, blanks
    // around a barcode and repeats ignored, a barcode no product has left
    // out. The products added are taken back.
    void firstProductValues_data()
    {
        QTest::addColumn<int>("count");
        addEngineRows("bound", [](QTestData &row) { row << 450; });
        addEngineRows("whole table", [](QTestData &row) { row << 2500; });
    }
    void firstProductValues()
    {
        QFETCH(int, count);
        FIXTURE_DATABASE(database);
        // The products go into the shared database, so everything up to the rollback happens in
        // one transaction.
        QVERIFY(database.transaction());
        QStringList barcodes;
        QList<QVariantList> products;
        for (int i = 0; i < count; ++i) {
            // The number is padded to five digits, so the barcodes run from 7700000 upwards, all
            // of the same length, and the stock of each equals its running number.
            barcodes << QStringLiteral("77%1").arg(i, 5, 10, QLatin1Char('0'));
            products.append({barcodes.last(), double(i)});
        }
        const QString last = barcodes.last();
        // Same barcode, other stock: if the later product won, the last barcode would give 99999
        // and not count - 1, which is 449 in the smaller case.
        products.append({last, 99999.0});  // a later product of the last barcode
        // Quote, backslash, comma and brace all have a meaning in the text form of a list or
        // array. The barcode must come back unchanged, so it has to reach the database as a plain
        // value.
        const QString odd = QStringLiteral("77\"5\\,}x");      // no array or list syntax of its own
        products.append({odd, 5.0});
        QString error;
        const bool added = db::insertRows(database, QStringLiteral("urunler"),
                                          {QStringLiteral("barkod"), QStringLiteral("stok")}, products, &error);
        // Adds a barcode with blanks around it, a repeat, one product of the fixture, one barcode
        // that no product has, and the odd one. Only the fixture product and the odd one are new
        // keys in the result.
        barcodes << QStringLiteral(" 7700000 ") << QStringLiteral("7700001") << QStringLiteral("8690001")
                 << QStringLiteral("7799999") << odd;
        const auto found = added ? reports::firstProductValues(database, QStringLiteral("stok"), barcodes, &error)
                                 : std::nullopt;
        // Comes before the checks on purpose: a failing QVERIFY leaves the function at once, and
        // the added products would then stay for the tests that follow.
        QVERIFY(database.rollback());
        QVERIFY2(found, qPrintable(error));
        // The generated barcodes plus two, so 452 of 455 asked for in the smaller case. The size
        // also tells a stored stock of 0 from a missing key, since a missing key would read as 0
        // below too.
        QCOMPARE(found->size(), count + 2);
        QCOMPARE(found->value(odd).toDouble(), 5.0);
        QCOMPARE(found->value(QStringLiteral("7700000")).toDouble(), 0.0);
        QCOMPARE(found->value(last).toDouble(), double(count - 1));
        QCOMPARE(found->value(QStringLiteral("8690001")).toDouble(), 50.0);
        QVERIFY(!found->contains(QStringLiteral("7799999")));
    }

    // The printout takes each product's own unit (none for a deleted one);
    // the sheet calls every unit "ADET".
    void productSummaryOutputs_data() { engines(); }
    void productSummaryOutputs()
    {
        FIXTURE_DATABASE(database);
        namespace summary = reports::productsummary;
        const QList<summary::Row> rows{
            {Quantity::units(2), QStringLiteral(" 8690001 "), QStringLiteral("ELMA"), Money::fromKurus(2000),
             Money::fromKurus(600)},
            {Quantity::units(1), QStringLiteral("8690005"), QStringLiteral("KAHVE"), Money::fromKurus(123456),
             Money::fromKurus(2000)}};
        // The first barcode has blanks around it and still finds its unit, KİLOGRAM. The second
        // belongs to a product that is gone, which leaves two blanks between its quantity and its
        // name in the printout.
        const auto units = summary::unitsOf(database, rows);
        QVERIFY(units);
        QCOMPARE(summary::printout(QStringLiteral("BAKKAL"), kFirst, kLast, rows, *units),
                 QStringLiteral("\r\n\t\tBAKKAL\r\n\r\n---------------\r\n09.03.2026 ile 10.03.2026 Arası\r\n"
                                "Satış Raporu\r\n---------------\r\n2 KİLOGRAM ELMA   20,00 T.L.\r\n"
                                "1  KAHVE   1.234,56 T.L.\r\n\r\nToplamlar\r\nTOPLAM TUTAR  :\t1.254,56\r\n"
                                "TOPLAM KAR  :\t26,00"));
        const spreadsheet::Table sheet = summary::sheet(rows, summary::totalsOf(rows));
        // Two products give six rows. The first cell of a row is not always a product's, so a
        // reader of the sheet has to know that the sales total stands at index 4, with its amount
        // in the third cell: 20,00 + 1.234,56 = 1.254,56.
        QCOMPARE(sheet.rows.size(), 6);
        QCOMPARE(sheet.rows.at(1).at(1).toString(), QStringLiteral("ADET"));
        QCOMPARE(sheet.rows.at(4).at(0).toString(), QStringLiteral("TOPLAM SATIŞ "));
        QCOMPARE(sheet.rows.at(4).at(2).toString(), QStringLiteral("1.254,56"));
    }

    // The audit rows of a period of date and time, newest first, each with
    // its product's barcode, name and group as they are now: also a deleted
    // product (as the row was written) and one without a group. Barcodes
    // and receipt numbers match by their ending, the rest by any part. The
    // totals add up only the goods taken back from sales, not the repair of
    // a receipt's payment the log also keeps.
    void audit_data()
    {
        QTest::addColumn<db::MomentRange>("period");
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<QString>("receipts");
        QTest::addColumn<QString>("totals");
        using namespace reports::audit;
        const auto rows = [](const char *name, db::MomentRange period, Filters filters, const char *receipts,
                             const char *totals) {
            addEngineRows(name, [&](QTestData &row) {
                row << period << filters << QString::fromUtf8(receipts) << QString::fromUtf8(totals);
            });
        };
        // Six rows are shown but five counted, since receipt 8 is a payment repair. The quantities
        // 1 + 1 - 1 + 1 + 2 make 4, and the amounts 15,00 + 50,00 - 10,00 + 40,00 + 20,00 make
        // 115,00. With the repair counted they would be 5 and 215,00.
        rows("whole period", kWholePeriod, {}, "112|8|5|7|1002|1001",
             " Toplam 5 işlemde 4 Adet ürün işlem gördü | Toplam şüpheli işlem : 115,00  T.L.");
        // A return and a cancelled receipt: the quantities -1 and 1 cancel out to 0 pieces, while
        // the amounts -10,00 and 40,00 leave 30,00. Zero pieces therefore does not mean that
        // nothing was counted.
        rows("noon to noon", db::MomentRange(at(kFirst, 12, 0), at(kLast, 12, 0)), {}, "7|1002",
             " Toplam 2 işlemde 0 Adet ürün işlem gördü | Toplam şüpheli işlem : 30,00  T.L.");
        // A reversed period is no error. It finds no rows, and the amount then has a wording of
        // its own instead of a figure in the usual form.
        rows("start after end", db::MomentRange(at(kLast, 12, 0), at(kFirst, 12, 0)), {}, "",
             " Toplam 0 işlemde 0 Adet ürün işlem gördü | Toplam  0   T.L. şüpheli işlem yaptınız");
        rows("barcode ending", kWholePeriod, {{BarcodeColumn, "0001"}}, "7|1001",
             " Toplam 2 işlemde 1 Adet ürün işlem gördü | Toplam şüpheli işlem : 10,00  T.L.");
        rows("barcode beginning", kWholePeriod, {{BarcodeColumn, "8690"}}, "",
             " Toplam 0 işlemde 0 Adet ürün işlem gördü | Toplam  0   T.L. şüpheli işlem yaptınız");
        // "12" finds 112 but not 1002, which a match by part or on the digits in any place would
        // have to treat differently from an ending.
        rows("receipt ending", kWholePeriod, {{ReceiptColumn, "12"}}, "112",
             " Toplam 1 işlemde 1 Adet ürün işlem gördü | Toplam şüpheli işlem : 15,00  T.L.");
        rows("both cancellations", kWholePeriod, {{ReasonColumn, "iptali"}}, "1002|1001",
             " Toplam 2 işlemde 3 Adet ürün işlem gördü | Toplam şüpheli işlem : 60,00  T.L.");
        rows("sale cancelled only", kWholePeriod, {{ReasonColumn, "Satış iptali"}}, "1001",
             " Toplam 1 işlemde 2 Adet ürün işlem gördü | Toplam şüpheli işlem : 20,00  T.L.");
        // The product is gone, so its group comes from the audit row itself. The small letters
        // have to find İÇECEK, dotted capital İ included, and "AYŞE" finds the row of AYŞEGÜL by
        // part.
        rows("deleted product's group", kWholePeriod, {{GroupColumn, "içecek"}, {UserColumn, "AYŞE"}}, "5",
             " Toplam 1 işlemde 1 Adet ürün işlem gördü | Toplam şüpheli işlem : 50,00  T.L.");
        rows("product name now", kWholePeriod, {{ProductColumn, "ESKİ"}}, "",
             " Toplam 0 işlemde 0 Adet ürün işlem gördü | Toplam  0   T.L. şüpheli işlem yaptınız");
    }

    void audit()
    {
        QFETCH(db::MomentRange, period);
        QFETCH(Filters, filters);
        FIXTURE_DATABASE(database);
        namespace audit = reports::audit;
        QString error;
        // The result is optional: an empty list is a proper answer, as for the reversed period,
        // and only a missing one means that the read failed.
        const auto rows = audit::rows(database, period, &error);
        QVERIFY2(rows, qPrintable(error));
        grid::GridModel model(audit::columns());
        grid::GridProxy shown(&model);
        model.setRows(*rows);
        for (const auto &[column, text] : filters)
            shown.setFilterText(column, text);
        QTEST(shownColumn(shown, audit::ReceiptColumn), "receipts");
        QTEST(audit::countText(shown) + QLatin1Char('|') + audit::amountText(shown), "totals");
    }

    void auditRowContents_data() { engines(); }
    void auditRowContents()
    {
        FIXTURE_DATABASE(database);
        namespace audit = reports::audit;
        grid::GridModel model(audit::columns());
        // A failed read becomes an empty model here, which then fails the comparison below. The
        // payment repair has neither barcode nor group, so its row begins with an empty cell after
        // the time.
        model.setRows(audit::rows(database, kWholePeriod).value_or(QList<QVariantList>()));
        QCOMPARE(shownRows(model),
                 QStringLiteral("10.03.2026 23:59:59 8690002 SÜT SÜT ÜRÜNLERİ Listeden çıkarma MEHMET 1 15,00 15,00 "
                                "3,00 23:59:59 112|"
                                "10.03.2026 18:00:00  NAKİT  Ödeme düzeltme AYŞE 1 50,00 100,00 0,00 18:00:00 8|"
                                "10.03.2026 12:30:00 8690005 KAHVE İÇECEK Fiyat değişti AYŞEGÜL 1 50,00 50,00 20,00 "
                                "12:30:00 5|"
                                "10.03.2026 10:00:00 8690001 ELMA MEYVE İade alma AYŞE -1 10,00 -10,00 -3,00 10:00:00 7|"
                                "09.03.2026 13:00:00 8690004 ÇAY  Adisyon iptali MEHMET 1 40,00 40,00 10,00 13:00:00 1002|"
                                "09.03.2026 00:00:00 8690001 ELMA MEYVE Satış iptali AYŞE 2 10,00 20,00 6,00 00:00:00 "
                                "1001"));
    }

    // Bought against sold per barcode: the barcodes as text, a product's
    // sales under two names added up, a barcode bought under two names
    // taking its sales on its first row, the products sold but not bought
    // after the others.
    void stockFlow_data() { engines(); }
    void stockFlow()
    {
        FIXTURE_DATABASE(database);
        namespace stockflow = reports::stockflow;
        grid::GridModel sold(stockflow::salesColumns());
        grid::GridModel bought(stockflow::purchaseColumns());
        // The same bound days serve both statements, so sales and purchases cover the same period.
        const QVariantList days = stockflow::values(db::DayRange(kFirst, kLast));
        QVERIFY(sold.load(database, stockflow::salesSql(), days));
        QVERIFY(bought.load(database, stockflow::purchasesSql(), days));
        grid::GridModel status(stockflow::statusColumns());
        // Purchases go first and sales second. Swapping them would turn every difference around
        // and would put the products without purchases among the others.
        status.setRows(stockflow::statusRows(stockflow::status(stockflow::linesOf(bought), stockflow::linesOf(sold))));
        // ELMA was bought 18 times and sold once under each of its two names, so 18 - 2 = 16. SÜT
        // was bought under two names; all 4 sales are taken from the first row, 10 - 4 = 6, and
        // the second keeps its 3. What was sold without being bought goes below zero.
        QCOMPARE(shownRows(status),
                 QStringLiteral("0012345 EKMEK 10 5 5|8690001 ELMA 18 2 16|8690002 SÜT 10 4 6|8690002 SÜT 1L 3 0 3|"
                                "8690006 UN 5 0 5|8690004 ÇAY 0 1 -1|8690005 KAHVE 0 1 -1|8690007 VİŞNE SUYU 0 1 -1"));
    }

    void stockFlowOutputs()
    {
        namespace stockflow = reports::stockflow;
        // The sold barcode has blanks around it and still meets the bought one, giving 10 - 2,5 =
        // 7,5. The product that was only sold gets a row with 0 bought and ends at -1.
        const QList<stockflow::StatusRow> status = stockflow::status(
            {{QStringLiteral("0012345"), QStringLiteral("EKMEK"), Quantity::units(10)}},
            {{QStringLiteral(" 0012345 "), QStringLiteral("EKMEK"), Quantity::fromThousandths(2500)},
             {QStringLiteral("8690004"), QStringLiteral("ÇAY"), Quantity::units(1)}});
        QCOMPARE(stockflow::printout(kFirst, kLast, status),
                 QStringLiteral("\r\n 09.03.2026 Tarih ile 10.03.2026 Tarih STOK GİRİŞ ÇIKIŞ ANALİZİ\r\n\r\n"
                                " EKMEK GİREN 10 ÇIKAN: 2,5 KALAN :7,5\r\n ÇAY GİREN 0 ÇIKAN: 1 KALAN :-1\r\n"));
        const spreadsheet::Table sheet = stockflow::sheet(kFirst, kLast, status);
        QCOMPARE(sheet.header.join(QLatin1Char(',')), QStringLiteral("BARKOD,URUN,ALIŞ,SATIŞ,KALAN"));
        // The two products come first and the days close the sheet in its sixth row. The barcode
        // is kept as text, otherwise its leading zeros would be lost.
        QCOMPARE(sheet.rows.size(), 6);
        QCOMPARE(sheet.rows.at(0).at(0).toString(), QStringLiteral("0012345"));
        QCOMPARE(sheet.rows.at(5).at(0).toString(), QStringLiteral("09.03.2026 10.03.2026"));
    }

    // The stock before the days: the stock now plus what was sold; a
    // product no longer kept shows as deleted.
    void analysis_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("footers");
        addEngineRows("two days", [](QTestData &row) {
            // The columns after the name are the stock before, the quantity sold and the stock
            // now. For ELMA that is 50 + 1 = 51, and both of its names show the stock of their one
            // barcode. KAHVE has no product left, so its stock before is just the 1 sold.
            row << kFirst << kLast
                << QStringLiteral("8690001 ELMA 51 1 50|8690001 ELMA AMASYA 51 1 50|8690002 SÜT 12 4 8|"
                                  "0012345 EKMEK 25 5 20|8690004 ÇAY 6 1 5|8690007 VİŞNE SUYU 11 1 10|"
                                  "8690005 KAHVE 1 1 SİLİNDİ")
                << QStringLiteral("TOPLAMLAR|14|203,00 TL.|57,50 TL.");
        });
        addEngineRows("no sales", [](QTestData &row) {
            // Days after the last sale give no rows, and the footers are then plain zeros without
            // the currency.
            row << kLast.addDays(2) << kLast.addDays(3) << QString() << QStringLiteral("TOPLAMLAR|0|0|0");
        });
    }

    void analysis()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        FIXTURE_DATABASE(database);
        namespace analysis = reports::analysis;
        grid::GridModel sold(analysis::soldColumns());
        const db::DayRange days(first, last);
        QVERIFY(sold.load(database, analysis::soldSql(database, days), analysis::soldValues(days)));
        const QHash<int, QString> footers = analysis::soldFooterTexts(sold);
        QTEST(QStringList({footers.value(analysis::SoldNameColumn), footers.value(analysis::SoldQuantityColumn),
                           footers.value(analysis::SoldTotalColumn), footers.value(analysis::SoldProfitColumn)})
                  .join(QLatin1Char('|')),
              "footers");
        // Works on the rows of the loaded grid and looks up the stocks in the database, so the
        // grid must be loaded first.
        const auto rows = analysis::analyse(database, sold);
        QVERIFY(rows);
        grid::GridModel analysed(analysis::analysisColumns());
        analysed.setRows(analysis::analysisRows(*rows));
        QTEST(shownRows(analysed), "rows");
    }

    // Over most of the shop's history the lists summed by product are read
    // in their grouping's order, with no sort of the lines on SQLite: the
    // same rows, in the same order, as over the few days of the lines alone.
    void groupedOverTheWholeHistory_data()
    {
        QTest::addColumn<bool>("summary");
        addEngineRows("product summary", [](QTestData &row) { row << true; });
        addEngineRows("analysis", [](QTestData &row) { row << false; });
    }

    void groupedOverTheWholeHistory()
    {
        QFETCH(bool, summary);
        FIXTURE_DATABASE(database);
        namespace analysis = reports::analysis;
        namespace productsummary = reports::productsummary;
        QSqlQuery query(database);
        QVERIFY(query.exec(QStringLiteral("SELECT min(tarih), max(tarih) FROM satislar")) && query.next());
        const db::DayRange linesDays(db::dateFromDb(query.value(0)), db::dateFromDb(query.value(1)));
        // Starts 400 days before the first line and ends today. Both ranges hold the same lines as
        // long as no line is dated after today, so the longer one may change how the statement
        // reads but not what it finds.
        const db::DayRange history(linesDays.first().addDays(-400), QDate::currentDate());
        // Text and values are made together for each range, since the statement may depend on the
        // days.
        const auto statement = [&](const db::DayRange &days) {
            return summary ? db::Bound{productsummary::sql(database, days), productsummary::values(days)}
                           : db::Bound{analysis::soldSql(database, days), analysis::soldValues(days)};
        };
        const auto listed = [&](const db::DayRange &days) {
            grid::GridModel model(summary ? productsummary::columns() : analysis::soldColumns());
            const db::Bound read = statement(days);
            // The text for a failed read contains no bar. Two failed reads would compare as equal,
            // and the count of bars checked below is what stops that from passing.
            return model.load(database, read.sql, read.values) ? shownRows(model) : QStringLiteral("not read");
        };
        const QString whole = listed(history);
        QVERIFY(whole.count(QLatin1Char('|')) >= 5);
        QCOMPARE(whole, listed(linesDays));
        // The rest reads SQLite's own form of a query plan, so the other engine is done once its
        // rows have been compared.
        if (db::engineOf(database) != db::Engine::Sqlite)
            return;
        const db::Bound read = statement(history);
        QVERIFY(db::exec(query, QStringLiteral("EXPLAIN QUERY PLAN ") + read.sql, read.values));
        QStringList plan;
        while (query.next())
            plan << query.value(3).toString();
        // Column 3 holds the readable step of the plan. SQLite names a TEMP B-TREE there when it
        // has to sort or group through a temporary structure instead of reading an index in order.
        QVERIFY2(!plan.join(QLatin1Char(' ')).contains(QLatin1String("TEMP B-TREE")), qPrintable(plan.join(u'\n')));
    }

    // The ranked lists of the chart reports: largest first, a return
    // counted against the sales, the user filter on the payment kinds only
    // and always bound.
    void chartRankings_data()
    {
        using reports::charts::ReportType;
        QTest::addColumn<int>("type");
        QTest::addColumn<reports::charts::Days>("days");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("total");
        // Days is optional, and a missing value stands for all time. The rows below pass
        // std::nullopt for that.
        const reports::charts::Days period = db::DayRange(kFirst, kLast);
        const auto rows = [](const char *name, ReportType type, reports::charts::Days days, const char *user,
                             const char *shown, const char *total) {
            addEngineRows(name, [&](QTestData &row) {
                row << int(type) << days << QString::fromUtf8(user) << QString::fromUtf8(shown)
                    << QString::fromUtf8(total);
            });
        };
        rows("best selling", ReportType::BestSelling, period, "",
             "EKMEK 5|SÜT 4|ELMA 1|ELMA AMASYA 1|ÇAY 1|VİŞNE SUYU 1|KAHVE 1", "Toplam 14,00");
        rows("best selling one day", ReportType::BestSelling, db::DayRange(kLast, kLast), "",
             "EKMEK 2|SÜT 1|KAHVE 1|ELMA -1", "Toplam 3,00");
        // Sales outside the two days add 5 ELMA and 4 SÜT, which moves SÜT to the top and the
        // total from 14 to 23.
        rows("best selling all time", ReportType::BestSelling, std::nullopt, "",
             "SÜT 8|ELMA 6|EKMEK 5|ELMA AMASYA 1|ÇAY 1|VİŞNE SUYU 1|KAHVE 1", "Toplam 23,00");
        rows("product profit", ReportType::ProductProfit, period, "",
             "KAHVE 20,00|SÜT 12,00|ÇAY 10,00|EKMEK 7,50|ELMA 3,00|ELMA AMASYA 3,00|VİŞNE SUYU 2,00", "Toplam 57,50");
        // The sales without a customer are one entry with an empty name, hence the blank at the
        // start. They are kept so that the total still equals the whole profit of 57,50.
        rows("customer profit", ReportType::CustomerProfit, period, "", " 47,50|ALİ VELİ 10,00", "Toplam 57,50");
        rows("groups", ReportType::GroupSales, period, "",
             "SÜT ÜRÜNLERİ 60,00|İÇECEK 50,00| 40,00|FIRIN 25,00|MEYVE 20,00|MEYVE SUYU 8,00", "Toplam 203,00");
        rows("payment kinds", ReportType::PaymentKinds, period, "",
             "İNDİRİMLİ 50,00|PEŞİN 45,00|PEŞİN + POS 40,00|VERESİYE 40,00|POS 23,00|MULTINET 15,00|İADE -10,00",
             "Toplam 203,00");
        // Blanks around the user are ignored, but the name is matched whole, unlike the filters of
        // the lists: AYŞEGÜL stays out and the total is 80,00, not 120,00.
        rows("payment kinds of a user", ReportType::PaymentKinds, period, "  AYŞE ",
             "VERESİYE 40,00|PEŞİN 35,00|MULTINET 15,00|İADE -10,00", "Toplam 80,00");
        rows("payment kinds of a user all time", ReportType::PaymentKinds, std::nullopt, "AYŞE",
             "PEŞİN 85,00|POS 60,00|VERESİYE 40,00|MULTINET 15,00|İADE -10,00", "Toplam 190,00");
        // The quotes remain part of the name looked for, because it is bound as a value. No user
        // has that name, so the list is empty and the total 0,00.
        rows("a name that is no user", ReportType::PaymentKinds, period, "AYŞE' OR '1'='1", "", "Toplam 0,00");
        rows("the user names no other list", ReportType::GroupSales, db::DayRange(kLast, kLast), "AYŞE",
             "İÇECEK 50,00|SÜT ÜRÜNLERİ 15,00|FIRIN 10,00|MEYVE -10,00", "Toplam 65,00");
    }

    void chartRankings()
    {
        QFETCH(int, type);
        QFETCH(reports::charts::Days, days);
        QFETCH(QString, user);
        FIXTURE_DATABASE(database);
        namespace charts = reports::charts;
        grid::GridModel model(charts::rankedColumns(charts::ReportType(type)));
        // The type travels through the test data as an int and is cast back here. Statement and
        // values come as a pair from one call and must be used together.
        const charts::Query query = charts::rankedQuery(charts::ReportType(type), days, user);
        QString error;
        QVERIFY2(model.load(database, query.sql, query.values, &error), qPrintable(error));
        QTEST(shownRows(model), "rows");
        QTEST(charts::totalLine(model, 1), "total");
    }

    // A ranked total adds the figures exactly: weighed quantities to the
    // gram, amounts to the kuruş, whatever their size.
    void chartTotalsAreExact()
    {
        namespace charts = reports::charts;
        grid::GridModel sold(charts::rankedColumns(charts::ReportType::BestSelling));
        // Quantities arrive as doubles with up to three decimals, and the sum must show all three:
        // 206433.307 + 1.234 = 206434.541. A whole sum such as 14 is shown with two decimals
        // instead.
        sold.setRows({{QStringLiteral("KIYMA"), 206433.307}, {QStringLiteral("ŞEKER"), 1.234}});
        QCOMPARE(charts::totalLine(sold, 1), QStringLiteral("Toplam 206.434,541"));
        sold.setRows({{QStringLiteral("EKMEK"), 14.0}});
        QCOMPARE(charts::totalLine(sold, 1), QStringLiteral("Toplam 14,00"));
        grid::GridModel earned(charts::rankedColumns(charts::ReportType::ProductProfit));
        earned.setRows({{QStringLiteral("KIYMA"), 9999999.99}, {QStringLiteral("ET"), 1127630913046.90}});
        QCOMPARE(charts::totalLine(earned, 1), QStringLiteral("Toplam 1.127.640.913.046,89"));
    }

    // The months of a year and the days of a month: receipts after their
    // discounts, line profits; a leap year's 29 February, 31 August.
    void chartSeries_data() { engines(); }
    void chartSeries()
    {
        FIXTURE_DATABASE(database);
        namespace charts = reports::charts;
        using charts::ReportType;
        const auto months = charts::monthlyFigures(database, ReportType::MonthlySales, 2026);
        QVERIFY(months);
        // The whole year's sales fall in March: 50,00 + 138,00 + 60,00 + 60,00, the four days
        // listed one by one in the daily series below.
        QCOMPARE(seriesText(*months), QStringLiteral("||308,00|||||||||"));
        QCOMPARE(charts::totalLine(*months), QStringLiteral("Toplam 308,00"));
        const auto profits = charts::monthlyFigures(database, ReportType::MonthlyProfit, 2026);
        QVERIFY(profits);
        QCOMPARE(seriesText(*profits), QStringLiteral("||84,50|||||||||"));
        QCOMPARE(charts::totalLine(*profits), QStringLiteral("Toplam 84,50"));
        const auto days = charts::dailyFigures(database, 2026, 3);
        QVERIFY(days);
        QCOMPARE(seriesText(*days), QStringLiteral("|||||||50,00|138,00|60,00|60,00||||||||||||||||||||"));
        QCOMPARE(charts::totalLine(*days), QStringLiteral("Toplam 308,00"));

        // The receipts added next would change the figures of other tests, so they are put in
        // under a transaction that this test never commits. The checks on 2026 come before it and
        // see the fixture alone.
        db::Transaction undone(database);
        // The days lie on both sides of a month's end. A month cut off too early would lose 29
        // February or 31 August, and one that ran too long would take in 1 September or 1 March.
        for (const auto &[day, total] : {std::pair{QDate(2024, 2, 29), 12.4}, std::pair{QDate(2024, 8, 31), 7.0},
                                         std::pair{QDate(2024, 9, 1), 1.0}, std::pair{QDate(2023, 2, 28), 3.0},
                                         std::pair{QDate(2023, 3, 1), 2.0}})
            reportfixture::append(database, QStringLiteral("fisno"), {{"tarih", db::toDb(day)}, {"toplam", total}});
        const auto leapYear = charts::monthlyFigures(database, ReportType::MonthlySales, 2024);
        QVERIFY(leapYear);
        QCOMPARE(seriesText(*leapYear), QStringLiteral("|12,40||||||7,00|1,00|||"));
        const auto leapFebruary = charts::dailyFigures(database, 2024, 2);
        QVERIFY(leapFebruary);
        // The list counts from 0, so the 29th day is at index 28.
        QCOMPARE(leapFebruary->value(28), Money::fromKurus(1240));
        const auto february = charts::dailyFigures(database, 2023, 2);
        QVERIFY(february);
        // The 3,00 stands on the 28th, and the three boxes after it stay empty even though 2,00
        // was taken on 1 March. The days of the next month must not run on into them.
        QCOMPARE(seriesText(*february), QStringLiteral("|||||||||||||||||||||||||||3,00|||"));
    }

    // The detail tables of the viewer: sales by profit over days and by
    // turnover over all time, purchases with their quantities, every
    // product whatever the days.
    void chartDetails_data()
    {
        using reports::charts::ReportType;
        QTest::addColumn<int>("type");
        QTest::addColumn<reports::charts::Days>("days");
        QTest::addColumn<QString>("rows");
        const reports::charts::Days period = db::DayRange(kFirst, kLast);
        const auto rows = [](const char *name, ReportType type, reports::charts::Days days, const char *shown) {
            addEngineRows(name, [&](QTestData &row) { row << int(type) << days << QString::fromUtf8(shown); });
        };
        // The order follows a figure that is not shown: KAHVE leads with a profit of 20,00
        // although SÜT has the larger turnover.
        rows("sales", ReportType::SaleDetail, period,
             "8690005 KAHVE 1 50,00 50,00|8690002 SÜT 4 15,00 60,00|8690004 ÇAY 1 40,00 40,00|0012345 EKMEK 5 5,00 25,00|"
             "8690001 ELMA 1 10,00 10,00|8690001 ELMA AMASYA 1 10,00 10,00|8690007 VİŞNE SUYU 1 8,00 8,00");
        // Without days the turnover, the last cell, decides the order: 120,00, 60,00, 50,00 and so
        // on down to 8,00.
        rows("sales all time", ReportType::SaleDetail, std::nullopt,
             "8690002 SÜT 8 15,00 120,00|8690001 ELMA 6 10,00 60,00|8690005 KAHVE 1 50,00 50,00|8690004 ÇAY 1 40,00 40,00|"
             "0012345 EKMEK 5 5,00 25,00|8690001 ELMA AMASYA 1 10,00 10,00|8690007 VİŞNE SUYU 1 8,00 8,00");
        rows("purchases", ReportType::PurchaseDetail, period,
             "8690001 ELMA 18  126,00|8690002 SÜT 10  100,00|8690006 UN 5  50,00|0012345 EKMEK 10  30,00|"
             "8690002 SÜT 1L 3  30,00");
        // The days lie well after the sales of the fixture, and the products are listed all the
        // same. KAHVE is missing because the product itself no longer exists.
        rows("products", ReportType::ProductList, db::DayRange(kLast.addDays(9), kLast.addDays(9)),
             "8690001 ELMA 50  |8690002 SÜT 8  |0012345 EKMEK 20  |8690004 ÇAY 5  |8690007 VİŞNE SUYU 10  ");
    }

    void chartDetails()
    {
        QFETCH(int, type);
        QFETCH(reports::charts::Days, days);
        FIXTURE_DATABASE(database);
        namespace charts = reports::charts;
        grid::GridModel model(charts::detailColumns(charts::ReportType(type)));
        const charts::Query query = charts::detailQuery(charts::ReportType(type), days);
        QString error;
        QVERIFY2(model.load(database, query.sql, query.values, &error), qPrintable(error));
        QTEST(shownRows(model), "rows");
    }

    // Staff performance: the sellers by their sales with their profit, a
    // return taken off; one seller's months; nobody's when none is chosen.
    void staffPerformance_data() { engines(); }
    void staffPerformance()
    {
        FIXTURE_DATABASE(database);
        namespace staff = reports::staffperformance;
        grid::GridModel sellers(staff::columns());
        // The same grid is loaded twice, first for the two days and then for all time, so the
        // second load has to replace the first rows. Profits show as whole numbers here: MEHMET's
        // 30 stands for 29,50, which is 57,50 less the 28,00 of the other two.
        for (const auto &[days, expected] :
             {std::pair{reports::charts::Days(db::DayRange(kFirst, kLast)), QStringLiteral("MEHMET 83 30|AYŞE 80 19|AYŞEGÜL 40 9")},
              std::pair{reports::charts::Days(), QStringLiteral("AYŞE 190 46|MEHMET 83 30|AYŞEGÜL 40 9")}}) {
            const reports::charts::Query query = staff::rankedQuery(days);
            QVERIFY(sellers.load(database, query.sql, query.values));
            QCOMPARE(shownRows(sellers), expected);
        }
        // The name is passed with blanks around it and must still be found as AYŞE, whole, so
        // March shows 190,00 and leaves out AYŞEGÜL.
        const auto months = staff::months(database, QStringLiteral(" AYŞE "), 2026);
        QVERIFY(months);
        QStringList texts;
        for (const staff::Month &month : *months)
            texts << month.salesText() + QLatin1Char('/') + month.profitText();
        QCOMPARE(texts.join(QLatin1Char('|')), QStringLiteral("/|/|190,00/46,00|/|/|/|/|/|/|/|/|/"));
        // Choosing nobody is no failure: there is a result, and each of its months has neither
        // sales nor profit.
        const auto nobody = staff::months(database, QString(), 2026);
        QVERIFY(nobody);
        QVERIFY(std::all_of(nobody->cbegin(), nobody->cend(), [](const staff::Month &m) { return !m.sales && !m.profit; }));
    }

    // The chart XML: its one line, every text escaped, and the chart host
    // reads back labels and values, an empty value as none.
    void chartXml()
    {
        namespace charts = reports::charts;
        // The apostrophe matters most in the label, since the attributes are themselves enclosed
        // in apostrophes. The number is written with a comma, and the chart host has to read "0,5"
        // back as 0.5.
        const QString xml = charts::chartXml(QStringLiteral("EN ÇOK <SATILAN>"), QStringLiteral("Bugün"),
                                             charts::kUnitPieces,
                                             {{QStringLiteral("Ali'nin \"ÇAY\""), charts::numberText(0.5)},
                                              {QStringLiteral("ARALIM"), QString()}});
        QCOMPARE(xml, QStringLiteral("<chart showValues='0' caption='EN ÇOK &lt;SATILAN&gt;' subCaption='Bugün'"
                                     " pieSliceDepth='30' showBorder='1' formatNumberScale='0' numberSuffix=' ADET'"
                                     " animation=''><set label='Ali&apos;nin &quot;ÇAY&quot;' value='0,5'"
                                     " link='J-Drill3-Some Paramerer'/><set label='ARALIM' value=''"
                                     " link='J-Drill3-Some Paramerer'/></chart>"));
        const auto document = parseChartDocument(xml);
        QVERIFY(document);
        QCOMPARE(document->categories, QStringList({QStringLiteral("Ali'nin \"ÇAY\""), QStringLiteral("ARALIM")}));
        QCOMPARE(document->datasets.value(0).values, (QList<std::optional<double>>{0.5, std::nullopt}));

        namespace staff = reports::staffperformance;
        const auto sellers = parseChartDocument(staff::rankedChartXml(
            QStringLiteral("Bugün"), {{QStringLiteral("AYŞE"), Money::fromKurus(34560)}}));
        QVERIFY(sellers);
        QCOMPARE(sellers->attribute(QStringLiteral("numberSuffix")), QStringLiteral(" TOPLAM SATIŞI"));
        QCOMPARE(sellers->datasets.value(0).values, (QList<std::optional<double>>{345.6}));
        // Twelve empty months, index 0 being January. Only February gets figures, so the check on
        // index 0 shows that a month without sales is read back as no value and not as zero.
        QList<staff::Month> months(12);
        months[1].sales = Money::fromKurus(34560);
        months[1].profit = Money::fromKurus(34560);
        QCOMPARE(months[1].salesText(), QStringLiteral("345,60"));
        QCOMPARE(months[1].profitText(), QStringLiteral("345,60"));
        const auto year = parseChartDocument(staff::monthChartXml(QStringLiteral("2026"), months));
        QVERIFY(year);
        QCOMPARE(year->attribute(QStringLiteral("subCaption")), QStringLiteral("  2026"));
        QCOMPARE(year->categories.value(11), QStringLiteral("ARALIM"));
        QCOMPARE(year->datasets.value(0).values.value(1), std::optional<double>(345.6));
        QCOMPARE(year->datasets.value(0).values.value(0), std::optional<double>());
    }

    // The time ranges' days and subtitles.
    void chartChoices_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QDate>("first");
        const QDate today(2024, 3, 15);
        // The ranges count days, not calendar months or years. From 15 March 2024, 30 days back is
        // 14 February, and 365 days back is 16 March 2023, because 29 February lies in between.
        QTest::newRow("Bugün") << 1 << today;
        QTest::newRow("Son Bir hafta") << 2 << QDate(2024, 3, 8);
        QTest::newRow("Son Bir Ay") << 3 << QDate(2024, 2, 14);
        QTest::newRow("Son Bir sene") << 4 << QDate(2023, 3, 16);
        QTest::newRow("1 Ocaktan İtibaren") << 5 << QDate(2024, 1, 1);
        QTest::newRow("Bu ayın 1.nden itibaren") << 6 << QDate(2024, 3, 1);
        // An invalid date marks the choices that give no days by themselves: all time has no
        // bounds, and the range between two dates gets them from elsewhere.
        QTest::newRow("Tüm zamanlar") << 0 << QDate();
        QTest::newRow("İki Tarih Arası") << 7 << QDate();
    }

    void chartChoices()
    {
        QFETCH(int, range);
        QFETCH(QDate, first);
        namespace charts = reports::charts;
        const auto days = charts::rangeDays(range, QDate(2024, 3, 15));
        QCOMPARE(days.has_value(), first.isValid());
        if (days) {
            QCOMPARE(days->first, first);
            QCOMPARE(days->second, QDate(2024, 3, 15));
            // For the ready-made ranges the subtitle is the text of the choice and the dates do
            // not show in it. Only the range between two dates, below, writes them out.
            QCOMPARE(charts::subtitle(range, first, days->second), charts::timeRangeTexts().value(range));
        }
        if (range == charts::kBetweenDates)
            QCOMPARE(charts::subtitle(range, QDate(2024, 5, 1), QDate(2024, 5, 31)),
                     QStringLiteral("01.05.2024 İLE 31.05.2024 ARASI "));
    }

    // "10" bars of 4 rows are 4, "TÜMÜ" is every row; the viewer's first
    // column keeps its width, the others share the change; boxes that hold
    // no number chart as 0.
    void chartLimitsAndWidths()
    {
        namespace charts = reports::charts;
        // The first argument is the position of the choice and not a number of bars: position 1
        // means 10 bars, cut to the 4 rows there are, position 0 gives 5 bars, and position 10
        // gives every row.
        QCOMPARE(charts::chartCount(1, 4), 4);
        QCOMPARE(charts::chartCount(0, 7), 5);
        QCOMPARE(charts::chartCount(10, 73), 73);
        // The widths add up to 740, so 400 more are to be shared out. The first column stays at
        // 280 and the other four get 100 each.
        QCOMPARE(charts::spreadWidths({280, 140, 100, 110, 110}, 740 + 400), QList<int>({280, 240, 200, 210, 210}));
        QCOMPARE(charts::boxText(Money()), QString());
        QCOMPARE(charts::chartValue(QString()), 0.0);
        // The point separates thousands in these texts, so "1.234" is a whole number and not a
        // fraction.
        QCOMPARE(charts::chartValue(QStringLiteral("1.234")), 1234.0);
    }

    // "HESAPLA" finds each sold product's stock by its barcode, whether the
    // products are looked up or read whole: a Turkish barcode sold with
    // blanks around it, the first of two products with one barcode, a
    // product without a stock figure (0, not deleted), a barcode no product
    // has any more.
    void analysedStock_data()
    {
        QTest::addColumn<int>("others");
        addEngineRows("looked up", [](QTestData &row) { row << 0; });
        addEngineRows("read whole", [](QTestData &row) { row << 2500; });
    }
    void analysedStock()
    {
        QFETCH(int, others);
        FIXTURE_DATABASE(database);
        namespace analysis = reports::analysis;
        QVERIFY(database.transaction());
        QString error;
        // ÇAY-İ is added twice, and its first product with stock 7 must win over the 99. YOK-STOK
        // gets no stock at all, which has to stay apart from a product that does not exist.
        const bool added = db::insertRows(
            database, QStringLiteral("urunler"), {QStringLiteral("barkod"), QStringLiteral("stok")},
            {{QStringLiteral("ÇAY-İ"), 7.0}, {QStringLiteral("ÇAY-İ"), 99.0}, {QStringLiteral("YOK-STOK"), QVariant()}},
            &error);
        QList<QVariantList> soldRows{{QString(), QStringLiteral(" ÇAY-İ "), QStringLiteral("ÇAY"), 2.0},
                                     {QString(), QStringLiteral("YOK-STOK"), QStringLiteral("TUZ"), 1.0},
                                     {QString(), QStringLiteral("8690005"), QStringLiteral("KAHVE"), 1.0}};
        // These barcodes belong to no product. They are there to make the list long enough for the
        // other way of reading, and each must still come out as a row marked deleted.
        for (int other = 0; other < others; ++other)
            soldRows.append({QString(), QStringLiteral("99%1").arg(other), QStringLiteral("ESKİ"), 1.0});
        grid::GridModel sold(analysis::soldColumns());
        sold.setRows(soldRows);
        const auto rows = added ? analysis::analyse(database, sold, &error) : std::nullopt;
        // Undone before the first check, since a failing check returns at once and would leave the
        // three products in the shared database.
        QVERIFY(database.rollback());
        QVERIFY2(rows, qPrintable(error));
        QCOMPARE(rows->size(), 3 + others);
        QCOMPARE(rows->at(0).stockText(), QStringLiteral("7"));
        // The stock before is the 7 now plus the 2 sold. The added products are gone again by this
        // point, so the rows must carry their figures themselves.
        QCOMPARE(rows->at(0).firstStock().text(), QStringLiteral("9"));
        QCOMPARE(rows->at(1).stockText(), QStringLiteral("0"));
        QCOMPARE(rows->at(2).stockText(), analysis::kDeleted);
        if (others > 0)
            QCOMPARE(rows->last().stockText(), analysis::kDeleted);
    }

    void analysisPrintout()
    {
        namespace analysis = reports::analysis;
        // A missing stock prints as deleted and counts as nothing in the first stock: 5 + 8 = 13
        // for ELMA, but just the 1 sold for KAHVE.
        const QList<analysis::Row> rows{{QStringLiteral("1"), QStringLiteral("ELMA"), Quantity::units(5), Quantity::units(8)},
                                        {QStringLiteral("2"), QStringLiteral("KAHVE"), Quantity::units(1), std::nullopt}};
        QCOMPARE(analysis::printout(kFirst, kLast, rows),
                 QStringLiteral("\r\n 09.03.2026 Tarih ile 10.03.2026 Tarih arası satş analizi\r\n\r\n"
                                " ELMA İlk stok: 13 Satılan: 5 Şimdiki Stok ->> 8\r\n"
                                " KAHVE İlk stok: 1 Satılan: 1 Şimdiki Stok ->> SİLİNDİ\r\n"));
    }

    // The markup of the summary line, cut to five characters.
    void markup_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("profit");
        QTest::addColumn<QString>("text");
        // The markup is the profit over the cost, and the cost is the total less the profit: 20,00
        // over 80,00 is 25 percent, written without decimals.
        QTest::newRow("whole") << qint64(10000) << qint64(2000) << QStringLiteral("25");
        // 57,50 over 145,50 is 39,518... percent. It is cut after five characters, comma included,
        // and not rounded to 39,52.
        QTest::newRow("cut") << qint64(20300) << qint64(5750) << QStringLiteral("39,51");
        // 9,99 over a cost of 0,01 gives 99900 percent. The five digits use up the whole length,
        // so neither the comma nor the decimals are left.
        QTest::newRow("no comma left") << qint64(1000) << qint64(999) << QStringLiteral("99900");
        // A loss of 10,00 on a cost of 60,00 is -16,66... percent. The sign takes one of the five
        // characters, so one decimal is lost.
        QTest::newRow("loss") << qint64(5000) << qint64(-1000) << QStringLiteral("-16,6");
        // Total and profit are equal, so the cost is 0 and there is nothing to divide by. The text
        // is then empty.
        QTest::newRow("no cost") << qint64(5000) << qint64(5000) << QString();
    }

    void markup()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, profit);
        QTEST(reports::salelines::markupText(Money::fromKurus(total), Money::fromKurus(profit)), "text");
    }

    void quickPeriods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("first");
        // The first of March shows that days are counted over the month's end: 7 days back is 22
        // February, and 30 days back is 30 January, not 1 February.
        const QDate today(2026, 3, 1);
        QTest::newRow("BUGÜN") << int(reports::QuickPeriod::Today) << today;
        QTest::newRow("DÜN") << int(reports::QuickPeriod::Yesterday) << QDate(2026, 2, 28);
        QTest::newRow("HAFTALIK") << int(reports::QuickPeriod::Week) << QDate(2026, 2, 22);
        QTest::newRow("AYLIK") << int(reports::QuickPeriod::Month) << QDate(2026, 1, 30);
    }

    void quickPeriods()
    {
        QFETCH(int, period);
        const auto [first, last] = reports::quickPeriodDays(reports::QuickPeriod(period), QDate(2026, 3, 1));
        QTEST(first, "first");
        // The last day is the given day for every one of the periods, also for yesterday's, which
        // therefore covers two days.
        QCOMPARE(last, QDate(2026, 3, 1));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code is
// included after it. Without that include the program would not link.
QTEST_MAIN(tst_reportfigures)
#include "tst_reportfigures.moc"
