/*
 * Formats a quantity with grouped thousands and at most three decimals.
 */
#include "platform/shownquantity.h"

QString shownQuantity(Quantity quantity)
{
    return quantity.text(QStringLiteral("#,##0.###"));
}
