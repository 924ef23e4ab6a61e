/*
 * Checks how a role becomes a set of visible buttons, and how the staff table becomes the short
 * list of names offered for a role. The name tests fill the table through addStaff and read it
 * back with staffNames, once on the local database and once on PostgreSQL, so both engines must
 * give the same order and the same limit. cleanup closes the shared connection even when a failed
 * check has ended its test early.
 */
#include "checkout/salesscreenrules.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QtTest>

namespace {

bool addUser(QSqlDatabase database, const QString &name, const QString &role)
{
    return db::appendRow(database, QStringLiteral("yetki"),
                         {{QStringLiteral("kullanici"), name}, {QStringLiteral("ad"), name},
                          {QStringLiteral("sifre"), name}, {QStringLiteral("yetki"), role}});
}

// Five couriers are one more than staffNames returns, so ZEYNEP must drop out, and the order of
// insertion is the order expected back. A failing QVERIFY here leaves only this helper, not the
// test that called it.
void addStaff(QSqlDatabase database)
{
    for (const QString &name : QStringList{"ALİ", "VELİ", "AYŞE", "MEHMET", "ZEYNEP"})
        QVERIFY(addUser(database, name, "Paketci"));
    QVERIFY(addUser(database, "GÜL", "Garson"));
}

}  // namespace

class tst_salesscreenrules : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { connection::CloseDatabase(); }

    void rolesSetEveryButton_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("userChange");
        QTest::newRow("manager") << "Yönetici" << true << false;
        QTest::newRow("staff") << "Personel" << false << true;
        QTest::newRow("staff without sales") << "Personel-SatisYok" << false << true;
        QTest::newRow("courier gets the staff state") << "Paketci" << false << true;
        QTest::newRow("waiter gets the staff state") << "Garson" << false << true;
        // Differs from the manager row only in its small first letter: the role text is matched
        // exactly, and one that matches nothing gets the staff buttons.
        QTest::newRow("unknown role") << "yönetici" << false << true;
    }

    void rolesSetEveryButton()
    {
        QFETCH(QString, role);
        QFETCH(bool, menu);
        QFETCH(bool, userChange);
        const checkout::RoleButtons buttons = checkout::roleButtonsFor(signin::roleOf(role));
        QCOMPARE(buttons.menuVisible, menu);
        QCOMPARE(buttons.saveCommandVisible, menu);
        QCOMPARE(buttons.userChangeVisible, userChange);
        QVERIFY(buttons.cancelVisible);
    }

    void firstFourStaffByUserNumber()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        connection::OpenDatabase();
        addStaff(connection::Db());
        QCOMPARE(checkout::staffNames(connection::Db(), "Paketci"), QStringList({"ALİ", "VELİ", "AYŞE", "MEHMET"}));
        QCOMPARE(checkout::staffNames(connection::Db(), "Garson"), QStringList({"GÜL"}));
        QVERIFY(checkout::staffNames(connection::Db(), "paketci").isEmpty());
        connection::CloseDatabase();
        // With the database closed the answer is an empty list.
        QVERIFY(checkout::staffNames(connection::Db(), "Paketci").isEmpty());
    }

    void staffOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_salesscreenrules_pg");
        QString error;
        // The tables must exist before addStaff can insert.
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        addStaff(database);
        QCOMPARE(checkout::staffNames(database, "Paketci"), QStringList({"ALİ", "VELİ", "AYŞE", "MEHMET"}));
        database.close();
    }
};

QTEST_APPLESS_MAIN(tst_salesscreenrules)
#include "tst_salesscreenrules.moc"
