#include "core/metinmodul.h"
#include "devices/smsgateway.h"

#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <sys/socket.h>

namespace sms = devices::sms;

namespace {

// A certificate for 127.0.0.1 that the tests trust, good from 2000 to 2100.
const QByteArray kLoopbackCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBWzCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEwMDAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABA/JqwYFccCUrbK4
i0iisjpw0Ue1WFp28SX2HeXok019QC+XlTJj9fF4VsjA0In8+1SshauFVg+qJXJ8
7nx7MJyjQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQUPnzau5XQS2uCGknivHHITYnMLtQwCgYIKoZIzj0EAwIDRwAwRAIgP8lp
Zaw0BodsB4cb1M/ahaZ5dMVMIhVUkpK1PPqoTBkCIEBz1E23x12jR0LtYgY8etFG
FhOXMXVaKkUsqkK8aDK5
-----END CERTIFICATE-----
)";
const QByteArray kLoopbackKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgQ5CiRhkHrz0eAVG8
DaX8Uhw6z2sgStrEPRa/Enk8veuhRANCAAQPyasGBXHAlK2yuItIorI6cNFHtVha
dvEl9h3l6JNNfUAvl5UyY/XxeFbIwNCJ/PtUrIWrhVYPqiVyfO58ezCc
-----END PRIVATE KEY-----
)";

// Not trusted: a certificate for 127.0.0.1 that signed itself.
const QByteArray kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUOaoDR1kAV1DvFZyo7rbIAxBkmaQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjA4MzE0N1oYDzIxMjYxMTIy
MDgzMTQ3WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAToQAP4zarXVFrpQR5gAzS202MUPeDzZ2P9NyNTgY2zAHZsRl8PqOdf
q+1ubFiWksXUVHDlwvpYfn6+jHThTKR+o2QwYjAdBgNVHQ4EFgQU18qaWuUTCZYw
ABmrkRGjwuHYNlAwHwYDVR0jBBgwFoAU18qaWuUTCZYwABmrkRGjwuHYNlAwDwYD
VR0RBAgwBocEfwAAATAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0kAMEYC
IQD34eudPvkhpoDh/uGs+MOHGV66v1hcfK2hmV0MsCilLwIhANkmSYHX0nlxW+rv
5IWWdAuufFaotbNnQ/rV125THype
-----END CERTIFICATE-----
)";
const QByteArray kSelfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgbg/9AMPxDKiuwGvM
nxVG6RUv49u9MzHcsUujFRrXX8yhRANCAAToQAP4zarXVFrpQR5gAzS202MUPeDz
Z2P9NyNTgY2zAHZsRl8PqOdfq+1ubFiWksXUVHDlwvpYfn6+jHThTKR+
-----END PRIVATE KEY-----
)";

// Trusted, but for another host: sms.example.
const QByteArray kOtherHostCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUMrn2lN+0u3+OLMYty7HE+H4h90cwCgYIKoZIzj0EAwIw
FjEUMBIGA1UEAwwLc21zLmV4YW1wbGUwIBcNMjYxMjE2MDgzMTQ3WhgPMjEyNjEx
MjIwODMxNDdaMBYxFDASBgNVBAMMC3Ntcy5leGFtcGxlMFkwEwYHKoZIzj0CAQYI
KoZIzj0DAQcDQgAEtaLWaEza4VHYCc7TvWfbxj+ezzBtEjQnIf3oevpi8+sev3v1
rhsFfeT7qxdRRkcNuWAOPU4RUJaLQD2sO19qj6NrMGkwHQYDVR0OBBYEFENMH5KG
8H/pPbRQSiRHSRpguczEMB8GA1UdIwQYMBaAFENMH5KG8H/pPbRQSiRHSRpguczE
MBYGA1UdEQQPMA2CC3Ntcy5leGFtcGxlMA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZI
zj0EAwIDSAAwRQIgbiyQwIjrSnv13iza6Ywfk0qR69Tg5WJ2JY45NSGkt3gCIQC0
8wHhDnCXM1WIJliz2IWKSkf+eyiBmaHTRh8p3kF6zQ==
-----END CERTIFICATE-----
)";
const QByteArray kOtherHostKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgeHnzQvLoRy4WIKQD
HVMl0snEo4E7tFQ7ctA8GbPvUbGhRANCAAS1otZoTNrhUdgJztO9Z9vGP57PMG0S
NCch/eh6+mLz6x6/e/WuGwV95PurF1FGRw25YA49ThFQlotAPaw7X2qP
-----END PRIVATE KEY-----
)";

