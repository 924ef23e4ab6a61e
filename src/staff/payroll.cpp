/*
 * Works out pay, deductions and overtime, and builds and reads back the texts that stand for each
 * kind of movement in the ledger. The texts are more than display: kindOfText() recovers the kind
 * from a stored text, so it and the building functions share the same prefixes. A change to a
 * prefix therefore also changes how rows already stored are read. An amount that cannot be worked
 * out comes back as nothing, which callers must keep apart from zero.
 */
#include "staff/payroll.h"

#include "platform/turkishtext.h"

namespace staff::payroll {

namespace {

// value × numerator / denominator, rounded half away from zero; nothing
// when the denominator is zero or the result cannot be held.
std::optional<qint64> divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return std::nullopt;
    // Moves the sign to the numerator, so the rounding below deals with positive values only.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    // Adds half the denominator before the truncating division, with both sides doubled to stay in
    // whole numbers. For -5 / 2 the magnitude gives (10 + 2) / 4 = 3, and the sign put back makes
    // it -3.
    const __int128 rounded = (magnitude * 2 + denominator) / (denominator * 2);
    if (rounded > Money::kMaxKurus)
        return std::nullopt;
    return qint64(negative ? -rounded : rounded);
}

}  // namespace

// The captions stand in the order of Kind: index 3, "KESİNTİ YAP", is Kind::Deduction. A new kind
// needs its caption at the same position.
const QStringList &kindCaptions()
{
    static const QStringList all{QStringLiteral("ÇALIŞMA GÜNÜ EKLE"), QStringLiteral("MAAŞ VER"),
                                 QStringLiteral("AVANS VER"),         QStringLiteral("KESİNTİ YAP"),
                                 QStringLiteral("FAZLA MESAİ ÜCRETİ EKLE"), QStringLiteral("PİRİM EKLE")};
    return all;
}

const QStringList &monthNames()
{
    static const QStringList all{QStringLiteral("OCAK"),    QStringLiteral("ŞUBAT"),  QStringLiteral("MART"),
                                 QStringLiteral("NİSAN"),   QStringLiteral("MAYIS"),  QStringLiteral("HAZİRAN"),
                                 QStringLiteral("TEMMUZ"),  QStringLiteral("AĞUSTOS"), QStringLiteral("EYLÜL"),
                                 QStringLiteral("EKİM"),    QStringLiteral("KASIM"),  QStringLiteral("ARALIK")};
    return all;
}

bool isEarning(Kind kind)
{
    return kind == Kind::Accrual || kind == Kind::Overtime || kind == Kind::Bonus;
}

int daysInMonth(int month, int year)
{
    // An impossible date, such as month 13, is invalid and gives 0, which accrual() in turn
    // answers with nothing.
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

std::optional<Money> accrual(Money salary, int days, int monthDays)
{
    if (monthDays <= 0 || days < 0)
        return std::nullopt;
    return salary.scaled(days, monthDays);
}

std::optional<Money> absenceDeduction(Money salary, int absentDays, int monthDays, int daysWorked)
{
    // Tested before the share of the month is taken. Someone absent on all 26 of 26 days worked in
    // a 30-day month loses the whole salary, not 26/30 of it.
    if (absentDays == daysWorked)
        return salary;
    return accrual(salary, absentDays, monthDays);
}

std::optional<Money> overtime(Money salary, const QString &hours, const QString &monthlyHours,
                              const QString &multiplier)
{
    // Blank hours mean no overtime and give zero, while hours that cannot be read give nothing.
    if (hours.trimmed().isEmpty())
        return Money();
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    const std::optional<Quantity> h = Quantity::parse(hours, kNotBelowZero);
    const std::optional<Quantity> monthly = Quantity::parse(monthlyHours, kNotBelowZero);
    const std::optional<Quantity> k = Quantity::parse(multiplier, kNotBelowZero);
    if (!h || !monthly || !k || monthly->isZero())
        return std::nullopt;
    // Hours and multiplier are both in thousandths, the monthly hours only once, so the extra 1000
    // evens the scales. With a salary of 1700200 kuruş, 10 hours, 225 monthly hours and multiplier
    // 1,5 the result is 1700200 / 15 = 113346,67, rounded to 113347. The cast on the first factor
    // makes the whole product 128 bits wide.
    const std::optional<qint64> kurus = divideRounded(__int128(salary.kurus()) * h->thousandths() * k->thousandths(),
                                                      __int128(monthly->thousandths()) * 1000);
    if (!kurus)
        return std::nullopt;
    return Money::fromKurus(*kurus);
}

QString accrualText(int month, int year)
{
    const QString name = month >= 1 && month <= 12 ? monthNames().at(month - 1) : QString();
    return kAccrualPrefix + name + QLatin1Char(' ') + QString::number(year);
}

QString deductionText(int absentDays, const QString &description)
{
    if (absentDays <= 0)
        return kDeductionPrefix + description;
    return kDeductionPrefix + QString::number(absentDays) + QStringLiteral(" GÜN İŞE GELMEDİ ") + description;
}

QString overtimeText(const QString &hours)
{
    return kOvertimePrefix + hours.trimmed() + QStringLiteral(" saat");
}

QString bonusText(const QString &description)
{
    return kBonusPrefix + description;
}

std::optional<Kind> kindOfText(const QString &text)
{
    // The statement tells kinds apart by their first ten characters.
    const QString head = text.left(10);
    // The beginnings must stay distinct within ten characters: "Maaş eklen" and "Maaş ödeme"
    // differ only from the sixth on. A shorter text matches nothing.
    const auto begins = [&head](const QString &kindText) { return head == kindText.left(10); };
    if (begins(kAccrualPrefix))
        return Kind::Accrual;
    if (begins(kPaid))
        return Kind::Pay;
    if (begins(kAdvance))
        return Kind::Advance;
    if (begins(kDeductionPrefix))
        return Kind::Deduction;
    if (begins(kOvertimePrefix))
        return Kind::Overtime;
    if (begins(kBonusPrefix))
        return Kind::Bonus;
    return std::nullopt;
}

QString descriptionOf(const QString &text)
{
    // Needs the whole prefix, not just ten characters, so a text that kindOfText() recognises can
    // still give an empty description. For a deduction with days the result includes them: "3 GÜN
    // İŞE GELMEDİ RAPOR".
    for (const QString &prefix : {kDeductionPrefix, kBonusPrefix}) {
        if (text.startsWith(prefix))
            return text.mid(prefix.size());
    }
    return {};
}

QString overtimeExplanation(const QString &monthlyHours, const QString &multiplier)
{
    return QStringLiteral("Toplam aylık çalışma süresi ") + monthlyHours
           + QStringLiteral(" Gün olarak ve normal saat başı ücreti  ") + multiplier
           + QStringLiteral(" ile çarpılarak hesaplanmıştır.Çalışma günü ve ek mesai kat sayısını ayarlar menüsünden"
                            " değiştirebilirsiniz");
}

BalanceTexts balanceTexts(Money balance)
{
    // Zero is not negative, so it goes to the member's side in the two-decimal format.
    if (balance.isNegative())
        return {QStringLiteral("0"), balance.abs().text(QStringLiteral("0.##"))};
    return {balance.text(QStringLiteral("###,###,##0.00")), QStringLiteral("0")};
}

}  // namespace staff::payroll
