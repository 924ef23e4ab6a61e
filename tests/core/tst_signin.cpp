/*
 * Checks signing in by password alone, the role values this sets and the growing wait after wrong
 * passwords. Most tests fill a fresh UsersDatabase, hand the typed text to Gate::signIn() and
 * compare the returned Attempt with the rows. A successful attempt also fills the object behind
 * currentUser(), which the whole process shares, so some tests sign in another user first to
 * expose values left behind. The failure count lives in a Throttle, which can keep it in a file
 * and so outlast the gate that recorded it.
 */
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/passwordhash.h"
#include "core/signin.h"
#include "usersdatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Turns permission numbers from 1 to 10 into array places from 0 to 9: {5, 7} sets places 4 and 6.
// A number outside that range would write outside the array, as operator[] does not check.
std::array<bool, 10> flags(std::initializer_list<int> granted)
{
    std::array<bool, 10> result{};
    for (const int n : granted)
        result[n - 1] = true;
    return result;
}

// Shared by the _data functions, so that the same test body runs once against each engine.
void addEngines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

}  // namespace

class tst_signin : public QObject {
    Q_OBJECT

private slots:
    void findsTheUserByPasswordAlone_data() { addEngines(); }
    void findsTheUserByPasswordAlone()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        const int no = database.addUser("ayse", "AYŞE", "Personel", passwordhash::hash("2468"), flags({5, 7}));

        signin::Gate gate;
        // The typed text is never part of a statement.
        QCOMPARE(gate.signIn(database.db(), "' OR '1'='1").outcome, signin::Outcome::NoUser);
        // Accepted right after a failure, because the first two failures carry no wait.
        const signin::Attempt attempt = gate.signIn(database.db(), "2468");
        QCOMPARE(attempt.outcome, signin::Outcome::SignedIn);
        QCOMPARE(attempt.user.no, no);
        QCOMPARE(attempt.user.kullanici, QString("ayse"));
        QCOMPARE(attempt.user.ad, QString("AYŞE"));
        QCOMPARE(attempt.user.role, signin::Role::Staff);
        QCOMPARE(attempt.user.flags, flags({5, 7}));

        // The second sign-in uses the same gate with no sign-out between, so the manager's values
        // have to replace the staff user's.
        const signin::Attempt manager = gate.signIn(database.db(), database.managerPassword());
        QCOMPARE(manager.outcome, signin::Outcome::SignedIn);
        QCOMPARE(manager.user.role, signin::Role::Manager);
        QCOMPARE(manager.user.flags, flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }

    void clearTextPasswordIsAcceptedOnceAndHashed_data() { addEngines(); }
    void clearTextPasswordIsAcceptedOnceAndHashed()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        // Two rows share one password and a third has its own. This shows both which row wins and
        // that hashing one leaves the others alone.
        const int first = database.addUser("eski", "ESKİ", "Personel", "4321");
        const int second = database.addUser("ikinci", "İKİNCİ", "Garson", "4321");
        const int other = database.addUser("diger", "DİĞER", "Personel", "9999");

        signin::Gate gate;
        // The beginning of a stored password must not count as a match.
        QCOMPARE(gate.signIn(database.db(), "432").outcome, signin::Outcome::NoUser);
        const signin::Attempt attempt = gate.signIn(database.db(), "4321");
        QCOMPARE(attempt.outcome, signin::Outcome::SignedIn);
        QCOMPARE(attempt.user.no, first);  // of two rows, the first one

        const QString stored = database.storedPassword(first);
        QVERIFY(passwordhash::isHash(stored));
        QVERIFY(passwordhash::verify("4321", stored));
        QCOMPARE(database.storedPassword(second), QString("4321"));
        QCOMPARE(database.storedPassword(other), QString("9999"));