// What an https gateway shows of itself.
struct Identity {
    QByteArray certificate;
    QByteArray key;
};
const Identity kLoopback{kLoopbackCertificate, kLoopbackKey};

QByteArray answerWithBody(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\n\r\n" + body;
}

// An SMS gateway on the loopback, over http or https: it counts the requests
// that reach it, keeps the first, and then answers with the given pieces a
// moment apart (and may go on sending the last one for ever), stays silent,
// hangs up or resets the connection.
class LoopbackGateway : public QObject {
public:
    enum class Then { Answer, AnswerAndClose, AnswerEndlessly, StaySilent, HangUp, Reset };

    LoopbackGateway(bool tls, Then then, QByteArrayList answer = {}, const Identity &identity = kLoopback)
        : m_then(then), m_answer(std::move(answer))
    {
        if (tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(QSslCertificate(identity.certificate));
            config.setPrivateKey(QSslKey(identity.key, QSsl::Ec));
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost);
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            QTcpSocket *socket = m_server->nextPendingConnection();
            auto received = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                *received += socket->readAll();
                if (!received->contains("\r\n\r\n"))
                    return;
                if (++requests == 1)
                    request = *received;
                received->clear();
                reply(socket);
            });
        });
    }

    QString host() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_server->serverPort()); }
    QByteArray requestLine() const { return request.left(request.indexOf("\r\n")); }

    int requests = 0;
    QByteArray request;

private:
    void reply(QTcpSocket *socket)
    {
        if (m_then == Then::HangUp)
            socket->disconnectFromHost();
        if (m_then == Then::Reset) {
            // No lingering: the close sends a reset.
            const linger now{1, 0};
            setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
            socket->abort();
        }
        if (m_then != Then::Answer && m_then != Then::AnswerAndClose && m_then != Then::AnswerEndlessly)
            return;
        int delay = 0;
        for (const QByteArray &piece : m_answer)
            QTimer::singleShot(delay += 20, socket, [socket, piece] { socket->write(piece); });
        if (m_then == Then::AnswerAndClose)
            QTimer::singleShot(delay + 20, socket, [socket] { socket->disconnectFromHost(); });
        if (m_then == Then::AnswerEndlessly) {
            auto *again = new QTimer(socket);
            connect(again, &QTimer::timeout, socket, [socket, last = m_answer.last()] { socket->write(last); });
            connect(socket, &QTcpSocket::disconnected, again, &QTimer::stop);
            QTimer::singleShot(delay, again, [again] { again->start(20); });
        }
    }

    QTcpServer *m_server;
    QString m_scheme;
    Then m_then;
    QByteArrayList m_answer;
};

sms::Account account(const QString &host)
{
    return {host, QStringLiteral("12"), QStringLiteral("dükkan"), QStringLiteral("p&ss+w=rd x"),
            QStringLiteral("DUKKAN"), QStringLiteral("0850 000 00 00")};
}

}  // namespace

class tst_smsgateway : public QObject {
    Q_OBJECT

    // The certificates the gateways trust in place of the system's.
    QTemporaryFile m_trusted;

    transfer::Exchange exchange(int deadlineMs = transfer::Exchange{}.deadlineMs)
    {
        return {deadlineMs, transfer::Exchange{}.answerCap, m_trusted.fileName()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_trusted.open());
        m_trusted.write(kLoopbackCertificate + kOtherHostCertificate);
        m_trusted.close();
    }

