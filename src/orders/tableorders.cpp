#include "orders/tableorders.h"

#include "checkout/lineedits.h"
#include "checkout/ports.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "platform/money.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace orders {

namespace {

const QString kBlockedTable = QStringLiteral("-1");
const QString kCounterPrefix = QStringLiteral("3000");
constexpr int kNameLength = 50;

QVariant wholeNumberOf(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(QMetaType(QMetaType::LongLong));
}

bool hasRows(const QSqlDatabase &database, const QString &order)
{
    QSqlQuery query(database);
    return db::exec(query, QStringLiteral("SELECT COUNT(*) FROM masalar WHERE masa = ?"), {order}) && query.next()
           && query.value(0).toInt() > 0;
}

struct KitchenState {
    QString state;  // durum
    QString place;  // hazirlanis
};

// No send has lines of an order marked while it is written again
// (tablerows::LoadedRows::guard): a line loaded marked is sent by now.
KitchenState kitchenStateOf(const checkout::SaleLine &line)
{
    KitchenState result = line.preparation == checkout::kReadyToServe
                              ? KitchenState{checkout::kReadyToServe, kitchen::kReadyPlace}
                              : KitchenState{kitchen::kWaiting, line.preparation};
    if (line.sent())
        result.state = kitchen::kSent;
    return result;
}

OrderSave saveOfHeader(const QList<checkout::SaleLine> &lines, const checkout::SaleHeader &header, Money total,
                       int receiptNumber, const QDateTime &at)
{
    OrderSave save;
    save.lines = lines;
    save.order = header.order;
    save.total = total;
    save.receiptNumber = receiptNumber;
    save.customerCode = header.customerCode;
    save.customerName = header.customerName;
    save.customerPhone = header.customerPhone;
    save.at = at;
    return save;
}

}  // namespace

OrderSave orderSaveOf(const checkout::SaleSession &sale, const QDateTime &at)
{
    return saveOfHeader(sale.lines(), sale.header(), sale.totals().net, sale.receiptNumber() - 1, at);
}

OrderSave orderSaveOf(const checkout::PostedSale &sale)
{
    OrderSave save = saveOfHeader(sale.lines, sale.header, sale.totals.net, sale.receiptNumber, sale.postedAt);
    // The posting closed a loaded table: its kitchen lines go out as a
    // counter order, never back onto the table.
    save.order.ActiveTable.clear();
    return save;
}

bool isCounterOrder(const checkout::OrderContext &order)
{
    const QString table = order.ActiveTable.trimmed();
    return order.SaleKind != checkout::kTableSaleKind || table.isEmpty() || table.startsWith(kCounterPrefix);
}

QString takeCounterNumber(const QSqlDatabase &database)
{
    bool ok = false;
    qint64 number = ayarmodul::ReadProgramSetting(settings::key::NextProductionCode).trimmed().toLongLong(&ok);
    // A number of the map's tables would show the counter order on the map.
    if (!ok || number < kTableCount)
        number = kFirstCounterOrder;
    while (hasRows(database, QString::number(number)))
        ++number;
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::NextProductionCode, QString::number(number + 1),
                            ayarmodul::SettingsFile());
    return QString::number(number);
}

const QStringList &orderLineColumns()
{
    static const QStringList columns{
        QStringLiteral("masa"),     QStringLiteral("masa2"),       QStringLiteral("tarih"),
        QStringLiteral("barkod"),   QStringLiteral("urun"),        QStringLiteral("miktar"),
        QStringLiteral("fiyat"),    QStringLiteral("toplam"),      QStringLiteral("gelis"),
        QStringLiteral("urunno"),   QStringLiteral("kdv"),         QStringLiteral("grub"),
        QStringLiteral("kisi"),     QStringLiteral("durum"),       QStringLiteral("hazirlanis"),
        QStringLiteral("Not"),      QStringLiteral("hesapfisi"),   QStringLiteral("garsonpirimi"),
        QStringLiteral("gercektutar"), QStringLiteral("saat"),     QStringLiteral("garson"),
        QStringLiteral("garsonno"), QStringLiteral("notu"),        QStringLiteral("fisno"),
        QStringLiteral("musterino"), QStringLiteral("musteri"),    QStringLiteral("telefon"),
        QStringLiteral("bakiye")};
    return columns;
}

