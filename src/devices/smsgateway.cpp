#include "devices/smsgateway.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QHash>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTimer>

namespace devices::sms {

namespace {

constexpr int kBalanceLength = 20;
constexpr int kAccountCodeLength = 15;

const QString kUnknownStatus = QStringLiteral("Bilinmeyen DURUM");

// Percent-encodes every value: '&', '+', '=' and blanks reach the gateway
// as the characters they are.
QUrl withQuery(const QUrl &host, const QString &path, const QList<QPair<QString, QString>> &items)
{
    QUrl url = host;
    QString base = host.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    QStringList parts;
    for (const auto &[key, value] : items)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

bool isScheme(const QUrl &url, QLatin1StringView scheme)
{
    return url.scheme().compare(scheme, Qt::CaseInsensitive) == 0;
}

// The request as it goes on the wire: all the values are in the query, the
// body is empty, and the connection ends with the answer.
QByteArray requestBytes(const QUrl &url)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());
    return "POST " + target + " HTTP/1.1\r\nHost: " + host
           + "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n";
}

// What has come of an HTTP answer: whether its head is whole (interim 1xx
// heads passed over), its body as far as it has come, and whether the end of
// the body, by its length or by the last chunk, has come too. A body with
// neither ends with the connection.
struct HttpAnswer {
    bool headed = false;
    bool complete = false;
    QByteArray body;
};

void takeChunks(const QByteArray &data, HttpAnswer &answer)
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype lineEnd = data.indexOf("\r\n", at);
        if (lineEnd < 0)
            return;
        bool ok = false;
        const qsizetype size = data.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return;
        if (size == 0) {
            answer.complete = true;
            return;
        }
        const qsizetype from = lineEnd + 2;
        answer.body += data.mid(from, size);
        // A chunk not yet whole (or a size no answer could have) ends what has come.
        if (size > data.size() - from - 2)
            return;
        at = from + size + 2;
    }
}

HttpAnswer httpAnswer(const QByteArray &received)
{
    HttpAnswer answer;
    qsizetype at = 0;
    QList<QByteArray> lines;
    do {
        const qsizetype headEnd = received.indexOf("\r\n\r\n", at);
        if (!QByteArrayView(received).sliced(at).startsWith("HTTP/") || headEnd < 0)
            return answer;
        lines = received.mid(at, headEnd - at).split('\n');
        at = headEnd + 4;
    } while (lines.first().split(' ').value(1).startsWith('1'));
    answer.headed = true;
    qint64 length = -1;
    bool chunked = false;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "transfer-encoding")
            chunked = value.contains("chunked");
        else if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok)
                length = -1;  // read to the close
        }
    }
    const QByteArray rest = received.mid(at);
    if (chunked) {
        takeChunks(rest, answer);
    } else {
        answer.body = length >= 0 ? rest.left(length) : rest;
        answer.complete = length >= 0 && rest.size() >= length;
    }
    return answer;
}

QString between(const QString &text, const QString &open, const QString &close)
{
    const int start = text.indexOf(open);
    if (start < 0)
        return {};
    const int from = start + open.size();
    const int end = text.indexOf(close, from);
    return end < 0 ? QString() : text.mid(from, end - from);
}

}  // namespace

Account accountFromSettings()
{
    namespace key = settings::key;
    Account account;
    account.host = ayarmodul::ReadProgramSetting(kHostKey).trimmed();
    account.customerNo = ayarmodul::ReadProgramSetting(key::SmsCustomerNumber);
    account.user = ayarmodul::ReadProgramSetting(key::SmsUser);
    account.password = ayarmodul::ReadSecret(settings::section::Ayar, key::SmsPassword);
    account.sender = ayarmodul::ReadProgramSetting(key::SmsSender);
    account.dealerPhone = ayarmodul::ReadProgramSetting(kDealerPhoneKey);
    return account;
}

