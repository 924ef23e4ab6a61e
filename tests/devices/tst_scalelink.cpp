#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/scalelink.h"
#include "devices/scalemodels.h"
#include "devices/scalepanel.h"
#include "ptypair.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using devices::ScaleLink;
using devices::ScalePanel;
using devices::scale::Command;
using devices::scale::CommandStep;
using weighing::ScaleWeight;

Q_DECLARE_METATYPE(devices::ScaleSaleLine)

namespace {

// What the poll leaves in the net display when it reads nothing.
const QString kUnchanged = QStringLiteral("9,999");
const QString kNoFrame = weighing::kUnreadableCaption;
const QString kOverRange = weighing::kOverRangeCaption;

settings::Store &store()
{
    return settings::Store::instance();
}

// The command table in words: K17, K32, T, TK, ZK, W (W CR LF), $ and P, a
// pause of half a second before the next write.
QList<CommandStep> stepsOf(const QString &words)
{
    QList<CommandStep> steps;
    int pause = 0;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("P")) {
            pause = 500;
            continue;
        }
        QByteArray bytes;
        if (word == QLatin1String("K17"))
            bytes = QByteArray("KEY17") + char(0xAF) + "\r\n";
        else if (word == QLatin1String("K32"))
            bytes = QByteArray("KEY32") + char(0xB2) + "\r\n";
        else if (word == QLatin1String("TK"))
            bytes = "<TK>\t";
        else if (word == QLatin1String("ZK"))
            bytes = "<ZK>\t";
        else if (word == QLatin1String("W"))
            bytes = "W\r\n";
        else
            bytes = word.toLatin1();
        // Writes without a pause between them go out as one.
        if (pause == 0 && !steps.isEmpty())
            steps.last().bytes += bytes;
        else
            steps.append({bytes, pause});
        pause = 0;
    }
    return steps;
}

QByteArray bytesOf(const QList<CommandStep> &steps)
{
    QByteArray bytes;
    for (const CommandStep &step : steps)
        bytes += step.bytes;
    return bytes;
}

// A scale that is asked for its weight starts each reply afresh; the others
// stream, and reading may begin in the middle of a frame.
bool isAsked(int model)
{
    const devices::scale::ModelRow &row = devices::scale::modelRow(model);
    return !row.request.isEmpty() || row.replyLayout;
}

// A scale on the device side of the pty, in a thread of its own: it sends
// its frame one byte at a time at the pace of a serial line, back to back,
// or (asked) one frame whenever requests have come since the last. It may
// halt inside each frame, after `pauseAfter` bytes, so that a poll surely
// reads the frame's head alone.
class StreamingScale {
public:
    StreamingScale(const QByteArray &frame, std::chrono::microseconds perByte, bool asked, qsizetype pauseAfter = -1,
                   std::chrono::milliseconds pause = {})
        : m_frame(frame), m_perByte(perByte), m_asked(asked), m_pauseAfter(pauseAfter), m_pause(pause)
    {
    }
    ~StreamingScale() { stop(); }

