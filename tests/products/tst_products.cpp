/*
 * Exercises the product functions that need no window: finding by barcode, the quick-sale checks
 * and insert, the code counters and the ready catalogue. QtTest calls init and cleanup around each
 * test function and data row, so a test starts from a folder set up for it alone. A test puts in
 * its rows or counters, calls the products function and compares the answer, and for inserts and
 * counters also what was stored. The counter tests depend on the order of their calls, since
 * taking a code moves the counter on.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "products/owncodes.h"
#include "products/productrecord.h"
#include "products/readycatalogue.h"
#include "productsfixture.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>


namespace {

// Barcodes may repeat here, which the lookup test needs. Left out, points is an invalid QVariant,
// and the record read back must then have no kalankar at all, not 0.
bool addProduct(const QString &barcode, const QString &name, const QVariant &points = {})
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", barcode}, {"urun", name}, {"satis", 10.0}, {"satis2", 12.0},
                          {"satis3", 9.0}, {"stok", 4.5}, {"a", "ADET"}, {"kalankar", points}});
}

using productsfixture::enciphered;
using productsfixture::setSetting;
using productsfixture::setting;

}  // namespace

class tst_products : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    void lookupBindsTrimsAndTakesTheOldestRow()
    {
        QVERIFY(addProduct("8690001", "İLK"));
        QVERIFY(addProduct("8690001", "İKİNCİ", 0.5));
        QVERIFY(addProduct("8690002", "PUANLI", 2.0));

        const auto first = products::findByBarcode(connection::Db(), "  8690001 ");
        QVERIFY(first);
        QCOMPARE(first->urun, QString("İLK"));
        // Amounts are compared as whole numbers: 12.0 is 1200 kuruş and a stock of 4.5 is 4500
        // thousandths.
        QCOMPARE(first->satis2.kurus(), 1200);
        QCOMPARE(first->stok.thousandths(), 4500);
        QVERIFY(!first->kalankar);
        QCOMPARE(products::findByBarcode(connection::Db(), "8690002")->kalankar, std::optional<double>(2.0));

        // The first two would match rows if the code were pasted into the SQL text instead of
        // bound. 869 is the start of the stored codes and must not match either, as only a whole
        // code counts.
        for (const QString &code : {QString("8690001' OR '1'='1"), QString("' OR 1=1 --"), QString(), QString("869")})
            QVERIFY2(!products::findByBarcode(connection::Db(), code), qPrintable(code));
    }

    void quickAddChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "  " << "5" << "Ürün adı giriniz";
        QTest::newRow("7 digits pass") << "SU" << "1234567" << "";
        QTest::newRow("8 digits") << "SU" << "12345678" << "SATIŞ FİYATI EN FAZLA 7 HANELİ OLMALIDIR";
        // The comma counts towards the length but thousands points do not: 1234,567 has seven
        // digits yet eight characters and is refused, while 1.234,56 shrinks to the seven
        // characters 1234,56 and passes.
        QTest::newRow("8 characters with comma") << "SU" << "1234,567" << "SATIŞ FİYATI EN FAZLA 7 HANELİ OLMALIDIR";
        QTest::newRow("no price") << "SU" << "" << "Satış fiyatı mutlaka girlimelidir";
        QTest::newRow("decimal comma") << "SU" << "12,5" << "";
        QTest::newRow("thousands points are no digits") << "SU" << "1.234,56" << "";
        QTest::newRow("8 digits with points") << "SU" << "12.345.678" << "SATIŞ FİYATI EN FAZLA 7 HANELİ OLMALIDIR";
    }

    void quickAddChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, message);
        const auto problem = products::checkQuickAdd(name, price);
        QCOMPARE(problem ? problem->message : QString(), message);
    }

    void quickAddStoresTheFixedFields()
    {
        QSqlDatabase database = connection::Db();
        QVERIFY(products::addQuickSaleProduct(database, " 8691234567890 ", "çiğ süt ıspanak", Money::fromKurus(1250)).ok());
        QSqlQuery query(database);
        QVERIFY(db::exec(query, "SELECT urun, gelis, stok, STOK2, a, satis, satis2, satis3, kdv, grub, kalankar, "
                                "kayittarih FROM urunler WHERE barkod = ?", {"8691234567890"}));
        QVERIFY(query.next());
        // Capitals follow Turkish rules: i becomes İ and ı becomes I. The barcode was given with
        // spaces around it and is found without them.
        QCOMPARE(query.value(0).toString(), QString("ÇİĞ SÜT ISPANAK"));
        QCOMPARE(query.value(1).toDouble(), 0.0);
        QCOMPARE(query.value(2).toDouble(), 1.0);
        QCOMPARE(query.value(3).toDouble(), 1.0);
        QCOMPARE(query.value(4).toString(), QString("ADET"));
        for (int column : {5, 6, 7})
            QCOMPARE(query.value(column).toDouble(), 12.5);
        QCOMPARE(query.value(8).toDouble(), 0.0);
        QCOMPARE(query.value(9).toString(), QString("Hızlı satış kaydı"));
        QCOMPARE(query.value(10).toDouble(), 0.0);
        QCOMPARE(db::dateFromDb(query.value(11)), QDate::currentDate());
    }

    void ownBarcodeCounter()
    {
        setSetting("SON-KOD", "0");
        // The last digit is an EAN-8 check digit: 4000000 gives 4 x 3 = 12, and 8 completes it to
        // 20. For 4000001 the sum is 15, so the next code ends in 5. The setting keeps the seven
        // digits of the following code, without a check digit.
        QCOMPARE(products::takeOwnBarcode().code, QString("40000008"));
        QCOMPARE(setting("SON-KOD"), QString("4000001"));
        QCOMPARE(products::takeOwnBarcode().code, QString("40000015"));
        QCOMPARE(setting("SON-KOD"), QString("4000002"));

        setSetting("SON-KOD", "869000000001");
        const QString ean13 = products::takeOwnBarcode().code;
        QCOMPARE(ean13.size(), 13);
        QVERIFY(ean13.startsWith("869000000001"));
        QCOMPARE(setting("SON-KOD"), QString("869000000002"));

        setSetting("SON-KOD", "");
        const products::OwnCode missing = products::takeOwnBarcode();
        QVERIFY(missing.code.isEmpty());
        QVERIFY(missing.message.startsWith("Barkodun kodunun 12 haneli"));
        // A counter that is not a number yields a message and stays as it was.
        setSetting("SON-KOD", "ABC1234");
        QCOMPARE(products::takeOwnBarcode().message, QString("sadece sayı girin!"));
        QCOMPARE(setting("SON-KOD"), QString("ABC1234"));
    }

    void scaleAndPictureCounters()
    {
        setSetting("SON-TERAZİ", "0042");
        QCOMPARE(products::takeScaleCode(), QString("0042"));
        // The code goes out as stored, zeros included, but the next one is saved as a plain
        // number, so 0042 is followed by 43.
        QCOMPARE(setting("SON-TERAZİ"), QString("43"));
        setSetting("SON-TERAZİ", "");
        QCOMPARE(products::takeScaleCode(), QString());
        QCOMPARE(setting("SON-TERAZİ"), QString());

        QCOMPARE(products::takePictureProductCode(), QString("4001"));
        QCOMPARE(setting("SON-TERAZİ2"), QString("4002"));
        QCOMPARE(products::takePictureProductCode(), QString("4002"));
        QCOMPARE(setting("SON-TERAZİ2"), QString("4003"));
    }

    void catalogueLookup()
    {
        // Two rows share this barcode, and the lookup must give the name of the first one added.
        QVERIFY(addCatalogueRow("8690504000017", enciphered("ÇAYKUR RİZE ÇAYI 1000 GR")));
        QVERIFY(addCatalogueRow("8690504000017", enciphered("İKİNCİ KAYIT")));
        QVERIFY(addCatalogueRow("8690000000002", "bozuk"));

        QCOMPARE(products::lookUpReadyProduct(" 8690504000017 "), std::optional<QString>("ÇAYKUR RİZE ÇAYI 1000 GR"));
        QVERIFY(!products::lookUpReadyProduct("8690504000017' OR '1'='1"));
        QVERIFY(!products::lookUpReadyProduct("1111"));
        QVERIFY2(!products::lookUpReadyProduct("8690000000002"), "a name that does not decipher");
        QVERIFY(!products::lookUpReadyProduct(""));

        QVERIFY(QFile::remove(folder().filePath("barcode.data")));
        // This code was found a moment ago, so an empty answer shows that the lookup goes back to
        // the file and does not answer from memory.
        QVERIFY(!products::lookUpReadyProduct("8690504000017"));
        QVERIFY2(!QFile::exists(folder().filePath("barcode.data")), "a lookup must not create the catalogue");
    }
};

QTEST_MAIN(tst_products)
#include "tst_products.moc"
