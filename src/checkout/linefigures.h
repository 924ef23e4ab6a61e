#pragma once

#include "checkout/saleline.h"
#include "platform/turkishtext.h"

namespace checkout {

// A line's amount (quantity × unit price) and profit (amount − quantity ×
// unit cost) as the sale-line and audit records store them: negated on a
// return.
struct LineFigures {
    double amount = 0;
    double profit = 0;
};

inline LineFigures lineFigures(const SaleLine &line, bool isReturn)
{
    const qint64 amount = trtext::toKurus(line.quantity * kurusToAmount(line.unitPriceKurus));
    const qint64 cost = trtext::toKurus(line.quantity * kurusToAmount(line.costKurus));
    const double sign = isReturn ? -1.0 : 1.0;
    return {sign * kurusToAmount(amount), sign * kurusToAmount(amount - cost)};
}

}  // namespace checkout