QList<db::Bound> orderLineInserts(const db::Dialect &dialect, const OrderSave &save, const StoredLines &how)
{
    QStringList columns = orderLineColumns();
    if (how.address)
        columns.append(QStringLiteral("adres"));
    QList<QVariantList> rows;
    rows.reserve(save.lines.size());
    for (const checkout::SaleLine &line : save.lines) {
        const KitchenState state = how.state.isEmpty() ? kitchenStateOf(line) : KitchenState{how.state, how.place};
        QVariantList values{how.order,
                            save.order.ActiveTableName.trimmed(),
                            db::toDb(save.at),
                            line.barcode,
                            trtext::cutToLength(line.name, kNameLength),
                            line.quantity.toDouble(),
                            line.unitPrice.toDouble(),
                            line.lineTotal.toDouble(),
                            line.cost.toDouble(),
                            wholeNumberOf(line.productNo),
                            line.vatRate,
                            line.group,
                            QStringLiteral("1"),
                            state.state,
                            state.place,
                            line.kitchenNote,
                            0,
                            QStringLiteral("0"),
                            save.total.toDouble(),
                            how.time,
                            how.staff,
                            QStringLiteral("0"),
                            QStringLiteral(" "),
                            how.receipt,
                            save.customerCode.trimmed(),
                            how.customerName,
                            save.customerPhone.trimmed(),
                            how.balance};
        if (how.address)
            values.append(*how.address);
        rows.append(values);
    }
    return db::insertRowsStatements(dialect, {}, {}, how.table, columns, rows);
}

void refusalOf(const checkout::tablerows::LoadedRows &loaded, core::Result *refusal, bool *changedElsewhere,
               const QString &goneRefusal)
{
    const checkout::tablerows::Check check = loaded.check();
    if (check == checkout::tablerows::Check::Gone && !goneRefusal.isEmpty()) {
        *refusal = core::Result::refused(goneRefusal);
    } else if (check != checkout::tablerows::Check::Unchanged) {
        *refusal = core::Result::refused(checkout::tablerows::changedElsewhere(loaded.rows()));
        *changedElsewhere = true;
    } else if (const QString inTheWay = loaded.sendsInTheWay(); !inTheWay.isEmpty()) {
        *refusal = core::Result::refused(inTheWay);
    }
}

bool checkLoadedRows(db::WriteBatch &batch, checkout::tablerows::LoadedRows &loaded, core::Result *refusal,
                     bool *changedElsewhere, const QString &goneRefusal)
{
    if (!loaded.read(batch) || !batch.flush())
        return false;
    refusalOf(loaded, refusal, changedElsewhere, goneRefusal);
    return true;
}

bool queueLineAudits(db::WriteBatch &batch, const checkout::OrderContext &order)
{
    for (const db::Bound &insert : checkout::audit::lineAuditInserts(order.LineAudits)) {
        if (!batch.add(insert))
            return false;
    }
    return true;
}

namespace {

// A send's part of the write of its order: its owner, taken in the write's
// batch, the lines it marks, and the count of lines that sends another
// program left are waiting with for the waiter.
struct SendParts {
    kitchen::SendOwner &owner;
    kitchen::SentLines &sent;
    QList<QVariantList> leftSends;
};

// The order's rows under `order` with its kitchen lines read and marked as
// being printed by the send (when there is one); a counter kitchen order
// keeps only those.
bool queueOrderLines(db::WriteBatch &batch, const OrderSave &save, const QString &order, QString openedAt,
                     SendParts *send)
{
    if (openedAt.isEmpty())
        openedAt = trtext::formatTime(save.at.time());
    StoredLines how;
    how.table = checkout::tablerows::kTableRows;
    how.order = order;
    how.time = openedAt;
    how.staff = save.order.AssignedStaff;
    how.customerName = save.customerName.trimmed();
    how.receipt = save.receiptNumber;
    how.balance = QStringLiteral("0");
    const db::Dialect dialect = batch.dialect();
    for (const db::Bound &insert : orderLineInserts(dialect, save, how)) {
        if (!batch.add(insert))
            return false;
    }
    kitchen::SentLines *sent = send ? &send->sent : nullptr;
    if (sent) {
        sent->order = order;
        sent->mark = send->owner.mark();
        if (!batch.read(kitchen::waitingRead(dialect, order), &sent->lines)
            || !batch.add(kitchen::markPrinting(order, sent->mark)))
            return false;
    }
    if (!isCounterOrder(save.order))
        return true;
    // Its rows are there only for its tickets: no table of the map shows
    // them, and nothing sends them again. Its kitchen lines stay only while
    // they print.
    QVariantList kept{order};
    QString printingNow;
    if (sent) {
        sent->kept = false;
        printingNow = QStringLiteral(" AND durum <> ?");
        kept << sent->mark.text();
    }
    return batch.add(QStringLiteral("DELETE FROM masalar WHERE masa = ?") + printingNow, kept);
}

// One transaction, one batch, one message on the server for a loaded
// table: the lock with the read of its rows (and of the sends another
// program left), the guard that lets the rest go only while they are as
// loaded, the send's owner, the rows' removal with every line written
// again, the audit rows of the lines changed, the read of the lines waiting
// for a kitchen with their mark (a counter kitchen order's rows go
// instead), and the commit.
SaveAnswer writeOrder(QSqlDatabase &database, const OrderSave &save, SendParts *send)
{
    SaveAnswer result;
    if (save.order.ActiveTable.trimmed() == kBlockedTable) {
        result.result = core::Result::refused(QString());
        return result;
    }
    db::WriteBatch batch(database, checkout::tablerows::kTableRows);
    std::optional<checkout::tablerows::LoadedRows> loaded;
    const auto failed = [&](const QString &error = {}) {
        // A loaded table's guard stopped the batch: why, from what it read.
        if (loaded && checkout::tablerows::stoppedByGuard(batch))
            refusalOf(*loaded, &result.result, &result.changedElsewhere);
        if (!result.result.wasRefused()) {
            result.result = orderSaveFailure(batch, error);
            result.mayHaveCommitted = batch.commitMayHaveRun();
        }
        return result;
    };
    QString openedAt;
    if (isCounterOrder(save.order)) {
        // Tills count on their own: the lock keeps two from taking one free number at once.
        if (!batch.flush())
            return failed();
        result.order = takeCounterNumber(database);
    } else if (save.order.OrderReopened) {
        result.order = save.order.ActiveTable.trimmed();
        loaded.emplace(checkout::tablerows::tableRows(result.order), save.order.LoadedVersion);
        if (!loaded->read(batch)
            || (send && !batch.read(checkout::tablerows::leftSendsCount(database), &send->leftSends))
            || !loaded->guard(batch))
            return failed();
        // The table keeps the time it was first opened: as loaded, since
        // the guard holds its rows so.
        openedAt = save.order.LoadedOpenedAt;
        if (!loaded->remove(batch))
            return failed();
    } else {
        result.order = save.order.ActiveTable.trimmed();
    }
    if ((send && !send->owner.take(batch)) || !queueLineAudits(batch, save.order)
        || !queueOrderLines(batch, save, result.order, openedAt, send) || !batch.commit())
        return failed();
    return result;
}

}  // namespace

