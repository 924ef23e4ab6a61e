/*
 * Hands one staff card to the outside card programs, first as a database row and then as a photo
 * file. The row is committed before the photo is touched, so a photo problem cannot undo it. For
 * that reason the result has three forms: refused or failed without a handed-over row, done with a
 * warning, and plainly done.
 */
#include "staff/staffcard.h"

#include "core/db/database.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"

#include <QSqlError>
#include <QSqlQuery>

namespace staff::card {

core::Result handOver(QSqlDatabase &database, const Card &card, const QString &photoFile, const QString &businessName)
{
    if (card.ad.trimmed().isEmpty())
        return core::Result::refused(kNameMissing);
    db::Transaction transaction(database, db::Begin::ForWriting);
    QSqlQuery query(database);
    QString error;
    // The chain stops at the first step that fails. Only appendRow() fills `error` here, so after
    // a failed DELETE the reason comes from the query instead.
    const bool written =
        transaction.isActive() && db::exec(query, QStringLiteral("DELETE FROM zgeciciperosnelkarti"))
        && db::appendRow(database, QStringLiteral("zgeciciperosnelkarti"),
                         {{QStringLiteral("ad"), card.ad},
                          {QStringLiteral("soyad"), card.soyadi},
                          {QStringLiteral("telefon"), card.telefon},
                          {QStringLiteral("mobil"), card.cep1},
                          {QStringLiteral("adres"), card.adres},
                          {QStringLiteral("il"), card.il},
                          {QStringLiteral("ilce"), card.ilce},
                          {QStringLiteral("personelno"), card.kartno},
                          {QStringLiteral("eposta"), card.posta},
                          {QStringLiteral("firma"), businessName},
                          {QStringLiteral("gorevi"), card.gorev},
                          {QStringLiteral("bolum"), card.bolum},
                          {QStringLiteral("unvani"), QString()}},
                         &error);
    if (!written || !transaction.commit(&error)) {
        const QString reason = !error.isEmpty() ? error : query.lastError().text();
        return core::Result::failed(reason,
                                    QStringLiteral("Personel kartı yazdırılamadı: kart bilgileri kaydedilemedi."));
    }
    using namespace platform::shopfiles;
    const QDir folder = platform::programFolder();
    // Without a photo the placeholder is copied over, so the previous member's picture does not
    // stay behind on the new card.
    const Checked source = toRead(photoFile.isEmpty() ? folder.filePath(kPlaceholder) : photoFile);
    // The card program reads the photo under its one name: the card's own file.
    const Checked photo = toWrite(folder.filePath(kPhoto), Place::ownFile(kPhoto));
    // An empty text means no problem. The refusal of the source is told before that of the target,
    // and the copy runs only when both paths were accepted.
    QString problem = !source ? source.refusal() : !photo ? photo.refusal() : QString();
    if (problem.isEmpty())
        problem = copyFile(source.path(), photo.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Still done, since the row is already committed; the message carries the warning.
    if (!problem.isEmpty())
        return core::Result::done(QStringLiteral("Personel resmi karta aktarılamadı: ") + problem);
    return core::Result::done();
}

}  // namespace staff::card