    // The request as the gateway receives it: a POST with every value
    // percent-encoded, the keys in their order, no body; the reply decoded.
    void sendingThroughALocalGateway_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("success") << false << QByteArray("<code>200</code><message>OK</message>") << true
                                 << "SMS GÖNDERİLDİ";
        QTest::newRow("success over https") << true << QByteArray("<code>200</code><message>OK</message>") << true
                                            << "SMS GÖNDERİLDİ";
        QTest::newRow("provider error") << false << QByteArray("<code>401</code><message>hatali giris</message>")
                                        << false << "Üyelik bilgileri hatalı (401)\nhatali giris";
        QTest::newRow("credit used up") << true << QByteArray("<code>402</code>") << false
                                        << "SMS BAKİYENİZ BİTMİŞTİR. 0850 000 00 00 ARAYIP SMS ALINIZ (402)";
    }

    void sendingThroughALocalGateway()
    {
        QFETCH(bool, tls);
        QFETCH(QByteArray, reply);
        QFETCH(bool, sent);
        QFETCH(QString, shown);
        LoopbackGateway server(tls, LoopbackGateway::Then::Answer, {answerWithBody(reply)});
        sms::Gateway gateway(nullptr, exchange());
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
        QVERIFY(server.request.contains("\r\nHost: 127.0.0.1:"));
        QVERIFY(server.request.contains("\r\nContent-Length: 0\r\n"));
        QVERIFY(server.request.endsWith("\r\n\r\n"));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::Answered);
        const sms::Reply decoded = sms::decodeReply(finished.first().at(1).toString(), account({}).dealerPhone);
        QCOMPARE(decoded.sent, sent);
        QCOMPARE(sms::replyText(decoded), shown);
        QVERIFY(!gateway.isBusy());
    }

    // However the gateway frames its answer and however it arrives in
    // pieces, the reply text is its body, whole; a head that cannot be read
    // is no answer.
    void answerFramings_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("body");
        QTest::addColumn<sms::Gateway::Outcome>("outcome");
        const auto answered = sms::Gateway::Outcome::Answered;
        QTest::newRow("length, body later") << QByteArrayList{"HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n",
                                                              "<code>200", "</code>"}
                                            << false << "<code>200</code>" << answered;
        QTest::newRow("chunked") << QByteArrayList{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                   "6\r\n<code>\r\n",
                                                   "a;x=1\r\n111</code>\r\n0\r\n\r\n"}
                                 << false << "<code>111</code>" << answered;
        QTest::newRow("ends with the connection")
            << QByteArrayList{"HTTP/1.0 200 OK\r\n\r\n<code>452", "</code>"} << true << "<code>452</code>" << answered;
        QTest::newRow("after a 100 Continue")
            << QByteArrayList{"HTTP/1.1 100 Continue\r\n\r\n", answerWithBody("<code>110</code>")} << false
            << "<code>110</code>" << answered;
        QTest::newRow("an error status") << QByteArrayList{"HTTP/1.1 503 Service Unavailable\r\n\r\nbusy"} << true
                                         << "busy" << answered;
        // Cut off halfway: whatever it was to say is not known.
        QTest::newRow("chunk larger than sent") << QByteArrayList{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                                  "7fffffffffffffff\r\n<code>1"}
                                                << true << "" << sms::Gateway::Outcome::NoAnswer;
        QTest::newRow("unreadable length")
            << QByteArrayList{"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n<code>200</code>"} << true << ""
            << sms::Gateway::Outcome::NoAnswer;
    }

    void answerFramings()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(bool, closes);
        QFETCH(QString, body);
        QFETCH(sms::Gateway::Outcome, outcome);
        LoopbackGateway server(false, closes ? LoopbackGateway::Then::AnswerAndClose : LoopbackGateway::Then::Answer,
                               pieces);
        sms::Gateway gateway(nullptr, exchange());
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::balanceUrl(account(server.host()))));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), outcome);
        QCOMPARE(finished.first().at(1).toString(), body);
    }

    // A gateway that cannot be reached is reported as such, with no text
    // that could carry the address and its password: nothing reached it.
    void noNetwork_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("refused") << false;
        QTest::newRow("https to a host that never starts TLS") << true;
    }

    void noNetwork()
    {
        QFETCH(bool, tls);
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 port = silent.serverPort();
        if (!tls)
            silent.close();
        sms::Gateway gateway(nullptr, exchange(500));
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(
            account(QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(port)), "x", {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::NotReached);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QVERIFY(!gateway.isBusy());
    }

    // A gateway whose certificate is not trusted, or is another host's, is
    // never sent the request.
    void untrustedCertificates_data()
    {
        QTest::addColumn<QByteArray>("certificate");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("self-signed") << kSelfSignedCertificate << kSelfSignedKey;
        QTest::newRow("another host's") << kOtherHostCertificate << kOtherHostKey;
    }

    void untrustedCertificates()
    {
        QFETCH(QByteArray, certificate);
        QFETCH(QByteArray, key);
        LoopbackGateway server(true, LoopbackGateway::Then::Answer, {answerWithBody("<code>200</code>")},
                               {certificate, key});
        sms::Gateway gateway(nullptr, exchange());
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(account(server.host()), "x", {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::NotReached);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QCOMPARE(server.requests, 0);
    }

    // A gateway that took the request and gave no whole answer by the
    // deadline may have sent the messages: that is told apart from one never
    // reached, and the request goes out once, whatever becomes of the
    // connection and however long or slow the answer.
    void takenWithoutAnswer_data()
    {
        using Then = LoopbackGateway::Then;
        QTest::addColumn<bool>("tls");
        QTest::addColumn<Then>("then");
        QTest::addColumn<QByteArrayList>("pieces");
        const QByteArray head = "HTTP/1.1 200 OK\r\n";
        QByteArray headerLines;
        for (int line = 0; headerLines.size() < 1024 * 1024; ++line)
            headerLines += "X-Line-" + QByteArray::number(line) + ": " + QByteArray(1000, 'a') + "\r\n";
        QTest::newRow("never answers") << false << Then::StaySilent << QByteArrayList{};
        QTest::newRow("hangs up") << false << Then::HangUp << QByteArrayList{};
        QTest::newRow("resets") << false << Then::Reset << QByteArrayList{};
        QTest::newRow("https, never answers") << true << Then::StaySilent << QByteArrayList{};
        QTest::newRow("https, hangs up") << true << Then::HangUp << QByteArrayList{};
        QTest::newRow("a byte at a time, for ever")
            << false << Then::AnswerEndlessly << QByteArrayList{head + "X-Slow: ", "a"};
        QTest::newRow("an answer cut off by the deadline")
            << false << Then::Answer << QByteArrayList{head + "Content-Length: 100\r\n\r\n<code>2"};
        QTest::newRow("a 1 MB header") << false << Then::Answer
                                       << QByteArrayList{head + "X-Long: " + QByteArray(1024 * 1024, 'a') + "\r\n\r\n"
                                                         + "<code>200</code>"};
        QTest::newRow("1 MB of header lines")
            << false << Then::Answer << QByteArrayList{head + headerLines + "\r\n<code>200</code>"};
    }

    void takenWithoutAnswer()
    {
        QFETCH(bool, tls);
        QFETCH(LoopbackGateway::Then, then);
        QFETCH(QByteArrayList, pieces);
        LoopbackGateway server(tls, then, pieces);
        sms::Gateway gateway(nullptr, exchange(500));
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(account(server.host()), "x", {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::NoAnswer);
        QCOMPARE(finished.first().at(1).toString(), QString());
        QTest::qWait(300);
        QCOMPARE(server.requests, 1);
        QCOMPARE(finished.size(), 1);
    }

    // An answer that never ends is cut at the cap, its head and body
    // together: what came of it is the reply, and the request went out once.
    void endlessAnswer()
    {
        const QByteArray head = "HTTP/1.1 200 OK\r\n\r\n";
        LoopbackGateway server(false, LoopbackGateway::Then::AnswerEndlessly,
                               {head + "<code>200</code>", QByteArray(16 * 1024, 'x')});
        sms::Gateway gateway(nullptr, exchange());
        QSignalSpy finished(&gateway, &sms::Gateway::finished);
        QVERIFY(gateway.post(sms::sendUrl(account(server.host()), "x", {"5321234567"})));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().at(0).value<sms::Gateway::Outcome>(), sms::Gateway::Outcome::Answered);
        const QString reply = finished.first().at(1).toString();
        QCOMPARE(reply.size(), transfer::Exchange{}.answerCap - head.size());
        QVERIFY(sms::decodeReply(reply, {}).sent);
        QCOMPARE(server.requests, 1);
    }

    void balanceQuery()
    {
        LoopbackGateway server(false, LoopbackGateway::Then::Answer,
                               {answerWithBody("Cari Kodu: 4711 ... Kalan SMS: 1250 adet")});
        sms::Gateway gateway(nullptr, exchange());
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