core::Result orderSaveFailure(const db::WriteBatch &batch, const QString &error)
{
    const QString driverText = error.isEmpty() ? batch.error().text() : error;
    return batch.commitMayHaveRun() ? core::Result::failedAtCommit(driverText, kSaveMayBeStored)
                                    : core::Result::failed(driverText, kSaveFailed);
}

SaveAnswer saveOrder(QSqlDatabase &database, const OrderSave &save)
{
    return writeOrder(database, save, nullptr);
}

SendAnswer sendOrder(QSqlDatabase &database, const OrderSave &save)
{
    SendAnswer result;
    // Held from before its lines are marked until they are settled: a send
    // cut off anywhere leaves them marked under an owner that is gone.
    kitchen::SendOwner owner(database);
    kitchen::SentLines sent;
    SendParts send{owner, sent, {}};
    result.save = writeOrder(database, save, &send);
    result.leftSends = send.leftSends.value(0).value(0).toInt() > 0;
    if (result.save.result.ok())
        result.kitchen = kitchen::printWaiting(database, sent, owner);
    return result;
}

CounterSend::CounterSend(QSqlDatabase database) : m_database(database), m_owner(database) {}

bool CounterSend::store(db::WriteBatch &batch, OrderSave save)
{
    // Never back onto a table: the write that stores it closed or holds none.
    save.order.ActiveTable.clear();
    if (!batch.lock(checkout::tablerows::kTableRows) || !m_owner.take(batch) || !batch.flush())
        return false;
    m_sent = {};
    SendParts send{m_owner, m_sent, {}};
    return queueOrderLines(batch, save, takeCounterNumber(m_database), {}, &send);
}

kitchen::PrintAnswer CounterSend::print()
{
    return kitchen::printWaiting(m_database, m_sent, m_owner);
}

SaveAnswer cancelTable(QSqlDatabase &database, const checkout::OrderContext &order,
                       const QList<checkout::SaleLine> &lines, const checkout::audit::Context &context)
{
    SaveAnswer result;
    result.order = order.ActiveTable.trimmed();
    result.result = checkout::mayDrop(lines);
    if (!result.result.ok())
        return result;
    db::WriteBatch batch(database, checkout::tablerows::kTableRows);
    const auto failed = [&result, &batch](const QString &error = {}) {
        result.result = core::Result::failed(error.isEmpty() ? batch.error().text() : error, kCancelFailed);
        return result;
    };
    checkout::tablerows::LoadedRows loaded(checkout::tablerows::tableRows(result.order), order.LoadedVersion);
    if (!checkLoadedRows(batch, loaded, &result.result, &result.changedElsewhere))
        return failed();
    if (!result.result.ok())
        return result;
    for (const db::Bound &insert : checkout::audit::cancelRowInserts(lines, context, checkout::audit::kBillCancelled)) {
        if (!batch.add(insert))
            return failed();
    }
    if (!queueLineAudits(batch, order) || !loaded.remove(batch) || !batch.commit())
        return failed();
    return result;
}

}  // namespace orders
