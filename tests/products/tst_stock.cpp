/*
 * Checks the ways stock changes outside a sale: goods received, a stock count and products made
 * from recipes. Goods in and recipes follow the same path, in which a lookup or load gives a
 * record, the test changes what was typed, and a save writes it, also when the stored row has
 * moved or gone meanwhile. A count lists or scans products into rows, takes counted figures and
 * writes them over the stock. Stock is held in both stok and STOK2, and the tests expect the two
 * to stay equal. Amounts are typed as text with a decimal comma.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "products/goodsin.h"
#include "products/owncodes.h"
#include "products/recipes.h"
#include "products/stockcount.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QDate>
#include <QSignalSpy>
#include <QtTest>

#include <tuple>

namespace goodsin = products::goodsin;
namespace stockcount = products::stockcount;
namespace recipes = products::recipes;

namespace {

using productsfixture::firstRow;
using testsupport::rows;

// The code is stored just as given, blanks included, which the count listing makes use of. satis4
// gets 99 so that a save meant for the first three prices shows if it reaches the fourth.
bool addProduct(const QString &code, const QString &name, double stock, double cost, double price,
                const QString &group = "GIDA", const QString &supplier = {}, QSqlDatabase database = connection::Db())
{
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", group}, {"gelis", cost}, {"satis", price},
                          {"satis2", price}, {"satis3", price}, {"satis4", 99.0}, {"stok", stock}, {"STOK2", stock},
                          {"a", "ADET"}, {"tedarikci", supplier}});
}

// Reads from the main connection, so it serves the tests that do not choose an engine.
QVariantList stockOf(const QString &code)
{
    return firstRow("SELECT stok, STOK2 FROM urunler WHERE barkod = ?", {code});
}

}  // namespace

class tst_stock : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    // On both engines: the write reaches the server in one round trip, the
    // log and the purchase line made from the product's row.
    void goodsInLogsUpdatesAndBooksAPurchaseLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void goodsInLogsUpdatesAndBooksAPurchaseLine()
    {
        QFETCH(QString, engine);
        const testsupport::EngineDatabase shop(engine, QStringLiteral("tst_stock_goodsin"));
        DALVEX_REQUIRE_SERVICE(shop.isOpen(), "PostgreSQL (DALVEX_TEST_PGHOST) " + shop.error());
        QSqlDatabase database = shop.database();
        QVERIFY(addProduct("8690001", "ÇAY", 10, 4, 6, "GIDA", {}, database));
        // An unknown code gives an empty optional, so a caller has to check before reading the
        // product.
        QVERIFY(!goodsin::lookUp(database, "8690002"));
        const std::optional<goodsin::Found> found = goodsin::lookUp(database, "8690001");
        QVERIFY(found);
        // A sale posted between the lookup and the save is kept.
        QVERIFY(testsupport::run("UPDATE urunler SET stok = 9, STOK2 = 9", {}, database));

        // A fixed moment, because the purchase line's faturano is built from it: 5 March 2024,
        // 14:35 gives 05.03.20241435.
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 35));
        // After the found product come the boxes as typed text: cost, sale price and quantity
        // received.
        const core::Result saved = goodsin::save(database, {*found, "4,20", "7,50", "2,5"}, now).result;
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        QCOMPARE(saved.message(), goodsin::kSaved);
        // The quantity is added to the stock of the moment, 9 + 2,5 = 11,5, and not to the 10 the
        // lookup saw. The new price goes into the first three price fields and leaves satis4 at
        // 99.
        QCOMPARE(firstRow("SELECT gelis, satis, satis2, satis3, satis4, stok, STOK2 FROM urunler", {}, database),
                 (QVariantList{4.2, 7.5, 7.5, 7.5, 99.0, 11.5, 11.5}));
        const QString logged = QStringLiteral("SELECT alisfiyateski, alisfiyatyeni, satisfiyateski, satisfiyatyeni,"
                                              " adeteski, adetyeni, gelenadet, barkod, urun FROM stokgirilen");
        // gelenadet keeps the quantity as the text that was typed, so it is compared as "2,5" and
        // not as a number.
        QCOMPARE(firstRow(logged, {}, database), (QVariantList{4.0, 4.2, 6.0, 7.5, 10.0, 12.5, "2,5", "8690001", "ÇAY"}));
        // The total is 4,2 × 2,5 = 10,5. No supplier is known here, so those two fields hold a
        // blank each, and the group is an empty string.
        QCOMPARE(firstRow("SELECT fiyat, adet, alisfiyati, gelenstok, toplam, barkod, grub, urun, toptanciadi,"
                          " toptancikodu, faturano FROM alislar",
                          {}, database),
                 (QVariantList{4.2, 2.5, 4.2, 2.5, 10.5, "8690001", "", "ÇAY", " ", " ", "05.03.20241435"}));
        for (const QString table : {"stokgirilen", "alislar"})
            QCOMPARE(db::dateFromDb(firstRow("SELECT tarih FROM " + table, {}, database).value(0)), now.date());

        // The cost box still showing what the lookup showed leaves the
        // price another till stored meanwhile, and the log says so.
        const goodsin::Found again = *goodsin::lookUp(database, "8690001");
        // Stands for another till that changes the cost after this one has read 4,20.
        QVERIFY(testsupport::run("UPDATE urunler SET gelis = 5", {}, database));
        // The cost box equals what the lookup showed, so it does not count as a change and must
        // not put 4,20 back over the 5.
        const goodsin::Answer kept = goodsin::save(database, {again, "4,20", "", "1"}, now);
        QVERIFY(kept.result.ok());
        // The answer reports the difference, so the user learns that the stored price is not the
        // one on the screen.
        QVERIFY(kept.moved.contains("Alış fiyatı: ekranda 4,20, kayıtlı 5,00"));
        const QVariantList last = firstRow(logged + " ORDER BY no DESC", {}, database);
        // Old and new cost are both 5, the stored figure, and the third value is the old sale
        // price.
        QCOMPARE(last.mid(0, 3), (QVariantList{5.0, 5.0, 7.5}));
        // The price box was empty, so the log has no new sale price.
        QVERIFY(last.at(3).isNull());

        // A product removed after the lookup gets nothing.
        QVERIFY(testsupport::run("DELETE FROM urunler", {}, database));
        const core::Result gone = goodsin::save(database, {again, "1", "2", "3"}, now).result;
        QCOMPARE(gone.message(), goodsin::kProductGone);
        // Two rows each, from the two saves before the product was removed; the failed one added
        // none.
        QCOMPARE(rows("SELECT * FROM stokgirilen", {}, database).size(), 2);
        QCOMPARE(rows("SELECT * FROM alislar", {}, database).size(), 2);
    }

    void goodsInWithBoxesThatAreNoNumbers()
    {
        QVERIFY(addProduct("8690001", "ÇAY", 10, 4, 6));
        const goodsin::Found found = *goodsin::lookUp(connection::Db(), "8690001");
        // An empty quantity writes nothing at all.
        const core::Result nothing = goodsin::save(connection::Db(), {found, "5", "8", ""}, QDateTime::currentDateTime()).result;
        // An empty message sets this apart from a save that booked something, which answers
        // kSaved.
        QVERIFY(nothing.ok() && nothing.message().isEmpty());
        // What cannot be read is refused, never booked as nothing.
        const QList<std::tuple<goodsin::Entry, goodsin::Box, QString>> refusals{
            {{found, "5", "8", ","}, goodsin::Box::Received, "Gelen ürün adedi alanına geçerli bir sayı girin"},
            {{found, "5", "8", "1,2,3"}, goodsin::Box::Received, "Gelen ürün adedi alanına geçerli bir sayı girin"},
            {{found, "5", "8", QString(20, '9')}, goodsin::Box::Received,
             "Gelen ürün adedi alanına geçerli bir sayı girin"},
            {{found, "x", "8", "2"}, goodsin::Box::Cost, "Ürün alış fiyatı alanına geçerli bir sayı girin"},
            {{found, "5", QString(20, '9'), "2"}, goodsin::Box::Price,
             "Ürün satış fiyatı alanına geçerli bir sayı girin"}};
        for (const auto &[entry, box, message] : refusals) {
            // The same found product serves for every case, since a refusal leaves the stored row
            // as it was.
            const goodsin::Answer answer = goodsin::save(connection::Db(), entry, QDateTime::currentDateTime());
            QVERIFY(answer.result.wasRefused());
            QCOMPARE(answer.focus, box);
            QCOMPARE_SAID(answer.result.message(), message);
        }
        // One sum for both tables: zero means that neither a log row nor a purchase line was left
        // behind.
        QCOMPARE(rows("SELECT * FROM stokgirilen").size() + rows("SELECT * FROM alislar").size(), 0);

        // Empty prices stay as stored.
        QVERIFY(goodsin::save(connection::Db(), {found, "", " ", "2"}, QDateTime::currentDateTime()).result.ok());
        QCOMPARE(firstRow("SELECT gelis, satis, stok, STOK2 FROM urunler"), (QVariantList{4.0, 6.0, 12.0, 12.0}));
        const QVariantList logged = firstRow("SELECT alisfiyatyeni, satisfiyatyeni, adetyeni, gelenadet FROM stokgirilen");
        // The log gets null for a price that was not typed, so that it cannot be taken for a new
        // price of 0.
        QVERIFY(logged.at(0).isNull() && logged.at(1).isNull());
        QCOMPARE(logged.mid(2), (QVariantList{12.0, "2"}));
        const QVariantList line = firstRow("SELECT fiyat, adet, toplam FROM alislar");
        // Without a typed cost the purchase line has neither price nor total, but it keeps the
        // quantity.
        QVERIFY(line.at(0).isNull() && line.at(2).isNull());
        QCOMPARE(line.at(1), QVariant(2.0));
    }

    void goodsInRefusals()
    {
        QVERIFY(addProduct("ABC1", "KALEM", 1, 1, 2));
        // The stored code must be typed exactly.
        QVERIFY(!goodsin::lookUp(connection::Db(), "abc1"));
        // Looked up before the delete on purpose, so that the save holds a product that no longer
        // exists.
        const goodsin::Found found = *goodsin::lookUp(connection::Db(), "ABC1");
        QVERIFY(testsupport::run("DELETE FROM urunler"));
        const core::Result gone = goodsin::save(connection::Db(), {found, "1", "2", "3"}, QDateTime::currentDateTime()).result;
        QCOMPARE(gone.message(), goodsin::kProductGone);
        QCOMPARE(rows("SELECT * FROM stokgirilen").size() + rows("SELECT * FROM alislar").size(), 0);

        QVERIFY(addProduct("ABC1", "KALEM", 1, 1, 2));
        mayChangeProducts(false);
        // Looking up still works without the permission; it is the save that is refused.
        const goodsin::Found again = *goodsin::lookUp(connection::Db(), "ABC1");
        QVERIFY(goodsin::save(connection::Db(), {again, "1", "2", "3"}, QDateTime::currentDateTime()).result.wasRefused());
        QCOMPARE(stockOf("ABC1"), (QVariantList{1.0, 1.0}));
    }

    void countRowValuesAndSummary()
    {
        stockcount::CountRow row;
        row.stok = Quantity::units(10);
        row.gelis = Money::fromKurus(250);
        // An uncounted row has no difference and no counted value, which is not the same as a
        // count of 0.
        QVERIFY(!row.difference() && !row.countedValue());
        row.counted = Quantity::units(8);
        // The difference is stock less count, 10 − 8 = 2, so missing goods give a positive figure.
        QCOMPARE(row.difference()->text(), QString("2"));
        QCOMPARE(row.currentValue().text(), QString("25,00"));
        QCOMPARE(row.countedValue()->text(), QString("20,00"));
        // Follows the same direction, 25,00 − 20,00 = 5,00: a positive amount here is the cost of
        // what is missing.
        QCOMPARE(row.profitOrLoss()->text(), QString("5,00"));

        // Surplus 2 on one product, shortage 5 on another, one not counted.
        QList<stockcount::CountRow> list{row, row, row, row};
        list[0].counted = Quantity::units(12);
        list[1].counted = Quantity::units(5);
        list[2].counted = Quantity::units(10);
        list[3].counted.reset();
        const stockcount::Summary summary = stockcount::summarize(list);
        QCOMPARE(stockcount::productsLine(summary),
                 QString("Toplam ürün 4 Sayım Stok Miktarı girilen ürün sayısı 3"));
        // The uncounted row is left out of the values: 3 × 25,00 = 75,00 before, and (12 + 5 + 10)
        // × 2,50 = 67,50 after. Surplus and shortage are reported separately and then set off, 5 −
        // 2 = 3 missing.
        QCOMPARE(stockcount::resultLine(summary),
                 QString("Toplam 3 ürünün stok sayım bilgileri girldi. (Fazla stok sayısı: 2) (Eksik stok sayısı 5) "
                         "(Toplam : 3 adet Ürünüz eksiktir. ) Ürünlerinizn maliyeti 75,00 Sayım sonunda ürünlerinizin "
                         "maliyeti 67,50"));
        // With the shortage gone a surplus of 2 remains, which leads to the other closing
        // sentence.
        list[1].counted = Quantity::units(10);
        QVERIFY(stockcount::resultLine(stockcount::summarize(list)).contains("girildi. (Fazla stok sayısı: 2) "
                                                                            "(Eksik stok sayısı 0) (Toplam : 2 adet "
                                                                            "Ürünüz fazladır. )"));
    }

    // A counted cell holds what reads as its count, nothing else: a point
    // for the comma, a second comma, letters or a fourth decimal change
    // nothing; the scanning count takes whole numbers.
    void typedCounts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("thousandths");  // -1: not counted
        const int list = int(stockcount::Layout::List);
        const int scan = int(stockcount::Layout::Scan);
        QTest::newRow("list: leading comma") << list << ",5" << true << qint64(500);
        // The point groups thousands, so this is one thousand, or 1000000 thousandths, and not 1.
        QTest::newRow("list: grouped") << list << "1.000" << true << qint64(1000000);
        // Two digits after a point do not make a group of thousands. For the rows that do not
        // read, the last column is not compared.
        QTest::newRow("list: point for the comma") << list << "12.50" << false << qint64(0);
        QTest::newRow("list: second comma") << list << "1,2,3" << false << qint64(0);
        QTest::newRow("list: letters") << list << "1a2" << false << qint64(0);
        QTest::newRow("list: fourth decimal") << list << "1,2345" << false << qint64(0);
        QTest::newRow("list: below zero") << list << "-5" << false << qint64(0);
        // Emptying a cell in the list takes the count back, so the product is left alone when
        // counts are written.
        QTest::newRow("list: empty") << list << "" << true << qint64(-1);
        QTest::newRow("scan: whole") << scan << "12" << true << qint64(12000);
        QTest::newRow("scan: not whole") << scan << "2,5" << false << qint64(0);
        // In the scanning count an empty cell means 0, so that product's stock will be written as
        // 0.
        QTest::newRow("scan: empty") << scan << "" << true << qint64(0);
    }

    void typedCounts()
    {
        QFETCH(int, layout);
        QFETCH(QString, typed);
        QFETCH(bool, reads);
        QFETCH(qint64, thousandths);
        const stockcount::TypedCount count = stockcount::typedCount(stockcount::Layout(layout), typed);
        QCOMPARE(count.reads, reads);
        // A count is looked at only when the text could be read; -1 then stands for a cell read as
        // not counted.
        if (reads)
            QCOMPARE(count.counted ? count.counted->thousandths() : qint64(-1), thousandths);
    }

    void listingsAndOverwrite_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void listingsAndOverwrite()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase shop(engine, "tst_stock_count");
        DALVEX_REQUIRE_SERVICE(shop.isOpen(), shop.error());
        QSqlDatabase database = shop.database();
        QVERIFY(addProduct("1", "A", 10, 2, 3, "GIDA", "TOPTANCI", database));
        // The blanks around the code and the name are deliberate: the listing shows them trimmed,
        // while the stored row keeps its own.
        QVERIFY(addProduct(" 2", "B ", 4.5, 1.13, 2, "GIDA", {}, database));
        QVERIFY(addProduct("3", "C", 7, 1, 2, "İÇECEK", "TOPTANCI", database));
        grid::GridModel listing(stockcount::countColumns(stockcount::Layout::List));
        // A listing that fails gives a word in place of codes, so it cannot pass for an empty
        // result.
        const auto codes = [&](const stockcount::ListRequest &request) {
            QStringList listed;
            if (!stockcount::list(listing, database, request))
                return QStringList{"okunamadı"};
            for (const stockcount::CountRow &row : stockcount::countRows(listing))
                listed << row.barkod;
            return listed;
        };
        QStringList groups = stockcount::groupChoices(database);
        // The entry for all groups must come first. The others are sorted before comparing, so
        // their order is left open.
        QCOMPARE(groups.takeFirst(), stockcount::kAllGroups);
        groups.sort();
        QCOMPARE(groups, (QStringList{"GIDA", "İÇECEK"}));
        QCOMPARE(codes({stockcount::ListBy::Group, "TÜMÜ"}), (QStringList{"1", "2", "3"}));
        // The blank after the group's name does not keep its products from being found.
        QCOMPARE(codes({stockcount::ListBy::Group, "GIDA "}), (QStringList{"1", "2"}));
        // The screen opens on the products without a supplier.
        QCOMPARE(codes({stockcount::ListBy::Supplier, {}, ""}), (QStringList{"2"}));
        // The percent sign works as a wildcard, so TOPT% finds TOPTANCI. Product 2 is in the group
        // as well, but has no supplier to match.
        QCOMPARE(codes({stockcount::ListBy::GroupAndSupplier, "GIDA", "TOPT%"}), (QStringList{"1"}));
        QCOMPARE(codes({stockcount::ListBy::Barcode, {}, {}, " 3 "}), (QStringList{"3"}));

        // Read in the background as the screen reads it; the value at cost
        // exact (4,5 × 1,13 = 5,085), and the counted rows' values follow
        // their counts.
        QSignalSpy loaded(&listing, &grid::GridModel::loaded);
        stockcount::listInBackground(listing, database, {stockcount::ListBy::Group, "TÜMÜ"});
        QVERIFY(loaded.wait());
        QCOMPARE(loaded.first().value(0).toBool(), true);
        QCOMPARE(listing.text(1, listing.columnOf("urun")), QString("B"));
        // The exact 5,085 is rounded to two decimals for display, with the half going up.
        QCOMPARE(listing.text(1, listing.columnOf("mevcuttutar")), QString("5,09"));
        stockcount::setCounted(listing, 0, Quantity::parse("2,5"));
        stockcount::setCounted(listing, 1, Quantity::parse("4,5"));
        // A count of 0 is a real count, unlike the missing one set on row 1 below.
        stockcount::setCounted(listing, 2, Quantity::units(0));
        // Takes back the 4,5 just entered, and the amounts worked out from it have to disappear as
        // well.
        stockcount::setCounted(listing, 1, std::nullopt);
        // Row 0 has 10 in stock at a cost of 2: 10 − 2,5 = 7,5 missing, 2,5 × 2 = 5,00 counted,
        // and 20,00 − 5,00 = 15,00 between the two values.
        QCOMPARE(listing.text(0, listing.columnOf("fark")), QString("7,5"));
        QCOMPARE(listing.text(0, listing.columnOf("sayimtutar")), QString("5,00"));
        QCOMPARE(listing.text(0, listing.columnOf("karzarar")), QString("15,00"));
        QVERIFY(listing.isMissing(1, listing.columnOf("karzarar")));
        const QList<stockcount::CountRow> listed = stockcount::countRows(listing);
        // Rows 0 and 2 are counted; row 1 was taken back.
        QCOMPARE(stockcount::summarize(listed).counted, 2);
        // The third product is deleted and another takes its code meanwhile:
        // the count, found by key, must not reach it.
        QVERIFY(testsupport::run("DELETE FROM urunler WHERE barkod = '3'", {}, database));
        // The new product has the same code but another key, so a search by code would give it the
        // old product's count of 0.
        QVERIFY(addProduct("3", "YENİ C", 5, 1, 2, "GIDA", {}, database));
        const stockcount::WriteAnswer written = stockcount::writeCounts(database, listed, stockcount::FindBy::Key);
        QVERIFY2(written.result.ok(), qPrintable(written.result.message()));
        // Product 1 is written and the deleted one is reported as skipped. The uncounted row
        // belongs to neither.
        QCOMPARE(written.written, 1);
        QCOMPARE(written.skipped, QStringList{"3"});
        // Product 2 was not counted and keeps 4,5, and the new product 3 keeps its 5.
        QCOMPARE(rows("SELECT barkod, stok, STOK2 FROM urunler ORDER BY no", {}, database),
                 (QList<QVariantList>{{"1", 2.5, 2.5}, {" 2", 4.5, 4.5}, {"3", 5.0, 5.0}}));
    }

    void scanCountByCode()
    {
        QVERIFY(addProduct("8690001", "ÇAY", 10, 2, 3));
        QVERIFY(addProduct("8690002", "ŞEKER", 3, 1, 2));
        QList<stockcount::CountRow> list;
        int row = -1;
        // The first scan adds the row with a count of 1, and each further scan of the same code
        // raises that count, so three scans leave one row with 3.
        for (int i = 0; i < 3; ++i)
            stockcount::scanInto(list, connection::Db(), "8690001", &row);
        // The index handed back is the row that the scan reached, still the first one after three
        // scans.
        QCOMPARE(row, 0);
        QCOMPARE(stockcount::scanInto(list, connection::Db(), "8690002", &row), stockcount::Scan::Added);
        QCOMPARE(row, 1);
        // An unknown code adds no row, as the size below confirms.
        QCOMPARE(stockcount::scanInto(list, connection::Db(), "999"), stockcount::Scan::Unknown);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).counted, Quantity::units(3));
        // An emptied cell in this layout is a count of 0, so the stock of 3 goes down to 0 when
        // written.
        list[1].counted = stockcount::typedCount(stockcount::Layout::Scan, "").counted;
        // The count replaces the stock and is not added to it: 10 in stock and 3 scanned leaves 3.
        QVERIFY(stockcount::writeCounts(connection::Db(), list, stockcount::FindBy::Barcode).result.ok());
        QCOMPARE(stockOf("8690001"), (QVariantList{3.0, 3.0}));
        QCOMPARE(stockOf("8690002"), (QVariantList{0.0, 0.0}));
    }

    void countExportAndPrint()
    {
        stockcount::CountRow counted{1, "8690001", "ÇAY", Quantity::units(10), Money::fromKurus(250), Quantity::units(8)};
        stockcount::CountRow open{2, "8690002", "ŞEKER", Quantity::units(3), Money::fromKurus(100), std::nullopt};
        const QList<stockcount::CountRow> list{counted, open};
        const stockcount::Summary summary = stockcount::summarize(list);
        const spreadsheet::Table table = stockcount::exportTable(list, stockcount::Layout::Scan, summary);
        QCOMPARE(table.header.mid(2, 4), (QStringList{"BARKOD", "ÜRÜN ADI", "STOK", "ASIL STOK"}));
        // In the scan layout the column headed STOK carries the count, 8, and not the stored stock
        // of 10.
        QCOMPARE(table.rows.at(0).at(4).value<Quantity>(), Quantity::units(8));
        // A product without a count gets an empty cell, so that it does not look like a count of
        // 0.
        QVERIFY(table.rows.at(1).at(4).isNull());
        // The two closing lines come after the product rows, in the first column. Their leading
        // blanks, two and then one, are part of the expected text.
        QCOMPARE(table.rows.at(3).at(0).toString(), "  " + stockcount::productsLine(summary));
        QCOMPARE(table.rows.at(4).at(0).toString(), " " + stockcount::resultLine(summary));

        // ŞEKER has no count and does not appear in the print. The last argument decides whether
        // name and figures stand on separate lines, as here, or on one.
        QCOMPARE(stockcount::printText(list, summary, true),
                 "\n\n Ürün adı 8690001 ÇAY\n Mevcut Stok 10 Sayım Stok 8\n\n\t\n\t" + stockcount::resultLine(summary));
        QVERIFY(stockcount::printText(list, summary, false).contains("ÇAY Mevcut Stok 10"));
    }

    void recipeCodeFromItsCounter()
    {
        productsfixture::setSetting(settings::key::NextProductionCode, "869000000001");
        // The counter's twelve digits get an EAN-13 check digit: 8 + 3×6 + 9 + 3×1 = 38, and 2
        // more make 40, hence the final 2.
        QCOMPARE(products::takeRecipeCode().code, QString("8690000000012"));
        // Taking a code moves the counter on at once, so the next call gives a new code even if
        // this one is not used.
        QCOMPARE(productsfixture::setting(settings::key::NextProductionCode), QString("869000000002"));
        QCOMPARE(products::takeRecipeCode().code, QString("8690000000029"));
        // A counter that is not a number cannot be raised, so the answer carries a message for the
        // user.
        productsfixture::setSetting(settings::key::NextProductionCode, "abc");
        QCOMPARE(products::takeRecipeCode().message, QString("sadece sayı girin!"));
    }

    void recipeCostIsRoundedAfterEachLine()
    {
        const QList<recipes::RecipeLine> lines{{"1", "UN", *Quantity::parse("0,2"), 12.5},
                                               {"2", "TUZ", Quantity::units(3), 0.333}};
        // The first line gives 0,2 × 12,5 = 2,50. Adding 3 × 0,333 = 0,999 makes 3,499, which
        // rounds to 3,50.
        QCOMPARE(recipes::productionCost(lines).text(), QString("3,50"));
        QCOMPARE(recipes::productionCost(lines.mid(1)).text(), QString("1,00"));
    }

    void recipeSaveEditDeleteAndSale()
    {
        QVERIFY(addProduct("301", "UN", 10, 12.5, 20));
        QVERIFY(addProduct("302", "YUMURTA", 30, 0.333, 1));
        QVERIFY(!recipes::ingredient(connection::Db(), "999", Quantity::units(1)));
        // The leading 0 marks a recipe that is not stored yet; loadForEditing() fills in the
        // product row's own number instead.
        recipes::Recipe recipe{0, "9000", "TOST", recipes::kNoGroupChosen, "8", "45", {}};
        // The blanks around 301 are dropped, as the stored recipe line shows.
        recipe.lines << *recipes::ingredient(connection::Db(), " 301 ", *Quantity::parse("0,2"))
                     << *recipes::ingredient(connection::Db(), "302", Quantity::units(1));
        QCOMPARE(recipes::checkRecipe({0, "", "X", "", "", "1", {}})->message, QString("Üretim recetesine barkod verin"));
        QCOMPARE_SAID(recipes::checkRecipe({0, "1", "X", "", "", "1,2,3", {}})->message, QString("Lütfen Fiyatı doğru yazın "));
        QVERIFY(recipes::codeInUse(connection::Db(), "301"));
        QVERIFY(!recipes::codeInUse(connection::Db(), "9000"));

        QVERIFY(recipes::saveRecipe(connection::Db(), recipe).ok());
        // A recipe is also a product that can be sold. Its cost comes from the ingredients, 2,50 +
        // 0,333 = 2,83 rounded, and the one price fills three price fields. The prompt text is
        // stored as the group when none was chosen.
        QCOMPARE(firstRow("SELECT urun, satis, satis2, satis3, gelis, stok, STOK2, a, grub, kdv FROM urunler"
                          " WHERE barkod = '9000'"),
                 (QVariantList{"TOST", 45.0, 45.0, 45.0, 2.83, 0.0, 0.0, "REÇETE", "Ürün grubu seçiniz", 8.0}));
        // The recipe is kept as one row per ingredient, with the recipe's code and name repeated
        // in each.
        QCOMPARE(rows("SELECT uretimkodu, uretimadi, barkod, urun, miktar, gelis FROM uretimrecetesi ORDER BY no"),
                 (QList<QVariantList>{{"9000", "TOST", "301", "UN", 0.2, 12.5},
                                      {"9000", "TOST", "302", "YUMURTA", 1.0, 0.333}}));
        QCOMPARE(recipes::recipeProducts(connection::Db()).size(), 1);

        // Selling two uses up the ingredients through the posting's deduction.
        const auto uses = recipes::ingredientsUsedBy(connection::Db(), {{"9000", Quantity::units(2)}});
        QVERIFY(uses);
        QSqlDatabase database = connection::Db();
        // ingredientsUsedBy() works out the amounts and this call writes them, so the two must
        // follow each other.
        QVERIFY(recipes::applyIngredients(database, *uses, recipes::Direction::Deduct));
        // Two sold use 2 × 0,2 = 0,4 of the 10 and 2 × 1 of the 30.
        QCOMPARE(stockOf("301"), (QVariantList{9.6, 9.6}));
        QCOMPARE(stockOf("302"), (QVariantList{28.0, 28.0}));

        // A new recipe may not take a product's code.
        recipes::Recipe clash = recipe;
        clash.code = "301";
        const core::Result refused = recipes::saveRecipe(connection::Db(), clash);
        QVERIFY(refused.wasRefused());
        QCOMPARE(refused.message(), recipes::kCodeInUse);

        // Editing changes the recipe in place: the product row, its stock
        // and the fields the recipe screen does not write stay.
        QSqlQuery query(connection::Db());
        // Gives the product a stock and a picture, so that an edit which rebuilt the row would be
        // noticed.
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = 5, STOK2 = 5, resimyolu = '9000.jpg' WHERE barkod = '9000'"));
        std::optional<recipes::Recipe> edited = recipes::loadForEditing(connection::Db(), "9000");
        QVERIFY(edited);
        QCOMPARE((QStringList{edited->code, edited->name, edited->price, edited->group, edited->vat}),
                 (QStringList{"9000", "TOST", "45,00", "Ürün grubu seçiniz", "8"}));
        QCOMPARE(edited->lines.size(), 2);
        // Loading a recipe for editing leaves its stored rows in place, so giving up the edit
        // loses nothing.
        QCOMPARE(rows("SELECT * FROM uretimrecetesi").size(), 2);
        edited->lines.removeFirst();
        edited->name = "TOST 2";
        edited->price = "50";
        edited->group = "SICAK";
        QVERIFY(recipes::saveRecipe(connection::Db(), *edited).ok());
        // The same number proves that the row was changed and not replaced. With one ingredient
        // left the cost falls to 0,333, stored as 0.33.
        QCOMPARE(firstRow("SELECT no, urun, satis, satis3, gelis, grub, stok, STOK2, resimyolu, a FROM urunler"
                          " WHERE barkod = '9000'"),
                 (QVariantList{edited->no, "TOST 2", 50.0, 50.0, 0.33, "SICAK", 5.0, 5.0, "9000.jpg", "REÇETE"}));
        // The dropped ingredient's row is gone, and the remaining one carries the new recipe name.
        QCOMPARE(rows("SELECT uretimkodu, uretimadi, barkod, miktar FROM uretimrecetesi"),
                 (QList<QVariantList>{{"9000", "TOST 2", "302", 1.0}}));
        QCOMPARE(rows("SELECT * FROM urunler WHERE barkod = '9000'").size(), 1);

        QVERIFY(recipes::deleteRecipe(connection::Db(), "9000").ok());
        QCOMPARE(rows("SELECT * FROM uretimrecetesi").size() + rows("SELECT * FROM urunler WHERE barkod = '9000'").size(), 0);
        // Deleting takes the recipe and its own product; the two ingredients stay.
        QCOMPARE(rows("SELECT * FROM urunler").size(), 2);
        // A recipe deleted while it was being edited is not written back.
        const core::Result gone = recipes::saveRecipe(connection::Db(), *edited);
        QVERIFY(gone.wasRefused());
        QCOMPARE(gone.message(), recipes::kRecipeGone);
        QCOMPARE(rows("SELECT * FROM uretimrecetesi").size() + rows("SELECT * FROM urunler WHERE barkod = '9000'").size(), 0);
    }
};

QTEST_MAIN(tst_stock)
#include "tst_stock.moc"
