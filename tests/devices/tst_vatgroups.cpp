// The serial register's and EFT-POS terminal's frames, received by the test
// playing the device on the services' pseudo-terminal pair.
#include "devices/ptypair.h"
#include "devices/vatgroupframes.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace vg = devices::vatgroups;

class tst_vatgroups : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<PtyPair> m_pty;
    QList<vg::Group> m_groups;

    std::unique_ptr<vg::GroupSender> sender(const QByteArray &prefix)
    {
        return std::make_unique<vg::GroupSender>(prefix, [this](int n) { return m_groups.at(n - 1); });
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY(m_folder->isValid());
        m_pty = std::make_unique<PtyPair>(m_folder->settingsFile());
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        QVERIFY(m_pty->openDevice());
        m_groups.clear();
        for (int n = 1; n <= vg::kGroups; ++n)
            m_groups << vg::Group{QString::number(n), QStringLiteral("0000%1").arg(n), "0"};
    }

    void cleanup()
    {
        m_pty.reset();
        m_folder.reset();
    }

    void frameLayout()
    {
        QCOMPARE(vg::frame(vg::kRegisterPrefix, {"18", "00001", "1250"}), QByteArray("29000011250" "0\r"));
        QCOMPARE(vg::frame(vg::kTerminalPrefix, {"8", "AB", " 7,50"}), QByteArray("27AB 7,50" "0\r"));
        QVERIFY(vg::Group({"", "00001", "5"}).isSkipped());
        QVERIFY(vg::Group({"8", "00001", "0"}).isSkipped());
        QVERIFY(!vg::Group({"8", "00001", "0,00"}).isSkipped());
    }

    // The test buttons write to port 3: once, or ten times opening and
    // closing the port each time; a port that does not open says why.
    void testFramesGoToPort3()
    {
        auto frames = sender(vg::kTerminalPrefix);
        const core::Result closed = frames->sendTest(vg::kTerminalTestFrame, 1);
        QVERIFY(closed.hasFailed());
        QVERIFY(closed.message().startsWith("Test gönderilemedi: ") && closed.message().size() > 20);
        QVERIFY(m_pty->connectPort(vg::kTestPort));
        const core::Result once = frames->sendTest(vg::kTerminalTestFrame, 1);
        QVERIFY2(once.ok(), qPrintable(once.message()));
        QCOMPARE(m_pty->receive(14), QByteArray("2700002003400\r"));
        const core::Result tenTimes = frames->sendTest(vg::kRegisterTestFrame, vg::kRepeatedTests);
        QVERIFY2(tenTimes.ok(), qPrintable(tenTimes.message()));
        QCOMPARE(m_pty->receive(140), QByteArray("2910004013400\r").repeated(10));
    }

    // Groups 1 and 3 filled: two frames a second apart; a group without a
    // rate is skipped even with a total; a zero written with decimals is sent.
    void theSequenceSendsTheFilledGroups()
    {
        m_groups[0].total = "1250";
        m_groups[1].rate.clear();
        m_groups[1].total = "99";
        m_groups[2].total = "7";
        m_groups[4].total = "0,00";
        QVERIFY(m_pty->connectPort(4));
        auto frames = sender(vg::kRegisterPrefix);
        frames->setPortText("4");
        frames->setPortText("KAPALI");
        QCOMPARE(frames->portNumber(), 4);
        QSignalSpy sent(frames.get(), &vg::GroupSender::frameSent);
        QSignalSpy finished(frames.get(), &vg::GroupSender::finished);
        QElapsedTimer clock;
        QList<qint64> sentAt;
        connect(frames.get(), &vg::GroupSender::frameSent, this, [&] { sentAt << clock.elapsed(); });
        clock.start();
        frames->start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).at(0).toInt(), 1);
        QCOMPARE(sent.at(1).at(0).toInt(), 3);
        QCOMPARE(sent.at(2).at(0).toInt(), 5);
        QCOMPARE(m_pty->receive(13 + 10 + 13),
                 QByteArray("29000011250" "0\r" "290000370\r" "29000050,000\r"));
        // The next group is handled a second after a sent frame.
        QVERIFY(sentAt.at(1) - sentAt.at(0) >= 900);
    }

    // With every total "0" nothing is sent.
    void nothingFilledSendsNothing()
    {
        QVERIFY(m_pty->connectPort(1));
        auto frames = sender(vg::kTerminalPrefix);
        QSignalSpy sent(frames.get(), &vg::GroupSender::frameSent);
        QSignalSpy finished(frames.get(), &vg::GroupSender::finished);
        frames->start();
        QVERIFY(finished.wait(5000));
        QCOMPARE(sent.size(), 0);
        QCOMPARE(m_pty->receive(1, 300), QByteArray());
    }
};

QTEST_MAIN(tst_vatgroups)
#include "tst_vatgroups.moc"
