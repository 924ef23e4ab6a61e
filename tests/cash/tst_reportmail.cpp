/*
 * Checks the mailing of the day-end report from its parts up to a finished delivery. The first
 * tests look at plain values: address checks, header encoding, the choice of recipients and the
 * stored settings. The later ones hand messages to a MailBatch, start it and wait for its finished
 * signal, against an SMTP sink, a local server that goes quiet, or a port where nobody listens.
 * What the sink stored is read back from its folder and taken apart by helpers that undo folding,
 * encoded words and base64.
 */
#include "cash/dayend/reportmail.h"
#include "cash/dayend/reporttexts.h"
#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "platform/mail/smtpmail.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace dayend = cash::dayend;

namespace {

// An SMTP server on the loopback that answers until a given command and
// then says nothing more, not even to the closing QUIT.
class FallsSilent : public QTcpServer {
public:
    // The command to stop after must be given in capitals, because received lines are upper-cased
    // before the comparison.
    explicit FallsSilent(QByteArray after) : m_after(std::move(after))
    {
        // No port is named, so the system picks a free one; the test reads it back with
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            socket->write("220 sessiz ESMTP\r\n");
            // Both values must outlive this handler, since they carry over from one readyRead to
            // the next. The lambda below shares them, and they go when its connection to the
            // socket ends.
            auto received = std::make_shared<QByteArray>();
            auto silent = std::make_shared<bool>(false);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, silent] {
                *received += socket->readAll();
                // TCP may deliver half a command or several at once, so only complete lines are
                // taken and the rest waits in the buffer. Once silent is set, later input is still
                // collected but gets no answer.
                for (qsizetype end = received->indexOf("\r\n"); !*silent && end >= 0; end = received->indexOf("\r\n")) {
                    const QByteArray command = received->left(end).toUpper();
                    received->remove(0, end + 2);
                    // The reply goes out before the silence begins, so the chosen command itself
                    // is still answered. With "DATA" the client gets its 354, sends the message
                    // and hears nothing more; with "RCPT" the recipient is accepted and the DATA
                    // that follows gets no reply.
                    socket->write(command.startsWith("DATA") ? "354 devam\r\n" : "250 tamam\r\n");
                    *silent = command.startsWith(m_after);
                }
            });
        });
    }

private:
    QByteArray m_after;
};

QString sinkHost()
{
    // Empty when the variable is not set, which mailReceived takes as no sink being there.
    return qEnvironmentVariable("DALVEX_TEST_SMTP_HOST");
}

QDir mailDir()
{
    return QDir(qEnvironmentVariable("DALVEX_TEST_MAIL_DIR") + QStringLiteral("/new"));
}

// The messages the sink received since the folder was emptied, oldest first.
QList<QByteArray> receivedMessages()
{
    // Each content is kept with its file time for sorting: the creation time where the file system
    // records one, otherwise the last change.
    QList<QPair<QDateTime, QByteArray>> found;
    const QDir folder = mailDir();
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files)) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            found.append({info.birthTime().isValid() ? info.birthTime() : info.lastModified(), file.readAll()});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QByteArray> messages;
    for (const auto &entry : found)
        messages << entry.second;
    return messages;
}

// A header's value, folded lines joined.
QByteArray header(const QByteArray &message, const QByteArray &name)
{
    // The headers end at the first empty line. If there is no "\n\n", the whole message is
    // searched.
    const QByteArray head = message.left(message.indexOf("\n\n") >= 0 ? message.indexOf("\n\n") : message.size());
    QByteArray value;
    bool inside = false;
    // The flag inside tells whether the last header line seen was the wanted one, so a folded line
    // is joined only to its own header. If the name occurs twice, the last one wins; if it is
    // missing, the result is empty.
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray clean = QByteArray(line).replace('\r', "");
        if (inside && (clean.startsWith(' ') || clean.startsWith('\t'))) {
            value += clean;
            continue;
        }
        // The colon is part of the match, so asking for "To" does not find a longer name that
        // begins with the same letters.
        inside = clean.toLower().startsWith(name.toLower() + ':');
        if (inside)
            value = clean.mid(name.size() + 1).trimmed();
    }
    return value;
}

