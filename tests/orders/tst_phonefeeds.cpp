#include "../devices/ptypair.h"
#include "orders/callerid.h"
#include "orders/phonefeed.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

using orders::phone::Listener;
using orders::phone::ListenerConfig;

namespace {

// A device that rings when told and is connected when told.
class FakeCallerId : public orders::callerid::Source {
public:
    bool connected = false;
    int checks = 0;
    bool isConnected() override
    {
        ++checks;
        return connected;
    }
    void ring(const QString &number) { emit incomingCall(number); }
};

// The lines of the one number rule: what each logs, over TCP and on the
// serial caller ID alike; empty for nothing.
const QList<std::pair<QByteArray, QString>> kNumberLines{
    {"05321234567", "05321234567"},
    {"+905321230007", "05321230007"},
    {"+90 532 123 00 07", "05321230007"},
    {"0 (532) 123-45-67", "05321234567"},
    {"0532.123.45.67 ", "05321234567"},
    {"+4930123456", "+4930123456"},
    {"+905321234567890", "05321234567890"},
    {"123456", "123456"},  // shown as the last caller; too short to log
    {"9053212345678901", ""},
    {"90532123456789012345", ""},
    {QByteArray(32, '5'), ""},
    {"AT&T 555-0199 ext 12", ""},
    {"GET / HTTP/1.1", ""},
    {"0532 123 45 67 <b>", ""},
    {"12+34", ""},
    {"abc", ""},
    {"+", ""},
};

// A peer of the listener; it sends what it is given as soon as it is connected.
std::unique_ptr<QTcpSocket> peerSending(quint16 port, const QByteArray &bytes)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(3000))
        return nullptr;
    if (!bytes.isEmpty()) {
        socket->write(bytes);
        socket->flush();
    }
    return socket;
}

// A caller-ID modem on port 3, played on side B of the pseudo-terminal pair.
struct SerialModem {
    testsupport::TempProgramFolder folder;
    PtyPair pty{folder.settingsFile()};

    // The source of the settings, once it has opened the port and sent the
    // switch-on command; nothing when it did not.
    std::unique_ptr<orders::callerid::Source> switchedOn()
    {
        if (!folder.isValid() || !pty.connectPort(3) || !pty.openDevice())
            return nullptr;
        ayarmodul::WriteSetting("ayar", "calleridportu", "3", folder.settingsFile());
        auto source = orders::callerid::sourceFromSettings();
        if (!source->isConnected() || !pty.receiveIncluding("AT+VCID=1\r"))
            return nullptr;
        return source;
    }
};

}  // namespace

// The phone-number listener and the caller-ID device.
class tst_phonefeeds : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Listener> m_listener;
    std::unique_ptr<QSignalSpy> m_numbers;

    void listen(int readTimeoutMs = 300, QList<QHostAddress> allowed = {QHostAddress(QHostAddress::LocalHost)})
    {
        m_listener = std::make_unique<Listener>();
        m_numbers = std::make_unique<QSignalSpy>(m_listener.get(), &Listener::numberReceived);
        ListenerConfig config;
        config.port = 0;  // any free port
        config.readTimeoutMs = readTimeoutMs;
        config.allowedPeers = std::move(allowed);
        QVERIFY2(m_listener->start(config), qPrintable(m_listener->errorString()));
    }

    QStringList received() const
    {
        QStringList numbers;
        for (const QList<QVariant> &signal : *m_numbers)
            numbers << signal.at(0).toString();
        return numbers;
    }

