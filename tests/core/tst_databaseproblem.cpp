#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/schema.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/ayarlar.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/figurebox.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <unistd.h>

namespace key = settings::key;

namespace {

// Every file under the folder with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An SQLite file with the tables the statements make.
bool sqliteFile(const QString &path, const QStringList &statements)
{
    platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(path);
    for (const QString &statement : statements) {
        QSqlQuery query(file.database());
        if (!query.exec(statement))
            return false;
    }
    return true;
}

// The files an owner might pick as the main database by mistake, or that a
// hand might write as `ip`, made in the program folder: the path as given.
QString makeChoice(const testsupport::TempProgramFolder &folder, const QString &kind)
{
    if (kind == QLatin1String("print database"))
        return folder.filePath(platform::PrintDatabaseFileName);
    if (kind == QLatin1String("print database by its bare name"))
        return platform::PrintDatabaseFileName;
    if (kind == QLatin1String("hard link to the print database")) {
        const QString link = folder.filePath(QStringLiteral("kopya.db"));
        return ::link(QFile::encodeName(folder.filePath(platform::PrintDatabaseFileName)).constData(),
                      QFile::encodeName(link).constData())
                       == 0
                   ? link
                   : QString();
    }
    const QString path = folder.filePath(kind == QLatin1String("not a database") ? QStringLiteral("bozuk.db")
                                                                                 : QStringLiteral("bos.db"));
    if (kind == QLatin1String("zero-byte file"))
        return writeFile(path, {}) ? path : QString();
    if (kind == QLatin1String("not a database"))
        return writeFile(path, QByteArray("Bu bir veritabanı değil.\n").repeated(40)) ? path : QString();
    if (kind == QLatin1String("one of the program's tables"))
        return sqliteFile(path, {QStringLiteral("CREATE TABLE satislar (no INTEGER PRIMARY KEY, barkod TEXT)")}) ? path
                                                                                                          : QString();
    if (kind == QLatin1String("another program's database"))
        return sqliteFile(path, {QStringLiteral("CREATE TABLE notlar (no INTEGER PRIMARY KEY, metin TEXT)"),
                                 QStringLiteral("INSERT INTO notlar (metin) VALUES ('alışveriş')")})
                   ? path
                   : QString();
    if (kind == QLatin1String("the program's tables without a user")) {
        platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(path);
        return db::schema::create(file.database(), db::schema::Target::Main) ? path : QString();
    }
    // An SQLite file with a header but no table.
    return sqliteFile(path, {QStringLiteral("PRAGMA user_version = 7")}) ? path : QString();
}

// The program's tables and one user: a main database.
bool makeMainDatabase(const QString &path)
{
    platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(path);
    QSqlQuery user(file.database());
    return db::schema::create(file.database(), db::schema::Target::Main)
           && user.exec(QStringLiteral("INSERT INTO yetki (kullanici, ad, yetki) VALUES ('KASA', 'KASA', 'Yönetici')"));
}

}  // namespace

class tst_databaseproblem : public QObject {
    Q_OBJECT

private:
    static void set(const QString &name, const QString &value)
    {
        ayarmodul::WriteSetting(settings::section::Ayar, name, value, ayarmodul::SettingsFile());
    }
    static QString setting(const QString &name) { return ayarmodul::ReadProgramSetting(name); }

