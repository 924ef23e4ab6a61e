/*
 * Changes the return settings in the header of the sale in progress and cancels a whole sale. The
 * setters copy the header, change one field and hand the copy back to the session. A cancel first
 * checks that the dropped lines may go, then writes its audit rows in one transaction, and resets
 * the sale only after that has succeeded.
 */
#include "checkout/returns.h"

#include "checkout/auditlog.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/db/database.h"
#include "devices/salesfeed.h"

namespace checkout {

ReturnMethodChoice chooseReturnMethod(SaleSession &sale, ReturnMethod method)
{
    SaleHeader header = sale.header();
    const bool toAccount = method == ReturnMethod::ToAccount;
    const bool refused = toAccount && sale.isEmpty();
    // A refused account refund falls back to a cash refund and does not restore the method chosen
    // before.
    header.returnMethod = refused ? ReturnMethod::CashRefund : method;
    sale.setHeader(header);
    if (refused)
        return ReturnMethodChoice::SaleFirst;
    return toAccount ? ReturnMethodChoice::CustomerPicker : ReturnMethodChoice::Kept;
}

void setSoldOn(SaleSession &sale, const QDate &day)
{
    SaleHeader header = sale.header();
    header.soldOn = day;
    sale.setHeader(header);
}

namespace {

// The lines a cancel of the sale drops: all but those of the stored order
// loaded on it, which stays stored as it is.
QList<SaleLine> droppedLines(const SaleSession &sale)
{
    const bool orderKept = tablerows::loadedRows(sale.header().order).has_value();
    QList<SaleLine> dropped;
    for (const SaleLine &line : sale.lines()) {
        // A stored line is left out only while the order's loaded rows are known; without them
        // stored lines are dropped like the others.
        if (!(orderKept && line.stored()))
            dropped << line;
    }
    return dropped;
}

}  // namespace

Cancellation cancelSale(SaleSession &sale, const Editor &editor, const QDateTime &at)
{
    const QList<SaleLine> dropped = droppedLines(sale);
    if (const core::Result allowed = mayDrop(dropped); !allowed.ok())
        return {allowed, {}};
    audit::Context context = audit::contextOf(sale, editor.userName);
    context.at = at;
    QSqlDatabase database = editor.database;
    db::Transaction transaction(database);
    QString error = transaction.error();
    // logSale gets all lines of the sale, logCancel only the dropped ones. The chain stops at the
    // first failure, so error keeps the text of that step.
    const bool written = transaction.isActive()
                      && audit::logSale(database, sale.lines(), context, audit::kSaleCancelled, &error)
                      && audit::logCancel(database, dropped, context, {}, &error);
    const core::Result result = core::finish(database, transaction, written, error, {}, kCancelNotWritten);
    if (!result.ok())
        return {result, {}};
    // Must stay after the result check: the reset clears the lines, and a failed cancel has to
    // leave them on the screen.
    sale.ResetSaleScreen();
    return {result, devices::feed::eventLine(at, devices::feed::kSaleCancelled)};
}

}  // namespace checkout
