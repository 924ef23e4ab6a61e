#pragma once

#include "core/result.h"
#include "staff/staffrecords.h"

#include <QSqlDatabase>
#include <QString>

// The staff identity card is printed by two outside card programs: they
// find the card's data in the one-row table `zgeciciperosnelkarti` and the
// photo as `1.jpg` in the program folder.
namespace staff::card {

inline const QString kFirstProgramKey = QStringLiteral("personelkartiprogrami1");
inline const QString kSecondProgramKey = QStringLiteral("personelkartiprogrami2");
inline const QString kPlaceholder = QStringLiteral("1bos.jpg");
inline const QString kPhoto = QStringLiteral("1.jpg");

inline const QString kSaveFirst = QStringLiteral("Personeli kayıt ettikten sonra kartı yazdırabilirsiniz.!");
inline const QString kNameMissing = QStringLiteral("Ad kısmı boş olamaz!");

// The card's row replaces the table's rows in one transaction; then the
// photo (or, without one, the placeholder) is copied to `1.jpg`. A photo
// that cannot be copied leaves the older `1.jpg` and is told: done, with
// the warning as its message.
core::Result handOver(QSqlDatabase &database, const Card &card, const QString &photoFile, const QString &businessName);

}  // namespace staff::card
