/*
 * Checks which monitor the customer screen gets at sign-in, when it is asked to close, how its
 * slides advance and which medium the setting picks. A fake monitor source reads m_monitors, so a
 * test "plugs in" or "removes" a monitor by changing that number. monitorAtSignIn() has to run
 * before the count and mirroring checks, because they look at the state it leaves. Slides and
 * settings live in one temporary program folder shared by the tests.
 */
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "devices/customerscreen.h"
#include "devices/mdlmonitors.h"
#include "platform/programfolder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace customerscreen = devices::customerscreen;

namespace {

// Lays the monitors side by side: for count 2, DP-0 starts at x = 0 and DP-1 at x = 1366. The last
// value of a record is true for the first monitor alone.
QList<mdlMonitors::MonitorRecord> monitors(int count)
{
    QList<mdlMonitors::MonitorRecord> records;
    for (int i = 0; i < count; ++i)
        records.append({QStringLiteral("DP-%1").arg(i), QRect(i * 1366, 0, 1366, 768), i == 0});
    return records;
}

}  // namespace

class tst_customerscreen : public QObject {
    Q_OBJECT

private:
    int m_monitors = 1;
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        platform::setProgramFolder(m_folder.path());
        QVERIFY(QDir(m_folder.path()).mkpath("slayt"));
        // The lambda reads m_monitors on each call, so a later change of the member shows at the
        // next count without setting the source again.
        mdlMonitors::SetMonitorSource([this] { return monitors(m_monitors); });
    }

    void signInPlacesTheScreenOnTheSecondMonitor_data()
    {
        QTest::addColumn<int>("found");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("count");
        QTest::newRow("two monitors") << 2 << "GÖSTER" << true << 2;
        QTest::newRow("setting missing") << 2 << "" << true << 2;
        // Two monitors are found, yet the setting brings the reported count down to 1, which also
        // turns mirrorsScaleDisplays() off.
        QTest::newRow("hidden by the setting") << 2 << "GİZLE" << false << 1;
        QTest::newRow("one monitor") << 1 << "GÖSTER" << false << 1;
        // A third monitor keeps the screen away, but the count stays 3, so the scale displays are
        // still mirrored while the sale is not.
        QTest::newRow("three monitors") << 3 << "GÖSTER" << false << 3;
    }

    void signInPlacesTheScreenOnTheSecondMonitor()
    {
        QFETCH(int, found);
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        QFETCH(int, count);
        m_monitors = found;
        const std::optional<mdlMonitors::MonitorRecord> monitor = customerscreen::monitorAtSignIn(setting);
        QCOMPARE(monitor.has_value(), shown);
        QCOMPARE(mdlMonitors::MonitorCount(), count);
        // Without a screen the optional is empty and must not be dereferenced. 1366 is the left
        // edge of the second monitor.
        if (shown)
            QCOMPARE(monitor->geometry.left(), 1366);
        QCOMPARE(customerscreen::mirrorsSale(false), shown);
        QVERIFY(!customerscreen::mirrorsSale(true));
        QCOMPARE(customerscreen::mirrorsScaleDisplays(), count > 1);
    }

    void checkClosesTheScreenWhenAMonitorGoes()
    {
        m_monitors = 2;
        customerscreen::monitorAtSignIn("GİZLE");
        customerscreen::MonitorWatch watch;
        QSignalSpy closes(&watch, &customerscreen::MonitorWatch::closeRequested);
        // The recount ends the forced single monitor.
        watch.check();
        QCOMPARE(mdlMonitors::MonitorCount(), 2);
        QCOMPARE(closes.size(), 0);
        // Going from 2 monitors to 1 is what requests the close; the earlier recount from 1 to 2
        // did not.
        m_monitors = 1;
        watch.check();
        QCOMPARE(closes.size(), 1);
    }

    void slidesGoRoundAndMissingOnesKeepThePicture()
    {
        for (int n : {1, 2, 3}) {
            QFile slide(m_folder.filePath(QStringLiteral("slayt/%1.jpg").arg(n)));
            QVERIFY(slide.open(QIODevice::WriteOnly));
        }
        customerscreen::SlideShow slides;
        QCOMPARE(slides.number(), 1);
        QCOMPARE(slides.advance(), std::optional<QString>(slides.path(2)));
        QCOMPARE(slides.advance(), std::optional<QString>(slides.path(3)));
        // Slides 4 to 10 have no file: advance() returns nothing, yet the number moves on. The
        // call after 10 wraps round to 1.
        for (int n = 4; n <= 10; ++n) {
            QCOMPARE(slides.advance(), std::nullopt);
            QCOMPARE(slides.number(), n);
        }
        QCOMPARE(slides.advance(), std::optional<QString>(slides.path(1)));
        QVERIFY(slides.path(1).endsWith("/slayt/1.jpg"));
    }

    void mediaFollowsTheSetting()
    {
        const QString file = m_folder.filePath("ZELTO.dll");
        ayarmodul::WriteSetting("ayar", settings::key::CustomerScreenMedia, "RESİM", file);
        QVERIFY(customerscreen::showsSlides());
        QVERIFY(!customerscreen::playsVideo());
        ayarmodul::WriteSetting("ayar", settings::key::CustomerScreenMedia, "VİDEO", file);
        QVERIFY(!customerscreen::showsSlides());
        QVERIFY(customerscreen::playsVideo());
        QVERIFY(customerscreen::videoPath().endsWith("/slayt/a.mp4"));
    }
};

QTEST_MAIN(tst_customerscreen)
#include "tst_customerscreen.moc"
