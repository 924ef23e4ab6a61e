#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Repairs the payment split of yesterday's and today's receipts whose parts
// fall short of what was due, so that reports summing the parts match the
// receipts' totals.
namespace cash::dayend {

// Gaps of up to one lira are left as they are.
inline constexpr Money kRebalanceTolerance = Money::fromKurus(100);

struct Repair {
    QString receiptNumber;
    QString part;  // "NAKİT" or "POS"
    Money before;
    Money after;
};

// For each receipt of `today` and the day before (of one cashier when
// `cashier` is not empty): gap = nettoplam − iskontotutari − all its parts;
// a gap above the tolerance goes onto its cash part when that is above 0,
// else onto its card part when that is, else nowhere. All changes and their
// audit rows (by `userName` at `at`) are written in one transaction; on a
// failure nothing is changed and the result is empty with *error.
std::optional<QList<Repair>> rebalanceReceipts(QSqlDatabase &database, const QDate &today, const QString &cashier,
                                               const QString &userName, const QDateTime &at,
                                               QString *error = nullptr);

}  // namespace cash::dayend