    bool start()
    {
        m_fd = ::open(qgetenv("DALVEX_TEST_PTY_B").constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return false;
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    bool requested()
    {
        char bytes[256];
        bool asked = false;
        for (ssize_t got = ::read(m_fd, bytes, sizeof bytes); got > 0; got = ::read(m_fd, bytes, sizeof bytes))
            asked = asked || QByteArray(bytes, got).contains('\n');
        return asked;
    }

    void run()
    {
        bool pending = false;
        while (!m_stop) {
            pending = (m_asked && requested()) || pending;
            if (m_asked && !pending) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            pending = false;
            for (qsizetype at = 0; at < m_frame.size(); ++at) {
                if (m_stop || ::write(m_fd, m_frame.constData() + at, 1) != 1)
                    return;
                std::this_thread::sleep_for(at + 1 == m_pauseAfter ? m_pause + m_perByte : m_perByte);
            }
        }
    }

    QByteArray m_frame;
    std::chrono::microseconds m_perByte;
    bool m_asked;
    qsizetype m_pauseAfter;
    std::chrono::milliseconds m_pause;
    int m_fd = -1;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

const QList<Command> kCommands{Command::Tare,           Command::MixedModeTare, Command::AfterSaleTare,
                               Command::LeaveMixedMode, Command::Zero,          Command::ProductPicked};

// Per model: tare button, mixed-mode tare, after-sale tare, leaving mixed
// mode, zero, product picked.
const QList<QStringList> kCommandTable{
    /* 0 */ {"K17", "K17 P K17", "K17", "K17", "", "W"},
    /* 1 */ {"T", "T", "T", "T", "K32", ""},
    /* 2 */ {"K17", "K17 P K17", "K17", "K17", "K32", ""},
    /* 3 */ {"", "P K17", "", "", "", ""},
    /* 4 */ {"K17 T", "K17 P K17", "K17", "K17", "K32", ""},
    /* 5 */ {"K17", "K17 P K17", "K17", "K17", "K32", ""},
    /* 6 */ {"K17", "", "", "K17", "", ""},
    /* 7 */ {"T", "T", "", "T", "", ""},
    /* 8 */ {"T", "T", "", "T", "", ""},
    /* 9 */ {"", "", "", "", "", ""},
    /* 10 */ {"", "", "", "", "", "W"},
    /* 11 */ {"", "", "", "", "", "$"},
    /* 12 */ {"", "", "", "", "", ""},
    /* 13 */ {"", "", "", "", "", ""},
    /* 14 */ {"K17 T", "", "", "K17", "", ""},
    /* 15 */ {"K17 T", "K17 P K17", "", "K17", "K32", ""},
    /* 16 */ {"K17 T", "K17 P K17", "", "K17", "K32", ""},
    /* 17 */ {"K17 T", "K17 P K17", "", "K17 T", "K32", ""},
    /* 18 */ {"K17 T", "K17 P K17", "", "K17", "K32", ""},
    /* 19 */ {"K17 T", "K17 P K17", "", "K17", "K32", ""},
    /* 20 */ {"T K17", "T", "K17 T", "T", "T", ""},
    /* 21 */ {"TK", "P TK", "TK", "TK", "ZK", ""},
    /* 22 */ {"", "", "", "", "", ""},
};

}  // namespace

class tst_scalelink : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<ScaleLink> m_link;
    std::unique_ptr<ScalePanel> m_panel;

    void requirePty()
    {
        DALVEX_REQUIRE_SERVICE(m_pty->isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
    }

    // A scale of the model on the port, opened but not polling by itself.
    bool openScale(int model, int port = 1)
    {
        store().setPosition(settings::key::ScaleModel, model);
        store().setText(settings::key::ScalePort, QString::number(port));
        store().setText(settings::key::ScaleBaudRate, "9600");
        return m_link->open(devices::ScaleLinkConfig::fromSettings());
    }

    // The net display before a poll: a weight no frame of the tests sends.
    void showUnchanged() { showWeight(9999); }

    void showWeight(qint64 grams)
    {
        devices::scale::Reading reading;
        reading.weight = ScaleWeight::of(Quantity::fromThousandths(grams));
        m_panel->take(reading);
    }

    QString shownNet() const
    {
        return weighing::caption(m_panel->net());
    }

    // The same on port 2, which leads nowhere until connected.
    bool openMissingScale(int model)
    {
        m_pty->disconnectPort(2);
        return openScale(model, 2);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<devices::ScaleSaleLine>();
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        store().load();
        m_pty = std::make_unique<PtyPair>(m_folder->settingsFile());
    }

    void init()
    {
        m_link = std::make_unique<ScaleLink>();
        m_panel = std::make_unique<ScalePanel>();
        m_panel->attach(*m_link);
        if (m_pty->isAvailable()) {
            QVERIFY(m_pty->connectPort(1));
            QVERIFY(m_pty->openDevice());
        }
    }

    void cleanup()
    {
        m_panel.reset();
        m_link.reset();
        m_pty->closeDevice();
    }

    void serialSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::newRow("scale") << "9600,N,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8
                               << int(QSerialPort::OneStop);
        QTest::newRow("even, 7 bits, 2 stop") << "2400,E,7,2" << true << 2400 << int(QSerialPort::EvenParity) << 7
                                              << int(QSerialPort::TwoStop);
        QTest::newRow("one and a half stop") << "19200,o,8,1.5" << true << 19200 << int(QSerialPort::OddParity)
                                             << 8 << int(QSerialPort::OneAndHalfStop);
        QTest::newRow("speed missing") << ",N,8,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("nine data bits") << "9600,N,9,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("unknown parity") << "9600,X,8,1" << false << 0 << 0 << 0 << 0;
    }

    void serialSettings()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<devices::SerialSettings> parsed = devices::parseSerialSettings(text);
        QCOMPARE(parsed.has_value(), valid);
        if (!valid)
            return;
        QTEST(int(parsed->baudRate), "baud");
        QTEST(int(parsed->parity), "parity");
        QTEST(int(parsed->dataBits), "dataBits");
        QTEST(int(parsed->stopBits), "stopBits");
    }

