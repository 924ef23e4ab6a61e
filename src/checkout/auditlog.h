#pragma once

#include "checkout/saleline.h"
#include "core/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace checkout {
class SaleSession;
}

// The audit rows of sale lines (books::audit writes them): what the cashier
// took back from a sale. Each call names its own reason; a change whose row
// could not be written is not made.
namespace checkout::audit {

inline const QString kSaleCancelled = QStringLiteral("Satış iptali");
inline const QString kBillCancelled = QStringLiteral("Adisyon iptali");
inline const QString kReturnTaken = QStringLiteral("İade alma");
inline const QString kLineRemoved = QStringLiteral("Listeden çıkarma");
inline const QString kQuantityChanged = QStringLiteral("Adet değişti");
inline const QString kPriceChanged = QStringLiteral("Fiyat değişti");

// What every row takes from the sale besides its line.
using Context = AuditContext;

// The sale in progress now: its customer, payment tab and the receipt
// number shown between sales, or the past receipt taken back onto it.
Context contextOf(const SaleSession &sale, const QString &userName);

// One row per line, in sale order (cancelled sale, cancelled bill, posted
// return). Nothing for no lines.
bool logSale(QSqlDatabase &database, const QList<SaleLine> &lines, const Context &context,
             const QString &reason, QString *error = nullptr);
// The same rows as INSERTs for the caller's write batch.
QList<db::Bound> saleRowInserts(const QList<SaleLine> &lines, const Context &context, const QString &reason);
// The rows of a cancel of lines (a sale, a table's bill, a waiting order):
// the cancel's own row per line where `reason` is given, and the removal
// row ("Listeden çıkarma") of each of them the kitchen has had. Give the
// lines the cancel drops (mayDrop()).
QList<db::Bound> cancelRowInserts(const QList<SaleLine> &lines, const Context &context, const QString &reason);
// The same rows, written at once.
bool logCancel(QSqlDatabase &database, const QList<SaleLine> &lines, const Context &context, const QString &reason,
               QString *error = nullptr);
// The rows of changes kept for an order's write (OrderContext::LineAudits),
// as INSERTs for its batch.
QList<db::Bound> lineAuditInserts(const QList<LineAudit> &audits);

// One row for a single line (a line removed from the sale).
bool logLine(QSqlDatabase &database, const SaleLine &line, const Context &context, const QString &reason,
             QString *error = nullptr);

// One row for an edited line, with its new values; nothing when neither its
// quantity nor its unit price changed.
bool logLineEdit(QSqlDatabase &database, const SaleLine &before, const SaleLine &after, const Context &context,
                 const QString &reason, QString *error = nullptr);

}  // namespace checkout::audit
