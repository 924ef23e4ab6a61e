/*
 * Checks that a manager can grant permissions 8 and 9 to every user in one call, and that a
 * refused or failed call leaves the compared columns as they were. Each case runs on both SQLite
 * and PostgreSQL. A test opens its database, seeds three users, calls grantToEveryone with a new
 * Gate, then checks the outcome and reads the table back.
 */
#include "core/passwordhash.h"
#include "grantall/grant.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using testsupport::rows;
using testsupport::run;

namespace {

const QString kManagerPassword = QStringLiteral("482913");

// A manager, a cashier with permission 8 already and a waiter without either.
bool seedUsers(QSqlDatabase database)
{
    // The login also serves as the display name. Permission 9 starts at 0 and yetki4 at 1 for
    // everyone, so yetki4 can show that unrelated columns stay untouched.
    const auto add = [&database](const QString &login, const QString &role, const QString &password, int eight) {
        return run(QStringLiteral("INSERT INTO yetki (kullanici, ad, sifre, yetki, yetki8, yetki9, yetki4)"
                                  " VALUES (?, ?, ?, ?, ?, 0, 1)"),
                   {login, login, passwordhash::hash(password), role, eight}, database);
    };
    // The insertion order matters, because the expected rows are listed in the order of the column
    // `no`. The && chain stops at the first insert that fails.
    return add(QStringLiteral("patron"), QStringLiteral("Yönetici"), kManagerPassword, 0)
           && add(QStringLiteral("kasa"), QStringLiteral("Personel"), QStringLiteral("111222"), 1)
           && add(QStringLiteral("garson"), QStringLiteral("Garson"), QStringLiteral("333444"), 0);
}

// Makes every change of `yetki9` fail, so that the second update fails
// after the first one succeeded.
bool refuseSecondColumn(QSqlDatabase database, bool server)
{
    // PostgreSQL triggers call a function, which has to exist first, while SQLite takes the body
    // inside the trigger. UPDATE OF limits both to statements that set yetki9, so an update of
    // yetki8 alone still passes. In SQLite, ABORT undoes only the failing statement, so an earlier
    // update in the same transaction stays until that transaction is rolled back.
    const QStringList statements =
        server ? QStringList{QStringLiteral("CREATE FUNCTION kilit() RETURNS trigger LANGUAGE plpgsql"
                                            " AS $$ BEGIN RAISE EXCEPTION 'yetki9 kilitli'; END $$"),
                             QStringLiteral("CREATE TRIGGER kilit BEFORE UPDATE OF yetki9 ON yetki"
                                            " FOR EACH ROW EXECUTE FUNCTION kilit()")}
               : QStringList{QStringLiteral("CREATE TRIGGER kilit BEFORE UPDATE OF yetki9 ON yetki"
                                            " BEGIN SELECT RAISE(ABORT, 'yetki9 kilitli'); END")};
    QSqlQuery query(database);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

QList<QVariantList> flags(QSqlDatabase database)
{
    return rows(QStringLiteral("SELECT kullanici, yetki8, yetki9, yetki4 FROM yetki ORDER BY no"), {}, database);
}

}  // namespace

class tst_grantall : public QObject {
    Q_OBJECT

private slots:
    void managerGrantsBothToEveryone_data()
    {
        QTest::addColumn<QString>("engine");
        // QtTest stores a plain string literal as a QString, which is why it fits the QString
        // column.
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void managerGrantsBothToEveryone()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_grantall_done"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QVERIFY(seedUsers(shared.database()));
        signin::Gate gate{QString()};
        // The spaces around the name are deliberate: the manager has to be recognised in spite of
        // them.
        const core::Result outcome =
            grantall::grantToEveryone(shared.database(), QStringLiteral(" patron "), kManagerPassword, gate);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QCOMPARE(outcome.message(), grantall::kDone);
        // kasa had permission 8 before and keeps it, and the manager receives both permissions
        // like everyone else.
        QCOMPARE(flags(shared.database()), (QList<QVariantList>{{"patron", 1, 1, 1}, {"kasa", 1, 1, 1},
                                                                {"garson", 1, 1, 1}}));
    }

    void refusalsAndFailuresChangeNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("breakSecondColumn");
        QTest::addColumn<QString>("message");
        for (const QString engine : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            // The return type is spelled out because a deduced one would drop the reference and
            // try to copy the QTestData. The engine goes into the row name to keep names unique
            // across both engines.
            const auto row = [&engine](const char *what) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(engine), what);
            };
            row("no password") << engine << "patron" << "" << false << grantall::kWrongManager;
            row("wrong password") << engine << "patron" << "000000" << false << grantall::kWrongManager;
            row("another's name") << engine << "kasa" << kManagerPassword << false << grantall::kWrongManager;
            // The password is the right one for kasa, so the refusal here rests on the role alone.
            row("not a manager") << engine << "kasa" << "111222" << false << grantall::kWrongManager;
            // An empty message means that only the beginning is compared, as the rest can carry
            // the error text of the engine in use.
            row("second update fails") << engine << "patron" << kManagerPassword << true << QString();
        }
    }

    void refusalsAndFailuresChangeNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, breakSecondColumn);
        QFETCH(QString, message);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_grantall_refused"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase database = shared.database();
        QVERIFY(seedUsers(database));
        if (breakSecondColumn)
            QVERIFY(refuseSecondColumn(database, shared.isServer()));
        // Taken after seeding and after the trigger is in place. In the failing case yetki8 is the
        // telling column: patron and garson start at 0 and must be back at 0 although the first
        // update had succeeded.
        const QList<QVariantList> before =
            rows(QStringLiteral("SELECT kullanici, yetki8, yetki4 FROM yetki ORDER BY no"), {}, database);
        signin::Gate gate{QString()};
        const core::Result outcome = grantall::grantToEveryone(database, name, password, gate);
        QVERIFY(!outcome.ok());
        if (message.isEmpty())
            QVERIFY2(outcome.message().startsWith(grantall::kNotGranted), qPrintable(outcome.message()));
        else
            QCOMPARE(outcome.message(), message);
        QCOMPARE(rows(QStringLiteral("SELECT kullanici, yetki8, yetki4 FROM yetki ORDER BY no"), {}, database),
                 before);
    }
};

// No window or font is needed, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_grantall)
#include "tst_grantall.moc"