    void portNumbersMapToDevices()
    {
        const QString file = m_folder->settingsFile();
        const QString key = settings::key::SerialDevicePrefix;
        ayarmodul::WriteSetting("ayar", key, "", file);
        QCOMPARE(devices::serialDevicePath("1"), QString("/dev/ttyS0"));
        QCOMPARE(devices::serialDevicePath(" 20 "), QString("/dev/ttyS19"));
        QCOMPARE(devices::serialDevicePath("KAPALI"), QString());
        QCOMPARE(devices::serialDevicePath("21"), QString());
        ayarmodul::WriteSetting("ayar", key, "/dev/ttyUSB", file);
        QCOMPARE(devices::serialDevicePath("2"), QString("/dev/ttyUSB1"));
        m_pty = std::make_unique<PtyPair>(file);  // back to the test's own links
    }

    void configFromSettings()
    {
        store().setPosition(settings::key::ScaleModel, 0);
        store().setText(settings::key::ScalePort, "KAPALI");
        QVERIFY(!devices::ScaleLinkConfig::fromSettings().hasScale());
        QVERIFY(!m_link->start(devices::ScaleLinkConfig::fromSettings()));

        store().setPosition(settings::key::ScaleModel, 7);
        store().setText(settings::key::ScalePort, "3");
        store().setText(settings::key::ScaleBaudRate, "19200");
        const devices::ScaleLinkConfig config = devices::ScaleLinkConfig::fromSettings();
        QCOMPARE(config.model, 7);
        QCOMPARE(config.portNumber, QString("3"));
        QCOMPARE(config.settingsText, QString("19200,N,8,1"));
        QCOMPARE(devices::scale::modelRow(0).pollMs, 100);
        QCOMPARE(devices::scale::modelRow(7).pollMs, 300);
    }

    void pollReadsEveryModel_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QByteArray>("request");

