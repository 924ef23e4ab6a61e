#pragma once

#include "checkout/saleline.h"

namespace checkout {

// A line's amount (quantity × unit price) and profit (amount − quantity ×
// unit cost) as the sale-line and audit records store them: negated on a
// return.
struct LineFigures {
    Money amount;
    Money profit;
};

inline LineFigures lineFigures(const SaleLine &line, bool isReturn)
{
    const Money amount = line.quantity * line.unitPrice;
    const Money cost = line.quantity * line.cost;
    const qint64 sign = isReturn ? -1 : 1;
    return {amount * sign, (amount - cost) * sign};
}

}  // namespace checkout