        // The first row now matches through its hash while the second still holds the clear text.
        // The first must win again, and its hash must not be written anew.
        QCOMPARE(gate.signIn(database.db(), "4321").user.no, first);
        QCOMPARE(database.storedPassword(first), stored);
    }

    void signInSetsEveryRoleValueAfresh_data()
    {
        QTest::addColumn<QString>("previousRole");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("isManager");
        QTest::addColumn<bool>("noSaleRole");
        QTest::newRow("manager after no-sale staff") << "Personel-SatisYok" << "Yönetici" << true << false;
        QTest::newRow("staff after manager") << "Yönetici" << "Personel" << false << false;
        QTest::newRow("no-sale staff after manager") << "Yönetici" << "Personel-SatisYok" << false << true;
        QTest::newRow("waiter after manager") << "Yönetici" << "Garson" << false << false;
        QTest::newRow("courier after no-sale staff") << "Personel-SatisYok" << "Paketci" << false << false;
        // A role the program does not know gives neither the manager's rights nor the no-sale
        // restriction.
        QTest::newRow("unknown role after manager") << "Yönetici" << "Kasiyer" << false << false;
    }

    // The first user gets all ten permissions and both settings switched on, the second only
    // permission 3 with both off. Anything sign-in forgets to set again would show as a value of
    // the first user.
    void signInSetsEveryRoleValueAfresh()
    {
        QFETCH(QString, previousRole);
        QFETCH(QString, role);
        QFETCH(bool, isManager);
        QFETCH(bool, noSaleRole);
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        database.addUser("once", "ÖNCEKİ", previousRole, passwordhash::hash("1111"),
                         flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        database.addUser("simdi", "ŞİMDİKİ", role, passwordhash::hash("2222"), flags({3}));
        const QString file = database.folder().settingsFile();

        signin::Gate gate;
        // A reference, not a copy: the checks below see what each later sign-in and sign-out does
        // to the shared object.
        const signin::CurrentUser &current = signin::currentUser();
        ayarmodul::WriteSetting("ayar", "slaytsabitle", "EVET", file);
        ayarmodul::WriteSetting("ayar", "dara", "EVET", file);
        QCOMPARE(gate.signIn(database.db(), "1111").outcome, signin::Outcome::SignedIn);
        QVERIFY(current.KeepSlideshow());
        QVERIFY(current.TareReset());

        // Neither an empty value nor "1" counts as switched on, unlike the EVET written before.
        ayarmodul::WriteSetting("ayar", "slaytsabitle", "", file);
        ayarmodul::WriteSetting("ayar", "dara", "1", file);
        QCOMPARE(gate.signIn(database.db(), "2222").outcome, signin::Outcome::SignedIn);
        QCOMPARE(current.CurrentUserName(), QString("ŞİMDİKİ"));
        for (int permission = 1; permission <= 10; ++permission)
            QCOMPARE(current.Yetki(permission), permission == 3);
        QCOMPARE(current.IsManager(), isManager);
        QCOMPARE(current.NoSaleRole(), noSaleRole);
        QVERIFY(!current.KeepSlideshow());
        QVERIFY(!current.TareReset());

        signin::currentUser().signOut();
        QVERIFY(!current.isSignedIn());
        QVERIFY(!current.Yetki(3));
        QVERIFY(!current.IsManager() && !current.NoSaleRole());
        QCOMPARE(current.CurrentUserName(), QString());
    }

    void emptyDisplayNameStampsTheLoginName()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        database.addUser("kasa2", "", "Personel", passwordhash::hash("5555"));
        signin::Gate gate;
        // Puts another name in place first, so that a name left unchanged by the next sign-in
        // would be noticed.
        QCOMPARE(gate.signIn(database.db(), database.managerPassword()).outcome, signin::Outcome::SignedIn);
        const signin::Attempt attempt = gate.signIn(database.db(), "5555");
        QCOMPARE(attempt.user.ad, QString("kasa2"));
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("kasa2"));
    }

    void wrongPasswordsSlowFurtherTriesDown()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        signin::Gate gate;
        QCOMPARE(gate.signIn(database.db(), database.managerPassword()).outcome, signin::Outcome::SignedIn);
        const QString signedIn = signin::currentUser().CurrentUserName();

        QCOMPARE(gate.signIn(database.db(), "0").wait, 0ms);
        // An empty password counts as a failure like any other, which makes the next attempt the
        // third.
        QCOMPARE(gate.signIn(database.db(), "").wait, 0ms);
        const signin::Attempt third = gate.signIn(database.db(), "0");
        QCOMPARE(third.outcome, signin::Outcome::NoUser);
        QCOMPARE(third.wait, 1000ms);

        // While waiting even the right password is not looked at.
        const signin::Attempt early = gate.signIn(database.db(), database.managerPassword());
        QCOMPARE(early.outcome, signin::Outcome::Waiting);
        // Some time has passed since the third failure, so only a range can be checked, not
        // exactly 1000 ms.
        QVERIFY(early.wait > 0ms && early.wait <= 1000ms);
        QCOMPARE(signin::currentUser().CurrentUserName(), signedIn);
    }

    // Starting the program again does not end the wait, nor the count.
    void theWaitSurvivesARestart()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        {
            // The inner block destroys this gate before the next is built, so the count can reach
            // the new one only through the file.
            signin::Gate gate;
            for (int attempt = 0; attempt < 3; ++attempt)
                QCOMPARE(gate.signIn(database.db(), "0").outcome, signin::Outcome::NoUser);
        }
        signin::Gate restarted;
        const signin::Attempt early = restarted.signIn(database.db(), database.managerPassword());
        QCOMPARE(early.outcome, signin::Outcome::Waiting);
        QVERIFY(early.wait > 0ms && early.wait <= 1000ms);

        signin::Throttle throttle(signin::throttleFile());
        QVERIFY(throttle.remaining() > 0ms);
        // Three failures were recorded above, and the attempt refused while waiting was not
        // counted. Had it been, this would be the fifth and give 4000 ms.
        QCOMPARE(throttle.recordFailure(), 2000ms);  // the fourth failure
        // The wait file is its user's only.
        QCOMPARE(QFileInfo(signin::throttleFile()).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    // The first two failures are free, the third costs 1000 ms and each later one twice as much:
    // the seventh gives 16000. The eighth would give 32000 and is held at 30000. recordFailure()
    // may be called during a wait; only the gate enforces it.
    void waitsDoubleUpToThirtySeconds()
    {
        signin::Throttle throttle;
        QList<qint64> waits;
        for (int i = 0; i < 10; ++i)
            waits << throttle.recordFailure().count();
        QCOMPARE(waits, (QList<qint64>{0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000}));
        // Leaves a second of slack for the time since the last failure.
        QVERIFY(throttle.remaining() > 29000ms);

        throttle.reset();
        QCOMPARE(throttle.remaining(), 0ms);
        // Zero again shows that reset() clears the count and not just the running wait.
        QCOMPARE(throttle.recordFailure(), 0ms);
    }

    // Dots become hyphens and a server puts SQL in front. A missing third number reads as 0, so
    // 0.1 gives 0-1-0.
    void versionLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("label");
        QTest::newRow("embedded") << "7.1.6" << false << "Versiyon: 7-1-6";
        QTest::newRow("server") << "7.1.6" << true << "SQL Versiyon: 7-1-6";
        QTest::newRow("no revision") << "0.1" << false << "Versiyon: 0-1-0";
    }

    void versionLabel()
    {
        QFETCH(QString, version);
        QFETCH(bool, server);
        QFETCH(QString, label);
        QCOMPARE(signin::versionLabel(QVersionNumber::fromString(version), server), label);
    }
};

// Creates a QCoreApplication, which Qt's SQL classes need, but no GUI.
QTEST_GUILESS_MAIN(tst_signin)
#include "tst_signin.moc"