        const QByteArray tem("X  01.250 kg    t\r\n");  // "t" at 17, the field 15 before it
        // A line without the marker and its whole field is no frame: the
        // display says so; over the bound it says that.
        QTest::newRow("0 stable reply") << 0 << QByteArray("ST N 012 01.250 0020.00 0025.00\r\n") << "1,250"
                                        << QByteArray("W\r\n");
        QTest::newRow("0 empty scale") << 0 << QByteArray("ST N 000 00.000 0000.00 0000.00\r\n") << "0,000"
                                       << QByteArray("W\r\n");
        QTest::newRow("0 moving reply") << 0 << QByteArray("NT N 000 02.105 0000.00 0000.00\r\n") << "2,105"
                                        << QByteArray("W\r\n");
        QTest::newRow("1 S marker") << 1 << QByteArray("S 01.250kg      \r\n") << "1,250" << QByteArray();
        QTest::newRow("1 no marker: no frame") << 1 << QByteArray("  12.5 kg       \r\n") << kNoFrame
                                               << QByteArray();
        QTest::newRow("2 .: marker") << 2 << QByteArray("NET.:  1.234 kg  \r\n") << "1,234" << QByteArray();
        QTest::newRow("2 no marker") << 2 << QByteArray("NET   1.234 kg  \r\n") << kNoFrame << QByteArray();
        QTest::newRow("3 t after 16") << 3 << tem << "1,250" << QByteArray();
        QTest::newRow("3 no t: no frame") << 3 << QByteArray("X  01.250 kg\r\n") << kNoFrame << QByteArray();
        QTest::newRow("4 t after 16") << 4 << tem << "1,250" << QByteArray();
        QTest::newRow("4 no t: no frame") << 4 << QByteArray("X  01.250 kg\r\n") << kNoFrame << QByteArray();
        QTest::newRow("5 blank marker") << 5 << QByteArray("W 0001250 g     \r\n") << "1,250" << QByteArray();
        QTest::newRow("6 plus after 11") << 6 << QByteArray("ST,NT,0000 +0001250   \r\n") << "1,250"
                                         << QByteArray();
        QTest::newRow("6 over the bound") << 6 << QByteArray("ST,NT,0000 +0065000   \r\n") << kOverRange
                                       << QByteArray();
        QTest::newRow("6 no plus: no frame") << 6 << QByteArray("ST,NT,0000 0001250\r\n") << kNoFrame
                                             << QByteArray();
        QTest::newRow("7 kg marker") << 7 << QByteArray("ST,GS, 001250 kg\r\n") << "1,250" << QByteArray();
        QTest::newRow("8 number reply") << 8 << QByteArray("001250\r\n") << "1,250" << QByteArray("$\r\n");
        QTest::newRow("8 no number: no frame") << 8 << QByteArray("ERR\r\n") << kNoFrame << QByteArray("$\r\n");
        QTest::newRow("9 @ marker") << 9 << QByteArray("@ 01.250  \r\n") << "1,250" << QByteArray();
        QTest::newRow("10 reads nothing") << 10 << QByteArray("001250\r\n") << kUnchanged << QByteArray();
        QTest::newRow("11 reads nothing") << 11 << QByteArray("001250\r\n") << kUnchanged << QByteArray();
        QTest::newRow("12 g marker") << 12 << QByteArray("ST,+  1.250g          \r\n") << "1,250"
                                                   << QByteArray();
        QTest::newRow("13 ST marker") << 13 << QByteArray("ST,GS,  1.250kg\r\n") << "1,250" << QByteArray();
        QTest::newRow("14 S,G marker") << 14 << QByteArray("S,G,  +1.250kg\r\n") << "1,250" << QByteArray();
        QTest::newRow("15 blank-separated") << 15 << QByteArray("W 01.250 kg\r\n") << "1,250" << QByteArray();
        QTest::newRow("15 too short") << 15 << QByteArray("W 1 k\r\n") << kNoFrame << QByteArray();
        QTest::newRow("15 blanks too far apart") << 15 << QByteArray("W 0001.2500 kg\r\n") << kNoFrame
                                                 << QByteArray();
        QTest::newRow("15 long rest fails the length test")
            << 15 << QByteArray("ABCDEFGHIJKLMNOP 01.25 XXXXXXXXXXXXXXXXXXXXXX\r\n") << kNoFrame << QByteArray();
        QTest::newRow("16 t after 16") << 16 << tem << "1,250" << QByteArray();
        QTest::newRow("16 no t: no frame") << 16 << QByteArray("X  01.250 kg\r\n") << kNoFrame << QByteArray();
        QTest::newRow("17 S with k") << 17 << QByteArray("S 01.250kg      \r\n") << "1,250" << QByteArray();
        QTest::newRow("18 plus, ten characters") << 18 << QByteArray("+  12.345  \r\n") << "12,345" << QByteArray();
        QTest::newRow("18 nine characters: no frame") << 18 << QByteArray("+  12.345\r\n") << kNoFrame
                                                      << QByteArray();
        QTest::newRow("19 kilograms") << 19 << tem << "1,250" << QByteArray();
        QTest::newRow("19 no t: no frame") << 19 << QByteArray("X  01.250 kg\r\n") << kNoFrame << QByteArray();
        QTest::newRow("20 S with k") << 20 << QByteArray("S 01.250kg      \r\n") << "1,250" << QByteArray();
        QTest::newRow("21 S with k") << 21 << QByteArray("S 01.250kg      \r\n") << "1,250" << QByteArray();
        QTest::newRow("22 KG marker") << 22 << QByteArray("ST,GS,  1,250KG   \r\n") << "1,250" << QByteArray();
    }

    void pollReadsEveryModel()
    {
        requirePty();
        QFETCH(int, model);
        QFETCH(QByteArray, reply);
        QFETCH(QString, net);
        QFETCH(QByteArray, request);

        QVERIFY(openScale(model));
        showUnchanged();
        QSignalSpy finished(m_link.get(), &ScaleLink::pollFinished);
        // A streaming scale was sending before: its frame follows a line end.
        const QByteArray sent = (isAsked(model) ? QByteArray() : QByteArray("\r\n")) + reply;
        if (devices::scale::modelRow(model).waitCount) {
            // The poll waits for the bytes without holding up the program.
            m_link->poll();
            QVERIFY(m_link->isPolling());
            m_pty->send(sent);
        } else {
            m_pty->send(sent);
            QTRY_COMPARE(m_link->bytesBuffered(), qint64(sent.size()));
            m_link->poll();
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(shownNet(), net);
        if (!request.isEmpty())
            QCOMPARE(m_pty->receive(request.size()), request);
    }

    void waitingModelGivesUpAfterTheLimit()
    {
        requirePty();
        QVERIFY(openScale(1));
        m_link->setWaitLimitMs(200);
        showUnchanged();
        QSignalSpy finished(m_link.get(), &ScaleLink::pollFinished);
        QSignalSpy read(m_link.get(), &ScaleLink::read);
        m_link->poll();
        m_pty->send("S 001");  // fewer bytes than the model waits for
        QVERIFY(finished.wait(5000));
        QCOMPARE(read.size(), 0);
        QCOMPARE(shownNet(), kUnchanged);
        QVERIFY(!m_link->isPolling());
    }

    // The lamp is grey from the opening until the scale's first reading,
    // green while it answers, and red once it has given no reading for the
    // silence limit, counted in time (a waiting model's empty poll lasts its
    // wait limit); its weight is then cleared, and the next reading shows
    // again, even when it repeats the last one. Garbage is no answer (the
    // display says it cannot read it).
    void lampAndSilence_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("net");
        QTest::newRow("reply boxes") << 0 << QByteArray("ST N 000 01.250 0000.00 0000.00\r\n") << "1,250";
        QTest::newRow("waiting model") << 1 << QByteArray("S 01.250kg      \r\n") << "1,250";
    }

    void lampAndSilence()
    {
        requirePty();
        QFETCH(int, model);
        QFETCH(QByteArray, reply);
        QFETCH(QString, net);
        QSignalSpy lamp(m_link.get(), &ScaleLink::stateChanged);
        QVERIFY(openScale(model));
        QCOMPARE(m_link->state(), devices::ScaleState::Waiting);
        m_link->setWaitLimitMs(20);
        m_link->setSilenceLimitMs(400);
        QSignalSpy finished(m_link.get(), &ScaleLink::pollFinished);
        const auto pollWith = [&](const QByteArray &bytes) {
            const qsizetype before = finished.size();
            if (!bytes.isEmpty()) {
                m_pty->send(bytes);
                QTRY_COMPARE(m_link->bytesBuffered(), qint64(bytes.size()));
            }
            m_link->poll();
            QTRY_COMPARE(finished.size(), before + 1);
        };
        pollWith("\r\nSZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\r\n");
        QCOMPARE(m_link->state(), devices::ScaleState::Waiting);
        QCOMPARE(shownNet(), kNoFrame);
        // Started before the answer the link times its silence from, so that
        // a slow machine can only make this clock read more than the link's.
        QElapsedTimer silence;
        silence.start();
        pollWith(reply);
        QCOMPARE(m_link->state(), devices::ScaleState::Answering);
        QCOMPARE(shownNet(), net);

        // Silent, then only garbage: more empty polls than a count of polls
        // would allow keep it green within the limit; red once it has passed.
        for (int poll = 0; poll < 12; ++poll)
            pollWith({});
        if (silence.elapsed() < 300)
            QCOMPARE(m_link->state(), devices::ScaleState::Answering);
        while (m_link->state() != devices::ScaleState::Silent && silence.elapsed() < 5000)
            pollWith("SZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ\r\n");
        QCOMPARE(m_link->state(), devices::ScaleState::Silent);
        QVERIFY(silence.elapsed() >= 400);
        QVERIFY(!m_panel->net().isWeight() || m_panel->net() == ScaleWeight{});
        pollWith(reply);
        QCOMPARE(shownNet(), net);
        QCOMPARE(m_link->state(), devices::ScaleState::Answering);
        QCOMPARE(lamp.size(), 4);  // waiting, answering, silent, answering
    }

    // A scale that never answers turns red after the limit, never green.
    void silentFromTheStart()
    {
        requirePty();
        QSignalSpy lamp(m_link.get(), &ScaleLink::stateChanged);
        QVERIFY(openScale(1));
        m_link->setWaitLimitMs(20);
        m_link->setSilenceLimitMs(200);
        QElapsedTimer silence;
        silence.start();
        while (m_link->state() != devices::ScaleState::Silent && silence.elapsed() < 5000) {
            m_link->poll();
            QTRY_VERIFY(!m_link->isPolling());
        }
        QCOMPARE(lamp.size(), 2);
        QCOMPARE(lamp.at(0).first().value<devices::ScaleState>(), devices::ScaleState::Waiting);
        QCOMPARE(lamp.at(1).first().value<devices::ScaleState>(), devices::ScaleState::Silent);
    }

    // The lamp of a model the poll does not read (10, 11), with the port
    // open and nothing attached, turns red once the limit has passed.
    void lampOfAModelThePollDoesNotRead_data()
    {
        QTest::addColumn<int>("model");
        QTest::newRow("10") << 10;
        QTest::newRow("11") << 11;
    }

    void lampOfAModelThePollDoesNotRead()
    {
        requirePty();
        QFETCH(int, model);
        QSignalSpy lamp(m_link.get(), &ScaleLink::stateChanged);
        QVERIFY(openScale(model));
        m_link->setSilenceLimitMs(200);
        QTRY_COMPARE(m_link->state(), devices::ScaleState::Silent);
        QCOMPARE(lamp.size(), 2);  // waiting, silent
        // Its weight comes with a command's reply and stays once the lamp
        // turns red again: the scale sends nothing between commands.
        m_pty->send("ST N 000 00.500 0000.00 0000.00\r\n");
        QTRY_VERIFY(m_link->bytesBuffered() > 0);
        m_link->run(Command::Tare);
        QCOMPARE(m_link->state(), devices::ScaleState::Answering);
        QCOMPARE(shownNet(), QString("0,500"));
        QTRY_COMPARE(m_link->state(), devices::ScaleState::Silent);
        QCOMPARE(shownNet(), QString("0,500"));
    }

    // The lamp is timed from the last whole frame, not judged when a poll
    // ends: it turns red while a waiting model's poll still waits.
    void lampTurnsRedWhileAPollWaits()
    {
        requirePty();
        QVERIFY(openScale(1));
        m_link->setWaitLimitMs(5000);
        m_pty->send("\r\nS 01.250kg\r\nS 01.250kg\r\n");
        QTRY_VERIFY(m_link->bytesBuffered() > 16);
        m_link->poll();
        QCOMPARE(m_link->state(), devices::ScaleState::Answering);
        m_link->setSilenceLimitMs(300);
        QList<bool> pollingWhenRed;
        connect(m_link.get(), &ScaleLink::stateChanged, this, [&](devices::ScaleState state) {
            if (state == devices::ScaleState::Silent)
                pollingWhenRed << m_link->isPolling();
        });
        m_link->poll();
        QVERIFY(m_link->isPolling());
        QTRY_COMPARE(pollingWhenRed, QList<bool>{true});
        QCOMPARE(m_panel->net(), ScaleWeight{});
    }

    // A scale streaming its frame one byte a millisecond, read by polls at
    // uneven times that cut its frames anywhere: every reading is the weight
    // on the scale, and the display never shows another.
    void streamCutByPolls_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("net");
        QTest::newRow("0") << 0 << QByteArray("ST N 000 01.250 0020.00 0025.00\r\n") << "1,250";
        QTest::newRow("1") << 1 << QByteArray("S 01.250kg\r\n") << "1,250";
        QTest::newRow("6") << 6 << QByteArray("ST,NT,0000 +0001250   \r\n") << "1,250";
        QTest::newRow("13") << 13 << QByteArray("ST,GS, 01.250kg\r\n") << "1,250";
        QTest::newRow("14") << 14 << QByteArray("S,G, +01.250kg\r\n") << "1,250";
        QTest::newRow("18") << 18 << QByteArray("+  01.250  \r\n") << "1,250";
    }

    void streamCutByPolls()
    {
        requirePty();
        QFETCH(int, model);
        QFETCH(QByteArray, frame);
        QFETCH(QString, net);
        m_pty->closeDevice();
        QVERIFY(openScale(model));
        StreamingScale scale(frame, std::chrono::milliseconds(1), isAsked(model));
        QVERIFY(scale.start());
        showUnchanged();
        QStringList readings;
        connect(m_link.get(), &ScaleLink::read, this, [&](const devices::scale::Reading &read) {
            readings << weighing::caption(read.weight);
        });
        // A few hundred polls, and more on a busy machine until enough frames
        // have been read whole.
        constexpr int kPolls = 200;
        constexpr int kReadings = 40;
        for (int poll = 0; poll < 5 * kPolls && (poll < kPolls || readings.size() < kReadings); ++poll) {
            m_link->poll();
            QTRY_VERIFY(!m_link->isPolling());
            QVERIFY2(shownNet() == kUnchanged || shownNet() == net, qPrintable(shownNet()));
            QTest::qWait(QRandomGenerator::global()->bounded(2, 16));
        }
        scale.stop();
        QVERIFY2(readings.size() >= kReadings, qPrintable(QString::number(readings.size())));
        for (const QString &reading : readings)
            QCOMPARE(reading, net);
    }

    // Model 0 at 2400 baud in scale-sale mode: a reply takes longer than a
    // poll, so polls hold pieces of it (here surely "ST N 000 01.250 002",
    // cut in its price); only whole replies are read, and the weighing makes
    // one line, at the scale's price.
    void scaleSaleAtTheSlowestSpeed()
    {
        requirePty();
        m_pty->closeDevice();
        store().setPosition(settings::key::ScaleModel, 0);
        store().setText(settings::key::ScalePort, "1");
        store().setText(settings::key::ScaleBaudRate, "2400");
        QVERIFY(m_link->start(devices::ScaleLinkConfig::fromSettings()));
        m_panel->toggleScaleSaleMode();
        QSignalSpy lines(m_panel.get(), &ScalePanel::lineRequested);
        QSignalSpy replies(m_link.get(), &ScaleLink::read);
        // Ten bits a byte: 240 bytes a second.
        StreamingScale scale("ST N 000 01.250 0020.00 0025.00\r\n", std::chrono::microseconds(4167), true, 19,
                             std::chrono::milliseconds(250));
        QVERIFY(scale.start());
        QTRY_VERIFY_WITH_TIMEOUT(replies.size() >= 5, 10000);
        scale.stop();
        m_link->stop();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().first().value<devices::ScaleSaleLine>(),
                 (devices::ScaleSaleLine{"0", Quantity::fromThousandths(1250), Money::fromKurus(2000)}));
    }

    void commandBytes_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("words");
        for (int model = 0; model < devices::scale::kModelCount; ++model) {
            for (int c = 0; c < kCommands.size(); ++c) {
                const QString words = kCommandTable.at(model).at(c);
                QTest::addRow("model %d command %d %s", model, c, qPrintable(words)) << model << c << words;
            }
        }
    }

    void commandBytes()
    {
        QFETCH(int, model);
        QFETCH(int, command);
        QFETCH(QString, words);
        const QList<CommandStep> expected = stepsOf(words);
        QCOMPARE(devices::scale::commandSteps(model, kCommands.at(command)), expected);
        if (expected.isEmpty())
            return;

        requirePty();
        QVERIFY(openScale(model));
        m_link->run(kCommands.at(command));
        const QByteArray bytes = bytesOf(expected);
        QCOMPARE(m_pty->receive(bytes.size()), bytes);
    }

    // The tare asked for before the port is open goes out once it opens.
    void tareOnceThePortOpens()
    {
        requirePty();
        QVERIFY(!openMissingScale(0));
        m_link->tareOnceOpen();
        QVERIFY(m_pty->connectPort(2));
        m_link->poll();
        QVERIFY(m_link->isOpen());
        QCOMPARE(m_pty->receive(8), QByteArray("KEY17") + char(0xAF) + "\r\n");
        m_link->tareOnceOpen();  // open now: at once
        QVERIFY(m_pty->receiveIncluding(QByteArray("KEY17") + char(0xAF) + "\r\n"));
    }

    // The pause of the mixed-mode tare is counted from the moment the first
    // command has gone out, so the scale sees all of it.
    void mixedModePauseFromTheWrite()
    {
        requirePty();
        QVERIFY(openScale(0));
        const QByteArray key17 = QByteArray("KEY17") + char(0xAF) + "\r\n";
        m_link->run(Command::MixedModeTare);
        QCOMPARE(m_pty->receive(8), key17);
        QElapsedTimer gap;
        gap.start();
        QCOMPARE(m_pty->receive(8, 3000), key17);
        QVERIFY2(gap.elapsed() >= 490, qPrintable(QString::number(gap.elapsed())));
    }

    void tareAndZeroReadTheReplyBoxes()
    {
        requirePty();
        QVERIFY(openScale(0));
        m_pty->send("ST N 000 00.500 0000.00 0000.00\r\n");
        QTRY_VERIFY(m_link->bytesBuffered() > 0);
        QSignalSpy replies(m_link.get(), &ScaleLink::read);
        m_link->run(Command::Tare);
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies.first().first().value<devices::scale::Reading>().line,
                 QString("ST N 000 00.500 0000.00 0000.00"));
        QCOMPARE(shownNet(), QString("0,500"));
    }

    void failedOpenIsRetriedAtTheNextPoll()
    {
        requirePty();
        QSignalSpy states(m_link.get(), &ScaleLink::stateChanged);
        QSignalSpy failures(m_link.get(), &ScaleLink::failed);
        QVERIFY(!openMissingScale(2));
        QVERIFY(!m_link->isOpen());
        QCOMPARE(states.size(), 0);  // never shown open
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().first().toString().contains("bulunamadı"));

        // Still missing: the poll tries again without a new message.
        m_link->poll();
        QTRY_VERIFY(!m_link->isPolling());
        QCOMPARE(failures.size(), 1);

        QVERIFY(m_pty->connectPort(2));
        m_link->poll();
        QVERIFY(m_link->isOpen());
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.first().first().value<devices::ScaleState>(), devices::ScaleState::Waiting);
    }

    void failedTareIsReportedAndSentAtTheNextPoll()
    {
        requirePty();
        QVERIFY(!openMissingScale(0));
        QSignalSpy failures(m_link.get(), &ScaleLink::failed);
        m_link->run(Command::Tare);
        QCOMPARE(failures.size(), 1);
        QVERIFY(failures.first().first().toString().startsWith("Dara teraziye gönderilemedi"));

        QVERIFY(m_pty->connectPort(2));
        m_link->poll();
        QVERIFY(m_link->isOpen());
        // The tare goes out first, then the poll's request.
        QCOMPARE(m_pty->receive(8 + 3), QByteArray("KEY17") + char(0xAF) + "\r\nW\r\n");
        QCOMPARE(failures.size(), 1);
    }

    void failedZeroIsRetriedOnce()
    {
        requirePty();
        QVERIFY(!openMissingScale(2));
        QSignalSpy failures(m_link.get(), &ScaleLink::failed);
        m_link->run(Command::Zero);
        m_link->poll();
        QTRY_VERIFY(!m_link->isPolling());
        QCOMPARE(failures.size(), 2);
        QVERIFY(failures.last().first().toString().startsWith("Sıfırlama yeniden denendi"));

        // Not again: the scale is reached now, and no old zero goes out.
        QVERIFY(m_pty->connectPort(2));
        m_link->poll();
        QVERIFY(m_link->isOpen());
        m_link->run(Command::Tare);
        QCOMPARE(m_pty->receive(8), QByteArray("KEY17") + char(0xAF) + "\r\n");
        QCOMPARE(failures.size(), 2);
    }

    void unreachableScaleSaysEachProblemOnce()
    {
        requirePty();
        QSignalSpy failures(m_link.get(), &ScaleLink::failed);
        QVERIFY(!openMissingScale(2));
        // A negative weight on an empty sale asks for a zero at every poll.
        showWeight(-10);
        for (int poll = 0; poll < 4; ++poll) {
            m_link->poll();
            QTRY_VERIFY(!m_link->isPolling());
        }
        QCOMPARE(failures.size(), 3);  // no connection, zero not sent, zero retried in vain

        // Once the port has been open, the same problem is told again.
        QVERIFY(m_pty->connectPort(2));
        m_link->poll();
        QVERIFY(m_link->isOpen());
        QVERIFY(!openMissingScale(2));
        QCOMPARE(failures.size(), 4);
    }

    void noScaleWritesAndReportsNothing()
    {
        store().setText(settings::key::ScalePort, "KAPALI");
        QSignalSpy failures(m_link.get(), &ScaleLink::failed);
        QVERIFY(!m_link->start(devices::ScaleLinkConfig::fromSettings()));
        m_link->run(Command::Tare);
        m_link->run(Command::Zero);
        m_link->poll();
        QCOMPARE(failures.size(), 0);
        QVERIFY(!m_link->isPolling());
    }
};

QTEST_MAIN(tst_scalelink)
#include "tst_scalelink.moc"
