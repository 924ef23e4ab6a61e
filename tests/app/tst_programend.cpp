// The program ends on the system's request (SIGTERM at shutdown or logout,
// SIGHUP when the session goes) as on its own close: a video being copied
// is stopped with no part of it left, and the database is closed, its
// write-ahead log folded into the file. A part that an earlier run left is
// removed at start. The program runs as a process of its own, this test
// program started again as the program.

#include "core/programsetup.h"
#include "core/ui/frmlogin.h"
#include "core/ui/servis.h"
#include "support/screensupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

int dalvexProgramMain(int argc, char *argv[]);

namespace {

const char *const kProgramFolder = "DALVEX_TEST_PROGRAM_FOLDER";
const char *const kVideo = "DALVEX_TEST_VIDEO";
const QByteArray kCopying = "kopyalaniyor";

bool runsAsTheProgram()
{
    return qEnvironmentVariableIsSet(kProgramFolder);
}

// In the program: once the sign-in shows, the design screen uploads the
// video, and the test is told.
void uploadOnceRunning()
{
    if (!runsAsTheProgram())
        return;
    testsupport::onceRunning([] { return testsupport::shownWindow<frmlogin>() != nullptr; }, [] {
        servis::setFileChooser([](QWidget *, const QString &) { return qEnvironmentVariable(kVideo); });
        auto *screen = new servis;
        screen->show();
        screen->findChild<QAbstractButton *>(QStringLiteral("resim10"))->click();
        std::fputs((kCopying + '\n').constData(), stdout);
        std::fflush(stdout);
    });
}

bool waitFor(const std::function<bool()> &condition, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QThread::msleep(10);
    return condition();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(uploadOnceRunning)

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
        QFile leftover(slayt.filePath(QStringLiteral("3.jpg.part")));
        QVERIFY(leftover.open(QIODevice::WriteOnly) && leftover.write("yarım") > 0);
        leftover.close();
        QFile kept(slayt.filePath(QStringLiteral("3.jpg")));
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("resim") > 0);
        kept.close();
        // Long enough to be under way when the request comes; a file with
        // holes, so it takes no room.
        QFile video(outside.filePath(QStringLiteral("uzun.mp4")));
        QVERIFY(video.open(QIODevice::WriteOnly) && video.resize(qint64(16) << 30));
        video.close();

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kProgramFolder), folder.path());
        environment.insert(QString::fromLatin1(kVideo), video.fileName());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForStarted());
        const QDeadlineTimer started(120000);
        while (!program.canReadLine() && program.state() == QProcess::Running && !started.hasExpired())
            program.waitForReadyRead(100);
        QCOMPARE(program.readLine().trimmed(), kCopying);

        QVERIFY(!leftover.exists());
        QVERIFY(kept.exists());
        const QString part = slayt.filePath(QStringLiteral("a.mp4.part"));
        QVERIFY(waitFor([&part] { return QFileInfo(part).size() > 0; }, 30000));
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
