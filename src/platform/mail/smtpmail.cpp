/*
 * Builds a MIME message and delivers it over SMTP with libcurl. send() checks the server and
 * addresses, has compose() turn the message into one byte array, and lets libcurl pull that array
 * through readPayload() while it talks to the server. The count of bytes pulled is used again
 * after a failure: together with the result code it tells a mail that was surely not delivered
 * from one that may have been, and failureText() words the two differently. Text bound for a
 * header goes through headerText() or a stricter filter first, so that it cannot start a header
 * line of its own.
 */
#include "platform/mail/smtpmail.h"

#include "platform/transfer/curleasy.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace mail {

namespace {

// The longest encoded word that RFC 2047 allows; it serves as the check in encodedWords().
constexpr int kEncodedWordLimit = 75;
// The longest base64 line that MIME allows, not counting the line break.
constexpr int kBase64LineLength = 76;

// Line breaks, tabs and DEL count as not printable; an empty text passes.
bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray mailbox(const Address &address)
{
    const QByteArray at = headerText(address.address).toUtf8();
    const QString name = headerText(address.name).trimmed();
    if (name.isEmpty())
        return '<' + at + '>';
    // Comes back unchanged when the name is printable ASCII, which is what the comparison below
    // tests. An encoded name must not be quoted, since mail readers do not decode encoded words
    // inside quotes. The name Kafe, Merkez is quoted, as its comma would otherwise separate two
    // addresses.
    QByteArray shown = encodedWords(name);
    // A plain name with specials is quoted so that it stays one display name.
    if (shown == name.toUtf8() && name.contains(QRegularExpression(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"))))
        shown = '"' + QByteArray(shown).replace('\\', "\\\\").replace('"', "\\\"") + '"';
    return shown + " <" + at + '>';
}

// Each line ends in CRLF, the last one too, so that a boundary can follow directly. 100 bytes give
// 136 characters, in lines of 76 and 60; empty content gives no line.
QByteArray base64Lines(const QByteArray &content)
{
    const QByteArray encoded = content.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += kBase64LineLength)
        lines += encoded.mid(i, kBase64LineLength) + "\r\n";
    return lines;
}

// A file name for the Content-Disposition header: ASCII letters, digits and
// a few marks only.
QByteArray safeFileName(const QString &name)
{
    QString safe = headerText(name);
    // "Gün Sonu.pdf" becomes "G_n_Sonu.pdf". No quote or backslash survives, so compose() can put
    // the name between quotes without escaping, and toLatin1() loses nothing.
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return safe.isEmpty() ? QByteArrayLiteral("ek") : safe.toLatin1();
}

// The message on its way out; sent counts the bytes libcurl has taken and never exceeds the size
// of data.
struct Upload {
    QByteArray data;
    qsizetype sent = 0;
};

// libcurl's read callback, called until it returns 0, which marks the end of the message. That
// happens by itself once sent reaches the size, as left is then 0.
size_t readPayload(char *buffer, size_t size, size_t count, void *user)
{
    auto *upload = static_cast<Upload *>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(upload->data.size() - upload->sent);
    const size_t chunk = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->sent, chunk);
    upload->sent += static_cast<qsizetype>(chunk);
    return chunk;
}

// What the cashier reads of a failed exchange; libcurl's words go to the log.
QString failureText(CURLcode result, const Server &server, bool cut, bool maybeSent)
{
    const QString where = QStringLiteral("%1:%2").arg(server.host.trimmed()).arg(server.port);
    // Must come before the timeout case: the same timeout can end either kind of failure, and the
    // text below says that the mail was not sent, which would invite a second sending.
    if (maybeSent)
        return QStringLiteral("Mail sunucusu (%1) maili aldıktan sonra %2 saniye içinde yanıt vermedi: mail gitmiş "
                              "olabilir. Yöneticiye ulaşıp ulaşmadığına bakmadan yeniden göndermeyin.")
            .arg(where)
            .arg(server.deadlineSeconds);
    // A cut by the deadline is reported as a timeout whatever result code it left.
    if (cut || result == CURLE_OPERATION_TIMEDOUT)
        return QStringLiteral("Mail sunucusu (%1) %2 saniye içinde yanıt vermedi; mail gönderilmedi.")
            .arg(where)
            .arg(server.deadlineSeconds);
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Mail sunucusu bulunamadı: %1. Adı ve internet bağlantısını kontrol edin.").arg(where);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Mail sunucusuna bağlanılamadı: %1. Sunucu ve port ayarını kontrol edin.").arg(where);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Mail sunucusu kullanıcı adını ya da şifreyi kabul etmedi.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Mail sunucusu şifreli bağlantıyı (STARTTLS) kabul etmedi.");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Mail sunucusunun (%1) güvenli bağlantısı kurulamadı: sertifikası doğrulanamadı.")
            .arg(where);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("Mail sunucusuyla (%1) bağlantı koptu ya da sunucu maili kabul etmedi; mail "
                              "gönderilmedi.")
            .arg(where);
    default:
        return QStringLiteral("Mail gönderilemedi (sunucu %1, hata %2).").arg(where).arg(int(result));
    }
}