// The base64 parts of a message in order, decoded.
QList<QByteArray> decodedParts(const QByteArray &message)
{
    QList<QByteArray> parts;
    // The pattern below knows only "\n", so CRLF line ends are evened out first.
    const QByteArray normal = QByteArray(message).replace("\r\n", "\n");
    // Matches the encoding header, any header lines after it, the empty line, and then the base64
    // text with its line breaks. The capture stops at the first character outside that alphabet,
    // such as the "-" of a boundary. The decoder skips the line breaks.
    static const QRegularExpression part(QStringLiteral("Content-Transfer-Encoding: base64\n(?:[^\n]+\n)*\n([A-Za-z0-9+/=\n]+)"));
    auto matches = part.globalMatch(QString::fromLatin1(normal));
    while (matches.hasNext())
        parts << QByteArray::fromBase64(matches.next().captured(1).toLatin1());
    return parts;
}

// Joins the UTF-8 base64 words of a header value and drops what stands between or after them, such
// as the address in angle brackets. Each word is decoded alone, so a character split across two
// words would come out broken. A value without such words gives an empty text.
QString decodedWords(const QByteArray &value)
{
    QString text;
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    auto matches = word.globalMatch(QString::fromLatin1(value));
    while (matches.hasNext())
        text += QString::fromUtf8(QByteArray::fromBase64(matches.next().captured(1).toLatin1()));
    return text;
}

}  // namespace

class tst_reportmail : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;

    // Must run before a batch is sent, because receivedMessages returns whatever lies in the
    // folder and the test counts the files.
    void clearSink()
    {
        for (const QFileInfo &info : mailDir().entryInfoList(QDir::Files))
            QFile::remove(info.absoluteFilePath());
    }

