/*
 * Checks the quick sale keys, which are laid out on twelve lettered pages and kept in hizlisatis,
 * with the page captions in hizlikategori. Pages are numbered from 0 and slots from 1; together
 * they make the stored key, such as b7 for page 1, slot 7. The tests assign, clear, rename and
 * exchange through quickkeys, then read the rows directly with slot() and caption(), or through
 * pageKeys() as a screen would. A product code may sit on one key at a time, and this holds across
 * pages.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "products/quickkeys.h"
#include "productsfixture.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

namespace quickkeys = products::quickkeys;

namespace {

using productsfixture::firstRow;

// Gives the stored code, caption, picture and shown flag of a key as they are in the table, before
// pageKeys() turns the cleared values into an empty caption.
QVariantList slot(const QString &key, QSqlDatabase database = connection::Db())
{
    return firstRow("SELECT hizlibarkod, hizliurunadi, resimyolu, gorunen FROM hizlisatis WHERE hizlisatisno = ?", {key},
                    database);
}

// A null caption and an empty one both read as an empty string here, so the tests do not tell them
// apart.
QString caption(const QString &letter, QSqlDatabase database = connection::Db())
{
    return firstRow("SELECT hizlibaslik FROM hizlikategori WHERE hizlisatisno = ?", {letter}, database).value(0).toString();
}

// A key without a product holds these values and not nulls. Keys the tests have not touched
// compare equal to it too, so clearing brings a key back to its first state.
const QVariantList kCleared{"0", "boş", "boş", 0};

}  // namespace

class tst_quickkeys : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    void pagesAndSlots()
    {
        // The letters i and j are left out, which makes n the twelfth page, number 11.
        QCOMPARE(quickkeys::pageLetters().join(""), QString("abcdefghklmn"));
        QCOMPARE(quickkeys::slotKey(0, 1), QString("a1"));
        QCOMPARE(quickkeys::slotKey(11, 36), QString("n36"));
        // The shipped rows: 12 pages without captions, keys without products.
        QCOMPARE(quickkeys::pageCaptions(connection::Db()), QStringList(12, QString()));
        const QList<quickkeys::KeyView> keys = quickkeys::pageKeys(connection::Db(), 4);
        QCOMPARE(keys.size(), 36);
        QVERIFY(keys.first().exists);
        QCOMPARE(keys.first().caption, QString());
    }

    void assignsAProductToAKey()
    {
        QSqlDatabase database = connection::Db();
        const QString longName = QString("ÇOK UZUN BİR ÜRÜN ADI ") + QString(23, u'X');
        // Guards the test's own data: 22 characters and 23 times X make 45, five more than a key's
        // caption keeps.
        QCOMPARE(longName.size(), 45);
        QVERIFY(quickkeys::assign(database, 1, 7, " 8690001 ", longName, true).ok());
        // The code is stored without its blanks and the name cut to 40 characters. The picture's
        // name is the code with .jpg, and the last argument becomes the shown flag.
        QCOMPARE(slot("b7"), (QVariantList{"8690001", longName.left(40), "8690001.jpg", 1}));
        // The list counts from 0, so slot 7 is at index 6.
        QCOMPARE(quickkeys::pageKeys(database, 1).at(6).caption, longName.left(40));
        QVERIFY(quickkeys::assign(database, 0, 1, "8690002", "ELMA", false).ok());
        QCOMPARE(slot("a1"), (QVariantList{"8690002", "ELMA", "8690002.jpg", 0}));

        // A code already on a key of any page, and an empty code, are refused.
        const core::Result twice = quickkeys::assign(database, 5, 3, "8690001", "AYNI", false);
        QVERIFY(!twice.ok());
        QCOMPARE(twice.message(), QString("Bu ürün Atanmıştır "));
        const core::Result empty = quickkeys::assign(database, 5, 3, "  ", "BOŞ", false);
        QCOMPARE(empty.message(), QString("BOŞ BARKOD ATAMA OLMAZ"));
        // Neither refusal may have touched the key it was aimed at.
        QCOMPARE(slot("f3"), kCleared);

        // Clearing writes the cleared values; the key shows nothing.
        QVERIFY(quickkeys::clear(database, 1, 7).ok());
        QCOMPARE(slot("b7"), kCleared);
        QCOMPARE(quickkeys::pageKeys(database, 1).at(6).caption, QString());
        // The code refused above can be assigned again, as clearing b7 has released it.
        QVERIFY(quickkeys::assign(database, 2, 2, "8690001", "ARTIK BOŞ", false).ok());
    }

    void aSlotWithoutItsRowTakesNothing()
    {
        QSqlDatabase database = connection::Db();
        QSqlQuery query(database);
        // c36 is page 2, slot 36, and so index 35 in the list.
        QVERIFY(db::exec(query, "DELETE FROM hizlisatis WHERE hizlisatisno = 'c36'"));
        QVERIFY(!quickkeys::pageKeys(database, 2).at(35).exists);
        // The call succeeds, but the count shows that assigning does not create a missing row.
        QVERIFY(quickkeys::assign(database, 2, 36, "8690009", "YOK", false).ok());
        QCOMPARE(firstRow("SELECT COUNT(*) FROM hizlisatis WHERE hizlibarkod = '8690009'").value(0).toInt(), 0);
    }

    void renamesAPage()
    {
        QVERIFY(quickkeys::renamePage(connection::Db(), 2, "İÇECEKLER").ok());
        QCOMPARE(caption("c"), QString("İÇECEKLER"));
        QCOMPARE(quickkeys::pageCaptions(connection::Db()).at(2), QString("İÇECEKLER"));
        // An empty caption is a valid name; it takes the page's caption away.
        QVERIFY(quickkeys::renamePage(connection::Db(), 2, QString()).ok());
        QCOMPARE(caption("c"), QString());
    }

    void exchangesTwoPages()
    {
        QSqlDatabase database = connection::Db();
        QVERIFY(quickkeys::renamePage(database, 1, "  EKMEK  ").ok());
        // 6 + 50 = 56 characters, to go past the 50 that a caption keeps.
        QVERIFY(quickkeys::renamePage(database, 4, QString("SEBZE ") + QString(50, u'Z')).ok());
        QVERIFY(quickkeys::assign(database, 1, 7, "111", "SİMİT", false).ok());
        QVERIFY(quickkeys::assign(database, 4, 7, "444", "DOMATES", true).ok());
        // Slot 12 is filled on page 4 alone, so the exchange has to move an empty key the other
        // way as well: e12 ends up cleared.
        QVERIFY(quickkeys::assign(database, 4, 12, "445", "BİBER", false).ok());

        const core::Result same = quickkeys::exchangePages(database, 3, 3);
        QVERIFY(!same.ok());
        QCOMPARE(same.message(), QString("İki kategoride aynı olmamalı"));

        QVERIFY(quickkeys::exchangePages(database, 1, 4).ok());
        QCOMPARE(caption("b"), (QString("SEBZE ") + QString(50, u'Z')).left(50));
        QCOMPARE(caption("e"), QString("EKMEK"));
        QCOMPARE(slot("b7").value(0).toString(), QString("444"));
        QCOMPARE(slot("b12").value(0).toString(), QString("445"));
        QCOMPARE(slot("e7").value(0).toString(), QString("111"));
        QCOMPARE(slot("e12"), kCleared);
        QCOMPARE(firstRow("SELECT COUNT(*) FROM hizlisatis").value(0).toInt(), 12 * 32);
        QCOMPARE(firstRow("SELECT COUNT(*) FROM hizlisatis WHERE hizlisatisno LIKE 'b%'").value(0).toInt(), 32);
    }

    void needsTheProductsPermission()
    {
        mayChangeProducts(false);
        QSqlDatabase database = connection::Db();
        // The four calls run while the list is built, before the first check. Their arguments are
        // valid, so the refusals come from the permission.
        for (const core::Result &outcome :
             {quickkeys::assign(database, 0, 1, "1", "X", false), quickkeys::clear(database, 0, 1),
              quickkeys::renamePage(database, 0, "X"), quickkeys::exchangePages(database, 0, 1)}) {
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.message(), QString("ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR"));
        }
        QCOMPARE(slot("a1"), kCleared);
        QCOMPARE(caption("a"), QString());
    }

    void exchangesOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_quickkeys_pg");
        QString error;
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        QVERIFY(quickkeys::renamePage(database, 0, "MEYVE").ok());
        QVERIFY(quickkeys::assign(database, 0, 5, "501", "ELMA", true).ok());
        // The check for a code already in use must work on PostgreSQL too, here between the first
        // page and the last.
        QVERIFY(!quickkeys::assign(database, 11, 1, "501", "ELMA", true).ok());
        QVERIFY(quickkeys::exchangePages(database, 0, 11).ok());
        QCOMPARE(caption("n", database), QString("MEYVE"));
        QCOMPARE(slot("n5", database), (QVariantList{"501", "ELMA", "501.jpg", 1}));
        QCOMPARE(slot("a5", database), kCleared);
        // Clears by product code, wherever the code sits: the exchange has moved it from a5 to n5.
        QVERIFY(quickkeys::clearKeysOf(database, "501"));
        QCOMPARE(slot("n5", database), kCleared);
    }
};

QTEST_MAIN(tst_quickkeys)
#include "tst_quickkeys.moc"
