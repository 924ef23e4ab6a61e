/*
 * Checks the group and price change functions of the products module against real tables. The
 * tests plant rows directly with db::appendRow, call products::groups or products::pricechange on
 * connection::Db(), then compare both the returned answer and the rows left behind. A refusal is
 * therefore tested twice over: by what it says and by the data it leaves alone. The tables start
 * without groups or products for every test function and every data row, because Qt Test runs init
 * and cleanup around both.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "products/pricechange.h"
#include "products/productgroups.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QSqlQuery>
#include <QtTest>


namespace groups = products::groups;
namespace pricechange = products::pricechange;

namespace {

// Goes past groups::check and the capitals groups::add gives a name, so a test can plant rows that
// typed entry would turn away, such as an empty name or a null VAT.
bool addGroup(const QString &name, const QVariant &vat)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "grub", {{"grubu", name}, {"kdv", vat}});
}

// The four prices differ on purpose: a value written to the wrong column shows up in a comparison.
// The price change tests expect exactly these figures wherever a column must stay untouched.
bool addProduct(const QString &code, const QString &group, double vat = 8)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", "ÜRÜN " + code}, {"grub", group}, {"kdv", vat},
                          {"gelis", 2.0}, {"satis", 3.0}, {"satis2", 3.5}, {"satis3", 2.9}, {"stok", 4.0}});
}

// Joins name and VAT as "MEYVE/8", so one comparison covers content, order and number format
// together. Both arguments are filters, and an empty one does not filter.
QStringList listed(const QString &name = {}, const QString &vat = {})
{
    QStringList shown;
    for (const groups::Group &group : groups::list(connection::Db(), name, vat))
        shown << group.grubu + "/" + group.kdv;
    return shown;
}

using testsupport::rows;

}  // namespace

// moc needs QObject to be the first base; the fixture comes second and stays private because only
// the slots use it.
class tst_productgroups : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup() { tearDownProducts(); }

    void filtersListInTableOrder()
    {
        QVERIFY(addGroup("MEYVE", 8));
        QVERIFY(addGroup("İÇKİ", 18));
        QVERIFY(addGroup("", 8));
        QVERIFY(addGroup("SÜT", QVariant()));
        QVERIFY(addGroup("ŞARKÜTERİ", 1));
        QVERIFY(addGroup("KURUYEMİŞ", 8.5));
        // The group without a name and the one without a VAT are left out even with no filter set.
        // The fraction is written with a comma, 8.5 as "8,5".
        QCOMPARE(listed(), (QStringList{"MEYVE/8", "İÇKİ/18", "ŞARKÜTERİ/1", "KURUYEMİŞ/8,5"}));
        // The VAT filter looks inside the text, so "8" also finds 18 and 8,5.
        QCOMPARE(listed({}, "8"), (QStringList{"MEYVE/8", "İÇKİ/18", "KURUYEMİŞ/8,5"}));
        // Case is ignored by Turkish rules: a small dotted i finds the capital İ. MEYVE has none
        // and drops out.
        QCOMPARE(listed("i"), (QStringList{"İÇKİ/18", "ŞARKÜTERİ/1", "KURUYEMİŞ/8,5"}));
        // A quote in the filter is plain text to search for; were it to reach the SQL as syntax,
        // this would list every group.
        QCOMPARE(listed("' OR '1'='1"), QStringList());
        // Unlike list, names keeps the empty name and the group without a VAT.
        QCOMPARE(groups::names(connection::Db()), (QStringList{"MEYVE", "İÇKİ", "", "SÜT", "ŞARKÜTERİ", "KURUYEMİŞ"}));
    }

    void vatOfTheFirstGroupWithThatName()
    {
        QVERIFY(addGroup("MEYVE", 1));
        QVERIFY(addGroup("MEYVE", 18));
        // Neither planted VAT is 8, so the "8" in the next two comparisons can only be the
        // fallback for a name not found. The name must match in case too: "meyve" does not find
        // MEYVE.
        QCOMPARE(groups::vatOf(connection::Db(), "MEYVE"), QString("1"));
        QCOMPARE(groups::vatOf(connection::Db(), "meyve"), QString("8"));
        QCOMPARE(groups::vatOf(connection::Db(), "YOK"), QString("8"));
    }

    // A refusal names the field at fault and gives no VAT to write. 150 is not refused but
    // replaced by 8, with a message to show; 0 and 100 are still accepted as typed.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<int>("refused");  // -1: not refused
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("no name") << " " << "8" << int(groups::Field::Name) << "Grup adı boş olamaz" << "";
        QTest::newRow("no VAT") << "İÇKİ" << "" << int(groups::Field::Vat) << "KDV oranı girin" << "";
        QTest::newRow("VAT 150") << "İÇKİ" << "150" << -1 << "KDV miktarını yanlış girdiniz.  ÖRNEK : 8 " << "8";
        QTest::newRow("VAT 100") << "İÇKİ" << "100" << -1 << "" << "100";
        QTest::newRow("VAT 0") << "İÇKİ" << "0" << -1 << "" << "0";
    }

    void saveChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, vat);
        QFETCH(int, refused);
        QFETCH(QString, message);
        QFETCH(QString, written);
        const groups::Check checked = groups::check(name, vat);
        // Turns the optional field into the -1 convention of the data table, since an empty
        // optional must not be dereferenced.
        QCOMPARE(checked.refused ? int(*checked.refused) : -1, refused);
        QCOMPARE(checked.message, message);
        QCOMPARE(checked.vat, written);
    }

    void addRenameAndDelete()
    {
        QCOMPARE(groups::add(connection::Db(), "içki", "18").message(), QString("Grup eklendi"));
        QCOMPARE(groups::add(connection::Db(), "meyve", "150").message(), QString("Grup eklendi"));
        // Names are stored in Turkish capitals, "içki" as "İÇKİ", and the VAT of 150 has become 8
        // although the add reported success.
        QCOMPARE(listed(), (QStringList{"İÇKİ/18", "MEYVE/8"}));
        QVERIFY(addProduct("1", "MEYVE"));

        // A rename changes the group alone; its products keep the old name.
        QCOMPARE(groups::rename(connection::Db(), "MEYVE", "SEBZE MEYVE", "1").message(), QString("Grup düzenlendi"));
        QCOMPARE(listed(), (QStringList{"İÇKİ/18", "SEBZE MEYVE/1"}));
        QCOMPARE(rows("SELECT grub FROM urunler"), (QList<QVariantList>{{"MEYVE"}}));
        // The rename above took the name MEYVE away, so no group matches. That counts as a refusal
        // with an empty message, and so does deleting a group twice.
        const core::Result gone = groups::rename(connection::Db(), "MEYVE", "X", "1");
        QVERIFY(gone.wasRefused() && gone.message().isEmpty());

        QCOMPARE(groups::remove(connection::Db(), "İÇKİ").message(), QString("Grup silindi"));
        const core::Result goneAlready = groups::remove(connection::Db(), "İÇKİ");
        QVERIFY(goneAlready.wasRefused() && goneAlready.message().isEmpty());
        QCOMPARE(listed(), (QStringList{"SEBZE MEYVE/1"}));

        mayChangeProducts(false);
        QCOMPARE(groups::add(connection::Db(), "SÜT", "8").message(), QString("ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR"));
        QVERIFY(groups::remove(connection::Db(), "SEBZE MEYVE").wasRefused());
        QCOMPARE(listed(), (QStringList{"SEBZE MEYVE/1"}));
    }

    // Rename and remove act on the first matching row only. From 1 and 18 the rename leaves 8 and
    // 18, then the delete leaves 18.
    void twoGroupsWithOneName()
    {
        QVERIFY(addGroup("MEYVE", 1));
        QVERIFY(addGroup("MEYVE", 18));
        QVERIFY(groups::rename(connection::Db(), "MEYVE", "MEYVE", "8").ok());
        QCOMPARE(listed(), (QStringList{"MEYVE/8", "MEYVE/18"}));
        QVERIFY(groups::remove(connection::Db(), "MEYVE").ok());
        QCOMPARE(listed(), (QStringList{"MEYVE/18"}));
    }

    // The old name is matched whole and in its exact case. "meyve" changes nothing, and "%" is a
    // literal name, not a wildcard that would catch all three products.
    void bulkRegroup_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QStringList>("groupsAfter");
        QTest::newRow("exact name") << "MEYVE" << 2 << QStringList{"SEBZE MEYVE/1", "SEBZE MEYVE/1", "İÇKİ/18"};
        QTest::newRow("lower case") << "meyve" << 0 << QStringList{"MEYVE/8", "MEYVE/8", "İÇKİ/18"};
        QTest::newRow("a pattern") << "%" << 0 << QStringList{"MEYVE/8", "MEYVE/8", "İÇKİ/18"};
    }

    void bulkRegroup()
    {
        QFETCH(QString, old);
        QFETCH(int, changed);
        QFETCH(QStringList, groupsAfter);
        QVERIFY(addProduct("1", "MEYVE"));
        QVERIFY(addProduct("2", "MEYVE"));
        QVERIFY(addProduct("3", "İÇKİ", 18));
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "alislar", {{"barkod", "1"}, {"grub", "MEYVE"}}));
        // No group row exists here, so regrouping works on the products' own grub column. It sets
        // name and VAT together, and matching nothing is still a success: examined counts all
        // three products, changed only those rewritten.
        const groups::Regrouped result = groups::regroup(connection::Db(), old, "SEBZE MEYVE", "1");
        QVERIFY(result.result.ok());
        QCOMPARE(result.examined, 3);
        QCOMPARE(result.changed, changed);
        QStringList after;
        for (const QVariantList &row : rows("SELECT grub, kdv FROM urunler ORDER BY no"))
            after << row.at(0).toString() + "/" + QString::number(row.at(1).toDouble());
        QCOMPARE(after, groupsAfter);
        // Purchase rows keep the group name they were recorded with.
        QCOMPARE(rows("SELECT grub FROM alislar"), (QList<QVariantList>{{"MEYVE"}}));
    }

    void bulkRegroupRefusesAVatThatIsNoNumber()
    {
        QVERIFY(addProduct("1", "MEYVE"));
        const groups::Regrouped result = groups::regroup(connection::Db(), "MEYVE", "SEBZE", "on sekiz");
        QVERIFY(result.result.wasRefused());
        QCOMPARE_SAID(result.result.message(), QString("KDV oranı girin"));
        // The VAT is checked before any product is touched, so the group name is not changed on
        // its own.
        QCOMPARE(rows("SELECT grub FROM urunler"), (QList<QVariantList>{{"MEYVE"}}));
    }

    // The boxes go to gelis, satis and satis2 in that order, and an emptied box leaves its column
    // as it was. In the last row "1.250,00" is read as 1250, satis keeps its 3.0 and satis2
    // becomes 4.
    void priceChangeWritesTheBoxesThatHoldNumbers_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QVariantList>("stored");  // gelis, satis, satis2, satis3, stok
        QTest::newRow("all three") << "2,40" << "3,5" << "3,75" << QVariantList{2.4, 3.5, 3.75, 2.9, 4.0};
        QTest::newRow("card emptied") << "2" << "3,5" << "" << QVariantList{2.0, 3.5, 3.5, 2.9, 4.0};
        QTest::newRow("grouped figure, price emptied") << "1.250,00" << "" << "4" << QVariantList{1250.0, 3.0, 4.0, 2.9, 4.0};
    }

    void priceChangeWritesTheBoxesThatHoldNumbers()
    {
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(QString, card);
        QFETCH(QVariantList, stored);
        QVERIFY(addProduct("8690001", "MEYVE"));
        QVERIFY(addProduct("8690001", "MEYVE"));
        // The blanks around the code are ignored in the search. Of two products sharing the code
        // only the first is written, which the second row's unchanged figures prove.
        const pricechange::Answer written = pricechange::write(connection::Db(), " 8690001 ", cost, price, card);
        QVERIFY(written.result.ok() && written.productFound);
        const QList<QVariantList> after = rows("SELECT gelis, satis, satis2, satis3, stok FROM urunler ORDER BY no");
        QCOMPARE(after.at(0), stored);
        QCOMPARE(after.at(1), (QVariantList{2.0, 3.0, 3.5, 2.9, 4.0}));
    }

    void priceChangeOfAMissingProductWritesNothing()
    {
        const pricechange::Answer missing = pricechange::write(connection::Db(), "404", "1", "2", "3");
        // An unknown code is not a refusal: the result is ok and only productFound tells the
        // caller that nothing was written. Missing permission, below, is a refusal.
        QVERIFY(missing.result.ok() && !missing.productFound);
        QVERIFY(addProduct("1", "MEYVE"));
        mayChangeProducts(false);
        QVERIFY(pricechange::write(connection::Db(), "1", "1", "2", "3").result.wasRefused());
        QCOMPARE(rows("SELECT satis FROM urunler"), (QList<QVariantList>{{3.0}}));
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(tst_productgroups)
#include "tst_productgroups.moc"
