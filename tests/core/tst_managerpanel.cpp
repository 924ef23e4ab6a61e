/*
 * Runs the manager panel's functions against a real database and settings file in a temporary
 * folder. Before each test, init closes the old connection, makes a fresh folder, loads the
 * settings store, opens the database and signs in a manager, because deletions are refused without
 * one. The tests then call a deletion, product walk or switch and read the outcome back by SQL or
 * from the file, not only from the returned result. Connection, store and current user are shared
 * by the whole process, so that order matters.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/managerpanel.h"
#include "core/settingsstore.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace managerpanel;
namespace key = settings::key;
namespace section = settings::section;

class tst_managerpanel : public QObject {
    Q_OBJECT

private:
    // Holds the folder of the running test. Assigning a new one in init destroys the previous
    // folder, which is why the connection is closed first.
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;

    // Reads the settings file itself, past the store, so a test can tell a value that was saved
    // from one held only in memory.
    static QString fileValue(const QString &name)
    {
        return ayarmodul::ReadSetting(section::Ayar, name, ayarmodul::SettingsFile());
    }

    // Binds the values to the question marks in order. A failed check returns from this helper
    // only: the test is marked as failed, but its next lines still run.
    static void run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(connection::Db());
        QVERIFY2(db::exec(query, sql, values), qPrintable(sql));
    }

    // Gives -1 when the query fails, so a missing table can't pass for an empty one. The table
    // name is joined into the text because SQL can't bind names; pass only names fixed in code.
    static int rows(const QString &table)
    {
        QSqlQuery query(connection::Db());
        if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Puts the same amount in both stock columns and a fixed 4 in kritikstok, so the walks can
    // show which of the three they change.
    static void addProduct(const QString &barcode, double stock)
    {
        run("INSERT INTO urunler (barkod, urun, stok, STOK2, kritikstok) VALUES (?, ?, ?, ?, ?)",
            {barcode, "ÜRÜN " + barcode, stock, stock, 4});
    }

private slots:
    void init()
    {
        connection::CloseDatabase();
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        // The store is a single instance that lives on between tests, so it is loaded again once
        // the new folder is in place.
        settings::Store::instance().load();
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
        testsupport::signInUser({}, signin::Role::Manager);
    }

    // Signs out and disconnects, so neither a role nor an open connection passes to the next test.
    void cleanup()
    {
        signin::currentUser().signOut();
        connection::CloseDatabase();
    }

    // The deletions act for the manager signed in now, not for one who was.
    void deletionsNeedAManagerSignedInNow()
    {
        addProduct("869000000001", 1);
        // Both roles sign in and out again before the attempt. Each must be refused with the same
        // message and leave the product in place, even the one who was a manager a moment ago.
        for (const signin::Role role : {signin::Role::Staff, signin::Role::Manager}) {
            testsupport::signInUser({}, role);
            signin::currentUser().signOut();
            const core::Result outcome = runDeletion(Deletion::Products);
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.message(), kManagerOnly);
            QCOMPARE(rows("urunler"), 1);
        }
    }

    // The comparison is exact: other letter case, a trailing blank or an empty entry is refused. A
    // code written to the settings file counts from the next call and replaces the built-in one
    // instead of joining it.
    void accessCodeIsASettingWithTheBuiltInDefault()
    {
        QVERIFY(isAccessCode("802846kq"));
        QVERIFY(!isAccessCode("802846KQ"));
        QVERIFY(!isAccessCode("802846kq "));
        QVERIFY(!isAccessCode(""));
        ayarmodul::WriteSetting(section::Ayar, key::ManagerAccessCode, "yeni-kod", ayarmodul::SettingsFile());
        QVERIFY(isAccessCode("yeni-kod"));
        QVERIFY(!isAccessCode("802846kq"));
    }

    // Contrasts two ways of saving: the recipe and module switches reach the file at once, while
    // the shop mode stays in the store until save().
    void switchesWriteTheirKeys()
    {
        settings::Store &store = settings::Store::instance();
        setRecipes(true);
        QCOMPARE(store.text(key::RecipeSwitch), QString("E"));
        QCOMPARE(fileValue(key::RecipeSwitch), QString("E"));
        setRecipes(false);
        QCOMPARE(store.text(key::RecipeSwitch), QString("H"));
        QCOMPARE(fileValue(key::RecipeSwitch), QString("H"));

        setModule(Module::Scale);
        QCOMPARE(fileValue(key::ScaleOrMarketModule), QString("0"));
        setModule(Module::Market);
        QCOMPARE(fileValue(key::ScaleOrMarketModule), QString("1"));

        // The shop mode waits for the settings screen's save.
        chooseShopMode(ShopMode::Tables);
        QCOMPARE(store.text(key::ShopMode), QString("MASA"));
        // Still empty in the file although the store already says MASA; choosing alone must not
        // write.
        QCOMPARE(fileValue(key::ShopMode), QString());
        chooseShopMode(ShopMode::Orders);
        QCOMPARE(store.text(key::ShopMode), QString("SİPARİŞ"));
        chooseShopMode(ShopMode::Closed);
        QCOMPARE(store.text(key::ShopMode), QString("KAPALI"));
        // Three modes were chosen in turn, and only the last one, KAPALI, ends up in the file.
        store.save();
        QCOMPARE(fileValue(key::ShopMode), QString("KAPALI"));
    }

    // The second column records which deletions leave the database closed after success: sales and
    // suspicious. The enum travels as an int and is cast back in the test.
    void eachDeletionEmptiesItsTables_data()
    {
        QTest::addColumn<int>("deletion");
        QTest::addColumn<bool>("closesConnection");
        QTest::newRow("sales") << int(Deletion::Sales) << true;
        QTest::newRow("cash books") << int(Deletion::CashBooks) << false;
        QTest::newRow("customers") << int(Deletion::Customers) << false;
        QTest::newRow("suppliers") << int(Deletion::Suppliers) << false;
        QTest::newRow("products") << int(Deletion::Products) << false;
        QTest::newRow("income expense") << int(Deletion::IncomeExpense) << false;
        QTest::newRow("held sales") << int(Deletion::HeldSales) << false;
        QTest::newRow("orders") << int(Deletion::Orders) << false;
        QTest::newRow("suspicious") << int(Deletion::Suspicious) << true;
    }

    // Fills the tables that tablesOf names, runs the deletion and counts again, so a table added
    // to that list is covered without changing the test.
    void eachDeletionEmptiesItsTables()
    {
        QFETCH(int, deletion);
        QFETCH(bool, closesConnection);
        const Deletion which = static_cast<Deletion>(deletion);
        // One row of defaults per table is enough, and it makes the later count of zero mean
        // something. A column that demands a value without having a default would break this
        // insert.
        for (const QString &table : tablesOf(which))
            run("INSERT INTO " + table + " DEFAULT VALUES");
        addProduct("869000000001", 1);
        const int usersBefore = rows("yetki");
        const int productsBefore = rows("urunler");

        const core::Result outcome = runDeletion(which);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QCOMPARE(outcome.message(), QString("silindi"));
        QCOMPARE(connection::IsOpen(), !closesConnection);

        // Some deletions close the connection, and the counts below need it open again.
        QVERIFY(connection::EnsureOpen());
        for (const QString &table : tablesOf(which))
            QCOMPARE(rows(table), 0);
        // The users must survive each deletion, and the products each one but their own; otherwise
        // nobody could sign in, or the stock list would be lost with the sales.
        QCOMPARE(rows("yetki"), usersBefore);
        if (which != Deletion::Products)
            QCOMPARE(rows("urunler"), productsBefore);
    }

    // Removing satislar makes the sales deletion fail partway, after fisno has been emptied. The
    // message has to name the table, and the connection stays open, unlike after a successful
    // sales deletion.
    void aFailedDeletionRollsBackAndNamesTheTable()
    {
        run("INSERT INTO fisno DEFAULT VALUES");
        run("DROP TABLE satislar");
        const core::Result outcome = runDeletion(Deletion::Sales);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.message().contains("satislar"), qPrintable(outcome.message()));
        QVERIFY(!outcome.message().contains("silindi"));
        QVERIFY(connection::IsOpen());
        QCOMPARE(rows("fisno"), 1);  // the first statement was rolled back
    }

    // Runs the three walks one after another on the same rows, so each starts from what the
    // previous one left: stocks of -3, 5 and 0, two of the barcodes beginning with 270.
    void productWalks()
    {
        addProduct("2701234000005", -3);
        addProduct("2801234000002", 5);
        addProduct("270", 0);

        WalkAnswer walked = runWalk(ProductWalk::ZeroNegativeStock);
        QVERIFY2(walked.result.ok(), qPrintable(walked.result.message()));
        // Counts the rows visited, not those changed: only one of the three had negative stock.
        QCOMPARE(walked.walked, 3);
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "SELECT barkod, stok, STOK2, kritikstok FROM urunler ORDER BY no"));
        QVERIFY(query.next());
        // The product at -3 loses its critical level as well, 4 becoming 0, while the next one
        // keeps its 5 and its 4.
        QCOMPARE(query.value(1).toDouble(), 0.0);
        QCOMPARE(query.value(2).toDouble(), 0.0);
        QCOMPARE(query.value(3).toDouble(), 0.0);
        QVERIFY(query.next());
        QCOMPARE(query.value(1).toDouble(), 5.0);
        QCOMPARE(query.value(3).toDouble(), 4.0);
        // Releases the open result before the next walk writes to the same table.
        query.finish();

        walked = runWalk(ProductWalk::ScaleCodesFrom270);
        QVERIFY2(walked.result.ok(), qPrintable(walked.result.message()));
        QVERIFY(db::exec(query, "SELECT barkod FROM urunler ORDER BY no"));
        QStringList barcodes;
        while (query.next())
            barcodes << query.value(0).toString();
        // From 2701234000005 the four digits after 270 remain, 1234. The code starting with 280 is
        // untouched, and a bare 270 has nothing left and becomes empty.
        QCOMPARE(barcodes, QStringList({"1234", "2801234000002", ""}));
        query.finish();

        walked = runWalk(ProductWalk::ZeroAllStock);
        QVERIFY(walked.result.ok());
        QVERIFY(db::exec(query, "SELECT COUNT(*) FROM urunler WHERE stok <> 0 OR STOK2 <> 0 OR kritikstok <> 0"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
        query.finish();

        run("DELETE FROM urunler");
        // An empty table is a success with zero rows walked, not an error.
        walked = runWalk(ProductWalk::ZeroAllStock);
        QVERIFY(walked.result.ok());
        QCOMPARE(walked.walked, 0);
    }
};

// No widgets are used here, so the tests run with a core application and need no display.
QTEST_GUILESS_MAIN(tst_managerpanel)
#include "tst_managerpanel.moc"