QByteArray serverUrl(const Server &server)
{
    // smtps is encrypted from the first byte. StartTls begins as plain smtp and is raised to TLS
    // by the option set in send().
    const QString scheme = server.security == Security::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return QStringLiteral("%1://%2:%3").arg(scheme, server.host.trimmed()).arg(server.port).toUtf8();
}

}  // namespace

QString headerText(const QString &text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('\r'));
    cleaned.remove(QLatin1Char('\n'));
    return cleaned;
}

bool isValidAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

QByteArray encodedWords(const QString &text)
{
    if (isPrintableAscii(text))
        return text.toUtf8();
    // Each word carries whole characters: at most 45 bytes of UTF-8 give 60
    // base64 characters, 72 with the "=?UTF-8?B?" and "?=" around them.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one character: split across two words, neither half would
        // be valid UTF-8.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        // The word is closed before the character that would overflow it. Thirty "ş" of two bytes
        // each give a first word of 22 letters, as a 23rd would make 46 bytes, and a second of 8.
        if (chunk.size() + character.size() > 45) {
            words << chunk;
            chunk.clear();
        }
        chunk += character;
        i += length;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QByteArray encoded;
    for (const QByteArray &word : std::as_const(words)) {
        // A folded header line goes on after CRLF and a space. Readers drop the blank between
        // neighbouring encoded words, so the text joins up without a gap.
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + word.toBase64() + "?=";
        // The length is counted from the fold's space, hence the + 1. For the first word
        // lastIndexOf() gives -1, which adds the same one.
        Q_ASSERT(encoded.size() - encoded.lastIndexOf(' ') <= kEncodedWordLimit + 1);
    }
    return encoded;
}

// Returns the whole message as it goes over the wire: headers, a blank line, the text part, one
// part for each attachment and the closing boundary. The date is passed in; the boundary and the
// Message-ID are new at each call, so two calls never give equal bytes.
QByteArray compose(const Message &message, const QDateTime &date)
{
    // "=_" cannot occur in base64, and every part's content is base64, so the boundary cannot turn
    // up inside a part.
    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    const QString domain = headerText(message.from.address).section(QLatin1Char('@'), 1);
    QByteArray wire;
    // Minutes east of UTC. The sign is written apart and the digits come from the absolute value:
    // 180 gives +0300 and -210 gives -0330.
    const int offset = date.offsetFromUtc() / 60;
    // The C locale keeps day and month names English, as the mail format demands, whatever
    // language the program runs in.
    wire += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
            QStringLiteral("%1%2%3")
                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                .toLatin1() +
            "\r\n";
    wire += "From: " + mailbox(message.from) + "\r\n";
    wire += "To: " + mailbox(message.to) + "\r\n";
    // Line breaks go before encoding; left in, they would make a plain ASCII subject count as
    // unprintable and be encoded.
    wire += "Subject: " + encodedWords(headerText(message.subject)) + "\r\n";
    wire += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
            (domain.isEmpty() ? QByteArrayLiteral("localhost") : domain.toLatin1()) + ">\r\n";
    wire += "MIME-Version: 1.0\r\n";
    wire += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    wire += "--" + boundary + "\r\n";
    wire += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    QString body = message.body;
    // CRLF is first reduced to LF, so that the second step does not turn an existing CRLF into CR
    // CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    wire += base64Lines(body.toUtf8());
    for (const Attachment &attachment : message.attachments) {
        const QByteArray name = safeFileName(attachment.fileName);
        wire += "--" + boundary + "\r\n";
        wire += "Content-Type: " + headerText(attachment.mimeType).toLatin1() + "; name=\"" + name + "\"\r\n";
        wire += "Content-Transfer-Encoding: base64\r\n";
        wire += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        wire += base64Lines(attachment.content);
    }
    // The two dashes after the boundary end the multipart; without them a reader may take the
    // message as cut short.
    wire += "--" + boundary + "--\r\n";
    return wire;
}

