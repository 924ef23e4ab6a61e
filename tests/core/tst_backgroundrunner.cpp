#include "core/backgroundrunner.h"

#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

using background::Runner;

class tst_backgroundrunner : public QObject {
    Q_OBJECT

private slots:
    // A run overtaken by a newer one hands nothing back and is asked to
    // stop; the newest run's results and end arrive, in order.
    void theNewestRunWins()
    {
        Runner runner;
        QSemaphore release;
        std::atomic<bool> olderStopped{false};
        QStringList delivered;
        runner.start(
            [&](Runner::Run run) {
                const auto stopped = Runner::stopTest();
                release.acquire();
                olderStopped = stopped();
                runner.handBack(run, [&] { delivered << "older"; });
            },
            [&] { delivered << "older done"; });
        const Runner::Run newer = runner.start(
            [&](Runner::Run run) {
                runner.handBack(run, [&] { delivered << "first rows"; });
                runner.handBack(run, [&] { delivered << "every row"; });
            },
            [&] { delivered << "newer done"; });
        QVERIFY(runner.isNewest(newer));
        release.release();
        QTRY_VERIFY(!runner.isPending());
        QVERIFY(olderStopped);
        QCOMPARE(delivered, QStringList({"first rows", "every row", "newer done"}));
    }

    // Overtaking without a new run drops what the runs under way hand back;
    // finish() waits for them and delivers what is due at once.
    void overtakeAndFinish()
    {
        Runner runner;
        int delivered = 0;
        runner.start([&](Runner::Run run) { runner.handBack(run, [&] { ++delivered; }); });
        runner.finish();
        QCOMPARE(delivered, 1);
        QVERIFY(!runner.isWorking());

        QSemaphore release;
        runner.start([&](Runner::Run run) {
            release.acquire();
            runner.handBack(run, [&] { ++delivered; });
        });
        QVERIFY(runner.isWorking());
        runner.overtake();
        release.release();
        runner.finish();
        QCOMPARE(delivered, 1);
    }

    // A runner that goes asks its runs to stop and waits for them: nothing
    // they hand back reaches an owner that is gone.
    void goingWaitsForItsRuns()
    {
        std::atomic<bool> ended{false};
        int delivered = 0;
        {
            auto runner = std::make_unique<Runner>();
            Runner *owner = runner.get();
            runner->start([&, owner](Runner::Run run) {
                const auto stopped = Runner::stopTest();
                while (!stopped())
                    QThread::msleep(1);
                owner->handBack(run, [&] { ++delivered; });
                ended = true;
            });
        }
        QVERIFY(ended);
        QCoreApplication::processEvents();
        QCOMPARE(delivered, 0);
    }

    // A runner told so asks its runs to stop as the program ends and waits
    // for them, and nothing of them is delivered any more.
    void stopsAtTheProgramsEnd()
    {
        Runner runner;
        runner.stopAtProgramEnd();
        std::atomic<bool> ended{false};
        bool done = false;
        runner.start(
            [&](Runner::Run) {
                const auto stopped = Runner::stopTest();
                while (!stopped())
                    QThread::msleep(1);
                ended = true;
            },
            [&] { done = true; });
        // As the program ends: its windows stay as they are.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(ended);
        QCoreApplication::processEvents();
        QVERIFY(!done);
    }
};

QTEST_GUILESS_MAIN(tst_backgroundrunner)
#include "tst_backgroundrunner.moc"
