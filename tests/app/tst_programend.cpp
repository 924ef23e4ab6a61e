// The program ends on the system's request (SIGTERM at shutdown or logout,
// SIGHUP when the session goes) as on its own close: a video being copied
// is stopped with no part of it left, a long write (a bulk price change, an
// import, an undo) stops at its next step whole or taken back, and the
// database is closed, its write-ahead log folded into the file. A part that
// an earlier run left is removed at start. A start takes only the shop's
// database. The program runs as a process of its own, this test program
// started again as the program.

#include "core/ayarmodul.h"
#include "core/db/schema.h"
#include "core/programsetup.h"
#include "core/settingskeys.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/frmlogin.h"
#include "core/ui/servis.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "products/excelimport.h"
#include "products/ui/importrunner.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

int dalvexProgramMain(int argc, char *argv[]);

namespace {

const char *const kProgramFolder = "DALVEX_TEST_PROGRAM_FOLDER";
const char *const kVideo = "DALVEX_TEST_VIDEO";
// What the program does once running: upload the video (the default), tell
// how its start went, or run a long write.
const char *const kScene = "DALVEX_TEST_SCENE";
const QByteArray kCopying = "kopyalaniyor";
const QByteArray kSignIn = "GIRIS";
const QByteArray kProblem = "SORUN";
const QByteArray kWriting = "YAZIYOR";
const QByteArray kHalfway = "YARIDA";
const QByteArray kWritten = "YAZILDI";

// The products of the long writes, and their prices.
constexpr int kProducts = 100000;
const Money kOldPrice = Money::fromKurus(1000);
const Money kNewPrice = Money::fromKurus(2000);

bool runsAsTheProgram()
{
    return qEnvironmentVariableIsSet(kProgramFolder);
}

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

// Every product with the new price: the rows of the bulk price screen.
pricing::bulk::Request priceChange()
{
    pricing::bulk::Request request;
    request.operation = pricing::bulk::Operation::FixedChange;
    request.user = QStringLiteral("KASA");
    request.at = QDateTime::currentDateTime();
    QSqlQuery products(connection::Db());
    products.exec(QStringLiteral("SELECT barkod, urun FROM urunler ORDER BY no"));
    while (products.next())
        request.rows.append({products.value(0).toString(), products.value(1).toString(), QString(), kOldPrice,
                             pricing::Repricing::to(kNewPrice)});
    return request;
}

// The change written, then pushed back from the history as its undo.
pricing::bulk::Request undoOfAChange()
{
    const pricing::WriteAnswer changed = pricing::bulk::run(connection::Db(), priceChange());
    QList<pricing::history::Detail> details;
    QString error;
    pricing::history::details(connection::Db(), changed.number, &details, &error);
    const pricing::history::PushBack pushed =
        pricing::history::pushBack(pricing::bulk::kFixedSale, pricing::history::Button::Finish, details);
    pricing::bulk::Request request;
    request.operation = pricing::bulk::Operation::CampaignEnd;
    request.user = QStringLiteral("KASA");
    request.at = QDateTime::currentDateTime();
    for (const pricing::history::PushedRow &row : pushed.rows)
        request.rows.append({row.barcode, row.name, row.group, kNewPrice, pricing::Repricing::to(row.newPrice)});
    return request;
}

// A sheet of new products, as the product import reads it.
spreadsheet::Sheet newProducts()
{
    spreadsheet::Sheet sheet;
    for (int i = 0; i < kProducts; ++i)
        sheet.rows.append({QStringLiteral("770%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("YENİ %1").arg(i),
                           5, 10, 1, QStringLiteral("ADET"), QStringLiteral("GIDA")});
    return sheet;
}

// The progress of a long write that says once it is halfway, and holds the
// write there until the program's end asks it to stop: the end always
// finds it under way, however slowly the test gets to the signal.
ImportRunner::Progress heldHalfway(const ImportRunner::Progress &progress)
{
    return [progress, said = false](int done, int total) mutable {
        progress(done, total);
        if (said || done >= total || done * 2 < total)
            return;
        said = true;
        say(kHalfway);
        const QDeadlineTimer ends(120000);
        while (!QThread::currentThread()->isInterruptionRequested() && !ends.hasExpired())
            QThread::msleep(5);
    };
}

// The long write of the scene, on the thread the screens run it on.
void startLongWrite(const QString &scene)
{
    testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager, QStringLiteral("KASA"));
    ImportRunner::Work work;
    if (scene == QLatin1String("import")) {
        // Staging counts for the first half of the progress.
        work = [sheet = newProducts()](QSqlDatabase database, const ImportRunner::Progress &progress) {
            products::excelimport::importProducts(database, sheet, heldHalfway(progress));
        };
    } else {
        const pricing::bulk::Request request = scene == QLatin1String("undo") ? undoOfAChange() : priceChange();
        work = [request](QSqlDatabase database, const ImportRunner::Progress &progress) {
            pricing::bulk::run(database, request, heldHalfway(progress));
        };
    }
    // Owned by a window, as on the screens that run it: a window outlives
    // the application's object, so only the program's end stops the run.
    auto *screen = new QWidget;
    auto *runner = new ImportRunner(new QProgressBar(screen), screen);
    screen->show();
    runner->start(work, [](const QString &) { say(kWritten); });
    say(kWriting);
}

// In the program, once the sign-in shows or the start stops at the
// database's problem: what the scene asks.
void sceneOnceRunning()
{
    if (!runsAsTheProgram())
        return;
    const QString scene = qEnvironmentVariable(kScene);
    // The start's own boxes stay up, unanswered.
    if (scene == QLatin1String("new database"))
        return;
    if (scene == QLatin1String("start")) {
        testsupport::onceRunning(
            [] {
                return testsupport::shownWindow<DatabaseProblemDialog>() || testsupport::shownWindow<frmlogin>();
            },
            [] {
                if (auto *problem = testsupport::shownWindow<DatabaseProblemDialog>()) {
                    say(kProblem + ' ' + testsupport::withoutBreaks(problem->message->text()).simplified().toUtf8());
                    problem->endProgram->click();
                    return;
                }
                say(kSignIn);
            });
        return;
    }
    testsupport::onceRunning([] { return testsupport::shownWindow<frmlogin>() != nullptr; }, [scene] {
        if (!scene.isEmpty()) {
            startLongWrite(scene);
            return;
        }
        servis::setFileChooser([](QWidget *, const QString &) { return qEnvironmentVariable(kVideo); });
        auto *screen = new servis;
        screen->show();
        screen->findChild<QAbstractButton *>(QStringLiteral("resim10"))->click();
        say(kCopying);
    });
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(10);
    return condition();
}

// The program started on the folder with the scene.
void startProgram(QProcess &program, const QString &folder, const QString &scene,
                  const QProcessEnvironment &extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kProgramFolder), folder);
    environment.insert(QString::fromLatin1(kScene), scene);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(extra);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {});
}

