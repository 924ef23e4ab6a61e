/*
 * Takes the day-end report from settings to sent mail. The settings give the server, the sender
 * and the manager places, and the places are narrowed to usable addresses. The report's figures
 * are written to two scratch tables, from which the layout is then exported as HTML, so the rows
 * must be in place before the export. Each message is built separately, and a batch sends them in
 * order on a background thread, reporting progress through signals.
 */
#include "cash/dayend/reportmail.h"

#include "cash/dayend/reporttexts.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"
#include "platform/report/report.h"
#include "platform/shopfiles.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <memory>

namespace cash::dayend {

namespace {

constexpr int kMinimumAddressLength = 7;
constexpr int kDefaultPort = 465;

// Case and surrounding blanks do not matter. Anything unrecognised, an empty setting included,
// gives Tls, so a mistyped value does not turn encryption off.
mail::Security securityOf(const QString &text)
{
    const QString value = text.trimmed().toUpper();
    if (value == QLatin1String("STARTTLS"))
        return mail::Security::StartTls;
    if (value == QLatin1String("YOK"))
        return mail::Security::None;
    return mail::Security::Tls;
}

QString setting(const QString &key)
{
    return ayarmodul::ReadProgramSetting(key).trimmed();
}

}  // namespace

MailSettings readMailSettings()
{
    namespace key = settings::key;
    MailSettings read;
    read.sender = setting(key::MailSender);
    read.server.host = setting(key::MailHost);
    if (read.server.host.isEmpty())
        read.server.host = kDefaultMailHost;
    bool numeric = false;
    const int port = setting(key::MailPort).toInt(&numeric);
    // Text that is not a number, or a port outside 1 to 65535, falls back to the default: "587" is
    // used as it is, while "70000" and an empty setting both give 465.
    read.server.port = numeric && port > 0 && port < 65536 ? port : kDefaultPort;
    read.server.security = securityOf(setting(key::MailSecurity));
    // The account logs in with the sender's own address; there is no separate user setting.
    read.server.user = read.sender;
    read.server.password = ayarmodul::ReadSecret(settings::section::Ayar, key::MailPassword).trimmed();
    // Blank places are appended too, so that index i always holds place i + 1. recipients() relies
    // on this for its numbering.
    for (int place = 1; place <= kManagerPlaces; ++place)
        read.managerPlaces << setting(key::CashReportMail(place));
    read.manager = setting(key::ManagerMail);
    return read;
}

QList<Recipient> recipients(const QStringList &places)
{
    QList<Recipient> found;
    // The place number comes from the position in the list, not from the count of addresses found:
    // with place 1 blank and place 2 valid, the single entry has place 2. The same address in two
    // places is returned twice.
    for (int i = 0; i < places.size() && i < kManagerPlaces; ++i) {
        const QString address = places.at(i).trimmed();
        if (address.size() >= kMinimumAddressLength && mail::isValidAddress(address))
            found.append({i + 1, address});
    }
    return found;
}

bool writeScratchRows(QSqlDatabase &database, const Report &report, QString *error)
{
    // Two tills printing at once take turns: neither adds its rows beside
    // the other's.
    db::Transaction transaction(database, QStringLiteral("zgecicifisbas"));
    QSqlQuery query(database);
    // Both tables are emptied first, so the layout sees only this report's rows. The deletion
    // belongs to the same transaction as the inserts, and a failure in between returns before the
    // commit.
    for (const QString &table : {QStringLiteral("zgecicifisbas"), QStringLiteral("zgecicifisbilgileri")}) {
        if (!db::exec(query, QStringLiteral("DELETE FROM ") + table)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    // Only the name, quantity and total come from the report; the other columns get the same fixed
    // text for every product.
    for (const ProductSold &product : report.products) {
        if (!db::appendRow(database, QStringLiteral("zgecicifisbas"),
                           {{QStringLiteral("barkod"), QStringLiteral("11")},
                            {QStringLiteral("urun"), product.name.trimmed()},
                            {QStringLiteral("adet"), product.quantity.text()},
                            {QStringLiteral("birim"), QStringLiteral("MARKET")},
                            {QStringLiteral("satis"), QStringLiteral("89,65")},
                            {QStringLiteral("toplam"), product.total.plainText()},
                            {QStringLiteral("kdv"), QStringLiteral("18")},
                            {QStringLiteral("kdvdahil"), QStringLiteral("89")},
                            {QStringLiteral("kdvharic"), QStringLiteral("65")}},
                           error))
            return false;
    }
    const ReceiptTotals &r = report.receipts;
    // The column names do not describe what is stored: the card sum goes into tutar, cash into
    // fisalti3, meal cards into fisno, and the first and last receipt times into cariadi and
    // mesaj. The layout has to read them by this same mapping.
    if (!db::appendRow(database, QStringLiteral("zgecicifisbilgileri"),
                       {{QStringLiteral("tutar"), r.pos.plainText()},
                        {QStringLiteral("geneltoplam"), r.toplam().plainText()},
                        {QStringLiteral("cariadi"), momentText(r.earliest)},
                        {QStringLiteral("mesaj"), momentText(r.latest)},
                        {QStringLiteral("fisalti3"), r.nakit.plainText()},
                        {QStringLiteral("fisno"), r.yemektoplam.plainText()},
                        {QStringLiteral("fisalti1"), QString::number(r.adisyon)},
                        {QStringLiteral("fisalti2"), QStringLiteral("0")}},
                       error))
        return false;
    return transaction.commit(error);
}

std::optional<QByteArray> exportAttachment(const QSqlDatabase &database, QString *error)
{
    using namespace platform::shopfiles;
    report::Report layout;
    layout.setDatabase(database);
    // The target is checked before the layout is loaded, so a refused path ends the export with
    // the refusal's text and nothing is written.
    const Checked target = toWrite(platform::programFolder().filePath(kAttachmentName), Place::ownFile(kAttachmentName));
    if (!target) {
        if (error)
            *error = target.refusal();
        return std::nullopt;
    }
    // The three steps depend on each other and stop at the first that fails; the layout's error
    // text then tells the reason.
    if (!layout.loadFromFile(QStringLiteral("kasa.fr3")) || !layout.prepare() || !layout.exportHtml(target.path())) {
        if (error)
            *error = layout.errorString();
        return std::nullopt;
    }
    // The content is taken from the layout in memory, not read back from the file. Its UTF-8
    // encoding must agree with the charset that managerMessage() declares for the attachment.
    return layout.html().toUtf8();
}

mail::Message managerMessage(const QString &sender, const QString &businessName, const QString &address,
                             const QString &subject, const QString &body, const std::optional<QByteArray> &html)
{
    mail::Message message{{QString(), sender}, {businessName, address}, subject, body, {}};
    // Without HTML the message still goes out, just with no attachment.
    if (html)
        message.attachments.append({kAttachmentName, QStringLiteral("text/html; charset=UTF-8"), *html});
    return message;
}

MailBatch::MailBatch(QObject *parent) : QObject(parent)
{
    // A message being sent as the program ends is let finish, within a few
    // seconds; none after it.
    m_runner.stopAtProgramEnd();
}

bool MailBatch::start(const mail::Server &server, const QList<Outgoing> &messages, int pauseMs)
{
    // A refused start emits no signal, so the caller has to look at the return value.
    if (isRunning())
        return false;
    // Shared by the sending task and the closing callback, which outlive this call. An empty text
    // stands for success in finished().
    auto failure = std::make_shared<QString>();
    // Server and messages are captured by copy, so the caller may drop its own while the batch
    // runs.
    m_runner.start(
        [this, server, messages, pauseMs, failure](background::Runner::Run run) {
            const std::function<bool()> stopped = background::Runner::stopTest();
            // The stop test is asked before each message and is also passed to the send itself.
            for (qsizetype i = 0; i < messages.size() && !stopped(); ++i) {
                const Outgoing &outgoing = messages.at(i);
                // The pause falls between messages only: three messages at 1000 ms wait two
                // seconds in all.
                if (i > 0 && pauseMs > 0)
                    QThread::msleep(static_cast<unsigned long>(pauseMs));
                // The place and address are copied into the callback because it may run after the
                // loop has moved on. Going through the runner keeps the signal off the sending
                // thread.
                m_runner.handBack(run, [this, place = outgoing.place, to = outgoing.message.to.address] {
                    emit sending(place, to);
                });
                const mail::Sent sent = mail::send(server, outgoing.message, stopped);
                if (!sent.ok) {
                    // A message that may have gone is not called unsent.
                    *failure = sent.maybeSent ? sent.error : sent.error + QStringLiteral("\n\n") + kMailFailed;
                    // Ended by the program's close, the screen never says it:
                    // the log does, with whether the mail may have gone.
                    qWarning("Gün sonu maili (%s): %s", qUtf8Printable(outgoing.message.to.address),
                             qUtf8Printable(*failure));
                    // Later messages are not tried. The failed place gets no placeDone, and its
                    // reason reaches the screen through finished().
                    break;
                }
                m_runner.handBack(run, [this, place = outgoing.place] { emit placeDone(place); });
            }
        },
        [this, failure] { emit finished(failure->isEmpty(), *failure); });
    // True says only that the batch has begun; the outcome comes with finished().
    return true;
}

}  // namespace cash::dayend
