/*
 * Checks adding, editing, deleting and listing user accounts, including the exact messages shown
 * to the user. Each operation takes the database and returns an Answer holding a Problem and a
 * result with message and title; the tests then read the rows back to see what was really written.
 * The operations also depend on who is signed in, a state the whole process shares. init()
 * therefore signs in a user with permission 9 before each test, and a test that takes it away
 * affects only itself.
 */
#include "core/passwordhash.h"
#include "core/signin.h"
#include "core/users.h"
#include "usersdatabase.h"

#include <QAbstractItemModelTester>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Some messages carry a title of exactly five blanks. The comparison is exact, so an empty title
// would not pass.
const QString kBlank = "     ";

void addEngines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

// Fills the fields the tests vary and gives each entry the same first and last name. The
// permission boxes and gorevi stay as Entry sets them; a test that needs them changes the returned
// value.
users::Entry entry(const QString &kullanici, const QString &password, const QString &confirm, const QString &role)
{
    users::Entry result;
    result.kullanici = kullanici;
    result.ad = "VELİ";
    result.soyad = "KAYA";
    result.password = password;
    result.confirm = confirm;
    result.role = role;
    return result;
}

// Permission 9 is the one the user operations ask for. Without it a user is still signed in, only
// with no permission, so a refusal comes from the missing right and not from a missing user.
void grantUserOperations(bool granted)
{
    if (granted)
        testsupport::signInUser({9});
    else
        testsupport::signInUser();
}

}  // namespace

