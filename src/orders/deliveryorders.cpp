/*
 * Carries a delivery or takeaway order from a logged call to stored lines, back onto the sales
 * screen, or to its cancellation. The two kinds share all code and differ in table, sale kind and
 * captions. The key, kept in the column masa, is the call's id as text; it links the lines to the
 * row in telefon and lets a second order of one call be refused. prepareFromCall fills the sale
 * header, saveOf takes a snapshot of the sale, and saveOrder writes it in one batch. Reopened and
 * cancelled orders are first checked against the version read with their lines.
 */
#include "orders/deliveryorders.h"

#include "checkout/auditlog.h"
#include "checkout/lineedits.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "orders/tablemap.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QSqlError>
#include <QSqlQuery>

namespace orders::delivery {

namespace {

// " 42 " gives 42, while a key such as "A7" gives nothing; saveOrder then stores the lines without
// locking a call or changing its state.
std::optional<int> callId(const QString &key)
{
    bool ok = false;
    const int id = key.trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// Holds the call's row until the save ends: two new orders of one call, of
// either kind, are stored one after the other.
bool lockCall(QSqlDatabase &database, int id, QString *error)
{
    // The row is not read, only held. A call that no longer exists is no error here: the statement
    // succeeds and locks nothing.
    QSqlQuery lock(database);
    return db::exec(lock, QStringLiteral("SELECT id FROM telefon WHERE id = ?") + db::Dialect::of(database).forUpdate(),
                    {id}, error);
}

QList<db::Bound> lineInserts(const db::Dialect &dialect, const QString &table, const Save &save)
{
    const OrderSave &sale = save.sale;
    StoredLines how;
    how.table = table;
    how.order = sale.order.ActiveOrder.trimmed();
    how.time = trtext::formatTime(sale.at.time()).trimmed();
    how.staff = save.userName;
    how.customerName = sale.order.OrderCustomerName.trimmed();
    how.receipt = QString::number(sale.receiptNumber);
    // A balance text that cannot be read is stored as zero and does not stop the save.
    how.balance = Money::parse(sale.order.OrderCustomerBalance).value_or(Money()).toDouble();
    how.address = save.customerAddress.trimmed();
    // waitingOrders selects by this state, so lines stored with another one would not be listed.
    how.state = kWaiting;
    how.place = kitchen::kReadyPlace;
    return orderLineInserts(dialect, sale, how);
}

}  // namespace

QString tableOf(OrderKind kind)
{
    return kind == OrderKind::Delivery ? QStringLiteral("paket") : QStringLiteral("gelal");
}

QString saleKindOf(OrderKind kind)
{
    return kind == OrderKind::Delivery ? checkout::kDeliverySaleKind : checkout::kTakeawaySaleKind;
}

QString callKindOf(OrderKind kind)
{
    return kind == OrderKind::Delivery ? QStringLiteral("PAKET") : QStringLiteral("GEL AL");
}

QString captionOf(OrderKind kind)
{
    return kind == OrderKind::Delivery ? QStringLiteral("PAKET SERVİS") : QStringLiteral("GEL AL");
}

std::optional<OrderKind> kindOf(const checkout::OrderContext &order)
{
    if (order.SaleKind == checkout::kDeliverySaleKind)
        return OrderKind::Delivery;
    if (order.SaleKind == checkout::kTakeawaySaleKind)
        return OrderKind::Takeaway;
    return std::nullopt;
}

bool isBeingTaken(const checkout::OrderContext &order)
{
    // OrderLoaded is set only when an order is loaded for payment. An order reopened for editing
    // therefore still counts as being taken.
    return kindOf(order) && !order.ActiveOrder.trimmed().isEmpty() && !order.OrderLoaded;
}

bool canSave(const checkout::OrderContext &order, int couriers)
{
    // Only a delivery with two or more couriers needs a name. With one courier or none, and for a
    // takeaway, the order may be saved without one.
    return kindOf(order) != OrderKind::Delivery || couriers <= 1 || !order.AssignedStaff.trimmed().isEmpty();
}

// The return value tells only whether the queries ran; true with an empty *found means that no
// order waits. Delivery is searched before takeaway, and the first hit ends the search.
bool waitingOrderOf(const QSqlDatabase &database, int callId, std::optional<CallOrder> *found, QString *error)
{
    found->reset();
    const QString key = QString::number(callId);
    for (const OrderKind kind : {OrderKind::Delivery, OrderKind::Takeaway}) {
        QSqlQuery query(database);
        if (!db::exec(query,
                      db::Dialect::of(database).firstByKey(
                          QStringLiteral("SELECT musteri FROM %1 WHERE masa = ?").arg(tableOf(kind)),
                          db::Dialect::of(database).insertionOrder()),
                      {key}, error))
            return false;
        if (query.next()) {
            *found = CallOrder{kind, key, query.value(0).toString().trimmed()};
            return true;
        }
    }
    return true;
}

QString alreadyWaitingMessage(const CallOrder &order, const QString &notDone)
{
    const QString list = order.kind == OrderKind::Delivery ? QStringLiteral("PAKET SERVİS") : QStringLiteral("GEL AL SERVİS");
    const QString customer = order.customer.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(order.customer);
    // All parts go into one arg call, so a customer name that itself contains "%4" is not filled
    // in by a later replacement.
    return QStringLiteral("Bu aramanın bekleyen bir siparişi var: %1 no %2%3.\n%4; bekleyen siparişi \"%5\" "
                          "listesinden açın.")
        .arg(captionOf(order.kind), order.key, customer, notDone, list);
}

core::Result prepareFromCall(checkout::SaleSession &sale, QSqlDatabase &database, OrderKind kind,
                             const calls::Call &call)
{
    const checkout::OrderContext &onSale = sale.header().order;
    // The sale may already carry this same call, so preparing it twice is allowed. A table, a
    // loaded table or order, or another call's id blocks it.
    const bool otherOrder = !onSale.ActiveTable.trimmed().isEmpty() || onSale.TableLoaded || onSale.OrderLoaded
                         || (!onSale.ActiveOrder.isEmpty() && onSale.ActiveOrder != QString::number(call.id));
    if (otherOrder)
        return core::Result::refused(kOtherOrderOnSale);
    const QString lead = QStringLiteral("Sipariş hazırlanamadı.");
    std::optional<CallOrder> waiting;
    QString error;
    if (!waitingOrderOf(database, call.id, &waiting, &error))
        return core::Result::failed(error, lead);
    if (waiting)
        return core::Result::refused(alreadyWaitingMessage(*waiting, kNoSecondOrder));
    // Written before the header is touched: if this fails, the sale on the screen stays as it was.
    if (!calls::setOrderKind(database, call.id, callKindOf(kind), &error))
        return core::Result::failed(error, lead);
    checkout::SaleHeader header = sale.header();
    header.customerName = call.callerName;
    header.customerCode = call.customerNo;
    header.customerAddress = call.address + QLatin1Char(' ') + call.directions;
    header.customerPhone = call.phone;
    // A reference into the local copy; nothing reaches the sale until setHeader below.
    checkout::OrderContext &order = header.order;
    order.SaleKind = saleKindOf(kind);
    order.ActiveOrder = QString::number(call.id);
    order.OrderReopened = false;
    order.OrderCustomerName = call.callerName;
    order.OrderCustomerBalance = printing::plainAmount(Money::fromStored(call.balance));
    order.AssignedStaff = call.courier;
    sale.setHeader(header);
    return core::Result::done();
}

Save saveOf(const checkout::SaleSession &sale, const QString &userName, const QDateTime &at)
{
    Save save;
    // A sale of neither kind falls back to delivery here, so test kindOf beforehand where that
    // matters.
    save.kind = kindOf(sale.header().order).value_or(OrderKind::Delivery);
    save.sale = orderSaveOf(sale, at);
    // The order carries the number the next receipt will get.
    save.sale.receiptNumber = sale.receiptNumber();
    save.userName = userName.trimmed();
    save.customerAddress = sale.header().customerAddress;
    return save;
}

// Works in three stages: settle whether the order may be stored, queue its lines, then queue what
// belongs to them and commit. Reopened orders are settled by their loaded version, new ones by a
// lookup under the call's lock. Each early return comes before the commit.
SaveAnswer saveOrder(QSqlDatabase &database, const Save &save, const std::function<bool(db::WriteBatch &)> &alsoStore)
{
    SaveAnswer result;
    const QString table = tableOf(save.kind);
    const QString key = save.sale.order.ActiveOrder.trimmed();
    const std::optional<int> id = callId(key);
    // Two tills saving one order queue here, so its lines are stored once.
    db::WriteBatch batch(database, table);
    // Called without a text when the batch itself failed, and with one when a direct query did.
    const auto failed = [&result, &batch](const QString &error = {}) {
        result.result = orderSaveFailure(batch, error);
        return result;
    };
    if (save.sale.order.OrderReopened) {
        // Stored only over the lines this till loaded.
        checkout::tablerows::LoadedRows loaded({table, key}, save.sale.order.LoadedVersion);
        // Two different endings: false means that the check could not be carried out, while a
        // result that is not ok means that it ran and refused the save.
        if (!checkLoadedRows(batch, loaded, &result.result, &result.changedElsewhere, kOrderGone))
            return failed();
        if (!result.result.ok())
            return result;
        // The old lines are removed in the same batch that inserts the new ones, so the commit
        // replaces them as a whole.
        if (!loaded.remove(batch))
            return failed();
    } else if (id) {
        QString error;
        // The lock and the lookup run directly on the database and not through the batch, so the
        // batch is flushed ahead of them.
        if (!batch.flush())
            return failed();
        // The lock must come before the lookup. If two tills save call 42 together, the second
        // waits for the first to end, then finds its lines and is refused; with the order
        // reversed, both could find nothing and store.
        if (!lockCall(database, *id, &error) || !waitingOrderOf(database, *id, &result.waiting, &error))
            return failed(error);
        if (result.waiting) {
            result.result = core::Result::refused(alreadyWaitingMessage(*result.waiting, kLinesNotSaved));
            return result;
        }
    }
    for (const db::Bound &insert : lineInserts(batch.dialect(), table, save)) {
        if (!batch.add(insert))
            return failed();
    }
    // The order of the tests is the order of the writes: call state, line audits, the caller's own
    // additions, commit. The first false skips the rest, so alsoStore can stop the whole save by
    // returning false.
    if ((id && !batch.add(calls::stateChange(*id, calls::kInProgress))) || !queueLineAudits(batch, save.sale.order)
        || (alsoStore && !alsoStore(batch)) || !batch.commit())
        return failed();
    return result;
}

std::optional<QList<WaitingOrder>> waitingOrders(const QSqlDatabase &database, OrderKind kind, QString *error)
{
    // One list serves as both SELECT and GROUP BY, which folds an order's lines into one row:
    // three lines of order 42 with equal values here are listed once. A column that differs
    // between the lines of one order must not be added. The reads below go by position.
    const QString grouped = QStringLiteral("p.masa, p.musteri, p.telefon, p.bakiye, p.tarih, p.gercektutar,"
                                           " t.durumu, t.mus_no, t.adres, t.adres2, t.motorcu");
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The id is cast because masa holds text. The left join keeps an order whose key matches no
    // call; its state, address and courier are then empty.
    if (!db::exec(query,
                  QStringLiteral("SELECT %1 FROM %2 p LEFT JOIN telefon t ON CAST(t.id AS TEXT) = p.masa"
                                 " WHERE p.durum = ? GROUP BY %1 ORDER BY p.tarih, p.masa")
                      .arg(grouped, tableOf(kind)),
                  {kWaiting}, error))
        return std::nullopt;
    QList<WaitingOrder> orders;
    while (query.next()) {
        WaitingOrder order;
        order.key = query.value(0).toString().trimmed();
        order.customer = query.value(1).toString();
        order.phone = query.value(2).toString();
        order.balance = Money::fromStored(query.value(3).toDouble());
        order.at = db::dateTimeFromDb(query.value(4));
        order.total = Money::fromStored(query.value(5).toDouble());
        order.state = query.value(6).toString();
        order.customerNo = query.value(7).toString();
        order.address = query.value(8).toString();
        order.directions = query.value(9).toString();
        order.courier = query.value(10).toString();
        orders.append(order);
    }
    return orders;
}

std::optional<QList<tablemap::TableLine>> linesOf(const QSqlDatabase &database, OrderKind kind, const QString &key,
                                                 QString *error, QString *version)
{
    return tablemap::storedLines(database, {tableOf(kind), key.trimmed()}, error, version);
}

// Clears the screen first, then sets the header, then adds the lines and totals them. The version
// goes into the header because a later saveOrder compares it with the stored rows.
void loadOnSale(checkout::SaleSession &sale, OrderKind kind, const WaitingOrder &order,
                const QList<tablemap::TableLine> &lines, const QString &version, const QString &callCourier,
                bool forPayment)
{
    sale.ResetSaleScreen();
    checkout::SaleHeader header = sale.header();
    // The last stored line speaks for the whole order. Without lines, the values of the waiting
    // list are used instead.
    const tablemap::TableLine *last = lines.isEmpty() ? nullptr : &lines.last();
    header.customerName = last ? last->customer : order.customer;
    header.customerCode = last ? last->customerNo : order.customerNo;
    header.customerAddress = last ? last->address : order.address;
    header.customerPhone = order.phone;
    checkout::OrderContext &context = header.order;
    context.SaleKind = saleKindOf(kind);
    context.ActiveOrder = order.key;
    context.OrderReopened = true;
    context.OrderLoaded = forPayment;
    context.OrderCustomerName = header.customerName;
    context.OrderCustomerBalance = printing::plainAmount(order.balance);
    context.LoadedVersion = version;
    context.LoadedLines = servedLinesOf(lines);
    // A blank courier on the call leaves the assigned staff as the reset header had it.
    if (!callCourier.trimmed().isEmpty())
        context.AssignedStaff = callCourier.trimmed();
    sale.setHeader(header);
    // The context is still the local header, so the loop does not read from the sale that it is
    // changing.
    for (const checkout::SaleLine &line : std::as_const(context.LoadedLines))
        sale.appendLine(line);
    sale.RecalculateTotals();
}

QList<checkout::SaleLine> servedLinesOf(const QList<tablemap::TableLine> &stored)
{
    // Works on a copy: the blank places are filled before the conversion to sale lines, and the
    // caller's list stays as stored.
    QList<tablemap::TableLine> ready = stored;
    for (tablemap::TableLine &line : ready) {
        line.preparation = line.preparation.trimmed();
        if (line.preparation.isEmpty())
            line.preparation = kitchen::kReadyPlace;
    }
    QList<checkout::SaleLine> lines = tablemap::saleLinesOf(ready);
    // Set after the conversion and for each line, whatever it was stored with: these lines count
    // as already known to the kitchen.
    for (checkout::SaleLine &line : lines)
        line.kitchenState = checkout::kKitchenHasIt;
    return lines;
}

core::Result mayCancel(const QList<tablemap::TableLine> &stored)
{
    // Judged on the same converted lines that loadOnSale puts on the screen, so both see the same
    // kitchen state.
    return checkout::mayDrop(servedLinesOf(stored));
}

orders::SaveAnswer cancelOrder(QSqlDatabase &database, OrderKind kind, const QString &key,
                               const QList<tablemap::TableLine> &stored, const QString &version,
                               const QString &userName)
{
    orders::SaveAnswer result;
    result.order = key.trimmed();
    // Asked before a batch is opened, so a cancellation that is not allowed touches no table.
    result.result = mayCancel(stored);
    if (!result.result.ok())
        return result;
    const QString table = tableOf(kind);
    db::WriteBatch batch(database, table);
    const auto failed = [&result, &batch](const QString &error = {}) {
        result.result = core::Result::failed(error.isEmpty() ? batch.error().text() : error, kCancelFailed);
        return result;
    };
    checkout::tablerows::LoadedRows loaded({table, result.order}, version);
    // The lines were read earlier; if the stored rows no longer fit that version, the cancellation
    // ends here with nothing queued for the audit.
    if (!checkLoadedRows(batch, loaded, &result.result, &result.changedElsewhere, kCancelledGone))
        return failed();
    if (!result.result.ok())
        return result;
    // Named as the order's stored lines name its customer and receipt.
    checkout::audit::Context context;
    // An empty list has no last line to ask, so customer and receipt then keep their defaults.
    if (!stored.isEmpty()) {
        context.customerCode = stored.last().customerNo;
        context.customerName = stored.last().customer;
        context.receiptNumber = stored.last().receiptNumber;
    }
    context.userName = userName;
    context.at = QDateTime::currentDateTime();
    // The audit rows are built from the lines in memory and share the batch with the removal, so
    // the order does not disappear without its cancel rows being stored.
    for (const db::Bound &insert : checkout::audit::cancelRowInserts(servedLinesOf(stored), context, {})) {
        if (!batch.add(insert))
            return failed();
    }
    if (!loaded.remove(batch) || !batch.commit())
        return failed();
    return result;
}

}  // namespace orders::delivery
