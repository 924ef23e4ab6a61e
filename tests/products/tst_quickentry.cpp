/*
 * Checks the entry of one product through a handful of text boxes, against a database set up
 * afresh for the test. A test fills the boxes with typed(), lets lookUp() complete them from the
 * product table or the catalogue, and hands them to save(). A save that goes through writes the
 * product's row in urunler and books a line in alislar, and the tests read both back by column
 * position. The last tests repeat saving from two tills at once and on PostgreSQL.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "products/productrecord.h"
#include "products/quickentry.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QDate>
#include <QSqlQuery>
#include <QtTest>

namespace quickentry = products::quickentry;

namespace {

using productsfixture::firstRow;

// The one price given goes into the sale, card and discounted boxes alike, so a test that needs
// them to differ changes the boxes afterwards. VAT and unit are left as Boxes sets them; a new
// product then comes out with 8 and ADET.
quickentry::Boxes typed(const QString &code, const QString &name, const QString &price, const QString &cost = {},
                        const QString &stock = {})
{
    quickentry::Boxes boxes;
    boxes.code = code;
    boxes.name = name;
    boxes.group = "GIDA";
    boxes.price = price;
    boxes.cardPrice = price;
    boxes.discountedPrice = price;
    boxes.cost = cost;
    boxes.stock = stock;
    return boxes;
}

// Stores a product that differs from what typed() enters: group MEYVE against GIDA, VAT 18, the
// unit KİLOGRAM and a record date in 2020. An update can then be seen to replace or keep each of
// these. The three sale prices differ from one another so that a mix-up of the columns shows.
bool addProduct(const QString &code, const QString &name, double stock)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", "MEYVE"}, {"gelis", 2.0}, {"satis", 3.5},
                          {"satis2", 3.75}, {"satis3", 3.25}, {"kdv", 18.0}, {"stok", stock}, {"STOK2", stock},
                          {"a", "KİLOGRAM"}, {"resimyolu", "boş"}, {"kayittarih", db::toDb(QDate(2020, 1, 2))}});
}

// The tests compare by position, so a new column belongs at the end: mid(7) must go on starting at
// stok.
const QString kProductRow =
    "SELECT urun, grub, gelis, satis, satis2, satis3, kdv, stok, STOK2, a, resimyolu FROM urunler WHERE barkod = ?";
// Newest line first, so that firstRow() gives the line of the latest save. Positions 4, 5 and 10
// are read on their own as toplam, barkod and faturano.
const QString kPurchaseLine =
    "SELECT fiyat, adet, alisfiyati, gelenstok, toplam, barkod, urun, toptanciadi, toptancikodu, grub, faturano "
    "FROM alislar ORDER BY no DESC";

}  // namespace

class tst_quickentry : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The counts over whole tables
    // depend on it, since they expect no products left from an earlier test.
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    void lookUpFillsFromTheMasterOrTheCatalogue()
    {
        QVERIFY(addProduct("8690001", "ELMA", 12));
        // The catalogue knows the stored code too: the master comes first.
        QVERIFY(addCatalogueRow("8690001", productsfixture::enciphered("KATALOG ELMA")));
        // The name is stored enciphered, and the lookup below has to give it back as plain text.
        QVERIFY(addCatalogueRow("8690002", productsfixture::enciphered("ÇAY BARDAĞI")));

        // Old values stand in the boxes on purpose, to show which of them the lookup replaces.
        quickentry::Boxes boxes = typed("8690001", "ESKİ", "9", "8", "5");
        QCOMPARE(quickentry::lookUp(connection::Db(), boxes), quickentry::Found::Product);
        // Prices arrive as text with a comma and two decimals, 3.5 as 3,50. The stock box keeps
        // the 5 that was typed, although 12 is stored.
        QCOMPARE((QStringList{boxes.name, boxes.price, boxes.cost, boxes.group, boxes.vat, boxes.cardPrice,
                              boxes.discountedPrice, boxes.stock}),
                 (QStringList{"ELMA", "3,50", "2,00", "MEYVE", "18", "3,75", "3,25", "5"}));

        // The boxes still hold ELMA's figures here. A catalogue hit brings a name without a price,
        // so the old sale and card prices must go, while the cost stays.
        boxes.code = "8690002";
        QCOMPARE(quickentry::lookUp(connection::Db(), boxes), quickentry::Found::Catalogue);
        QCOMPARE(boxes.name, QString("ÇAY BARDAĞI"));
        QCOMPARE(boxes.price, QString());
        QCOMPARE(boxes.cardPrice, QString());
        QCOMPARE(boxes.cost, QString("2,00"));

        // An unknown code empties the name, otherwise the previous product's name could be saved
        // under the new code.
        boxes.code = "8690003";
        QCOMPARE(quickentry::lookUp(connection::Db(), boxes), quickentry::Found::Nowhere);
        QCOMPARE(boxes.name, QString());
    }

    void newCodeIsAddedWithItsPurchaseLine()
    {
        quickentry::Boxes boxes = typed("8690010", "çay bardağı ince", "4,5", "2,5");
        // An emptied price box and one holding a blank are both stored as 0; neither takes over
        // the sale price of 4,5.
        boxes.cardPrice.clear();
        boxes.discountedPrice = " ";
        const core::Result saved = quickentry::save(connection::Db(), boxes).result;
        QVERIFY(saved.ok());
        QCOMPARE(saved.message(), QString("Ürün Eklendi"));
        // save() writes back into the boxes: the name in Turkish capitals, where i becomes İ and ı
        // becomes I, and 0 for the empty stock.
        QCOMPARE(boxes.name, QString("ÇAY BARDAĞI İNCE"));
        QCOMPARE(boxes.stock, QString("0"));
        QCOMPARE(firstRow(kProductRow, {"8690010"}),
                 (QVariantList{"ÇAY BARDAĞI İNCE", "GIDA", 2.5, 4.5, 0.0, 0.0, 8.0, 0.0, 0.0, "ADET", "boş"}));
        const QDate today = QDate::currentDate();
        const QVariantList dates = firstRow("SELECT kayittarih, sontarih, kritikstok, kalankar FROM urunler");
        QCOMPARE(db::dateFromDb(dates.at(0)), today);
        QCOMPARE(db::dateFromDb(dates.at(1)), today);
        QCOMPARE(dates.mid(2), (QVariantList{0.0, 0.0}));
        const QVariantList line = firstRow(kPurchaseLine);
        // The line has a quantity of 1, yet its total follows the stock box: 2,5 × 0 = 0. The
        // supplier fields are empty strings and the group is a single blank, while faturano stays
        // null.
        QCOMPARE(line.mid(0, 10), (QVariantList{2.5, 1.0, 2.5, 1.0, 0.0, "8690010", "ÇAY BARDAĞI İNCE", "", "", " "}));
        QVERIFY(line.value(10).isNull());
        QCOMPARE(db::dateFromDb(firstRow("SELECT tarih FROM alislar").value(0)), today);

        // A purchase price of 2,5 and a stock of 40: a line of 100.
        quickentry::Boxes counted = typed("8690011", "süt", "6", "2,5", "40");
        counted.unit = "KİLOGRAM";
        QCOMPARE(quickentry::save(connection::Db(), counted).result.message(), quickentry::kAdded);
        QCOMPARE(firstRow(kProductRow, {"8690011"}).mid(7), (QVariantList{40.0, 40.0, "KİLOGRAM", "boş"}));
        QCOMPARE(firstRow(kPurchaseLine).value(4).toDouble(), 100.0);
    }

    void storedCodeIsUpdated()
    {
        QVERIFY(addProduct("8690001", "ELMA", 12));
        quickentry::Boxes boxes = typed("8690001", "yeşil elma", "4", "2,25");
        boxes.cardPrice = "4,25";
        boxes.vat = "1";
        // The typed unit does not reach a product already stored: the row below still has
        // KİLOGRAM.
        boxes.unit = "Sayim";
        // No stock typed: the stock stays, the line has no total.
        QCOMPARE(quickentry::save(connection::Db(), boxes).result.message(), QString("Ürün Düzenlendi"));
        QCOMPARE(firstRow(kProductRow, {"8690001"}),
                 (QVariantList{"YEŞİL ELMA", "GIDA", 2.25, 4.0, 4.25, 4.0, 1.0, 12.0, 12.0, "KİLOGRAM", "boş"}));
        // The record date belongs to the first save, so an update has to leave it alone.
        QCOMPARE(db::dateFromDb(firstRow("SELECT kayittarih FROM urunler").value(0)), QDate(2020, 1, 2));
        QVERIFY(firstRow(kPurchaseLine).value(4).isNull());
        QCOMPARE(firstRow(kPurchaseLine).value(5).toString(), QString("8690001"));
        QCOMPARE(firstRow("SELECT COUNT(*) FROM urunler").value(0).toInt(), 1);

        // A stock typed after the lookup is the new figure; a sale posted in
        // between is kept.
        quickentry::Boxes counted = typed("8690001", "ELMA", "4", "2", "20");
        // The lookup replaces the typed cost of 2 with the stored 2,25 and lets save() know which
        // stock the figure was typed against.
        quickentry::lookUp(connection::Db(), counted);
        counted.stock = "20";
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = stok - 3, STOK2 = STOK2 - 3"));
        QCOMPARE(quickentry::save(connection::Db(), counted).result.message(), quickentry::kEdited);
        // The lookup saw 12 and 20 was typed, a change of 8. The sale had brought the stock down
        // to 9, so 9 + 8 = 17 is stored.
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{17.0, 17.0}));
        QCOMPARE(firstRow(kPurchaseLine).value(4).toDouble(), 45.0);  // the stored cost, 2,25
        // Typed without a lookup: the stock becomes the figure.
        quickentry::Boxes direct = typed("8690001", "ELMA", "4", "2", "30");
        // With no lookup there is no earlier figure to work out a change from, so 30 replaces the
        // 17.
        QCOMPARE(quickentry::save(connection::Db(), direct).result.message(), quickentry::kEdited);
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler"), (QVariantList{30.0, 30.0}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        // A code made of a blank counts as missing.
        QTest::newRow("no code") << " " << "ELMA" << "3" << int(quickentry::Box::Code) << "Ürün barkodu giriniz";
        QTest::newRow("no name") << "1" << "" << "3" << int(quickentry::Box::Name) << "Ürün adı giriniz";
        QTest::newRow("no price") << "1" << "ELMA" << "" << int(quickentry::Box::Price) << "Satış fiyatı girlimelidir";
        // A price that cannot be read gets the same message and the same box as a missing one.
        QTest::newRow("price no number") << "1" << "ELMA" << "3a" << int(quickentry::Box::Price)
                                         << "Satış fiyatı girlimelidir";
    }

    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, price);
        quickentry::Boxes boxes = typed(code, name, price);
        const quickentry::Answer answer = quickentry::save(connection::Db(), boxes);
        QVERIFY(answer.result.wasRefused());
        QFETCH(int, box);
        // The focus is an optional and may be read here because the refusal was checked first.
        QCOMPARE(int(*answer.focus), box);
        QTEST_SAID(answer.result.message(), "message");
        QCOMPARE(firstRow("SELECT COUNT(*) FROM urunler").value(0).toInt(), 0);
        QCOMPARE(firstRow("SELECT COUNT(*) FROM alislar").value(0).toInt(), 0);
    }

    void needsTheProductsPermission()
    {
        // The boxes are valid, so the permission alone can stop this save.
        mayChangeProducts(false);
        quickentry::Boxes boxes = typed("1", "ELMA", "3");
        QCOMPARE(quickentry::save(connection::Db(), boxes).result.message(), QString("ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(firstRow("SELECT COUNT(*) FROM urunler").value(0).toInt(), 0);
    }

    // Two tills typing the same new codes at once: one product each, added by
    // one till and changed by the other.
    void twoTillsAddOneProduct_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    void twoTillsAddOneProduct()
    {
        QFETCH(bool, server);
        testsupport::TwoTills tills(server, connection::Db(), QStringLiteral("tst_quickentry"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        constexpr int kCodes = 20;
        // One list per till, filled in code order, so the same index means the same code in both.
        QStringList said[2];
        QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
            for (int code = 0; code < kCodes; ++code) {
                quickentry::Boxes boxes = typed(QString::number(8691000 + code), "ELMA", "3");
                // Qt allows a connection to be used only in the thread that opened it, so the save
                // takes the one handed in and not connection::Db().
                said[till].append(quickentry::save(connection, boxes).result.message());
            }
        }));
        const QSqlDatabase database = tills.database();
        // A code added twice would raise the first count above 20 and leave the distinct count at
        // 20.
        const QVariantList counts = firstRow("SELECT COUNT(*), COUNT(DISTINCT barkod) FROM urunler", {}, database);
        QCOMPARE(counts.value(0).toInt(), kCodes);
        QCOMPARE(counts.value(1).toInt(), kCodes);
        for (int code = 0; code < kCodes; ++code) {
            QStringList both{said[0].value(code), said[1].value(code)};
            // Either till may come first for a code. Sorting puts "Ürün Düzenlendi" before "Ürün
            // Eklendi", so the pair compares the same both ways.
            both.sort();
            QCOMPARE(both, (QStringList{quickentry::kEdited, quickentry::kAdded}));
        }
    }

    void savesOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_quickentry_pg");
        QString error;
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        quickentry::Boxes boxes = typed("8690020", "ıhlamur", "7,25", "2,5", "4");
        QCOMPARE(quickentry::save(database, boxes).result.message(), quickentry::kAdded);
        quickentry::Boxes again = typed("8690020", "IHLAMUR", "8", "2,5");
        QCOMPARE(quickentry::save(database, again).result.message(), quickentry::kEdited);
        QCOMPARE(firstRow("SELECT urun, satis, stok FROM urunler", {}, database), (QVariantList{"IHLAMUR", 8.0, 4.0}));
        // The first save books 2,5 × 4 = 10. The second has no stock typed and so no total, which
        // SUM passes over.
        QCOMPARE(firstRow("SELECT COUNT(*), SUM(toplam) FROM alislar", {}, database).value(1).toDouble(), 10.0);
    }
};

QTEST_MAIN(tst_quickentry)
#include "tst_quickentry.moc"