// The program's next line; empty when it ended or said nothing in time.
QByteArray nextLine(QProcess &program)
{
    const QDeadlineTimer said(120000);
    while (!program.canReadLine() && program.state() == QProcess::Running && !said.hasExpired())
        program.waitForReadyRead(100);
    return program.readLine().trimmed();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList lockFilesIn(const QDir &folder)
{
    return folder.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(sceneOnceRunning)

class tst_programend : public QObject {
    Q_OBJECT

private slots:
    void endsAsItsOwnClose_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endsAsItsOwnClose()
    {
        QFETCH(int, signal);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        qputenv("XDG_CONFIG_HOME", outside.filePath(QStringLiteral("config")).toUtf8());
        const QDir folder(outside.filePath(QStringLiteral("DALVEXPOS")));
        const programsetup::Setup setup = programsetup::ensureProgramFolder(folder.path());
        QVERIFY2(setup.result.ok(), qPrintable(setup.result.message()));
        const QDir slayt(folder.filePath(QStringLiteral("slayt")));
        // A file of the shop's whose name an upload once used: a start leaves it.
        QFile leftover(slayt.filePath(QStringLiteral("3.jpg.part")));
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("yarım") > 0);
        leftover.close();
        QFile kept(slayt.filePath(QStringLiteral("3.jpg")));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("resim") > 0);
        kept.close();
        // Long enough to be under way when the request comes; a file with
        // holes, so it takes no room.
        QFile videoFile(outside.filePath(QStringLiteral("uzun.mp4")));
        QVERIFY(videoFile.open(QIODevice::WriteOnly) && videoFile.resize(qint64(16) << 30));
        videoFile.close();

        QProcess program;
        QProcessEnvironment video;
        video.insert(QString::fromLatin1(kVideo), videoFile.fileName());
        startProgram(program, folder.path(), {}, video);
        QVERIFY(program.waitForStarted());
        QCOMPARE(nextLine(program), kCopying);

        QVERIFY(leftover.exists());
        QVERIFY(kept.exists());
        // The copy is written as a new file of a hidden name beside its target.
        QString part;
        QVERIFY(waitFor(
            [&] {
                const QFileInfoList parts = slayt.entryInfoList({QStringLiteral(".a.mp4.*")}, QDir::Files | QDir::Hidden);
                part = parts.isEmpty() ? QString() : parts.first().absoluteFilePath();
                return !part.isEmpty() && QFileInfo(part).size() > 0;
            },
            30000));
        const QString database = folder.filePath(programsetup::mainDatabaseName());
        QVERIFY(QFile::exists(database + QStringLiteral("-wal")));

        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(60000));
        QVERIFY(!QFile::exists(part));
        QVERIFY(!QFile::exists(slayt.filePath(QStringLiteral("a.mp4"))));
        QVERIFY(!QFile::exists(database + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(database + QStringLiteral("-shm")));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A start whose `ip` (written by hand) names a file that is not the
    // shop's database shows the problem dialog with the reason and leaves
    // the file as it was; the shop's database is taken.
    void aStartTakesOnlyTheShopsDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : {"ZELTO.ocx by its name", "ZELTO.ocx by its path", "a file of one table",
                                 "another program's database", "an empty file", "the shop's database"})
            QTest::newRow(kind) << kind;
    }

    void aStartTakesOnlyTheShopsDatabase()
    {
        QFETCH(QString, kind);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        qputenv("XDG_CONFIG_HOME", outside.filePath(QStringLiteral("config")).toUtf8());
        const QDir folder(outside.filePath(QStringLiteral("DALVEXPOS")));
        QVERIFY(programsetup::ensureProgramFolder(folder.path()).result.ok());
        QString ip = folder.filePath(programsetup::mainDatabaseName());
        QString file = ip;
        const auto sqlite = [](const QString &path, const QString &statement) {
            const platform::ScopedConnection made = platform::ScopedConnection::sqliteFile(path);
            return QSqlQuery(made.database()).exec(statement);
        };
        if (kind.startsWith(QLatin1String("ZELTO.ocx"))) {
            file = folder.filePath(platform::PrintDatabaseFileName);
            ip = kind.endsWith(QLatin1String("name")) ? platform::PrintDatabaseFileName : file;
        } else if (kind == QLatin1String("a file of one table")) {
            ip = file = outside.filePath(QStringLiteral("satis.db"));
            QVERIFY(sqlite(file, QStringLiteral("CREATE TABLE satislar (no INTEGER PRIMARY KEY, barkod TEXT)")));
        } else if (kind == QLatin1String("another program's database")) {
            ip = file = outside.filePath(QStringLiteral("notlar.db"));
            QVERIFY(sqlite(file, QStringLiteral("CREATE TABLE notlar (no INTEGER PRIMARY KEY, metin TEXT)")));
        } else if (kind == QLatin1String("an empty file")) {
            ip = file = outside.filePath(QStringLiteral("bos.db"));
            QFile empty(file);
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::DatabaseFile, ip,
                                folder.filePath(platform::SettingsFileName));
        const QByteArray before = bytesOf(file);
        const bool shops = kind == QLatin1String("the shop's database");

        QProcess program;
        startProgram(program, folder.path(), QStringLiteral("start"));
        QVERIFY(program.waitForStarted());
        const QByteArray said = nextLine(program);
        if (shops) {
            QCOMPARE(said, kSignIn);
            QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        } else {
            QVERIFY2(said.startsWith(kProblem) && said.contains(QFileInfo(file).fileName().toUtf8()), said.constData());
        }
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), shops ? 0 : 1);
        if (!shops) {
            QCOMPARE(bytesOf(file), before);
            QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
        }
    }

    // The system's request to end while a long write runs: the write stops
    // at its next step and the program waits for it, then ends as its own
    // close does. The write is whole or taken back, no lock file is left.
    void aLongWriteEndsWholeOrTakenBack_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("signal");
        QTest::newRow("bulk price change, SIGTERM") << QStringLiteral("bulk change") << int(SIGTERM);
        QTest::newRow("bulk price change, SIGHUP") << QStringLiteral("bulk change") << int(SIGHUP);
        QTest::newRow("product import, SIGTERM") << QStringLiteral("import") << int(SIGTERM);
        QTest::newRow("undo of a change, SIGTERM") << QStringLiteral("undo") << int(SIGTERM);
    }

    void aLongWriteEndsWholeOrTakenBack()
    {
        QFETCH(QString, scene);
        QFETCH(int, signal);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        qputenv("XDG_CONFIG_HOME", outside.filePath(QStringLiteral("config")).toUtf8());
        const QDir folder(outside.filePath(QStringLiteral("DALVEXPOS")));
        QVERIFY(programsetup::ensureProgramFolder(folder.path()).result.ok());
        const QString database = folder.filePath(programsetup::mainDatabaseName());
        {
            const platform::ScopedConnection shop = platform::ScopedConnection::sqliteFile(database);
            QSqlQuery products(shop.database());
            QVERIFY(products.exec(
                QStringLiteral("INSERT INTO urunler (barkod, urun, gelis, satis, satis2, satis3, stok, a, grub) "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "SELECT '869' || substr('0000000000' || i, -10), 'ÜRÜN ' || i, 5, %2, %2, %2, 0, 'ADET', 'GIDA' FROM n")
                    .arg(kProducts)
                    .arg(kOldPrice.toDouble())));
        }

        QProcess program;
        startProgram(program, folder.path(), scene);
        QVERIFY(program.waitForStarted());
        QCOMPARE(nextLine(program), kWriting);
        QCOMPARE(nextLine(program), kHalfway);
        // Under way: its owner's lock file beside the database.
        QVERIFY(!lockFilesIn(folder).isEmpty());
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // Stopped at a step, not run to its end.
        QVERIFY(!program.readAllStandardOutput().contains(kWritten));
        QCOMPARE(lockFilesIn(folder), QStringList());
        QVERIFY(!QFile::exists(database + QStringLiteral("-wal")));

        const platform::ScopedConnection shop = platform::ScopedConnection::sqliteFile(database);
        const auto count = [&shop](const QString &sql) {
            QSqlQuery query(shop.database());
            return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
        };
        if (scene == QLatin1String("import")) {
            const int imported = count(QStringLiteral("SELECT COUNT(*) FROM urunler WHERE barkod LIKE '770%'"));
            QVERIFY2(imported == 0 || imported == kProducts, qPrintable(QString::number(imported)));
        } else {
            const int changed = count(QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satis = %1 AND satis2 = %1 "
                                                     "AND satis3 = %1")
                                          .arg(kNewPrice.toDouble()));
            QVERIFY2(changed == 0 || changed == kProducts, qPrintable(QString::number(changed)));
        }
    }

    // A program that has just made its database completes writes that
    // tills left unfinished while its first manager's password is still
    // shown, unanswered: the watcher starts with the program.
    void aNewDatabaseCompletesWritesBeforeItsPasswordIsAnswered_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite: a new program folder") << QStringLiteral("sqlite");
        QTest::newRow("postgres: an empty server database") << QStringLiteral("postgres");
    }

    void aNewDatabaseCompletesWritesBeforeItsPasswordIsAnswered()
    {
        QFETCH(QString, engine);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        qputenv("XDG_CONFIG_HOME", outside.filePath(QStringLiteral("config")).toUtf8());
        QString folder = outside.filePath(QStringLiteral("DALVEXPOS"));
        std::unique_ptr<testsupport::TempProgramFolder> serverFolder;
        std::unique_ptr<testsupport::PgDatabase> server;
        if (engine == QLatin1String("postgres")) {
            server = std::make_unique<testsupport::PgDatabase>();
            DALVEX_REQUIRE_SERVICE(server->isAvailable(), server->error());
            serverFolder = std::make_unique<testsupport::TempProgramFolder>();
            QVERIFY(serverFolder->isValid());
            testsupport::pointAtServer(*serverFolder, *server);
            folder = serverFolder->path();
        }

        QProcess program;
        startProgram(program, folder, QStringLiteral("new database"));
        QVERIFY(program.waitForStarted());
        QByteArray said;
        const QDeadlineTimer started(120000);
        while (!said.contains("İlk yönetici şifresi") && program.state() == QProcess::Running && !started.hasExpired())
            said = nextLine(program);
        QVERIFY2(said.contains("İlk yönetici şifresi"), said.constData());

        // A change whose till died while staging it: the watcher drops it,
        // and leaves its user the word.
        const platform::ScopedConnection shop =
            server ? server->connect()
                   : platform::ScopedConnection::sqliteFile(
                         QDir(folder).filePath(programsetup::mainDatabaseName()));
        QSqlDatabase database = shop.database();
        QVERIFY(testsupport::run(
            QStringLiteral("INSERT INTO toplu_is (tur, durum, uygulanan, kullanici, aciklama) VALUES (?, ?, 0, ?, ?)"),
            {products::excelimport::kProductSheet, QStringLiteral("HAZIRLANIYOR"), QStringLiteral("KASA"),
             QStringLiteral("deneme")},
            database));
        const auto left = [&database] {
            return testsupport::rows(QStringLiteral("SELECT COUNT(*) FROM toplu_is"), {}, database).value(0).value(0).toInt();
        };
        QVERIFY(waitFor([&left] { return left() == 0; }, 15000));
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT kullanici, ekran FROM uzunyazimbildirim"), {}, database),
                 (QList<QVariantList>{{QStringLiteral("KASA"), products::excelimport::kProductSheet}}));
        program.kill();
        QVERIFY(program.waitForFinished());
    }
};

int main(int argc, char *argv[])
{
    if (runsAsTheProgram()) {
        QByteArray program("dalvexpos");
        QByteArray dirFlag("--dir");
        QByteArray dir = qgetenv(kProgramFolder);
        char *arguments[] = {program.data(), dirFlag.data(), dir.data(), nullptr};
        return dalvexProgramMain(3, arguments);
    }
    QCoreApplication app(argc, argv);
    tst_programend test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programend.moc"
