/*
 * Builds the requests to the SMS provider, sends them one at a time in the background, and
 * interprets the answers. An Account read from the settings goes into sendUrl() or balanceUrl(),
 * and the URL goes to Gateway::post(). finished() brings back the text, which decodeReply() and
 * replyText() turn into a message for the user, or balanceLines() searches for the credit. Apart
 * from the Gateway, the functions keep no state between calls beyond fixed tables and patterns.
 */
#include "devices/smsgateway.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QHash>
#include <QRegularExpression>

#include <memory>

namespace devices::sms {

namespace {

// Both lengths include the word searched for: "Kalan" uses 5 of its 20 characters, leaving 15
// after it, and "Cari Kodu" uses 9 of 15, leaving 6.
constexpr int kBalanceLength = 20;
constexpr int kAccountCodeLength = 15;

const QString kUnknownStatus = QStringLiteral("Bilinmeyen DURUM");

// Percent-encodes every value: '&', '+', '=' and blanks reach the gateway
// as the characters they are.
QUrl withQuery(const QUrl &host, const QString &path, const QList<QPair<QString, QString>> &items)
{
    QUrl url = host;
    QString base = host.path();
    // The appended path starts with a slash, so those ending the host's path are dropped: "/sms//"
    // becomes "/sms", and a lone "/" becomes empty.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + path);
    QStringList parts;
    for (const auto &[key, value] : items)
        parts << key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    // The values are already encoded at this point, "a&b" being "a%26b", and StrictMode takes the
    // query in that form.
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

bool isHttpAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Returns the text of the first pair only. In "<code>200</code>" the text starts at 6 and the
// closing mark is found at 9, which gives "200". If either mark is missing the result is empty.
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
    // StrictMode rejects a malformed address instead of repairing it. "sms.example" without a
    // scheme also gives an empty URL; a request built on that has no host, and post() refuses it.
    const QUrl url(host.trimmed(), QUrl::StrictMode);
    return isHttpAddress(url) ? url : QUrl();
}

bool isTelephoneNumber(const QString &entry)
{
    // After an optional "+" the first character must be a digit: "+90 (555) 1" matches, "(555) 1"
    // does not. One digit is enough, and there is no upper length.
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9][0-9 ()\\-]*$"));
    return number.match(entry.trimmed()).hasMatch();
}

QStringList recipientNumbers(const QString &numberBox, const QStringList &list)
{
    static const QRegularExpression marks(QStringLiteral("[ ()\\-]"));
    QStringList numbers;
    for (const QString &entry : QStringList{numberBox} + list) {
        // The test runs on the entry as typed and the marks are removed afterwards: "0555 1-2"
        // becomes "055512". A leading "+" stays, and a number entered twice is kept twice.
        if (isTelephoneNumber(entry))
            numbers << QString(entry).remove(marks).trimmed();
    }
    return numbers;
}

QUrl sendUrl(const Account &account, const QString &foldedMessage, const QStringList &numbers)
{
    // The commas between the numbers are part of the value, so they are encoded as %2C in the
    // query.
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
    // Kept out of the table because its text contains the dealer's telephone, which comes with
    // each call, while the table is built once. A code found in neither place, the empty one
    // included, gets kUnknownStatus.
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
    // The code alone decides, whatever the message says. 451 is not in the list although its text
    // speaks of an SMS sent earlier, so it is shown as a description. A reply without a code
    // counts as not sent.
    reply.sent = sentCodes.contains(reply.code);
    return reply;
}

QString replyText(const Reply &reply)
{
    if (reply.sent)
        return kSent;
    QString text = reply.description;
    // Empty parts are left out, so no bare "()" or blank line appears. Code 454 without a message
    // reads "Mesaj metni boş (454)".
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
        // All "Kalan" lines come before the "Cari Kodu" lines, whatever their order on the page.
        // The search resumes one character after each hit, and a hit near the end of the page
        // gives a shorter line.
        for (int at = page.indexOf(word); at >= 0; at = page.indexOf(word, at + 1))
            lines << page.mid(at, length);
    }
    return lines;
}

Gateway::Gateway(QObject *parent, transfer::Exchange exchange) : QObject(parent), m_exchange(std::move(exchange)) {}

bool Gateway::post(const QUrl &url)
{
    // An address that is not http or https is refused like a second request. No finished() follows
    // a false return, so the caller has to check it.
    if (isBusy() || !isHttpAddress(url))
        return false;
    // Shared by the two functions below: the first fills it, the second reads it, and it lives as
    // long as either does. The address and the exchange are copied into the first, so the
    // background work does not touch the Gateway's members.
    auto answer = std::make_shared<transfer::Answer>();
    // The answer's text is passed on, never libcurl's error text: it could name the address and its password.
    m_runner.start(
        [answer, target = url.toEncoded(), exchange = m_exchange](background::Runner::Run) {
            *answer = transfer::postOnce(target, exchange, background::Runner::stopTest());
        },
        [this, answer] { emit finished(answer->outcome, QString::fromUtf8(answer->body)); });
    return true;
}

}  // namespace devices::sms