QUrl hostUrl(const QString &host)
{
    const QUrl url(host.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

bool isTelephoneNumber(const QString &entry)
{
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9][0-9 ()\\-]*$"));
    return number.match(entry.trimmed()).hasMatch();
}

QStringList recipientNumbers(const QString &numberBox, const QStringList &list)
{
    static const QRegularExpression marks(QStringLiteral("[ ()\\-]"));
    QStringList numbers;
    for (const QString &entry : QStringList{numberBox} + list) {
        if (isTelephoneNumber(entry))
            numbers << QString(entry).remove(marks).trimmed();
    }
    return numbers;
}

QUrl sendUrl(const Account &account, const QString &foldedMessage, const QStringList &numbers)
{
    return withQuery(hostUrl(account.host), kSendPath,
                     {{QStringLiteral("kno"), account.customerNo},
                      {QStringLiteral("kul_ad"), account.user},
                      {QStringLiteral("sifre"), account.password},
                      {QStringLiteral("gonderen"), account.sender},
                      {QStringLiteral("mesaj"), foldedMessage},
                      {QStringLiteral("numaralar"), numbers.join(QLatin1Char(','))}});
}

QUrl balanceUrl(const Account &account)
{
    return withQuery(hostUrl(account.host), kAccountPath,
                     {{QStringLiteral("kul_ad"), account.user}, {QStringLiteral("sifre"), account.password}});
}

QString codeDescription(const QString &code, const QString &dealerPhone)
{
    static const QHash<QString, QString> descriptions{
        {QStringLiteral("110"), QStringLiteral("Mesaj gönderiliyor")},
        {QStringLiteral("111"), QStringLiteral("Mesaj gönderildi")},
        {QStringLiteral("112"), QStringLiteral("Mesaj gönderilemedi")},
        {QStringLiteral("113"), QStringLiteral("Siparişin gönderimi devam ediyor")},
        {QStringLiteral("114"), QStringLiteral("Siparişin gönderimi tamamlandı")},
        {QStringLiteral("115"), QStringLiteral("Sipariş gönderilemedi")},
        {QStringLiteral("200"), QStringLiteral("SMS GÖNDERİLDİ")},
        {QStringLiteral("400"), QStringLiteral("İstek çözümlenemedi")},
        {QStringLiteral("401"), QStringLiteral("Üyelik bilgileri hatalı")},
        {QStringLiteral("404"), QStringLiteral("API istek yapılan yönteme sahip değil ")},
        {QStringLiteral("450"), QStringLiteral("Gönderilen başlık kullanıma uygun değil")},
        {QStringLiteral("451"), QStringLiteral("SMS DAHA ÖNCE GÖNDERİLDİ")},
        {QStringLiteral("452"), QStringLiteral("Mesaj alıcıları hatalı")},
        {QStringLiteral("453"), QStringLiteral("Sipariş boyutu aşıldı")},
        {QStringLiteral("454"), QStringLiteral("Mesaj metni boş")},
        {QStringLiteral("455"), QStringLiteral("Sipariş bulunamadı")},
        {QStringLiteral("456"), QStringLiteral("Sipariş gönderim tarihi henüz gelmedi")},
        {QStringLiteral("457"), QStringLiteral("Mesaj gönderim tarihinin formatı hatalı")},
        {QStringLiteral("503"), QStringLiteral("Sunucu geçici olarak servis dışı")}};
    if (code == QLatin1String("402"))
        return QStringLiteral("SMS BAKİYENİZ BİTMİŞTİR. ") + dealerPhone + QStringLiteral(" ARAYIP SMS ALINIZ");
    return descriptions.value(code, kUnknownStatus);
}

Reply decodeReply(const QString &text, const QString &dealerPhone)
{
    static const QStringList sentCodes{QStringLiteral("110"), QStringLiteral("111"), QStringLiteral("113"),
                                       QStringLiteral("114"), QStringLiteral("200")};
    Reply reply;
    reply.code = between(text, QStringLiteral("<code>"), QStringLiteral("</code>")).trimmed();
    reply.message = between(text, QStringLiteral("<message>"), QStringLiteral("</message>")).trimmed();
    reply.description = codeDescription(reply.code, dealerPhone);
    reply.sent = sentCodes.contains(reply.code);
    return reply;
}

QString replyText(const Reply &reply)
{
    if (reply.sent)
        return kSent;
    QString text = reply.description;
    if (!reply.code.isEmpty())
        text += QStringLiteral(" (") + reply.code + QLatin1Char(')');
    if (!reply.message.isEmpty())
        text += QLatin1Char('\n') + reply.message;
    return text;
}

QStringList balanceLines(const QString &page)
{
    QStringList lines;
    for (const auto &[word, length] : {std::pair{QStringLiteral("Kalan"), kBalanceLength},
                                       std::pair{QStringLiteral("Cari Kodu"), kAccountCodeLength}}) {
        for (int at = page.indexOf(word); at >= 0; at = page.indexOf(word, at + 1))
            lines << page.mid(at, length);
    }
    return lines;
}

Gateway::Gateway(QObject *parent, int timeoutMs) : QObject(parent), m_silence(new QTimer(this))
{
    m_silence->setSingleShot(true);
    m_silence->setInterval(timeoutMs);
    connect(m_silence, &QTimer::timeout, this, &Gateway::end);
}

Gateway::~Gateway()
{
    // The socket goes with the gateway and tells no one.
    if (m_socket)
        m_socket->disconnect(this);
}

bool Gateway::post(const QUrl &url)
{
    const bool encrypted = isScheme(url, QLatin1StringView("https"));
    if (isBusy() || !url.isValid() || url.host().isEmpty() || (!encrypted && !isScheme(url, QLatin1StringView("http"))))
        return false;
    m_request = requestBytes(url);
    m_received.clear();
    m_requestWritten = false;
    m_socket = new QSslSocket(this);
    // Any failure ends the exchange; its error text is not passed on, as it
    // could name the address.
    connect(m_socket, &QSslSocket::errorOccurred, this, &Gateway::end);
    connect(m_socket, &QSslSocket::disconnected, this, &Gateway::end);
    connect(m_socket, &QSslSocket::readyRead, this, &Gateway::readAnswer);
    connect(m_socket, &QSslSocket::bytesWritten, this, [this] { m_silence->start(); });
    if (encrypted)
        connect(m_socket, &QSslSocket::encrypted, this, &Gateway::sendRequest);
    else
        connect(m_socket, &QSslSocket::connected, this, &Gateway::sendRequest);
    // Connecting may fail at once; the caller hears of it after this returns.
    QTimer::singleShot(0, m_socket, [socket = m_socket, url, encrypted] {
        if (encrypted)
            socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        else
            socket->connectToHost(url.host(), quint16(url.port(80)));
    });
    m_silence->start();
    return true;
}

void Gateway::sendRequest()
{
    m_requestWritten = true;
    m_socket->write(m_request);
    m_silence->start();
}

void Gateway::readAnswer()
{
    m_received += m_socket->readAll();
    m_silence->start();
    const HttpAnswer answer = httpAnswer(m_received);
    if (answer.complete)
        finish(Outcome::Answered, answer.body);
}

void Gateway::end()
{
    if (!m_socket)
        return;
    m_received += m_socket->readAll();
    const HttpAnswer answer = httpAnswer(m_received);
    if (answer.headed)
        finish(Outcome::Answered, answer.body);
    else
        finish(m_requestWritten ? Outcome::NoAnswer : Outcome::NotReached, {});
}

void Gateway::finish(Outcome outcome, const QByteArray &body)
{
    m_silence->stop();
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    emit finished(outcome, QString::fromUtf8(body));
}

}  // namespace devices::sms
