#pragma once

#include "books/ledger.h"
#include "core/result.h"
#include "platform/money.h"
#include "staff/payroll.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The staff ledger `personelislem`: one row per payroll movement of a staff
// member, earnings in `alinan`, payments and deductions in `odeme`, their
// signed amount in `fark`: the payroll shape books::ledger::payroll() of
// the bookkeeping library's account-ledger engine.
namespace staff::payroll {

inline const QString kNoStaffChosen = QStringLiteral("Listeden bir Personel  seçin");
inline const QString kAmountMissing = QStringLiteral("İşlem tutarını giriiniz.");
inline const QString kAmountNotNumber = QStringLiteral("İşlem tutarı bir sayı olmalı (örnek: 1.250,50).");
inline const QString kAmountNotPositive = QStringLiteral("İşlem tutarı sıfırdan büyük olmalı.");
inline const QString kHireNotEditable = QStringLiteral("İşe girş düzenlenemez");
inline const QString kUnknownKind = QStringLiteral("Bu hareketin türü bilinmiyor; düzenlenemez.");
inline const QString kMovementGone = QStringLiteral("Hareket bulunamadı: başka bir kasada değişmiş olabilir.");
inline const QString kSaved = QStringLiteral("İşlem gerçekleşti.");

// The hire row of a new card, in the caller's transaction.
bool appendHire(QSqlDatabase &database, int staffNo, const QDate &today, QString *error = nullptr);

// The member's balance: the sum of `fark`, positive when the business owes
// the member.
std::optional<Money> balance(const QSqlDatabase &database, int staffNo, QString *error = nullptr);

// One movement entered on the staff screen.
struct Movement {
    payroll::Kind kind = payroll::Kind::Pay;
    Money amount;
    QString text;  // `islem`
};

// Posts the movement for the member in a transaction of its own, the
// member's card held first. Refused without the permission, for a member
// that no longer exists, and for an amount that is not above zero.
core::Result post(QSqlDatabase &database, int staffNo, const Movement &movement, const QDate &today);

// A ledger row as the staff statement lists it.
struct Line {
    int no = 0;
    QString account;  // musterino
    QDate day;
    QString kind;     // islem
    std::optional<Money> opening;  // ilkborc
    std::optional<Money> earned;   // alinan
    std::optional<Money> paid;     // odeme
    std::optional<Money> closing;  // sonborc
};

// The member's rows of the days from `first` to `last`, by movement number.
std::optional<QList<Line>> lines(const QSqlDatabase &database, int staffNo, const QDate &first, const QDate &last,
                                 QString *error = nullptr);

// A movement corrected on the staff statement: the row as the statement
// listed it, its amount, and for deductions and bonuses the description
// after the fixed beginning. The hire row and rows of no known kind are
// refused; so is a row another till changed or deleted since it was listed.
struct Correction {
    Line shown;
    QString amount;       // typed, decimal comma
    QString description;  // deductions and bonuses only
};
core::Result correct(QSqlDatabase &database, const Correction &correction);

}  // namespace staff::payroll
