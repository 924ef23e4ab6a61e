#pragma once

#include "core/backgroundrunner.h"
#include "platform/transfer/httponce.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

// Text messages through the SMS provider's HTTP gateway: the request of a
// send (one POST whose query carries the account, the sender title, the
// folded message and the numbers), the account's balance query, and the
// provider's reply. Every value is percent-encoded; the password is never
// part of a text shown or logged.
namespace devices::sms {

// Keys of section "ayar" beside smsno, smsadi, smssifresi and smsgorunenad:
// the provider's address ("https://…" or "http://…") and the telephone of
// the dealer that sells SMS credit.
inline const QString kHostKey = QStringLiteral("smssunucu");
inline const QString kDealerPhoneKey = QStringLiteral("smsbayitelefonu");

inline const QString kSendPath = QStringLiteral("/panel/smsgonder1N.php");
inline const QString kAccountPath = QStringLiteral("/panel/kullanicibilgi.php");

inline const QString kNumberMissing = QStringLiteral("SMS gönderilecek telefon numarasını girin");
inline const QString kSent = QStringLiteral("SMS GÖNDERİLDİ");
inline const QString kNoAccount = QStringLiteral("Önce SMS paketi alın");
inline const QString kNoHost = QStringLiteral("SMS sağlayıcısının adresi ayarlarda yok (smssunucu).");
inline const QString kUnreachable =
    QStringLiteral("SMS sağlayıcısına ulaşılamadı. Numaralar listede duruyor; bağlantıyı kontrol edip yeniden deneyin.");
// The request went out and no answer came: the provider may have taken it,
// and sending again may send every message twice.
inline const QString kMaybeSent = QStringLiteral(
    "SMS sağlayıcısı yanıt vermedi: mesajlar gönderilmiş olabilir. Numaralar listede duruyor; yeniden göndermeden "
    "önce mesajların alıcılara ulaşıp ulaşmadığını kontrol edin.");
inline const QString kBalanceUnreachable =
    QStringLiteral("SMS sağlayıcısından yanıt alınamadı. Bağlantıyı kontrol edip yeniden deneyin.");
// The account page answered without the remaining SMS count.
inline const QString kNoBalance = QStringLiteral("Kalan SMS bilgisi alınamadı: sağlayıcının yanıtında yok.");
inline const QString kSending = QStringLiteral("SMS GÖNDERİLİYOR...");

// The gateway account, read from the settings file at each use.
struct Account {
    QString host;         // smssunucu: scheme and host, "https://sms.example"
    QString customerNo;   // smsno
    QString user;         // smsadi: empty means sending is off
    QString password;     // smssifresi, deciphered
    QString sender;       // smsgorunenad
    QString dealerPhone;  // smsbayitelefonu
};
Account accountFromSettings();

// The provider's host as a URL; invalid unless it is an http or https
// address with a host.
QUrl hostUrl(const QString &host);

// The recipients: the number box's text, then the list's entries in order;
// entries that are not telephone numbers (digits, with blanks, dashes,
// brackets or a leading "+") are left out, the others kept without their
// blanks and marks.
QStringList recipientNumbers(const QString &numberBox, const QStringList &list);
bool isTelephoneNumber(const QString &entry);

// The send request: path kSendPath, query kno, kul_ad, sifre, gonderen,
// mesaj, numaralar in that order.
QUrl sendUrl(const Account &account, const QString &foldedMessage, const QStringList &numbers);
// The balance query: path kAccountPath, query kul_ad, sifre.
QUrl balanceUrl(const Account &account);

// The provider's reply: the status code between <code> and </code>, the
// message between <message> and </message>.
struct Reply {
    QString code;
    QString message;
    QString description;  // of the code
    bool sent = false;    // the provider took the message
};
Reply decodeReply(const QString &text, const QString &dealerPhone);
QString codeDescription(const QString &code, const QString &dealerPhone);
// What the user is told of a reply: "SMS GÖNDERİLDİ" when it was sent,
// else the description with the provider's message.
QString replyText(const Reply &reply);

// The balance lines of the account page: 20 characters from every "Kalan",
// 15 from every "Cari Kodu".
QStringList balanceLines(const QString &page);

// One send or balance query at a time, on a thread of its own so that the
// screen never waits on the network; finished() hands over the reply's text,
// or tells how the request failed. The request goes on the wire once: a
// provider that had taken it and got it again would send every message
// twice.
class Gateway : public QObject {
    Q_OBJECT
public:
    using Outcome = transfer::Outcome;

    explicit Gateway(QObject *parent = nullptr, transfer::Exchange exchange = {});

    // False while a request is still on its way.
    bool post(const QUrl &url);
    bool isBusy() const { return m_runner.isPending(); }

signals:
    void finished(devices::sms::Gateway::Outcome outcome, const QString &replyText);

private:
    transfer::Exchange m_exchange;
    // Last: it waits for the exchange under way, asked to stop, when the gateway goes.
    background::Runner m_runner;
};

}  // namespace devices::sms
