/*
 * Holds the texts typed into figure boxes and works out what each kind of figure should make of
 * them. A caller takes a text from texts(), asks expected() for its Outcome and hands that with
 * the real reading to mismatch(), whose empty answer means the two agree. The answers in
 * expected() are tied to texts() by position.
 */
#include "figuretable.h"

#include <QHash>

namespace figuretable {

using Kind = typedfigure::Kind;

const QList<Typed> &texts()
{
    // The first six stand in the order of the lists in byKind; moving or adding one among them
    // needs the same change in each list there.
    static const QList<Typed> all{{"12.50", "12.50"},   {"12,50", "12,50"}, {"1.234,56", "1.234,56"},
                                  {"12,505", "12,505"}, {"0,001", "0,001"}, {"1,2345", "1,2345"},
                                  {"-5", "-5"},         {"1e3", "1e3"},     {"12.50 TL pasted", "12.50 TL", true}};
    return all;
}

Outcome expected(Kind kind, bool belowZero, const Typed &typed)
{
    // Units are hundredths for Money, thousandths for Percent and Quantity, wholes for Count:
    // 12,50 is 1250 for Money and 12500 for Quantity.
    const auto units = [](qint64 value) { return Outcome{value, {}}; };
    const auto refused = [](const char *word) { return Outcome{std::nullopt, QString::fromUtf8(word)}; };
    // 12.50, 12,50, 1.234,56, 12,505, 0,001 and 1,2345 by kind; the other
    // texts read alike for every kind.
    static const QHash<Kind, QList<Outcome>> byKind{
        {Kind::Money,
         {refused("virgül"), units(1250), units(123456), refused("iki basamak"), refused("iki basamak"),
          refused("iki basamak")}},
        {Kind::Percent,
         {refused("virgül"), units(12500), units(1234560), refused("iki basamak"), refused("iki basamak"),
          refused("iki basamak")}},
        {Kind::Quantity,
         {refused("virgül"), units(12500), units(1234560), units(12505), units(1), refused("üç basamak")}},
        {Kind::Count,
         {refused("nokta"), refused("tam sayı"), refused("tam sayı"), refused("tam sayı"), refused("tam sayı"),
          refused("tam sayı")}},
    };
    static const QHash<Kind, qint64> minusFive{
        {Kind::Money, -500}, {Kind::Percent, -5000}, {Kind::Quantity, -5000}, {Kind::Count, -5}};
    const QString name = QString::fromUtf8(typed.name);
    if (name == QLatin1String("-5"))
        return belowZero ? units(minusFive.value(kind)) : refused("eksi");
    if (name == QLatin1String("1e3"))
        return refused("\"e\"");
    if (typed.pasted)
        return refused("boşluk");
    // -5, 1e3 and the pasted text have returned by now, so a match is one of the first six and its
    // index fits the kind's list.
    for (int at = 0; at < texts().size(); ++at) {
        if (name == QLatin1String(texts().at(at).name))
            return byKind.value(kind).at(at);
    }
    return {};
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Money:
        return QStringLiteral("money");
    case Kind::Percent:
        return QStringLiteral("percent");
    case Kind::Quantity:
        return QStringLiteral("quantity");
    case Kind::Count:
        break;
    }
    return QStringLiteral("count");
}

QString mismatch(const typedfigure::Reading &reading, const Outcome &expected)
{
    const QString read = reading.units ? QString::number(*reading.units) : QStringLiteral("\"%1\"").arg(reading.refusal);
    if (expected.units) {
        if (reading.units == expected.units)
            return {};
        return QStringLiteral("read %1, not %2").arg(read).arg(*expected.units);
    }
    // The refusal needs only to hold the expected word, so the wording around it is free.
    if (!reading.units && reading.refusal.contains(expected.said))
        return {};
    return QStringLiteral("read %1, not refused with \"%2\"").arg(read, expected.said);
}

}  // namespace figuretable
