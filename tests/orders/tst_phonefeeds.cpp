#include "../devices/ptypair.h"
#include "orders/callerid.h"
#include "orders/phonefeed.h"
#include "support/testsupport.h"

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

    void numberFromReceivedText_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("number");
        QTest::newRow("plain") << QByteArray("05321234567") << true << "05321234567";
        QTest::newRow("+9 and 11 digits") << QByteArray("+905321234567") << true << "05321234567";
        QTest::newRow("line end trimmed") << QByteArray("05321234567\r\n") << true << "05321234567";
        QTest::newRow("blanks and letters dropped") << QByteArray("0532 123<b>45</b>67") << true << "05321234567";
        QTest::newRow("a later + dropped") << QByteArray("12+34") << true << "1234";
        QTest::newRow("browser") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << false << "";
        QTest::newRow("cut at 32 bytes") << QByteArray(40, '7') << true << QString(32, QLatin1Char('7'));
        QTest::newRow("nothing usable") << QByteArray("abc") << true << "";
    }

    void numberFromReceivedText()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, taken);
        QFETCH(QString, number);
        const std::optional<QString> found = orders::phone::numberFrom(received);
        QCOMPARE(found.has_value(), taken);
        if (taken)
            QCOMPARE(*found, number);
    }

    // Each peer is read on its own and closed without a reply.
    void peersAreReadAndClosed()
    {
        listen();
        const auto first = peerSending(m_listener->port(), "+905321112233\r\n");
        const auto browser = peerSending(m_listener->port(), "GET /favicon.ico HTTP/1.1\r\n\r\n");
        const auto oversized = peerSending(m_listener->port(), QByteArray(100, '5'));
        QVERIFY(first && browser && oversized);
        QTRY_COMPARE(received().size(), 2);
        QStringList numbers = received();
        numbers.sort();
        QCOMPARE(numbers, (QStringList{"05321112233", QString(32, QLatin1Char('5'))}));
        for (QTcpSocket *peer : {first.get(), browser.get(), oversized.get()}) {
            QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(peer->bytesAvailable(), 0);
        }
        QVERIFY(m_listener->isListening());
    }

    // A peer that says nothing is closed after the read timeout, and the
    // peer waiting behind it is served.
    void silentPeerDoesNotBlockTheNext()
    {
        listen(300);
        const auto silent = peerSending(m_listener->port(), {});
        QVERIFY(silent);
        QTest::qWait(50);
        const auto next = peerSending(m_listener->port(), "02121234567");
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
        QTest::newRow("without blanks") << QByteArray("NMBR=+902121234567\r") << "+902121234567";
        QTest::newRow("number alone") << QByteArray(" 0532 123 45 67 ") << "05321234567";
        QTest::newRow("ring") << QByteArray("RING") << "";
        QTest::newRow("date item") << QByteArray("DATE = 0321") << "";
        QTest::newRow("number withheld") << QByteArray("NMBR = P") << "";
        QTest::newRow("empty") << QByteArray("") << "";
        QTest::newRow("longest telephone number") << QByteArray("+905321234567890") << "+905321234567890";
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
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        PtyPair pty(folder.settingsFile());
        DALVEX_REQUIRE_SERVICE(pty.isAvailable(), "pseudo-terminal pair (DALVEX_TEST_PTY_A/B)");
        QVERIFY(pty.connectPort(3));
        QVERIFY(pty.openDevice());
        ayarmodul::WriteSetting("ayar", "calleridportu", "3", folder.settingsFile());
        const auto source = orders::callerid::sourceFromSettings();
        QSignalSpy calls(source.get(), &orders::callerid::Source::incomingCall);
        QVERIFY(source->isConnected());
        QVERIFY(pty.receiveIncluding("AT+VCID=1\r"));
        // A terminated line longer than a telephone number is no call, and
        // neither is the end of a line too long to be kept.
        pty.send("NMBR = " + QByteArray(3000, '5') + "\r\n");
        pty.send(QByteArray(300, '7'));
        QTest::qWait(100);
        pty.send("05329999999\r\n");
        pty.send("RING\r\n\r\nDATE = 0321\r\nTIME = 1205\r\nNMBR = 05321234567\r\n");
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).at(0).toString(), QString("05321234567"));
        pty.disconnectPort(3);
    }
};

QTEST_MAIN(tst_phonefeeds)
#include "tst_phonefeeds.moc"
