#include "core/metinmodul.h"
#include "devices/smsgateway.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace sms = devices::sms;

namespace {

// A one-request HTTP server on the loopback: it keeps the request's bytes
// and answers with the body it was given.
class OneReplyServer : public QObject {
public:
    explicit OneReplyServer(QByteArray body) : m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                              + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }

    QString host() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray requestLine() const { return request.left(request.indexOf("\r\n")); }

    QByteArray request;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

sms::Account account(const QString &host)
{
    return {host, QStringLiteral("12"), QStringLiteral("dükkan"), QStringLiteral("p&ss+w=rd x"),
            QStringLiteral("DUKKAN"), QStringLiteral("0850 000 00 00")};
}

}  // namespace

class tst_smsgateway : public QObject {
    Q_OBJECT

private slots:
    // The request as the gateway receives it: a POST with every value
    // percent-encoded, the keys in their order, no body; the reply decoded.
    void sendingThroughALocalGateway_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("success") << QByteArray("<code>200</code><message>OK</message>") << true << "SMS GÖNDERİLDİ";
        QTest::newRow("provider error") << QByteArray("<code>401</code><message>hatali giris</message>") << false
                                        << "Üyelik bilgileri hatalı (401)\nhatali giris";
        QTest::newRow("credit used up") << QByteArray("<code>402</code>") << false
                                        << "SMS BAKİYENİZ BİTMİŞTİR. 0850 000 00 00 ARAYIP SMS ALINIZ (402)";
    }

    void sendingThroughALocalGateway()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, sent);
        QFETCH(QString, shown);
        OneReplyServer server(reply);
        sms::Gateway gateway;
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        const QString folded = metinmodul::FoldToAscii(QStringLiteral("Çay & Simit. IŞIK"));
        const QStringList numbers =
            sms::recipientNumbers(QStringLiteral("TÜM MÜŞTERİLER"), {"0532 111 22 33", "ABC", "5331112233"});
        QVERIFY(gateway.post(sms::sendUrl(account(server.host()), folded, numbers)));
        QVERIFY(!gateway.post(sms::sendUrl(account(server.host()), folded, numbers)));
        QVERIFY(finished.wait(10000));
        QCOMPARE(server.requestLine(),
                 QByteArray("POST /panel/smsgonder1N.php?kno=12&kul_ad=d%C3%BCkkan&sifre=p%26ss%2Bw%3Drd%20x"
                            "&gonderen=DUKKAN&mesaj=Cay%20%20%20Simit%20%20iSiK"
                            "&numaralar=05321112233%2C5331112233 HTTP/1.1"));
        QVERIFY(server.request.contains("Content-Length: 0\r\n"));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::Answered);
        const sms::Reply decoded = sms::decodeReply(finished.first().at(1).toString(), account({}).dealerPhone);
        QCOMPARE(decoded.sent, sent);
        QCOMPARE(sms::replyText(decoded), shown);
        QVERIFY(!gateway.isBusy());
    }

    // A gateway that cannot be reached is reported as such, with no text
    // that could carry the address and its password.
    void noNetwork()
    {
        quint16 closedPort = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        sms::Gateway gateway;
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(account(QStringLiteral("http://127.0.0.1:%1").arg(closedPort)), "x",
                                          {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::NotReached);
        QCOMPARE(finished.first().at(1).toString(), QString());
    }

    // A gateway that took the request and gave no answer may have sent the
    // messages: that is told apart from one never reached, and the request
    // is not sent a second time on the way.
    void takenWithoutAnswer_data()
    {
        QTest::addColumn<bool>("hangsUp");
        QTest::newRow("never answers") << false;
        QTest::newRow("hangs up") << true;
    }

    void takenWithoutAnswer()
    {
        QFETCH(bool, hangsUp);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        int requests = 0;
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            QTcpSocket *socket = silent.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++requests;
                if (hangsUp)
                    socket->disconnectFromHost();
            });
        });
        sms::Gateway gateway(nullptr, 500);
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(account(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())),
                                          "x", {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::NoAnswer);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QTest::qWait(200);
        if (hangsUp)
            QEXPECT_FAIL("", "Qt's HTTP client sends a request again once when the connection drops before any answer",
                         Continue);
        QCOMPARE(requests, 1);
    }

    void balanceQuery()
    {
        OneReplyServer server("Cari Kodu: 4711 ... Kalan SMS: 1250 adet");
        sms::Gateway gateway;
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::balanceUrl(account(server.host() + "/"))));
        QVERIFY(finished.wait(10000));
        QCOMPARE(server.requestLine(),
                 QByteArray("POST /panel/kullanicibilgi.php?kul_ad=d%C3%BCkkan&sifre=p%26ss%2Bw%3Drd%20x HTTP/1.1"));
        QCOMPARE(sms::balanceLines(finished.first().at(1).toString()),
                 (QStringList{"Kalan SMS: 1250 adet", "Cari Kodu: 4711"}));
    }

    void hosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("https") << "https://sms.example" << "https";
        QTest::newRow("http with port") << "http://sms.example:8080" << "http";
        QTest::newRow("no scheme") << "sms.example" << "";
        QTest::newRow("other scheme") << "ftp://sms.example" << "";
        QTest::newRow("empty") << "" << "";
    }

    void hosts()
    {
        QFETCH(QString, host);
        QFETCH(QString, scheme);
        const QUrl url = sms::sendUrl(account(host), "x", {"1"});
        QCOMPARE(url.isValid() && !url.host().isEmpty() ? url.scheme() : QString(), scheme);
    }

    void recipients_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("box then list") << "5321234567" << QStringList{"5331112233", "5441112233"}
                                       << QStringList{"5321234567", "5331112233", "5441112233"};
        QTest::newRow("marks dropped") << "+90 (532) 111-22-33" << QStringList{} << QStringList{"+905321112233"};
        QTest::newRow("words left out") << "TÜM MÜŞTERİLER" << QStringList{"ALİ", "", "0532 1"}
                                        << QStringList{"05321"};
        QTest::newRow("nothing") << "" << QStringList{} << QStringList{};
    }

    void recipients()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, list);
        QFETCH(QStringList, numbers);
        QCOMPARE(sms::recipientNumbers(box, list), numbers);
    }

    void replyCodes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << "<code>111</code>" << "Mesaj gönderildi" << true;
        QTest::newRow("being sent") << "<x><code> 110 </code></x>" << "Mesaj gönderiliyor" << true;
        QTest::newRow("failed") << "<code>112</code>" << "Mesaj gönderilemedi" << false;
        QTest::newRow("not supported") << "<code>404</code>" << "API istek yapılan yönteme sahip değil " << false;
        QTest::newRow("unknown code") << "<code>999</code>" << "Bilinmeyen DURUM" << false;
        QTest::newRow("no code") << "Service Unavailable" << "Bilinmeyen DURUM" << false;
    }

    void replyCodes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, description);
        QFETCH(bool, sent);
        const sms::Reply decoded = sms::decodeReply(reply, {});
        QCOMPARE(decoded.description, description);
        QCOMPARE(decoded.sent, sent);
    }
};

QTEST_GUILESS_MAIN(tst_smsgateway)
#include "tst_smsgateway.moc"