class tst_users : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row as well, so each row starts with the permission
    // granted.
    void init() { grantUserOperations(true); }

    // Most rows break more than one rule, and the expected text tells which check comes first.
    // With no role and the passwords 7777 and 7778, for example, the answer asks for the role, so
    // that check precedes the comparison. A new check must be placed with these rows in mind.
    void addChecksInOrder_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("no permission") << "veli" << "7777" << "7777" << "Personel" << false
                                       << "KULLANICI İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR" << "Dikkat";
        // The login name is a single blank, so a name of blanks alone counts as empty.
        QTest::newRow("login name empty") << " " << "" << "" << "" << true
                                          << "Kullsnıcı adını boş bırakmayın" << "Dikkat";
        QTest::newRow("password empty") << "veli" << "" << "7777" << "" << true
                                        << "Şifreniz kısmını  boş bırakmayın" << "Dikkat";
        QTest::newRow("confirmation empty") << "veli" << "7777" << "" << "" << true
                                            << "Lütfen şifrenizi tekrar yazın" << "Dikkat";
        QTest::newRow("no role") << "veli" << "7777" << "7778" << "" << true << "Yetkiyi seçin" << "Dikkat";
        QTest::newRow("passwords differ") << "veli" << "7777" << "7778" << "Personel" << true
                                          << "Şifreleri aynı yazın" << kBlank;
        // The database holds only the manager's row here, so the name has to clash with that one
        // although its case differs.
        QTest::newRow("login name taken, other case") << "yönetici" << "7777" << "7777" << "Garson" << true
                                                      << "Kullanıcı adı zaten alınmış!" << kBlank;
        // MANAGER stands for the password that the database of the test makes up. It is not known
        // yet when the rows are built, so the test body replaces it.
        QTest::newRow("password of another user") << "veli" << "MANAGER" << "MANAGER" << "Personel" << true
                                                  << "Bu şifre başka bir kullanıcıda kayıtlı. Lütfen başka bir şifre yazın."
                                                  << "Dikkat";
    }

    void addChecksInOrder()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, role);
        QFETCH(bool, permitted);
        QFETCH(QString, text);
        QFETCH(QString, title);
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        if (password == "MANAGER")
            password = confirm = database.managerPassword();
        // Has to follow init(), which has already granted the permission; the row without it takes
        // it away again here.
        grantUserOperations(permitted);

        const users::Answer answer = users::add(database.db(), entry(kullanici, password, confirm, role));
        QVERIFY(!answer.ok());
        QCOMPARE(answer.result.message(), text);
        QCOMPARE(answer.result.title(), title);
        // Only the manager's row may be there: a refused entry must leave nothing behind.
        QCOMPARE(database.userCount(), 1);
    }

    void addStoresTheHashAndTheBoxes_data() { addEngines(); }
    void addStoresTheHashAndTheBoxes()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);

        users::Entry added = entry("veli", "7777", "7777", "Personel-SatisYok");
        // Places count from 0 while the columns count from 1, so these two boxes are yetki2 and
        // yetki10.
        added.flags[1] = added.flags[9] = true;
        const users::Answer answer = users::add(database.db(), added);
        QVERIFY(answer.ok());
        QCOMPARE(answer.result.message(), QString("Kullanıcı kaydedildi"));
        QCOMPARE(answer.result.title(), kBlank);

        QSqlQuery query(database.db());
        // Reads the columns directly, because checking only through users::load() could hide an
        // error that saving and loading share.
        QVERIFY(db::exec(query, "SELECT no, sifre, gorevi, yetki1, yetki2, yetki10 FROM yetki WHERE kullanici = ?",
                         {"veli"}));
        QVERIFY(query.next());
        QVERIFY(passwordhash::isHash(query.value(1).toString()));
        QVERIFY(passwordhash::verify("7777", query.value(1).toString()));
        // A NULL and an empty text both pass, since toString() gives an empty string for either.
        QCOMPARE(query.value(2).toString(), QString());  // no mode chosen
        QCOMPARE(query.value(3).toInt(), 0);
        QCOMPARE(query.value(4).toInt(), 1);
        QCOMPARE(query.value(5).toInt(), 1);

        const std::optional<users::Account> account = users::load(database.db(), query.value(0).toInt());
        QVERIFY(account);
        QCOMPARE(account->ad, QString("VELİ"));
        QCOMPARE(account->soyad, QString("KAYA"));
        QCOMPARE(account->role, QString("Personel-SatisYok"));
        QCOMPARE(account->flags, added.flags);

        // A second user may not take the password, not even via a clear-text row.
        database.addUser("eski", "ESKİ", "Personel", "8888");
        // The login name ali is free, so only the password can be the reason. 7777 has to be found
        // through a hash, 8888 through a row still in clear text.
        QCOMPARE(users::add(database.db(), entry("ali", "7777", "7777", "Garson")).problem,
                 users::Problem::PasswordTaken);
        QCOMPARE(users::add(database.db(), entry("ali", "8888", "8888", "Garson")).problem,
                 users::Problem::PasswordTaken);
    }

    // Unlike when adding, both password boxes may stay empty, which means no change. Only one
    // filled box is an error, and the message depends on which one is missing. The row without a
    // role leaves both empty and so gets past those checks.
    void editChecksInOrder_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("login name empty") << "" << "" << "" << "Personel"
                                          << "Kullanıcı adı kısmını boş bırakmayın" << "Dikkat";
        QTest::newRow("only the confirmation") << "veli" << "" << "1234" << "Personel"
                                               << "Şifreniz kısmını boş bırakmayın" << "Dikkat";
        QTest::newRow("only the password") << "veli" << "1234" << "" << "Personel"
                                           << "Şifrenizi tekrarla kısmını  boş bırakmayın" << "Dikkat";
        QTest::newRow("role empty") << "veli" << "" << "" << "" << "Yetki kısmını boş bırakmayın" << "Dikkat";
        QTest::newRow("passwords differ") << "veli" << "1234" << "1235" << "Personel"
                                          << "Lütfen iki şifreyi aynı yazınız" << "Dikkat";
        QTest::newRow("password of another user") << "veli" << "MANAGER" << "MANAGER" << "Personel"
                                                  << "Bu şifre başka bir kullanıcıda kayıtlı. Lütfen başka bir şifre yazın."
                                                  << "Dikkat";
    }

    void editChecksInOrder()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, role);
        QFETCH(QString, text);
        QFETCH(QString, title);
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        // Kept in a variable so that the stored text can be compared character by character after
        // the refused edit.
        const QString stored = passwordhash::hash("7777");
        const int no = database.addUser("veli", "VELİ", "Garson", stored);
        if (password == "MANAGER")
            password = confirm = database.managerPassword();

        const users::Answer answer = users::update(database.db(), no, entry(kullanici, password, confirm, role));
        QCOMPARE(answer.result.message(), text);
        QCOMPARE(answer.result.title(), title);
        // The entry asks for Personel in all rows but one, so Garson shows that a refusal writes
        // no part of the row.
        QCOMPARE(users::load(database.db(), no)->role, QString("Garson"));
        QCOMPARE(database.storedPassword(no), stored);
    }

    void editWritesTheRow_data() { addEngines(); }
    void editWritesTheRow()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        const QString stored = passwordhash::hash("7777");
        const int no = database.addUser("veli", "VELİ", "Garson", stored);

        // Empty password boxes keep the stored hash.
        users::Entry changed = entry("veli2", "", "", "Paketci");
        // A text, not a number: the leading zero has to survive saving and loading.
        changed.gorevi = "07";
        // Place 4 is the column yetki5.
        changed.flags[4] = true;
        const users::Answer answer = users::update(database.db(), no, changed);
        QVERIFY(answer.ok());
        QCOMPARE(answer.result.message(), QString("Güncellendi"));
        QCOMPARE(answer.result.title(), kBlank);
        const users::Account account = *users::load(database.db(), no);
        QCOMPARE(account.kullanici, QString("veli2"));
        QCOMPARE(account.gorevi, QString("07"));
        QCOMPARE(account.role, QString("Paketci"));
        QCOMPARE(account.flags, changed.flags);
        QCOMPARE(database.storedPassword(no), stored);

        // The user's own password is no duplicate; a new one is stored hashed.
        QVERIFY(users::update(database.db(), no, entry("veli2", "7777", "7777", "Paketci")).ok());
        QVERIFY(users::update(database.db(), no, entry("veli2", "9090", "9090", "Paketci")).ok());
        QVERIFY(passwordhash::verify("9090", database.storedPassword(no)));

        // The table holds two rows, so this number belongs to none of them.
        QCOMPARE(users::update(database.db(), no + 100, changed).problem, users::Problem::NotFound);
        // Needs no undoing at the end, as init() grants the permission again before the next
        // engine.
        grantUserOperations(false);
        QCOMPARE(users::update(database.db(), no, changed).problem, users::Problem::NoPermission);
    }

    void managerRowIsNotDeleted_data() { addEngines(); }
    void managerRowIsNotDeleted()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        const int manager = database.managerNo();
        const int staff = database.addUser("veli", "VELİ", "Personel", passwordhash::hash("7777"));

        // The permission is granted here, so the refusal comes from the role of the row alone.
        const users::Answer refused = users::remove(database.db(), manager);
        QCOMPARE(refused.problem, users::Problem::ManagerRow);
        QCOMPARE(refused.result.message(),
                 QString("Yetkisi Yönetici olan hesabı  silemezsiniz.Önce düzenle yaparak yetkisini "
                         "personel yapınız"));
        QCOMPARE(refused.result.title(), kBlank);
        QCOMPARE(database.userCount(), 2);

        grantUserOperations(false);
        // This row could be deleted by its role and is deleted a few lines below, so the missing
        // permission is the only reason for the refusal.
        QCOMPARE(users::remove(database.db(), staff).problem, users::Problem::NoPermission);
        grantUserOperations(true);

        const users::Answer removed = users::remove(database.db(), staff);
        QVERIFY(removed.ok());
        QCOMPARE(removed.result.message(), QString("Kayıt başarıyla silindi."));
        QCOMPARE(removed.result.title(), QString("Silindi"));
        QCOMPARE(database.userCount(), 1);

        // Demoted first, the former manager can go.
        QVERIFY(users::update(database.db(), manager, entry("YÖNETİCİ", "", "", "Personel")).ok());
        QVERIFY(users::remove(database.db(), manager).ok());
        // The manager was the last row: nothing but the role protects an account, so the table can
        // end up empty.
        QCOMPARE(database.userCount(), 0);
    }

    void listShowsNoPassword_data() { addEngines(); }
    void listShowsNoPassword()
    {
        QFETCH(QString, engine);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        // Stored unhashed on purpose, so that a password reaching the list would be recognised by
        // its text.
        const int staff = database.addUser("veli", "VELİ", "Personel", "clear-text");

        users::AccountList list;
        // Attached before the first refresh, so it also watches the signals the model sends while
        // its rows change. In this mode a broken model rule fails the test. Declared after the
        // list, it is destroyed before it.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.refresh(database.db());
        QCOMPARE(list.rowCount(), 2);
        // Six columns for the account, 0 to 5, and ten for the permissions, 6 to 15.
        QCOMPARE(list.columnCount(), 16);
        // indexOf() gives -1 for an unknown field: the password column is not merely hidden but
        // absent from the query result.
        QCOMPARE(list.record().indexOf("sifre"), -1);
        for (int row = 0; row < list.rowCount(); ++row) {
            for (int column = 0; column < list.columnCount(); ++column)
                QVERIFY(!list.index(row, column).data().toString().contains("clear-text"));
        }
        QCOMPARE(list.noAt(1), staff);
        // A row past the end gives 0 instead of reading outside the list, so callers can take 0 as
        // no account.
        QCOMPARE(list.noAt(2), 0);
        QCOMPARE(list.headerData(1, Qt::Horizontal).toString(), QString("MOD"));
        QCOMPARE(list.headerData(5, Qt::Horizontal).toString(), QString("yetkisi"));
        QCOMPARE(list.headerData(15, Qt::Horizontal).toString(), QString("yetki10"));
        // Refreshed after a change, as the screens do.
        database.addUser("ayse", "AYŞE", "Garson", "x");
        // The list does not follow the table by itself; the new row appears only after this call.
        list.refresh(database.db());
        QCOMPARE(list.rowCount(), 3);
    }

    // The order counts as well as the content. Mode codes are texts of two digits, so the first is
    // 01 and not 1.
    void comboItems()
    {
        QCOMPARE(users::roles(),
                 (QStringList{"Yönetici", "Personel", "Paketci", "Garson", "Personel-SatisYok"}));
        QCOMPARE(users::modeCodes().size(), 30);
        QCOMPARE(users::modeCodes().first(), QString("01"));
        QCOMPARE(users::modeCodes().last(), QString("30"));
    }
};

QTEST_GUILESS_MAIN(tst_users)
#include "tst_users.moc"