// Blocks until the server has answered, the deadline has passed or the exchange has failed. The
// last field of the result is true when the mail may have arrived despite the error, so a caller
// must not simply send again then.
Sent send(const Server &server, const Message &message, const std::function<bool()> &stopped)
{
    if (server.host.trimmed().isEmpty())
        return {false, QStringLiteral("Mail sunucusu ayarlanmamış.")};
    if (!isValidAddress(message.from.address) || !isValidAddress(message.to.address))
        return {false, QStringLiteral("Geçersiz mail adresi.")};
    // Made before the handle: it outlives the QUIT the handle sends as it goes.
    transfer::DeadlineCut deadline{std::chrono::seconds(std::max(server.deadlineSeconds, 1)), stopped};
    const transfer::EasyHandle curl = transfer::newEasyHandle();
    if (!curl)
        return {false, QStringLiteral("Mail gönderimi başlatılamadı."), false};

    // libcurl holds a bare pointer to this during the transfer, so it must stay in place until
    // curl_easy_perform() returns.
    Upload upload{compose(message, QDateTime::currentDateTime()), 0};
    const QByteArray url = serverUrl(server);
    const QByteArray from = '<' + message.from.address.toUtf8() + '>';
    const QByteArray to = '<' + message.to.address.toUtf8() + '>';
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    // libcurl does not copy the recipient list, unlike the string options; this owner keeps it
    // through the transfer and frees it on return.
    const std::unique_ptr<curl_slist, void (*)(curl_slist *)> recipientList(recipients, curl_slist_free_all);
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *handle = curl.get();
    deadline.watch(handle);
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    // Connecting may not take longer than the whole exchange is allowed: 30 seconds with a
    // deadline of 20 becomes 20.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT,
                     static_cast<long>(std::min(server.connectTimeoutSeconds, server.deadlineSeconds)));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(server.deadlineSeconds));
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(server.deadlineSeconds));
    // Its own connection, closed when the message is through.
    curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    // CURLUSESSL_ALL makes the exchange fail when the server offers no STARTTLS, instead of going
    // on unencrypted.
    if (server.security == Security::StartTls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // The user name and password are set only for an encrypted connection; with Security::None the
    // mail goes without a login even when a user is configured.
    if (server.security != Security::None && !user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(handle);
    if (result != CURLE_OK) {
        // libcurl's detailed text may be empty, and the general text for the code then stands in.
        qWarning("mail %s: %s", url.constData(), errorText[0] ? errorText : curl_easy_strerror(result));
        // The whole message was handed over and the server's last word never came.
        const bool maybeSent = upload.sent == upload.data.size()
                               && (deadline.hasCut() || result == CURLE_OPERATION_TIMEDOUT || result == CURLE_RECV_ERROR
                                   || result == CURLE_GOT_NOTHING);
        // If 5000 of 8000 bytes were taken, maybeSent is false even on a timeout, since the server
        // never saw the end of the message.
        return {false, failureText(result, server, deadline.hasCut(), maybeSent), maybeSent};
    }
    return {true, {}, false};
}

}  // namespace mail
