/*
 * Turns sale lines into audit rows, which are either appended to the database at once or returned
 * as INSERTs for a caller's batch. contextOf collects what the rows share from the sale, and
 * auditRow joins that with one line and its figures. logSale and saleRowInserts build their rows
 * alike, as do logCancel and cancelRowInserts, so both ways of writing record the same facts. The
 * functions that write stop at the first row that fails and return false, without taking back the
 * rows appended before it.
 */
#include "checkout/auditlog.h"

#include "books/audit.h"
#include "checkout/linefigures.h"
#include "checkout/salesession.h"
#include "platform/turkishtext.h"

namespace checkout::audit {

namespace {

// Applies to one field per row: the group in a sale copy, the item name in a single line.
constexpr int kTextLimit = 50;

enum class Copy { WholeSale, SingleLine };

// A sale copy keeps the whole name and cuts the group; a single line does
// the reverse and is stamped with the moment.
books::audit::Row auditRow(const SaleLine &line, const Context &context, const QString &reason, Copy copy)
{
    // Amount and profit are worked out as a return or a sale according to the context, since the
    // line is not asked.
    const LineFigures figures = lineFigures(line, context.isReturn);
    const bool single = copy == Copy::SingleLine;
    books::audit::Row row;
    row.customerCode = context.customerCode;
    row.quantity = line.quantity.toDouble();
    row.reason = reason;
    // A return is booked on the day of the sale where that is known. Goods sold on the 3rd and
    // returned on the 5th get the 3rd as their day, while row.at still says the 5th.
    row.day = context.isReturn && context.soldOn.isValid() ? context.soldOn : context.at.date();
    row.price = line.unitPrice;
    row.total = figures.amount;
    row.profit = figures.profit;
    row.stock = QStringLiteral("0");
    row.customerName = context.customerName;
    row.item = single ? trtext::cutToLength(line.name, kTextLimit) : line.name;
    row.group = single ? line.group : trtext::cutToLength(line.group, kTextLimit);
    row.user = context.userName;
    row.at = context.at;
    row.barcode = line.barcode;
    row.productNo = line.productNo;
    row.reference = context.receiptNumber;
    row.stamped = single;
    return row;
}

}  // namespace

Context contextOf(const SaleSession &sale, const QString &userName)
{
    const SaleHeader &header = sale.header();
    Context context;
    context.customerCode = header.customerCode;
    context.customerName = header.customerName;
    context.userName = userName;
    // A past receipt being edited goes before the session's own number; zero or less means there
    // is none.
    context.receiptNumber = QString::number(header.editedReceipt > 0 ? header.editedReceipt : sale.receiptNumber());
    context.isReturn = header.paymentTab == PaymentTab::Return;
    context.soldOn = header.soldOn;
    // The clock is read once, so all rows built from this context carry the same moment.
    context.at = QDateTime::currentDateTime();
    return context;
}

bool logSale(QSqlDatabase &database, const QList<SaleLine> &lines, const Context &context, const QString &reason,
             QString *error)
{
    // An empty list counts as success.
    for (const SaleLine &line : lines) {
        if (!books::audit::append(database, auditRow(line, context, reason, Copy::WholeSale), error))
            return false;
    }
    return true;
}

QList<db::Bound> saleRowInserts(const QList<SaleLine> &lines, const Context &context, const QString &reason)
{
    // Nothing reaches the database here; the caller has to run the INSERTs.
    QList<db::Bound> inserts;
    for (const SaleLine &line : lines)
        inserts << books::audit::rowInsert(auditRow(line, context, reason, Copy::WholeSale));
    return inserts;
}

namespace {

// The two loops are independent, so a sent line gets two rows when there is a reason. Three lines,
// one of them sent, give four rows with a reason and one without; the cancel rows come first.
QList<books::audit::Row> cancelRows(const QList<SaleLine> &lines, const Context &context, const QString &reason)
{
    QList<books::audit::Row> rows;
    if (!reason.isEmpty()) {
        for (const SaleLine &line : lines)
            rows << auditRow(line, context, reason, Copy::WholeSale);
    }
    for (const SaleLine &line : lines) {
        // Written as a single line, so this row is stamped and may shorten the name, unlike the
        // cancel row of the same line.
        if (line.sent())
            rows << auditRow(line, context, kLineRemoved, Copy::SingleLine);
    }
    return rows;
}

}  // namespace

QList<db::Bound> cancelRowInserts(const QList<SaleLine> &lines, const Context &context, const QString &reason)
{
    QList<db::Bound> inserts;
    for (const books::audit::Row &row : cancelRows(lines, context, reason))
        inserts << books::audit::rowInsert(row);
    return inserts;
}

bool logCancel(QSqlDatabase &database, const QList<SaleLine> &lines, const Context &context, const QString &reason,
               QString *error)
{
    for (const books::audit::Row &row : cancelRows(lines, context, reason)) {
        if (!books::audit::append(database, row, error))
            return false;
    }
    return true;
}

QList<db::Bound> lineAuditInserts(const QList<LineAudit> &audits)
{
    QList<db::Bound> inserts;
    // Each audit brings its own context and reason, so a row keeps the customer and moment
    // recorded with the change, not those of the batch.
    for (const LineAudit &audit : audits)
        inserts << books::audit::rowInsert(auditRow(audit.line, audit.context, audit.reason, Copy::SingleLine));
    return inserts;
}

bool logLine(QSqlDatabase &database, const SaleLine &line, const Context &context, const QString &reason,
             QString *error)
{
    return books::audit::append(database, auditRow(line, context, reason, Copy::SingleLine), error);
}

bool logLineEdit(QSqlDatabase &database, const SaleLine &before, const SaleLine &after, const Context &context,
                 const QString &reason, QString *error)
{
    // A change to another field leaves no row. The result is true because false would tell the
    // caller that a write had failed.
    if (before.quantity == after.quantity && before.unitPrice == after.unitPrice)
        return true;
    return logLine(database, after, context, reason, error);
}

}  // namespace checkout::audit
