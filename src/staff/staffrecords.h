#pragma once

#include "core/result.h"
#include "core/screenrights.h"
#include "platform/money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The staff cards of table `personel`: adding, editing and deleting a card,
// its photo in the program folder's `resim/`, and the lookups the card
// offers (provinces, districts, departments, job titles).
namespace staff {

// The staff screen shows salaries and balances and books payroll: its
// cards and ledger are changed by those who may open it (core/screenrights),
// whatever the way in.
inline const QString kStaffScreen = QStringLiteral("personelistesi");
bool mayManageStaff();
inline const QString kNoPermission = screenrights::refusal(kStaffScreen);

inline const QString kActive = QStringLiteral("AKTİF");
inline const QString kPassive = QStringLiteral("PASİF");
// `resimyolu` of a card without a photo.
inline const QString kNoPhoto = QStringLiteral("boş");

inline const QString kNameMissing = QStringLiteral("Personel  adı boş olamaz");
inline const QString kSalaryMissing = QStringLiteral("Personel maaşını giriniz");
inline const QString kSalaryNotNumber = QStringLiteral("Maaş bir sayı olmalı (örnek: 17.002,50).");
inline const QString kAdded = QStringLiteral("Personel  eklendi");
inline const QString kEdited = QStringLiteral("Personel  düzenlendi");
inline const QString kDeleted = QStringLiteral("Personel  silindi");
inline const QString kCardGone = QStringLiteral("Personel bulunamadı: başka bir kasada silinmiş olabilir.");
inline const QString kHasBalance =
    QStringLiteral("Alacağı olan Personel  silemezsiniz.Personel  alacağını  0  yapın.Personeli görmek"
                   " istemiyorsanız durumunu PASİF yapabilirsiniz.");
inline const QString kNotSaved = QStringLiteral("Personel kaydedilemedi, hiçbir değişiklik yazılmadı.");
inline const QString kPhotoNotCopied = QStringLiteral("Personel resmi kopyalanamadı");

// The boxes of the card editor, as typed.
struct Card {
    QString kartno;
    QString ad;
    QString soyadi;
    QString telefon;
    QString cep1;
    QString adres;
    QString ilce;
    QString il;
    QString vergidairesi;
    QString vergino;
    QString posta;
    QString notlar;
    QString durumu = kActive;
    QString salary;  // `limit`, typed with a decimal comma
    QString bolum;
    QString gorev;
};

// Longest text each box takes.
inline constexpr int kTextLimit = 100;
inline constexpr int kNoteLimit = 1000;

// A card's photo file: `resim/personel-<no>.jpg` in the program folder, the
// cards' own file there.
QString photoName(int no);
QString photoPath(int no);

// The photo chosen in the editor: nothing chosen (the card keeps what it
// has), a file to copy in, or the photo taken away.
struct PhotoChoice {
    enum class Kind { Keep, File, Remove };
    Kind kind = Kind::Keep;
    QString file;
};

// A new card, with its hire row in the staff ledger, in one transaction;
// then the chosen photo is copied to the card's photo file. Refused
// without a name or salary, or without the permission.
core::Result addCard(QSqlDatabase &database, const Card &card, const PhotoChoice &photo, const QDate &today);

// The card of that number rewritten (its adding date kept).
core::Result editCard(QSqlDatabase &database, int no, const Card &card, const PhotoChoice &photo);

// The card deleted when its ledger's balance is zero; its ledger rows stay.
core::Result deleteCard(QSqlDatabase &database, int no);

// --------------------------------------------------------------- lookups

QStringList provinces(const QSqlDatabase &database);
// The districts of the province of that name; empty when there is none.
std::optional<int> provinceNumber(const QSqlDatabase &database, const QString &name);
QStringList districts(const QSqlDatabase &database, int province);

// The lookup tables the card editor offers and edits.
enum class Lookup { Departments, JobTitles };
QString tableOf(Lookup lookup);
// The non-empty names of the table, in stored order.
QStringList lookupNames(const QSqlDatabase &database, Lookup lookup);
core::Result addLookup(QSqlDatabase &database, Lookup lookup, const QString &name);
core::Result renameLookup(QSqlDatabase &database, Lookup lookup, int no, const QString &name);
core::Result deleteLookup(QSqlDatabase &database, Lookup lookup, int no);

}  // namespace staff
