/*
 * Checks the feed that tells a listener over TCP what happens on the sales screen, from the
 * settings to the bytes sent. The address rules and line texts are tested as plain functions; the
 * sending is tested against a real server on the local host, in the same thread, so every wait has
 * to keep the event loop running. A line sent without a connection is not queued: it takes the
 * place of the one waiting.
 */
#include "devices/salesfeed.h"
#include "platform/codepage1254.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using devices::SalesFeed;
namespace feed = devices::feed;

namespace {

// The one-digit day, month, hour, minute and second show that each is padded to two digits.
const QDateTime kAt(QDate(2024, 3, 5), QTime(9, 7, 3));

// A listener that collects every line the feed sends.
class FeedListener {
public:
    // No port is given, so the system picks a free one; port() is of use only after this has
    // succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    QString port() const { return QString::number(m_server.serverPort()); }

    bool waitForConnection()
    {
        if (!QTest::qWaitFor([&] { return m_server.hasPendingConnections(); }, 5000))
            return false;
        // The socket belongs to the server, which deletes it, so the plain pointer is not freed
        // here. lines() uses it unchecked and needs this call to have succeeded first.
        m_peer = m_server.nextPendingConnection();
        return m_peer != nullptr;
    }

    // Waits for `count` lines; each without its CR LF.
    QStringList lines(int count)
    {
        // What has not come in time fails the caller's comparison.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                // Bytes add up over the listener's life, so the count and the returned list run
                // from the first line of the connection, not from the previous call.
                m_received += m_peer->readAll();
                return m_received.count("\r\n") >= count;
            },
            5000));
        QStringList lines = cp1254::decode(m_received).split(QStringLiteral("\r\n"));
        // The split leaves a last piece after the final CR LF, either empty or a line still
        // incomplete. With nothing received it is the only piece, and the list becomes empty.
        lines.removeLast();
        return lines;
    }

private:
    QTcpServer m_server;
    QTcpSocket *m_peer = nullptr;
    QByteArray m_received;
};

}  // namespace

class tst_salesfeed : public QObject {
    Q_OBJECT

private slots:
    void address_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("usedPort");
        // The host decides whether the feed is on, from 6 characters up; the port never turns it
        // off. An empty or non-numeric port becomes 80, while a good one is kept even when the
        // host is too short.
        QTest::newRow("no host") << "" << "" << false << "80";
        QTest::newRow("5 characters are too short") << "abcde" << "9000" << false << "9000";
        QTest::newRow("6 characters connect") << "host.a" << "9000" << true << "9000";
        QTest::newRow("port not a number") << "192.168.1.20" << "yok" << true << "80";
        QTest::newRow("port blanks trimmed") << "192.168.1.20" << " 7000 " << true << "7000";
    }

    void address()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(bool, enabled);
        QFETCH(QString, usedPort);
        const devices::FeedAddress address = devices::feedAddress(host, port);
        QCOMPARE(address.enabled, enabled);
        QCOMPARE(address.port, usedPort);
        QCOMPARE(address.host, host.trimmed());
    }

    void lineTexts()
    {
        // Blanks around the barcode go, and amounts are written with a decimal comma. In the next
        // case each "=", CR and LF turns into one blank, so "B\r\nC" comes out with two.
        QCOMPARE(feed::productLine(kAt, " 0012 ", "PEYNİR", "2", Money::fromKurus(1250), Money::fromKurus(2500)),
                 QString("TARİH=05.03.2024=SAAT=09:07:03=BARKOD=0012=ÜRÜN=PEYNİR=ADET=2=FİYAT=12,50=TOPLAM=25,00="));
        // A name cannot add fields or lines.
        QCOMPARE(feed::productLine(kAt, "1=2", "A=B\r\nC", "1", Money::fromKurus(100), Money::fromKurus(100)),
                 QString("TARİH=05.03.2024=SAAT=09:07:03=BARKOD=1 2=ÜRÜN=A B  C=ADET=1=FİYAT=1,00=TOPLAM=1,00="));
        QCOMPARE(feed::eventLine(kAt, feed::kSalePosted), QString("TARİH=05.03.2024=SAAT=09:07:03 KAYIT YAPILDI "));
        QCOMPARE(feed::frame("AÇ"), QByteArray("Dalvexpos : A\xC7\r\n"));
    }

    void linesReachTheListener()
    {
        FeedListener listener;
        QVERIFY(listener.listen());
        SalesFeed sender;
        sender.start("127.0.0.1", listener.port());
        // "var" tells that the address is usable, not that the connection is up.
        QCOMPARE(sender.state(), QString("var"));
        // The opening line waits: the connection is not up yet.
        QCOMPARE(sender.pendingLine(), feed::kOpened);
        QVERIFY(listener.waitForConnection());
        // The listener can see the connection before the sender does, so the sender's side is
        // awaited as well; a line sent too early would only wait.
        QTRY_VERIFY(sender.isConnected());

        sender.send(feed::productLine(kAt, "0012", "PEYNİR", "2", Money::fromKurus(1250), Money::fromKurus(2500)));
        QVERIFY(sender.pendingLine().isEmpty());
        sender.send(feed::eventLine(kAt, feed::kLineRemoved));
        sender.send(feed::eventLine(kAt, feed::kSaleCancelled));
        sender.send(feed::eventLine(kAt, feed::kSalePosted));
        const QStringList lines = listener.lines(4);
        // The opening line is not among the four: the first event sent after connecting replaced
        // it.
        QCOMPARE(lines,
                 (QStringList{"Dalvexpos : TARİH=05.03.2024=SAAT=09:07:03=BARKOD=0012=ÜRÜN=PEYNİR=ADET=2"
                              "=FİYAT=12,50=TOPLAM=25,00=",
                              "Dalvexpos : TARİH=05.03.2024=SAAT=09:07:03 ÜRÜN LİSTEDEN ÇIKARILDI ",
                              "Dalvexpos : TARİH=05.03.2024=SAAT=09:07:03 SATIŞ İPTAL EDİLDİ ",
                              "Dalvexpos : TARİH=05.03.2024=SAAT=09:07:03 KAYIT YAPILDI "}));
    }

    void withoutAHostNothingIsSent()
    {
        SalesFeed sender;
        sender.start("abcde", "9000");
        QCOMPARE(sender.state(), QString("yok"));
        // The port is taken over although the feed stays off.
        QCOMPARE(sender.port(), QString("9000"));
        sender.send(feed::eventLine(kAt, feed::kSalePosted));
        // Not sent: only the last line waits, the next event replaces it.
        QCOMPARE(sender.pendingLine(), feed::eventLine(kAt, feed::kSalePosted));
        QVERIFY(!sender.isConnected());
    }
};

QTEST_MAIN(tst_salesfeed)
#include "tst_salesfeed.moc"