private slots:
    // QtTest calls init before and cleanup after each run of a test, so each one starts with a new
    // program folder, even after a failure.
    void init() { m_folder = std::make_unique<testsupport::TempProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // Header values lose CR and LF, names are encoded, addresses checked.
    void headerSafety_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "mudur@ornek.com.tr" << true;
        QTest::newRow("plus") << "a.b+z@x.co" << true;
        QTest::newRow("no domain dot") << "mudur@localhost" << false;
        QTest::newRow("blank") << "mu dur@ornek.com" << false;
        // A line break accepted here would let the rest of the address start a header of its own.
        QTest::newRow("injected") << "a@b.com\r\nBcc: c@d.com" << false;
        QTest::newRow("angle") << "<a@b.com>" << false;
        QTest::newRow("turkish") << "müdür@ornek.com" << false;
    }
    void headerSafety()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(mail::isValidAddress(address), valid);
    }
    void encodedHeaders()
    {
        // The line break is removed and not replaced by a blank, so the two words run together.
        QCOMPARE(mail::headerText(QStringLiteral("Rapor\r\nBcc: x@y.com")), QStringLiteral("RaporBcc: x@y.com"));
        QCOMPARE(mail::encodedWords(QStringLiteral("Plain Name")), QByteArray("Plain Name"));
        const QString longName = QStringLiteral("ÇİĞDEM ŞARKÜTERİ VE ŞÖLEN GIDA PAZARLAMA TİCARET LİMİTED ŞİRKETİ");
        const QByteArray encoded = mail::encodedWords(longName);
        // 75 characters is the longest an encoded word may be. Trimming takes off the CR and the
        // blank that folding adds.
        for (const QByteArray &word : encoded.split('\n'))
            QVERIFY(word.trimmed().size() <= 75);
        // Coming back whole also shows that no Turkish letter was cut in two between words.
        QCOMPARE(decodedWords(encoded), longName);
        // The recipient's name carries a CRLF and the subject a bare LF, so both kinds of line
        // break are tried on the finished message.
        const QByteArray wire = mail::compose({{QString(), QStringLiteral("a@b.com")},
                                               {QStringLiteral("Dükkan\r\nBcc: evil@x.com"), QStringLiteral("c@d.com")},
                                               QStringLiteral("Konu\nX-Injected: 1"),
                                               QStringLiteral("gövde"),
                                               {}},
                                              QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        // The words themselves may remain inside the name or subject; they just must not begin a
        // line.
        QVERIFY(!wire.contains("\r\nBcc:"));
        QVERIFY(!wire.contains("\r\nX-Injected:"));
    }

    // Places with fewer than 7 characters or no address are skipped.
    void recipientPlaces()
    {
        // Starts as a list of empty places. The list counts from 0 but Recipient::place counts
        // from 1, so index 1 comes back as place 2 and index 9 as place 10.
        QStringList places(dayend::kManagerPlaces);
        places[1] = QStringLiteral("x@y.com");     // 7 characters
        places[2] = QStringLiteral("x@y.c");       // too short
        // Long enough, but refused because it is not an address.
        places[3] = QStringLiteral("not an address");
        // The blanks around the address are trimmed, as the last check shows.
        places[9] = QStringLiteral("  mudur@ornek.com ");
        const QList<dayend::Recipient> found = dayend::recipients(places);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].place, 2);
        QCOMPARE(found[1].place, 10);
        QCOMPARE(found[1].address, QStringLiteral("mudur@ornek.com"));
    }

    // The settings: host, port and protection, the secret password.
    void settingsRead()
    {
        namespace key = settings::key;
        const QString file = ayarmodul::SettingsFile();
        // The blanks must be gone when the settings are read. The one address serves both as
        // sender and as user name for the server.
        ayarmodul::WriteSetting(settings::section::Ayar, key::MailSender, QStringLiteral(" kasa@ornek.com "), file);
        ayarmodul::WriteSecret(settings::section::Ayar, key::MailPassword, QStringLiteral("gizli parola"));
        ayarmodul::WriteSetting(settings::section::Ayar, key::MailPort, QStringLiteral("587"), file);
        ayarmodul::WriteSetting(settings::section::Ayar, key::MailSecurity, QStringLiteral("starttls"), file);
        // Key number 3 is read back at index 2 of managerPlaces.
        ayarmodul::WriteSetting(settings::section::Ayar, key::CashReportMail(3), QStringLiteral("m@ornek.com"), file);
        const dayend::MailSettings read = dayend::readMailSettings();
        QCOMPARE(read.sender, QStringLiteral("kasa@ornek.com"));
        QCOMPARE(read.server.user, QStringLiteral("kasa@ornek.com"));
        QCOMPARE(read.server.password, QStringLiteral("gizli parola"));
        // No host was written above, so the default must step in.
        QCOMPARE(read.server.host, dayend::kDefaultMailHost);
        QCOMPARE(read.server.port, 587);
        QVERIFY(read.server.security == mail::Security::StartTls);
        QCOMPARE(read.managerPlaces.value(2), QStringLiteral("m@ornek.com"));
        // The password must come back in readable form from readMailSettings, yet not stand as
        // plain text in the settings file.
        QVERIFY(!testsupport::readTextFile(file).contains(QStringLiteral("gizli parola")));
    }

    // Two managers get one message each, one second apart in the program
    // (no pause here): the business name encoded, the subject, the body and
    // kasa.html attached as the sink received them.
    void mailReceived()
    {
        DALVEX_REQUIRE_SERVICE(!sinkHost().isEmpty(), QStringLiteral("SMTP sink (DALVEX_TEST_SMTP_HOST)"));
        clearSink();
        const mail::Server server{sinkHost(), qEnvironmentVariableIntValue("DALVEX_TEST_SMTP_PORT"),
                                  mail::Security::None, QStringLiteral("kasa@ornek.com"), QStringLiteral("gizli"), 10};
        dayend::Report report;
        report.receipts.nakit = Money::fromKurus(12345);
        report.receipts.adisyon = 2;
        const dayend::Period period = dayend::Period::day(QDate(2026, 3, 10));
        const QString body = dayend::mailBody(report, period, {});
        const QByteArray html("<html><body>KASA</body></html>");
        QList<dayend::MailBatch::Outgoing> outgoing;
        // Each pair is the place number and its address. The line break in the business name below
        // must vanish on the way, which the check of the To header confirms.
        for (const auto &[place, address] : QList<QPair<int, QString>>{{2, "mudur@ornek.com"}, {7, "ortak@ornek.com"}})
            outgoing.append({place, dayend::managerMessage(QStringLiteral("kasa@ornek.com"),
                                                           QStringLiteral("ŞEKER BÜFE\r\nBcc: kotu@x.com"), address,
                                                           dayend::mailSubject(period), body, html)});
        dayend::MailBatch batch;
        // The spies must exist before start(), or signals sent early would be missed.
        QSignalSpy done(&batch, &dayend::MailBatch::finished);
        QSignalSpy placed(&batch, &dayend::MailBatch::placeDone);
        QVERIFY(batch.start(server, outgoing, 0));
        // Runs the event loop until finished arrives. Only a signal sent during the wait counts,
        // so the batch must not finish inside start().
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().at(0).toBool(), true);
        QCOMPARE(placed.size(), 2);

        QList<QByteArray> messages;
        // The sink may store a file a little after the exchange has ended. The assignment stands
        // inside the macro so that the folder is read again on each try.
        QTRY_COMPARE_WITH_TIMEOUT((messages = receivedMessages()).size(), 2, 5000);
        QStringList rcpt;
        for (const QByteArray &message : messages) {
            // The sink notes the envelope addresses in these headers, so they show where the mail
            // really went and not just what To says.
            rcpt << QString::fromLatin1(header(message, "X-RcptTo"));
            QCOMPARE(header(message, "X-MailFrom"), QByteArray("kasa@ornek.com"));
            QVERIFY(header(message, "Bcc").isEmpty());
            const QByteArray to = header(message, "To");
            QVERIFY(to.endsWith("@ornek.com>"));
            QCOMPARE(decodedWords(to), QStringLiteral("ŞEKER BÜFEBcc: kotu@x.com"));
            // The period is a single day, so the same date stands in the subject twice.
            QCOMPARE(decodedWords(header(message, "Subject")),
                     QStringLiteral(" Bralno POS  Programı 10.03.2026 10.03.2026 li Satış Raporu "));
            const QList<QByteArray> parts = decodedParts(message);
            // The body comes first, then the attachment.
            QCOMPARE(parts.size(), 2);
            // Mail text travels with CRLF line ends, while the body may use plain "\n"; the
            // attachment is compared byte for byte.
            QCOMPARE(QString::fromUtf8(parts[0]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), body);
            QCOMPARE(parts[1], html);
            QVERIFY(message.contains("filename=\"kasa.html\""));
        }
        // Sorted because the order of arrival is not what is checked here.
        rcpt.sort();
        QCOMPARE(rcpt, (QStringList{"mudur@ornek.com", "ortak@ornek.com"}));
    }

    // A server that falls silent ends the exchange within its deadline, the
    // closing QUIT included: after it took the whole message ("354"), the
    // mail may have gone and the words say so; before, it did not.
    void aSilentServerEndsWithinTheDeadline_data()
    {
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("maybeSent");
        QTest::newRow("after the message") << QByteArray("DATA") << true;
        QTest::newRow("after the recipient") << QByteArray("RCPT") << false;
    }

    void aSilentServerEndsWithinTheDeadline()
    {
        QFETCH(QByteArray, after);
        QFETCH(bool, maybeSent);
        FallsSilent server(after);
        mail::Server settings{QStringLiteral("127.0.0.1"), server.serverPort(), mail::Security::None, {}, {}, 2};
        settings.deadlineSeconds = 2;
        const mail::Message message{{{}, QStringLiteral("a@ornek.com")}, {{}, QStringLiteral("b@ornek.com")},
                                    QStringLiteral("x"), QStringLiteral("y"), {}};
        dayend::MailBatch batch;
        QSignalSpy done(&batch, &dayend::MailBatch::finished);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(batch.start(settings, {{1, message}}, 0));
        // The silent server lives in this thread too, so it is this wait that lets it accept and
        // answer.
        QVERIFY(done.wait(20000));
        // The deadline is 2 seconds, with 1.5 to spare. A closing QUIT that waited another 2
        // seconds of its own would end near 4 and fail.
        QVERIFY2(clock.elapsed() < 3500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(done.first().at(0).toBool(), false);
        const QString told = done.first().at(1).toString();
        // Exactly one of the two sentences may appear: the mail may have gone, or it failed.
        QCOMPARE(told.contains(QStringLiteral("gitmiş olabilir")), maybeSent);
        QCOMPARE(told.contains(dayend::kMailFailed), !maybeSent);
        QVERIFY2(!told.contains(QStringLiteral("timed out"), Qt::CaseInsensitive), qPrintable(told));
    }

    // A server that cannot be reached: the first message fails, no further
    // one is tried.
    void mailFailureStops()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        // Listening for a moment finds a free port; after closing it nobody answers there, so the
        // connection fails.
        probe.close();
        const mail::Server server{QStringLiteral("127.0.0.1"), port, mail::Security::None, {}, {}, 5};
        const mail::Message message{{{}, QStringLiteral("a@ornek.com")}, {{}, QStringLiteral("b@ornek.com")},
                                    QStringLiteral("x"), QStringLiteral("y"), {}};
        dayend::MailBatch batch;
        QSignalSpy done(&batch, &dayend::MailBatch::finished);
        QSignalSpy sending(&batch, &dayend::MailBatch::sending);
        QVERIFY(batch.start(server, {{1, message}, {2, message}}, 0));
        QVERIFY(done.wait(20000));
        QCOMPARE(done.first().at(0).toBool(), false);
        QVERIFY(!done.first().at(1).toString().isEmpty());
        // sending is announced for the first message only; the second is never begun.
        QCOMPARE(sending.size(), 1);
    }
};

// Creates a core application without a GUI, which the sockets and the waiting spies need for their
// event loop.
QTEST_GUILESS_MAIN(tst_reportmail)
#include "tst_reportmail.moc"