    // Chooses the main database file through `door`: the problem dialog's
    // picker (which writes the settings), the settings screen's picker, or
    // the path typed into the settings screen; on the settings screen the
    // choice reaches the file with KAYDET, when `save`.
    static void chooseBy(const QString &door, const databasefile::Chooser &chooser, const QString &typed, bool save)
    {
        if (door == QLatin1String("problem dialog")) {
            DatabaseProblemDialog problem(QString{});
            problem.chooseFile = chooser;
            problem.chooseDatabase->click();
            return;
        }
        settings::Store::instance().load();
        testsupport::signInUser({}, signin::Role::Manager);
        ayarlar screen;
        screen.setQuitHook([] {});
        screen.chooseFile = chooser;
        if (door == QLatin1String("settings picker")) {
            screen.cmdBrowse->click();
        } else {
            auto *box = qobject_cast<QLineEdit *>(screen.control(key::DatabaseFile));
            box->selectAll();
            testsupport::typeText(box, typed);
        }
        if (save)
            screen.Command3->click();
    }

private slots:
    void cleanup()
    {
        connection::CloseDatabase();
        signin::currentUser().signOut();
    }

    // A file that is not the program's database, with its tables and a
    // user, would open and lock every user out: each door that sets the
    // database file refuses it with the reason and offers the picker again;
    // the settings and every file stay as they were, the chosen one not even
    // opened for writing. A start whose `ip` names one such file (written
    // by hand) shows the problem dialog with the reason and opens nothing.
    void aFileThatIsNoMainDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("kind");
        for (const char *door : {"start", "problem dialog", "settings picker", "settings typed"}) {
            for (const char *kind :
                 {"print database", "print database by its bare name", "hard link to the print database",
                  "zero-byte file", "SQLite file without tables", "not a database", "one of the program's tables",
                  "another program's database", "the program's tables without a user"})
                QTest::addRow("%s, %s", door, kind) << door << kind;
        }
    }

    void aFileThatIsNoMainDatabaseIsRefused()
    {
        QFETCH(QString, door);
        QFETCH(QString, kind);
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString chosen = makeChoice(folder, kind);
        QVERIFY(!chosen.isEmpty());
        if (door == QLatin1String("start")) {
            set(key::DatabaseFile, chosen);
            const QMap<QString, QByteArray> before = filesUnder(folder.path());
            connection::OpenDatabase();
            QVERIFY(!connection::IsOpen());
            DatabaseProblemDialog problem(connection::LastOpenError());
            QVERIFY2(testsupport::withoutBreaks(problem.message->text()).contains(chosen), qPrintable(testsupport::withoutBreaks(problem.message->text())));
            QVERIFY(!problem.chooseDatabase->isHidden());
            QCOMPARE(filesUnder(folder.path()), before);
            return;
        }
        const QString database = setting(key::DatabaseFile);
        const QMap<QString, QByteArray> before = filesUnder(folder.path());

        testsupport::MessageCatcher catcher;
        int offered = 0;
        const databasefile::Chooser chooser = [&offered, chosen](QWidget *, const QString &) {
            return ++offered == 1 ? chosen : QString();
        };
        // KAYDET writes every key of the store: after the picker the store
        // still holds the old path; a typed one KAYDET refuses.
        chooseBy(door, chooser, chosen, door == QLatin1String("settings typed"));
        if (door == QLatin1String("settings picker"))
            QCOMPARE(settings::Store::instance().text(key::DatabaseFile), database);
        QCOMPARE(offered, door == QLatin1String("settings typed") ? 0 : 2);
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY2(catcher.lastText().contains(chosen), qPrintable(catcher.lastText()));
        QCOMPARE(setting(key::DatabaseFile), database);
        QCOMPARE(filesUnder(folder.path()), before);
    }

    // A main database elsewhere is taken by every door, the start included.
    void anotherMainDatabaseIsTaken_data()
    {
        QTest::addColumn<QString>("door");
        for (const char *door : {"start", "problem dialog", "settings picker", "settings typed"})
            QTest::newRow(door) << door;
    }

    void anotherMainDatabaseIsTaken()
    {
        QFETCH(QString, door);
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString other = folder.filePath(QStringLiteral("şube.db"));
        QVERIFY(makeMainDatabase(other));
        if (door == QLatin1String("start")) {
            set(key::DatabaseFile, other);
            connection::OpenDatabase();
            QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));
            return;
        }
        testsupport::MessageCatcher catcher;
        const databasefile::Chooser chooser = [other](QWidget *, const QString &) { return other; };
        chooseBy(door, chooser, other, true);
        QVERIFY2(catcher.messages.isEmpty(), qPrintable(catcher.lastText()));
        QCOMPARE(setting(key::DatabaseFile), other);
    }

    // A file that is gone: the dialog names it, offers the picker, and the
    // chosen file is what the next try opens.
    void missingFileLeadsToThePicker()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString good = setting(key::DatabaseFile);
        const QString missing = folder.filePath(QStringLiteral("taşındı/veri.db"));
        set(key::DatabaseFile, missing);
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());

        DatabaseProblemDialog problem(connection::LastOpenError());
        QVERIFY(testsupport::withoutBreaks(problem.message->text()).contains(missing));
        QVERIFY(!problem.chooseDatabase->isHidden());
        QVERIFY(problem.serverSettings->isHidden());

        QString offered;
        problem.chooseFile = [&offered](QWidget *, const QString &current) {
            offered = current;
            return QString();
        };
        problem.chooseDatabase->click();
        QCOMPARE(offered, missing);
        QCOMPARE(problem.result(), int(QDialog::Rejected));
        QCOMPARE(setting(key::DatabaseFile), missing);

        problem.chooseFile = [good](QWidget *, const QString &) { return good; };
        problem.chooseDatabase->click();
        QCOMPARE(problem.result(), int(QDialog::Accepted));
        QCOMPARE(setting(key::DatabaseFile), good);
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
    }

    // A missing file of a path of 200 characters is named whole, and the
    // dialog keeps the size it has for a short one: the path wraps within
    // the message's room, never past the screen.
    void aLongPathKeepsTheDialogsSize()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const auto shownFor = [&](const QString &missing) {
            set(key::DatabaseFile, missing);
            connection::OpenDatabase();
            auto problem = std::make_unique<DatabaseProblemDialog>(connection::LastOpenError());
            problem->show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return problem;
        };
        QString deep = folder.path();
        while (deep.size() < 200)
            deep += QStringLiteral("/ŞUBE_MERKEZ_DEPO_TERAZİ_DOSYALARI");
        const QString longPath = deep + QStringLiteral("/veri.db");
        const auto shortOne = shownFor(folder.filePath(QStringLiteral("veri.db")));
        const auto longOne = shownFor(longPath);
        QVERIFY(testsupport::withoutBreaks(longOne->message->text()).contains(longPath));
        QCOMPARE(longOne->size(), shortOne->size());
        QVERIFY(longOne->width() < 1024);
    }

    // The drivers' reasons are English: the dialog says each in Turkish,
    // and the driver's own words go to the log.
    void reasonsAreSaidInTurkish_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file that is no database") << "1" << "Dosya bir veritabanı değil ya da şifreli.";
        QTest::newRow("a server that refuses")
            << "2" << "Sunucu bağlantıyı reddetti: sunucu çalışmıyor ya da port yanlış.";
    }

    void reasonsAreSaidInTurkish()
    {
        QFETCH(QString, engine);
        QFETCH(QString, reason);
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString notADatabase = folder.filePath(QStringLiteral("bozuk.db"));
        QVERIFY(writeFile(notADatabase, QByteArray("Bu bir veritabanı değil.\n").repeated(40)));
        set(key::Engine, engine);
        set(key::DatabaseFile, notADatabase);
        set(key::ServerHost, QStringLiteral("127.0.0.1"));
        set(key::ServerPort, QStringLiteral("9"));
        set(key::ServerDatabase, QStringLiteral("magaza"));
        set(key::ServerLoginKind, QStringLiteral("0"));
        connection::OpenDatabase();
        QVERIFY(!connection::IsOpen());
        const QString driverText = connection::LastOpenError();

        DatabaseProblemDialog problem(driverText);
        const QString text = testsupport::withoutBreaks(problem.message->text());
        QVERIFY2(text.contains(reason), qPrintable(text));
        for (const char *english : {"file is not a database", "Connection refused", "failed"})
            QVERIFY2(!text.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(text));
    }

    // The server engine: the server and its database are named (not the
    // file), and its settings are mended in place, the password enciphered.
    void serverEngineLeadsToTheServerSettings()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        const QString file = setting(key::DatabaseFile);
        set(key::Engine, QStringLiteral("2"));
        set(key::ServerHost, QStringLiteral("kasa-sunucu.invalid"));
        set(key::ServerPort, QStringLiteral("5432"));
        set(key::ServerDatabase, QStringLiteral("magaza"));
        set(key::ServerLoginKind, QStringLiteral("1"));

        DatabaseProblemDialog problem(QStringLiteral("could not translate host name"));
        const QString text = testsupport::withoutBreaks(problem.message->text());
        QVERIFY2(text.contains(QStringLiteral("kasa-sunucu.invalid")) && text.contains(QStringLiteral("magaza")),
                 qPrintable(text));
        QVERIFY(!text.contains(file));
        QVERIFY(problem.chooseDatabase->isHidden());
        QVERIFY(problem.serverForm->isHidden());
        problem.serverSettings->click();
        QVERIFY(!problem.serverForm->isHidden());
        QCOMPARE(problem.host->text(), QStringLiteral("kasa-sunucu.invalid"));

        testsupport::MessageCatcher catcher;
        problem.host->clear();
        problem.saveServer->click();
        QCOMPARE(catcher.lastText(), QStringLiteral("Sunucu ve veritabanı adı boş olamaz."));
        QCOMPARE(problem.result(), int(QDialog::Rejected));
        QCOMPARE(setting(key::ServerHost), QStringLiteral("kasa-sunucu.invalid"));

        problem.host->setText(QStringLiteral("10.0.0.5"));
        problem.port->setText(QStringLiteral("5433"));
        problem.user->setText(QStringLiteral("kasa"));
        problem.password->setText(QStringLiteral("gizli-1"));
        problem.saveServer->click();
        QCOMPARE(problem.result(), int(QDialog::Accepted));
        QCOMPARE(setting(key::ServerHost), QStringLiteral("10.0.0.5"));
        QCOMPARE(setting(key::ServerPort), QStringLiteral("5433"));
        QCOMPARE(setting(key::ServerDatabase), QStringLiteral("magaza"));
        QCOMPARE(setting(key::ServerUser), QStringLiteral("kasa"));
        QVERIFY(setting(key::ServerPassword) != QStringLiteral("gizli-1"));
        QCOMPARE(ayarmodul::ReadSecret(settings::section::Ayar, key::ServerPassword), QStringLiteral("gizli-1"));

        // A stored password whose key is gone is named to be typed again.
        QVERIFY(QFile::remove(ayarmodul::installationKeyFile()));
        DatabaseProblemDialog lost(QStringLiteral("password authentication failed"));
        QVERIFY2(testsupport::withoutBreaks(lost.message->text()).contains(QStringLiteral("veritabanı sunucusunun şifresi (sqlsifre)")),
                 qPrintable(testsupport::withoutBreaks(lost.message->text())));
        lost.password->setText(QStringLiteral("gizli-1"));
        lost.saveServer->click();
        QCOMPARE(lost.result(), int(QDialog::Accepted));

        // Saved again with the box left empty: the password stays.
        DatabaseProblemDialog again(QString{});
        again.ownLogin->setChecked(false);
        again.saveServer->click();
        QCOMPARE(setting(key::ServerLoginKind), QStringLiteral("0"));
        QCOMPARE(ayarmodul::ReadSecret(settings::section::Ayar, key::ServerPassword), QStringLiteral("gizli-1"));
    }
};

QTEST_MAIN(tst_databaseproblem)
#include "tst_databaseproblem.moc"
