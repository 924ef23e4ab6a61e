#pragma once

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The payroll arithmetic of the staff screen: salary for the days worked,
// deductions for absent days, overtime pay, and the texts that name each
// kind of movement in the staff ledger. Amounts are exact and rounded once.
namespace staff::payroll {

// The movements the staff screen enters, in the order of its kind list.
enum class Kind { Accrual, Pay, Advance, Deduction, Overtime, Bonus };

// "ÇALIŞMA GÜNÜ EKLE" … "PİRİM EKLE".
const QStringList &kindCaptions();
// "OCAK" … "ARALIK".
const QStringList &monthNames();

// Whether the kind is earned by the staff member (raises the balance) or
// paid out or deducted (lowers it).
bool isEarning(Kind kind);

// The days of the month (1 … 12) of the year; 0 for a month out of range.
int daysInMonth(int month, int year);

// The salary of `days` days of a month of `monthDays` days; nothing when
// the month has no days.
std::optional<Money> accrual(Money salary, int days, int monthDays);

// The deduction for absent days counted against a month of `monthDays`
// days; all of the salary when the absent days are the days worked.
std::optional<Money> absenceDeduction(Money salary, int absentDays, int monthDays, int daysWorked);

// Hours of overtime paid at the hourly wage (the salary over the monthly
// hours) times the multiplier; nothing without monthly hours. Hours,
// monthly hours and multiplier are typed numbers with a decimal comma.
std::optional<Money> overtime(Money salary, const QString &hours, const QString &monthlyHours,
                              const QString &multiplier);

// The texts of the ledger's `islem` column.
inline const QString kHired = QStringLiteral("İşe giriş kaydı");
inline const QString kPaid = QStringLiteral("Maaş ödemesi");
inline const QString kAdvance = QStringLiteral("Avans ödemesi");
inline const QString kDeductionPrefix = QStringLiteral("Kesinti yapıldı.Açıklama ");
inline const QString kBonusPrefix = QStringLiteral("Pirim verildi.Açıklama ");
inline const QString kAccrualPrefix = QStringLiteral("Maaş eklendi.Dönem ");
inline const QString kOvertimePrefix = QStringLiteral("Ek mesai yaptı.");

// "Maaş eklendi.Dönem MART 2024".
QString accrualText(int month, int year);
// Said for an accrual whose year typed is no year.
inline const QString kYearNotYear = QStringLiteral("Tahakkuk yılını rakamla yazın (örnek: 2026).");
// "Kesinti yapıldı.Açıklama 3 GÜN İŞE GELMEDİ RAPOR", or without the days.
QString deductionText(int absentDays, const QString &description);
// "Ek mesai yaptı.12 saat".
QString overtimeText(const QString &hours);
// "Pirim verildi.Açıklama " + the description.
QString bonusText(const QString &description);

// A stored movement's kind, read from the beginning of its text: the hire
// row and texts of no known kind give nothing.
std::optional<Kind> kindOfText(const QString &text);
// What a deduction's or bonus's text holds after its fixed beginning.
QString descriptionOf(const QString &text);

// The settings of the overtime rule.
inline const QString kMonthlyHoursKey = QStringLiteral("AYLIKMESAAİSAATİ");
inline const QString kMultiplierKey = QStringLiteral("MESAİKAYSAYİSİ");

// The explanation under the overtime boxes.
QString overtimeExplanation(const QString &monthlyHours, const QString &multiplier);

// The balance as the staff statement shows it: what the business owes
// ("Alacağı", "1.234,50") and what the member owes ("Personelin borcu",
// "1234,5"), each "0" when it is the other way round.
struct BalanceTexts {
    QString owedToMember;
    QString owedByMember;
};
BalanceTexts balanceTexts(Money balance);

}  // namespace staff::payroll
