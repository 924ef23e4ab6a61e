/*
 * Computes the fields that a weighed product's label prints: its amounts and its best-before date.
 */
#include "printing/weighedlabel.h"

#include "platform/money.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

namespace printing {

db::Fields weighedLabelFigures(const QString &weight, const QString &kilogramPrice)
{
    // Text that does not parse counts as zero, though the label still shows it as given. Weight
    // "0,5" at "100" gives 50.
    const Money price = Money::parse(kilogramPrice).value_or(Money());
    const Quantity quantity = Quantity::parse(weight).value_or(Quantity());
    return {{QStringLiteral("adet"), weight},
            {QStringLiteral("satis"), weight},
            {QStringLiteral("toplam"), kilogramPrice},
            {QStringLiteral("kdv"), plainAmount(quantity * price)}};
}

QString bestBefore(const QString &shelfLifeDays, const QDate &today)
{
    // Empty or non-numeric text converts to 0 days, which gives today's date.
    return trtext::formatDate(today.addDays(shelfLifeDays.trimmed().toInt()));
}

}  // namespace printing