private slots:
    void cleanup()
    {
        m_numbers.reset();
        m_listener.reset();
    }

    // One number rule: each line, as a peer sends it to the listener, logs
    // the number of the table or nothing.
    void numberOverTcp_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("number");
        for (const auto &[line, number] : kNumberLines)
            QTest::newRow(line.left(24).constData()) << line << number;
    }

    void numberOverTcp()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, number);
        QCOMPARE(orders::phone::telephoneNumber(line).value_or(QString()), number);
        listen(3000);
        const auto peer = peerSending(m_listener->port(), line + "\r\n");
        QVERIFY(peer);
        // The listener closes the peer once it has read its line.
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        if (number.isEmpty()) {
            QTest::qWait(50);
            QVERIFY(received().isEmpty());
        } else {
            QTRY_COMPARE(received(), QStringList{number});
        }
    }

    // Each peer is read on its own and closed without a reply; a line longer
    // than a number line is no call.
    void peersAreReadAndClosed()
    {
        listen();
        const auto first = peerSending(m_listener->port(), "+905321112233\r\n");
        const auto browser = peerSending(m_listener->port(), "GET /favicon.ico HTTP/1.1\r\n\r\n");
        const auto oversized = peerSending(m_listener->port(), QByteArray(100, '5'));
        QVERIFY(first && browser && oversized);
        for (QTcpSocket *peer : {first.get(), browser.get(), oversized.get()}) {
            QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(peer->bytesAvailable(), 0);
        }
        QTRY_COMPARE(received(), QStringList{"05321112233"});
        QVERIFY(m_listener->isListening());
    }

    // A sender too slow for the time limit is cut, and its piece is no call.
    void aLineCutByTheTimeLimitIsNoCall()
    {
        listen(300);
        const auto slow = peerSending(m_listener->port(), {});
        QVERIFY(slow);
        for (const char digit : QByteArray("05321234567\r\n")) {
            if (slow->state() != QAbstractSocket::ConnectedState)
                break;
            slow->write(&digit, 1);
            slow->flush();
            QTest::qWait(60);
        }
        QTRY_COMPARE(slow->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50);
        QVERIFY(received().isEmpty());
    }

    // The peers' places: 16 silent peers fill them; 16 more that sent their
    // number and wait are served when the silent ones time out, and so is
    // one that sent its number and closed while it waited; a caller after
    // them is logged at once; stopping the listener then ends cleanly.
    void peersWaitingBehindAFullHouse()
    {
        listen(500);
        std::vector<std::unique_ptr<QTcpSocket>> peers;
        for (int i = 0; i < orders::phone::kMostPeers; ++i) {
            peers.push_back(peerSending(m_listener->port(), {}));
            QVERIFY(peers.back());
        }
        QTest::qWait(100);
        QStringList waiting;
        for (int i = 0; i < orders::phone::kMostPeers; ++i) {
            waiting << QStringLiteral("053210000%1").arg(i, 2, 10, QLatin1Char('0'));
            peers.push_back(peerSending(m_listener->port(), waiting.last().toLatin1() + "\r\n"));
            QVERIFY(peers.back());
        }
        const auto closer = peerSending(m_listener->port(), "05329990000");
        QVERIFY(closer);
        closer->disconnectFromHost();
        waiting << "05329990000";
        QVERIFY(received().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(received().size(), waiting.size(), 5000);
        QStringList numbers = received();
        numbers.sort();
        waiting.sort();
        QCOMPARE(numbers, waiting);

        m_numbers->clear();
        const auto fresh = peerSending(m_listener->port(), "05321112233\r\n");
        QVERIFY(fresh);
        QTRY_COMPARE_WITH_TIMEOUT(received(), QStringList{"05321112233"}, 1000);

        m_listener->stop();
        QVERIFY(!m_listener->isListening());
        m_listener.reset();
    }

    // A caller behind 16 silent peers that sends its line and hangs up, at
    // once or while it waits, is logged within a second of the silent ones
    // being closed at the program's time limit.
    void aCallerWhoHangsUpBehindAFullHouse_data()
    {
        QTest::addColumn<int>("closeAfterMs");
        QTest::newRow("closes at once") << 0;
        QTest::newRow("closes after 0.5 s") << 500;
        QTest::newRow("closes after 2 s") << 2000;
    }

    void aCallerWhoHangsUpBehindAFullHouse()
    {
        QFETCH(int, closeAfterMs);
        listen(orders::phone::kReadTimeoutMs);
        QElapsedTimer sinceSilent;
        sinceSilent.start();
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < orders::phone::kMostPeers; ++i) {
            silent.push_back(peerSending(m_listener->port(), {}));
            QVERIFY(silent.back());
        }
        QTest::qWait(100);
        const auto caller = peerSending(m_listener->port(), "05325551234\r\n");
        QVERIFY(caller);
        QTest::qWait(closeAfterMs);
        caller->disconnectFromHost();
        QVERIFY(received().isEmpty());
        const int placeFreedMs = orders::phone::kReadTimeoutMs;
        QTRY_COMPARE_WITH_TIMEOUT(received(), QStringList{"05325551234"},
                                  int(placeFreedMs + 1000 - sinceSilent.elapsed()));
    }

    // A peer that says nothing is closed after the read timeout, and the
    // peer waiting behind it is served.
    void silentPeerDoesNotBlockTheNext()
    {
        listen(300);
        const auto silent = peerSending(m_listener->port(), {});
        QVERIFY(silent);
        QTest::qWait(50);
        const auto next = peerSending(m_listener->port(), "02121234567\r\n");
        QVERIFY(next);
        QTRY_COMPARE(received(), QStringList{"02121234567"});
        QTRY_COMPARE(silent->state(), QAbstractSocket::UnconnectedState);
    }

    // A number is complete at its line end or when its peer closes, not at
    // the first piece that arrives.
    void numberInPieces()
    {
        listen(3000);
        const auto peer = peerSending(m_listener->port(), "0532123");
        QVERIFY(peer);
        QTest::qWait(100);  // the first piece arrives on its own
        peer->write("4567\r\n");
        peer->flush();
        QTRY_COMPARE(received(), QStringList{"05321234567"});

        const auto closing = peerSending(m_listener->port(), "0212");
        QVERIFY(closing);
        QTest::qWait(100);
        closing->write("1234567");
        closing->flush();
        closing->disconnectFromHost();
        QTRY_COMPARE(received(), (QStringList{"05321234567", "02121234567"}));
    }

    // Silent peers hold up no other: with four of them connected first, the
    // number of a fifth is taken while the four are still connected, long
    // before their time is up.
    void silentPeersHoldUpNoOther()
    {
        listen(3000);
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 4; ++i) {
            silent.push_back(peerSending(m_listener->port(), {}));
            QVERIFY(silent.back());
        }
        const auto real = peerSending(m_listener->port(), "05329876543\r\n");
        QVERIFY(real);
        QTRY_COMPARE(received(), QStringList{"05329876543"});
        for (const auto &peer : silent)
            QCOMPARE(peer->state(), QAbstractSocket::ConnectedState);
    }

    void peerNotAllowedIsClosedUnread()
    {
        listen(300, {QHostAddress(QStringLiteral("192.0.2.7"))});
        const auto stranger = peerSending(m_listener->port(), "05321234567");
        QVERIFY(stranger);
        QTRY_COMPARE(stranger->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(100);
        QVERIFY(received().isEmpty());
    }

    void configFromSettings()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        ListenerConfig config = orders::phone::listenerConfig();
        QCOMPARE(config.address, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(config.allowedPeers, QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)});
        QCOMPARE(config.port, quint16(5555));
        QCOMPARE(config.readTimeoutMs, 3000);
        ayarmodul::WriteSetting("ayar", "telefondinleme", "0.0.0.0", folder.settingsFile());
        ayarmodul::WriteSetting("ayar", "telefonizinli", "192.168.1.20, 192.168.1.21 yanlış", folder.settingsFile());
        config = orders::phone::listenerConfig();
        QCOMPARE(config.address, QHostAddress(QHostAddress::AnyIPv4));
        QCOMPARE(config.allowedPeers, (QList<QHostAddress>{QHostAddress("192.168.1.20"), QHostAddress("192.168.1.21")}));
    }

    void numberFromDeviceLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("number");
        QTest::newRow("modem number") << QByteArray("NMBR = 05321234567") << "05321234567";
        QTest::newRow("without blanks, Turkish country code") << QByteArray("NMBR=+902121234567\r") << "02121234567";
        QTest::newRow("number alone") << QByteArray(" 0532 123 45 67 ") << "05321234567";
        QTest::newRow("ring") << QByteArray("RING") << "";
        QTest::newRow("date item") << QByteArray("DATE = 0321") << "";
        QTest::newRow("number withheld") << QByteArray("NMBR = P") << "";
        QTest::newRow("empty") << QByteArray("") << "";
        QTest::newRow("longest telephone number") << QByteArray("+445321234567890") << "+445321234567890";
        QTest::newRow("longer than a telephone number") << QByteArray("9053212345678901") << "";
        QTest::newRow("3000 digits") << QByteArray(3000, '5') << "";
    }

    void numberFromDeviceLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, number);
        QCOMPARE(orders::callerid::numberFromLine(line).value_or(QString()), number);
    }

    // The device is asked 2 s after the start and then every minute.
    void statusPoll()
    {
        FakeCallerId device;
        orders::callerid::StatusPoll poll(device);
        QSignalSpy checked(&poll, &orders::callerid::StatusPoll::checked);
        poll.start();
        QCOMPARE(poll.Timer1->interval(), 2000);
        QVERIFY(poll.Timer1->isActive());
        device.connected = true;
        QMetaObject::invokeMethod(poll.Timer1, "timeout");
        QCOMPARE(poll.Timer1->interval(), 60000);
        device.connected = false;
        QMetaObject::invokeMethod(poll.Timer1, "timeout");
        QCOMPARE(checked.size(), 2);
        QCOMPARE(checked.at(0).at(0).toBool(), true);
        QCOMPARE(checked.at(1).at(0).toBool(), false);
    }

    void noDeviceConfigured()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        for (const QString &port : {QString(), QStringLiteral("KAPALI")}) {
            ayarmodul::WriteSetting("ayar", "calleridportu", port, folder.settingsFile());
            const auto source = orders::callerid::sourceFromSettings();
            QVERIFY(!source->isConnected());
        }
    }

    // A modem on a serial port: switched on when it opens, its number
    // reports ring.
    void serialCallerId()
    {
        SerialModem modem;
        DALVEX_REQUIRE_SERVICE(modem.pty.isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        const std::unique_ptr<orders::callerid::Source> source = modem.switchedOn();
        QVERIFY(source);
        QSignalSpy calls(source.get(), &orders::callerid::Source::incomingCall);
        // A terminated line longer than a telephone number is no call, and
        // neither is the end of a line too long to be kept.
        modem.pty.send("NMBR = " + QByteArray(3000, '5') + "\r\n");
        modem.pty.send(QByteArray(300, '7'));
        QTest::qWait(100);
        modem.pty.send("05329999999\r\n");
        modem.pty.send("RING\r\n\r\nDATE = 0321\r\nTIME = 1205\r\nNMBR = 05321234567\r\n");
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).at(0).toString(), QString("05321234567"));

        // The lines of the one number rule, as the TCP feed reads them.
        calls.clear();
        QStringList expected;
        for (const auto &[line, number] : kNumberLines) {
            modem.pty.send(line + "\r\n");
            if (!number.isEmpty())
                expected << number;
        }
        modem.pty.send("NMBR = 05329999999\r\n");  // the last, to know all have come
        expected << "05329999999";
        QTRY_COMPARE(calls.size(), expected.size());
        QStringList numbers;
        for (const QList<QVariant> &call : calls)
            numbers << call.at(0).toString();
        QCOMPARE(numbers, expected);
        modem.pty.disconnectPort(3);
    }

    // The serial line has the TCP feed's time limit on a line: a piece the
    // modem never ended is dropped once older than the limit, not joined to
    // the next call; a line that ends within the limit is whole, in pieces
    // or not.
    void aCutPieceOnTheSerialLineIsDropped()
    {
        SerialModem modem;
        DALVEX_REQUIRE_SERVICE(modem.pty.isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        const std::unique_ptr<orders::callerid::Source> source = modem.switchedOn();
        QVERIFY(source);
        QSignalSpy calls(source.get(), &orders::callerid::Source::incomingCall);

        modem.pty.send("0532123");
        QTest::qWait(orders::phone::kReadTimeoutMs / 2);
        modem.pty.send("4567\r\n");
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).at(0).toString(), QString("05321234567"));

        modem.pty.send("0532123");
        QTest::qWait(orders::phone::kReadTimeoutMs + 500);
        modem.pty.send("05321234580\r\n");
        QTRY_COMPARE(calls.size(), 2);
        QCOMPARE(calls.at(1).at(0).toString(), QString("05321234580"));
        modem.pty.disconnectPort(3);
    }
};

QTEST_MAIN(tst_phonefeeds)
#include "tst_phonefeeds.moc"
