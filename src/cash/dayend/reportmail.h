#pragma once

#include "cash/dayend/dayend.h"
#include "core/backgroundrunner.h"
#include "platform/mail/smtpmail.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The day-end report mailed to the managers, and the report totals'
// single mail.
namespace cash::dayend {

inline const QString kMailSent = QStringLiteral("YÖNETİCİYE RAPOR MAİLİ GÖNDERİLDİ.");
inline const QString kMailFailed = QStringLiteral(
    "Mail Gönderilmedi.Gmail veya şifrenizi kontol ediniz yada Google mailden gmailinize giriniz. Gmail "
    "ayarlarınızda Daha az güvenli uygulamalar erişiminin açık olması gerekmektedir ");
inline const QString kNoRecipient =
    QStringLiteral("Geçerli bir yönetici mail adresi bulunamadı. Rapor maili gönderilmedi.");
inline constexpr int kManagerPlaces = 10;
inline const QString kDefaultMailHost = QStringLiteral("smtp.gmail.com");

// The sender's account and server from the settings file; the password is
// read as a secret.
struct MailSettings {
    mail::Server server;
    QString sender;
    QStringList managerPlaces;  // yoneticimail1 … yoneticimail10
    QString manager;            // yoneticimail, the totals screen's one address
};
MailSettings readMailSettings();

struct Recipient {
    int place = 0;  // 1 … 10
    QString address;
};
// The places whose value has 7 or more characters and is a valid address.
QList<Recipient> recipients(const QStringList &places);

// The print scratch rows the attachment is laid out from: one
// zgecicifisbas row per product sold and the one zgecicifisbilgileri row.
bool writeScratchRows(QSqlDatabase &database, const Report &report, QString *error = nullptr);
// kasa.fr3 laid out from the scratch rows and written as kasa.html into
// the program folder (the mail's own file there, written over by the next
// mail, but never over a kasa.html the mail did not write); its content,
// or empty with *error.
inline const QString kAttachmentName = QStringLiteral("kasa.html");
std::optional<QByteArray> exportAttachment(const QSqlDatabase &database, QString *error = nullptr);

// The report's message to one manager.
mail::Message managerMessage(const QString &sender, const QString &businessName, const QString &address,
                             const QString &subject, const QString &body, const std::optional<QByteArray> &html);

// Sends messages one after another on a thread of its own, pausing between
// them; stops at the first failure. Signals arrive on the thread that
// made the sender.
class MailBatch : public QObject {
    Q_OBJECT
public:
    struct Outgoing {
        int place = 0;
        mail::Message message;
    };
    explicit MailBatch(QObject *parent = nullptr);

    // False while a batch is running.
    bool start(const mail::Server &server, const QList<Outgoing> &messages, int pauseMs = 1000);
    bool isRunning() const { return m_runner.isPending(); }

signals:
    void sending(int place, const QString &address);
    void placeDone(int place);
    // ok false: the reason of the message that failed; the ones before it are sent.
    void finished(bool ok, const QString &error);

private:
    // Waits for the batch when it goes: the batch reports to this object.
    background::Runner m_runner;
};

}  // namespace cash::dayend
