/*
 * Builds the SQL CASE that makes a quantity negative where its amount is below zero.
 */
#include "books/salelines.h"

namespace books::salelines {

QString signedQuantity(const QString &quantityColumn, const QString &amountColumn)
{
    // ABS keeps a quantity already stored negative from turning positive.
    return QStringLiteral("CASE WHEN %2 < 0 THEN -ABS(%1) ELSE %1 END").arg(quantityColumn, amountColumn);
}

}  // namespace books::salelines
