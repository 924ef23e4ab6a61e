/*
 * Checks the three sheet imports, product sheet, store list and stock count, by what they leave in
 * urunler and what they report. An import first stages its rows in toplu_is and toplu_is_satir and
 * then writes them to the products; finishPending() completes one that was cut off in between. The
 * tests cause such cuts with triggers that refuse chosen writes, and drop them again before the
 * completion is tried. Nearly all work on the shared connection::Db(), set up anew by init(); the
 * test over both engines brings its own database.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/writeowner.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/excelimport.h"
#include "products/writerules.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "xlsfixture.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace excelimport = products::excelimport;

namespace {

using productsfixture::firstRow;
using testsupport::rows;

// Both stock columns start equal, cost at 1 and sale price at 2. Later checks lean on these
// figures: a product still showing 2.0 and 1.0 after an import had its prices left alone.
bool addProduct(const QString &code, const QString &name, double stock)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", "MEYVE"}, {"a", "KİLOGRAM"}, {"kdv", 1.0},
                          {"gelis", 1.0}, {"satis", 2.0}, {"stok", stock}, {"STOK2", stock}});
}

// Makes bir_kez() on the connection: each call gives the number of calls
// so far, counted in *calls outside any transaction, so a trigger that
// refuses while it is 1 refuses the first try of a step only.
bool countsItsCalls(int *calls)
{
    // Registered on this one connection's handle, so a trigger that calls bir_kez() works only for
    // writes made through it. SQLite keeps the bare pointer to the counter, which therefore has to
    // outlive every call; the tests drop their trigger before their local counter goes. The
    // function is not marked deterministic, as its result changes from call to call.
    return sqlite3_create_function(
               db::sqliteHandle(connection::Db()), "bir_kez", 0, SQLITE_UTF8, calls,
               [](sqlite3_context *context, int, sqlite3_value **) {
                   // Counts before answering, so the first call gives 1 and the retry gives 2.
                   sqlite3_result_int(context, ++*static_cast<int *>(sqlite3_user_data(context)));
               },
               nullptr, nullptr)
           == SQLITE_OK;
}

}  // namespace

// Sheets are written to a file in the format under test and read back
// through the spreadsheet layer, as the screens do.
class tst_excelimport : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private:
    // One folder for the whole run. sheetFile() uses the same file name for every sheet of a
    // format, so each new sheet replaces the one before; earlier sheets have already been read
    // back by then.
    QTemporaryDir m_dir;

    // Writes the rows in the asked format and returns what the reader makes of them. A failure
    // only warns and gives an empty sheet, because QVERIFY cannot be used in a function that
    // returns a value; the caller's own comparisons then fail, with the warning telling why.
    spreadsheet::Sheet sheetFile(const QString &format, const QList<QVariantList> &rows)
    {
        const QString path = m_dir.filePath("sayfa." + format);
        // The xls workbook is built by the test fixture and can hold cells such as NaN; any other
        // format goes through the program's own writeTable().
        if (format == "xls") {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(xlsfixture::workbook({{"Sayfa1", rows}})) < 0)
                qWarning("cannot write the workbook");
        } else {
            spreadsheet::Table table;
            table.title = "Sayfa1";
            table.rows = rows;
            if (!spreadsheet::writeTable(path, table).ok)
                qWarning("cannot write the workbook");
        }
        QString error;
        const std::optional<spreadsheet::Sheet> sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
        if (!sheet)
            qWarning("%s", qPrintable(error));
        return sheet.value_or(spreadsheet::Sheet{});
    }

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    // Each row runs the test once, with init() and cleanup() around it, so both formats start from
    // the same fresh products.
    void productSheet_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("excel 97") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

    // Six rows cover the ways a line can be taken. 8690001 is known and updated; 0012345 is added,
    // then updated by its second row; the row without a code and "12A", whose code has a letter,
    // count as without barcode; 8690003 is added. That gives 6 rows, 2 added, 2 updated and 2
    // without barcode.
    void productSheet()
    {
        QFETCH(QString, format);
        QVERIFY(addProduct("8690001", "ELMA", 10));
        const spreadsheet::Sheet sheet = sheetFile(
            format, {{"8690001", "BAŞKA AD", 3.5, 6.25, 5.0, "ADET", "SEBZE"},
                     {"0012345", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                     {QVariant(), "BARKODSUZ", 1.0, 2.0, 3.0},
                     {"12A", "HARFLİ", 1.0},
                     {8690003.0, "SAYI HÜCRESİ", "1,5", "2,5", "4", "KİLOGRAM", "MEYVE"},
                     {"0012345", "İKİNCİ KEZ", QVariant(), QVariant(), 2.0}});
        QCOMPARE(sheet.rowCount(), 6);
        QList<int> progress;
        const excelimport::ProductImport result =
            excelimport::importProducts(connection::Db(), sheet, [&progress](int done, int) { progress << done; });
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE((QList<int>{result.rows, result.added, result.updated, result.withoutBarcode}),
                 (QList<int>{6, 2, 2, 2}));
        // Progress runs to the number of sheet rows, skipped ones included, so it ends at 6
        // although only four rows were written.
        QCOMPARE(progress.last(), 6);
        QVERIFY(result.result.message().startsWith(excelimport::kProductsImported));
        // A known product takes prices and stock only.
        QCOMPARE(firstRow("SELECT urun, a, grub, gelis, satis, satis2, satis3, stok, STOK2 FROM urunler"
                          " WHERE barkod = '8690001'"),
                 (QVariantList{"ELMA", "KİLOGRAM", "MEYVE", 3.5, 6.25, 6.25, 6.25, 15.0, 15.0}));
        // Leading zeros stay; the second row of the code adds to the first.
        QCOMPARE(firstRow("SELECT urun, a, grub, kdv, gelis, satis, satis3, kalankar, stok, STOK2 FROM urunler"
                          " WHERE barkod = '0012345'"),
                 (QVariantList{"Ürün adı girilmedi", "ADET", "TEMEL GIDA", 8.0, 0.0, 0.0, 0.0, 0.0, 2.0, 2.0}));
        // The code came as the number 8690003.0 and is stored without a decimal part. Prices and
        // stock came as text, where the comma is the decimal sign: "1,5" is stored as 1.5.
        QCOMPARE(firstRow("SELECT urun, gelis, satis, stok, STOK2, a FROM urunler WHERE barkod = '8690003'"),
                 (QVariantList{"SAYI HÜCRESİ", 1.5, 2.5, 4.0, 4.0, "KİLOGRAM"}));
        // Neither a product with an empty code nor one with an empty stock column may be left
        // behind, even though the sheet had blank cells in both places.
        QCOMPARE(rows("SELECT barkod FROM urunler WHERE barkod IS NULL OR barkod = ''").size(), 0);
        QCOMPARE(rows("SELECT barkod FROM urunler WHERE stok IS NULL OR STOK2 IS NULL").size(), 0);
    }

    // A cost, sale price or stock that is no figure refuses its row, named
    // in the report by row, column and text; the other rows are imported as
    // ever, and nothing of a refused row is written, a known product's price
    // and stock included. An empty price is no refusal.
    void pricesThatAreNoAmount_data() { productSheet_data(); }

    // Good and bad rows are mixed, so a refusal in the middle is seen not to stop the rows after
    // it. The names expected in the report give the row as the sheet counts it, from 1, then the
    // column heading with its letter, then the cell's text.
    void pricesThatAreNoAmount()
    {
        QFETCH(QString, format);
        QVERIFY(addProduct("500", "BİLİNEN", 10));
        // Thirty nines are a valid number to a parser, yet too large to be taken as a price, so
        // the row is refused like one with text.
        const QString thirtyDigits(30, QLatin1Char('9'));
        QList<QVariantList> sheetRows{{"100", "İYİ", 1.0, 2.5, 3.0},
                                      {"101", "NAN", 1.0, "nan", 3.0},
                                      {"102", "ÇOK BÜYÜK", "1e400", 2.0, 3.0},
                                      {"500", "BİLİNEN", 1.0, thirtyDigits, 5.0},
                                      {"103", "FİYATSIZ", QVariant(), QVariant(), 1.0}};
        QStringList named{"Satır 2, SATIŞ FİYATI (D): \"nan\"", "Satır 3, ALIŞ FİYATI (C): \"1e400\"",
                          "Satır 4, SATIŞ FİYATI (D): \"" + thirtyDigits + "\""};
        // Only the xls route can put these values in number cells. 1e308 is a finite double and is
        // still refused, so being finite is not enough for a price.
        if (format == "xls") {
            // Number cells no sheet holds come from the reader as the text they show.
            sheetRows << QVariantList{"104", "NaN HÜCRESİ", 1.0, std::nan("")}
                      << QVariantList{"105", "SONSUZ", std::numeric_limits<double>::infinity(), 2.0}
                      << QVariantList{"106", "1E308", 1.0, 1e308};
            named << "Satır 6, SATIŞ FİYATI (D): \"nan\"" << "Satır 7, ALIŞ FİYATI (C): \"inf\""
                  << "Satır 8, SATIŞ FİYATI (D): \"1e+308\"";
        }
        sheetRows << QVariantList{"107", "STOKU YAZI", 1.0, 2.0, "abc"};
        // The row was appended last, so the size of the list is its row number: 6 for xlsx, and 9
        // for xls, which has three more rows before it.
        named << QStringLiteral("Satır %1, STOK (E): \"abc\"").arg(sheetRows.size());
        const spreadsheet::Sheet sheet = sheetFile(format, sheetRows);
        const excelimport::ProductImport result = excelimport::importProducts(connection::Db(), sheet);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(result.refused, named);
        // Only 100 and 103 are added. The refused row of the known product 500 does not count as
        // updated, and refused rows do not count as without barcode either.
        QCOMPARE((QList<int>{result.added, result.updated, result.withoutBarcode}), (QList<int>{2, 0, 0}));
        // The report gives the number of refused rows first, 4 for xlsx and 7 for xls, and then
        // each on an indented line of its own.
        QVERIFY(result.result.message().contains(
            QStringLiteral("Fiyatı ya da stoğu sayı olmadığı için alınmayan satır: %1\n  ").arg(named.size())
            + named.first()));
        for (const QString &row : named)
            QVERIFY2(result.result.message().contains(row), qPrintable(row));
        // 500 keeps its old prices 2.0 and 1.0, and 103, whose price cells were empty, is stored
        // with zeros. Ordering by no gives the order in which the products were added.
        QCOMPARE(rows("SELECT barkod, satis, gelis FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{"500", 2.0, 1.0}, {"100", 2.5, 1.0}, {"103", 0.0, 0.0}}));
        // The refused row also brought 5 in stock; the stock staying at 10 shows that the row is
        // dropped as a whole and not just its price.
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler WHERE barkod = '500'"), (QVariantList{10.0, 10.0}));
    }

    // The store list refuses and names such rows alike.
    void storeListPricesThatAreNoAmount()
    {
        // The list opens with six heading rows, so its products start at row 7 and the two bad
        // ones are rows 8 and 9. The last row is the footer and is not read as a product.
        QList<QVariantList> sheetRows(6, QVariantList{"BAŞLIK"});
        sheetRows << QVariantList{"İYİ", QVariant(), QVariant(), 4.0, 10.0, 15.0, "0222"}
                  << QVariantList{"NAN", QVariant(), QVariant(), 4.0, 10.0, "nan", "0333"}
                  << QVariantList{"ÇOK BÜYÜK", QVariant(), QVariant(), 4.0, "1e400", 15.0, "0444"}
                  << QVariantList{"TOPLAM"};
        const spreadsheet::Sheet sheet = sheetFile("xls", sheetRows);
        const excelimport::ProductImport result =
            excelimport::importStoreList(connection::Db(), sheet, excelimport::StoreList::Normal);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(result.refused, (QStringList{"Satır 8, SATIŞ FİYATI (F): \"nan\"",
                                              "Satır 9, ALIŞ FİYATI (E): \"1e400\""}));
        QVERIFY(result.result.message().contains("Satır 8, SATIŞ FİYATI (F): \"nan\""));
        QCOMPARE(rows("SELECT barkod FROM urunler"), (QList<QVariantList>{{"0222"}}));
    }

    // A write that fails while the rows are staged leaves nothing written;
    // one that fails after is completed once the fault is gone, by a till
    // that finds it without its owner: the import is whole or nothing.
    void importsAreWholeOrNothing()
    {
        // An import that succeeds first leaves 777 in the table, so the checks after each failure
        // can tell "nothing new written" from "everything gone".
        const spreadsheet::Sheet one = sheetFile("xlsx", {{"777", "TEK"}});
        QCOMPARE(excelimport::importProducts(connection::Db(), one).added, 1);
        const spreadsheet::Sheet two = sheetFile("xlsx", {{"1", "A"}, {"2", "B"}});
        const auto staged = [] { return rows("SELECT COUNT(*) FROM toplu_is_satir").value(0).value(0).toInt(); };

        // Refuses the staged rows themselves. The import must then report a plain failure and not
        // an unfinished one, since nothing is left for a later run to complete; even its entry in
        // toplu_is has to be gone.
        QVERIFY(testsupport::run("CREATE TRIGGER refuse_staging BEFORE INSERT ON toplu_is_satir"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const excelimport::ProductImport notStaged = excelimport::importProducts(connection::Db(), two);
        QVERIFY(notStaged.result.hasFailed() && !notStaged.unfinished);
        QVERIFY(notStaged.result.message().startsWith(excelimport::kNotImported));
        QCOMPARE(rows("SELECT barkod FROM urunler"), (QList<QVariantList>{{"777"}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM toplu_is").value(0).value(0).toInt(), 0);
        QVERIFY(testsupport::run("DROP TRIGGER refuse_staging"));

        // Now staging succeeds and the write of product 2 is refused. The import is reported as
        // unfinished, its staged rows stay, and product 1, which the trigger does not touch, is
        // not left written alone either.
        QVERIFY(testsupport::run("CREATE TRIGGER refuse BEFORE INSERT ON urunler WHEN NEW.barkod = '2'"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const excelimport::ProductImport cut = excelimport::importProducts(connection::Db(), two);
        QVERIFY(!cut.result.ok() && cut.unfinished);
        QVERIFY2(cut.result.message().startsWith(excelimport::kUnfinished), qPrintable(cut.result.message()));
        QVERIFY(testsupport::run("DROP TRIGGER refuse"));
        QString error;
        // While a till runs the change, another leaves it to that till.
        {
            // Takes ownership of the pending change by its id in toplu_is, as a till at work on it
            // would. It holds to the end of this block, which has to close before finishPending()
            // below can take the change over.
            db::WriteOwner running(connection::Db(), db::WriteOwner::Of::BulkChange,
                                   rows("SELECT id FROM toplu_is").value(0).value(0).toLongLong());
            QVERIFY(running.take());
            platform::ScopedConnection other = testsupport::openAnother(connection::Db(), nullptr);
            // Finding the change owned by another counts as success, not as an error: the call
            // returns true and 777 is still the only product.
            QVERIFY2(excelimport::finishPending(other.database(), &error), qPrintable(error));
            QCOMPARE(rows("SELECT barkod FROM urunler"), (QList<QVariantList>{{"777"}}));
        }
        QVERIFY2(excelimport::finishPending(connection::Db(), &error), qPrintable(error));
        QCOMPARE(rows("SELECT barkod, urun FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{"777", "TEK"}, {"1", "A"}, {"2", "B"}}));
        // Completion also clears the staged rows, so nothing is left that could be applied a
        // second time.
        QCOMPARE(staged(), 0);
        // With nothing pending the call succeeds and changes nothing; a second application would
        // show here as extra products or a failure.
        QVERIFY(excelimport::finishPending(connection::Db(), &error));
        QCOMPARE(rows("SELECT COUNT(*) FROM urunler").value(0).value(0).toInt(), 3);
    }

    // Without the right to change products both imports are refused before
    // anything is written, unlike a database failure.
    void importsWithoutRightAreRefused()
    {
        // The same sheet serves both imports: as a product sheet its second column is a name, as a
        // count sheet a quantity. Both must refuse, so 500 keeps its stock of 5 and product 1 does
        // not appear.
        QVERIFY(addProduct("500", "BİLİNEN", 5));
        mayChangeProducts(false);
        const spreadsheet::Sheet sheet = sheetFile("xlsx", {{"500", 1.0}, {"1", "A"}});
        const excelimport::ProductImport products = excelimport::importProducts(connection::Db(), sheet);
        const excelimport::CountImport counts = excelimport::importCounts(connection::Db(), sheet);
        // A missing right shows as wasRefused(), and the message joins the general "not imported"
        // text with the reason.
        for (const core::Result &result : {products.result, counts.result}) {
            QVERIFY(result.wasRefused());
            QCOMPARE(result.message(), excelimport::kNotImported + " " + products::kNoProductPermission);
        }
        QCOMPARE(rows("SELECT barkod, stok FROM urunler"), (QList<QVariantList>{{"500", 5.0}}));
    }

    // A step the database refuses once is written again on its retry: the
    // import counts its rows once, as many products as the sheet brought.
    void aRetriedStepCountsOnce()
    {
        QVERIFY(addProduct("500", "BİLİNEN", 1));
        int calls = 0;
        QVERIFY(countsItsCalls(&calls));
        // The barcode is tested before bir_kez(), so only writes of product 3 are counted. The
        // first is refused as call 1 and the retry passes as call 2, which is the number checked
        // below.
        QVERIFY(testsupport::run("CREATE TRIGGER once BEFORE INSERT ON urunler WHEN NEW.barkod = '3' AND bir_kez() = 1"
                                 " BEGIN SELECT RAISE(ABORT, 'bir kez'); END"));
        const spreadsheet::Sheet sheet =
            sheetFile("xlsx", {{"500", "BİLİNEN", 1.0, 2.0, 1.0}, {"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}});
        const excelimport::ProductImport result = excelimport::importProducts(connection::Db(), sheet);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(calls, 2);
        // Products 500, 1 and 2 come before the refused one. Were their first writes counted again
        // on the retry, the result would be higher than 4 added and 1 updated.
        QCOMPARE((QList<int>{result.added, result.updated}), (QList<int>{4, 1}));
        QCOMPARE(rows("SELECT COUNT(*) FROM urunler").value(0).value(0).toInt(), 5);
        // The trigger calls bir_kez(), which writes to the local counter, so it must be gone
        // before this method returns.
        QVERIFY(testsupport::run("DROP TRIGGER once"));
    }

    // A count import that a run left half-written is completed by the next:
    // the stock ends as the sheet says, each code written once.
    void aCountImportCutShortIsCompleted()
    {
        // All three start at 50, so a stock of 1, 2 or 3 at the end can only come from the sheet.
        // A count sets the stock and does not add to it.
        for (int i = 0; i < 3; ++i)
            QVERIFY(addProduct(QString::number(500 + i), "ÜRÜN", 50));
        // Refuses only the last code of the sheet, so the run is stopped with its work already
        // staged and is reported as unfinished.
        QVERIFY(testsupport::run("CREATE TRIGGER refuse BEFORE UPDATE ON urunler WHEN NEW.barkod = '502'"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const spreadsheet::Sheet sheet = sheetFile("xlsx", {{"500", 1.0}, {"501", 2.0}, {"502", 3.0}});
        const excelimport::CountImport cut = excelimport::importCounts(connection::Db(), sheet);
        QVERIFY(cut.unfinished);
        QVERIFY(cut.result.message().startsWith(excelimport::kUnfinished));
        QVERIFY(testsupport::run("DROP TRIGGER refuse"));
        QString error;
        QVERIFY2(excelimport::finishPending(connection::Db(), &error), qPrintable(error));
        QCOMPARE(rows("SELECT barkod, stok FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{"500", 1.0}, {"501", 2.0}, {"502", 3.0}}));
    }

    // A cut-off import whose completion the database refuses once, and
    // writes on the retry, is completed with no failure told, whichever
    // sheet it came from.
    void aCompletionRetriedOnceTellsNoFailure_data()
    {
        // The text in refused is the middle of a CREATE TRIGGER statement and has to end in a WHEN
        // condition, because the test appends " AND bir_kez() = 1" to it for the second trigger.
        // Products 1 and 2 come without a stock cell and are stored with 0.
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QString>("refused");  // the write the triggers refuse
        QTest::addColumn<QList<QVariantList>>("stored");
        QTest::newRow("product sheet") << false << "INSERT ON urunler WHEN NEW.barkod = '2'"
                                       << QList<QVariantList>{{"500", 50.0}, {"1", 0.0}, {"2", 0.0}};
        QTest::newRow("count sheet") << true << "UPDATE OF stok ON urunler WHEN NEW.barkod = '500'"
                                     << QList<QVariantList>{{"500", 3.0}};
    }

    void aCompletionRetriedOnceTellsNoFailure()
    {
        QFETCH(bool, counts);
        QFETCH(QString, refused);
        QFETCH(QList<QVariantList>, stored);
        QVERIFY(addProduct("500", "ÜRÜN", 50));
        const spreadsheet::Sheet sheet =
            sheetFile("xlsx", counts ? QList<QVariantList>{{"500", 3.0}} : QList<QVariantList>{{"1", "A"}, {"2", "B"}});
        // The first trigger refuses every matching write, retries included, so the import is
        // certain to stop as unfinished. It is replaced below by one that refuses a single time.
        QVERIFY(testsupport::run("CREATE TRIGGER refuse BEFORE " + refused + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const bool cut = counts ? excelimport::importCounts(connection::Db(), sheet).unfinished
                                : excelimport::importProducts(connection::Db(), sheet).unfinished;
        QVERIFY(cut);
        QVERIFY(testsupport::run("DROP TRIGGER refuse"));
        int calls = 0;
        QVERIFY(countsItsCalls(&calls));
        QVERIFY(testsupport::run("CREATE TRIGGER once BEFORE " + refused
                                 + " AND bir_kez() = 1 BEGIN SELECT RAISE(ABORT, 'bir kez'); END"));
        QString error;
        QVERIFY(excelimport::finishPending(connection::Db(), &error));
        // Two calls prove that the completion did meet the refusal and tried again; without this
        // the test would also pass if the trigger had never fired.
        QCOMPARE(calls, 2);
        // The first try's failure must not linger in the error text once the retry has succeeded.
        QCOMPARE(error, QString());
        QCOMPARE(rows("SELECT barkod, stok FROM urunler ORDER BY no"), stored);
        QCOMPARE(rows("SELECT COUNT(*) FROM toplu_is").value(0).value(0).toInt(), 0);
        QVERIFY(testsupport::run("DROP TRIGGER once"));
    }

    // An import cut short before any of its rows was written is completed
    // by another till alike on both engines: on the server its rows are
    // written at once, joined to the products in key order. Codes given
    // twice, codes new, and codes unknown to a count keep their rules.
    void aCutShortImportIsCompletedAlikeOnBothEngines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QList<QVariantList>>("sheet");
        QTest::addColumn<QList<QVariantList>>("stored");  // barkod, urun, gelis, satis, stok
        // 500 comes twice and known: its cost is 3.0 from the first row, as the empty cell of the
        // second does not clear it, its price is 6.0 from the later row, and its stock is 50 + 2 +
        // 3 = 55. 501 has no prices and keeps 1.0 and 2.0, with 50 + 4 = 54 in stock. Names of
        // known products stay as they were.
        const QList<QVariantList> products{{"500", "BİLİNEN", 3.0, 4.0, 2.0}, {"1", "A", 1.0, 5.0, 1.0},
                                           {"500", "BİLİNEN", QVariant(), 6.0, 3.0},
                                           {"501", "B", QVariant(), QVariant(), 4.0}};
        const QList<QVariantList> productsStored{{"500", "ÜRÜN", 3.0, 6.0, 55.0},
                                                 {"501", "ÜRÜN", 1.0, 2.0, 54.0},
                                                 {"1", "A", 1.0, 5.0, 1.0}};
        // The codes are not in the order of the table, so pairing rows by position would give
        // wrong stocks. 404 is unknown, and a count creates no product for it.
        const QList<QVariantList> counts{{"501", 7.0}, {"404", 1.0}, {"500", 3.0}};
        const QList<QVariantList> countsStored{{"500", "ÜRÜN", 1.0, 2.0, 3.0}, {"501", "ÜRÜN", 1.0, 2.0, 7.0}};
        for (const QString engine : {"sqlite", "postgres"}) {
            QTest::addRow("product sheet, %s", qPrintable(engine)) << engine << false << products << productsStored;
            QTest::addRow("count sheet, %s", qPrintable(engine)) << engine << true << counts << countsStored;
        }
    }
    void aCutShortImportIsCompletedAlikeOnBothEngines()
    {
        QFETCH(QString, engine);
        QFETCH(bool, counts);
        QFETCH(QList<QVariantList>, sheet);
        QFETCH(QList<QVariantList>, stored);
        // Each engine gets a database of its own, so every helper below is handed db explicitly;
        // left out, it would work on the shared connection.
        testsupport::EngineDatabase database(engine, "cutshort_" + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        for (const QString code : {"500", "501"})
            QVERIFY(db::appendRow(db, "urunler", {{"barkod", code}, {"urun", "ÜRÜN"}, {"gelis", 1.0}, {"satis", 2.0},
                                                  {"stok", 50.0}, {"STOK2", 50.0}}));
        // Every write of the products refused: the import is staged, then cut short.
        const QStringList refuse =
            database.isServer()
                ? QStringList{"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$"
                              " LANGUAGE plpgsql",
                              "CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON urunler FOR EACH ROW EXECUTE FUNCTION refuse()"}
                : QStringList{"CREATE TRIGGER refuse BEFORE UPDATE ON urunler BEGIN SELECT RAISE(ABORT, 'refused'); END",
                              "CREATE TRIGGER refuse_new BEFORE INSERT ON urunler BEGIN SELECT RAISE(ABORT, 'refused'); END"};
        // A SQLite trigger takes a single event, so insert and update each need their own there,
        // while one PostgreSQL trigger covers both. PostgreSQL also wants the table named when a
        // trigger is dropped.
        const QStringList allow = database.isServer()
                                      ? QStringList{"DROP TRIGGER refuse ON urunler"}
                                      : QStringList{"DROP TRIGGER refuse", "DROP TRIGGER refuse_new"};
        for (const QString &statement : refuse)
            QVERIFY2(testsupport::run(statement, {}, db), qPrintable(statement));
        // The sheet is filled directly and passes through no file, so both engines get exactly the
        // cells listed in the data rows.
        spreadsheet::Sheet cut;
        cut.rows = sheet;
        QVERIFY(counts ? excelimport::importCounts(db, cut).unfinished : excelimport::importProducts(db, cut).unfinished);
        for (const QString &statement : allow)
            QVERIFY2(testsupport::run(statement, {}, db), qPrintable(statement));

        QString error;
        QVERIFY2(excelimport::finishPending(db, &error), qPrintable(error));
        // New products come after the two that were there, so product 1 is third although the
        // sheet names it second.
        QCOMPARE(rows("SELECT barkod, urun, gelis, satis, stok FROM urunler ORDER BY no", {}, db), stored);
        // The entry of the change has to be gone as well, or the next till would find it pending
        // again.
        QCOMPARE(rows("SELECT COUNT(*) FROM toplu_is", {}, db).value(0).value(0).toInt(), 0);
    }

    void storeList_data()
    {
        // codeColumn counts from 0, so 6 is column G and 7 is column H. The sale price stands in
        // the column just before the code, which is the difference between the two kinds of list.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("codeColumn");
        QTest::newRow("normal") << int(excelimport::StoreList::Normal) << 6;
        QTest::newRow("campaign") << int(excelimport::StoreList::Campaign) << 7;
    }

    void storeList()
    {
        QFETCH(int, kind);
        QFETCH(int, codeColumn);
        QVERIFY(addProduct("111", "BİLİNEN", 2));
        QList<QVariantList> sheetRows(6, QVariantList{"BAŞLIK"});
        // Builds a row of eight cells with name in A, quantity in D and cost in E; price and code
        // go where the kind of list has them. In a campaign row column F therefore stays empty.
        const auto row = [codeColumn](const QVariant &name, double quantity, double cost, double price,
                                      const QVariant &code) {
            QVariantList cells{name, QVariant(), QVariant(), quantity, cost, QVariant(), QVariant(), QVariant()};
            cells[codeColumn - 1] = price;
            cells[codeColumn] = code;
            return cells;
        };
        // A quantity that is text does not refuse the row here, unlike the stock of a product
        // sheet: the product is added with a stock of 0.
        QVariantList noQuantity = row("ADETSİZ", 0, 2, 3, "0444");
        noQuantity[3] = "yok";
        // The footer carries figures and a code so that it would pass for a product if it were
        // read. In the campaign layout its code would be 333; in the normal one column G holds 99,
        // and the count of added products would give it away.
        sheetRows << row("YENİ", 4, 10, 15, "0222") << row("BİLİNEN", 3, 5, 8, "111") << row("KODSUZ", 1, 1, 1, QVariant())
                  << noQuantity
                  << QVariantList{"TOPLAM", QVariant(), QVariant(), 99.0, 99.0, 99.0, 99.0, "333"};
        const spreadsheet::Sheet sheet = sheetFile("xls", sheetRows);
        // The kind is recognised from the sheet alone and must agree with the layout the rows were
        // built in.
        QCOMPARE(int(excelimport::storeListOf(sheet)), kind);
        const excelimport::ProductImport result =
            excelimport::importStoreList(connection::Db(), sheet, excelimport::StoreList(kind));
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        // 0222 and 0444 are added, 111 is updated, and KODSUZ is the one row without a barcode.
        QCOMPARE((QList<int>{result.added, result.updated, result.withoutBarcode}), (QList<int>{2, 1, 1}));
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler WHERE barkod = '0444'"), (QVariantList{0.0, 0.0}));
        // The cost is stored 8 percent above the listed one, 10 becoming 10.8 and, for the known
        // product below, 5 becoming 5.4. Sale prices are stored as listed. The known product's
        // stock grows from 2 by 3 to 5.
        QCOMPARE(firstRow("SELECT urun, gelis, stok, STOK2, a, satis, satis2, grub, kdv FROM urunler WHERE barkod = '0222'"),
                 (QVariantList{"YENİ", 10.8, 4.0, 4.0, "ADET", 15.0, 15.0, "Hızlı satış kaydı", 0.0}));
        QCOMPARE(firstRow("SELECT gelis, satis, stok, STOK2 FROM urunler WHERE barkod = '111'"),
                 (QVariantList{5.4, 8.0, 5.0, 5.0}));
        // The last row is the list's footer.
        QCOMPARE(rows("SELECT * FROM urunler WHERE barkod = '333'").size(), 0);
    }

    void countSheet_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("excel 97") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

    // Rows of one code are summed before anything is written: 0100 gets 3 + 4 = 7, and 200 gets
    // 2.5 + 1 = 3.5, the blanks around the second " 200 " being ignored. Codes with letters such
    // as KLM-7 are accepted here, though a product sheet passes over them.
    void countSheet()
    {
        QFETCH(QString, format);
        QVERIFY(addProduct("0100", "A", 50));
        QVERIFY(addProduct("200", "B", 50));
        QVERIFY(addProduct("300", "C", 50));
        QVERIFY(addProduct("400", "D", 50));
        QVERIFY(addProduct("KLM-7", "KALEM", 50));
        const spreadsheet::Sheet sheet = sheetFile(format, {{"0100", 3.0},
                                                            {"200", "2,5"},
                                                            {"0100", 4.0},
                                                            {"999", 1.0},
                                                            {QVariant(), 5.0},
                                                            {"999", 2.0},
                                                            {"300", "çok"},
                                                            {" 200 ", 1.0},
                                                            {"KLM-7", 6.0},
                                                            {"X9 Y", 1.0}});
        const excelimport::MergedCounts merged = excelimport::mergeCounts(sheet);
        // Ten rows hold six different codes: 0100, 200, 999, 300, KLM-7 and "X9 Y". The row
        // without a code is counted apart.
        QCOMPARE(merged.codes.size(), 6);
        QCOMPARE(merged.withoutBarcode, 1);
        const excelimport::CountImport result = excelimport::importCounts(connection::Db(), sheet);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        // Three of the six codes are written. 999 and "X9 Y" match no product, and 300 has a
        // quantity that is no number; each is named once in the result, however many rows it had.
        QCOMPARE((QList<int>{result.rows, result.kinds, result.updated}), (QList<int>{10, 6, 3}));
        QCOMPARE(result.unknown, (QStringList{"999", "X9 Y"}));
        QCOMPARE(result.badQuantity, QStringList{"300"});
        // 300 keeps its 50 because its quantity could not be read, and 400 keeps its 50 because
        // the sheet does not mention it: a product left out of a count is not set to zero.
        QCOMPARE(rows("SELECT barkod, stok, STOK2 FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{"0100", 7.0, 7.0},
                                      {"200", 3.5, 3.5},
                                      {"300", 50.0, 50.0},
                                      {"400", 50.0, 50.0},
                                      {"KLM-7", 6.0, 6.0}}));
        // Importing it again leaves the same stock.
        QVERIFY(excelimport::importCounts(connection::Db(), sheet).result.ok());
        // The stock is 7 again and not 14, as a count replaces what was there.
        QCOMPARE(firstRow("SELECT stok FROM urunler WHERE barkod = '0100'"), QVariantList{7.0});
    }
};

QTEST_MAIN(tst_excelimport)
#include "tst_excelimport.moc"
