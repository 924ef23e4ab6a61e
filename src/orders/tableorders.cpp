#include "orders/tableorders.h"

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

KitchenState kitchenStateOf(const checkout::SaleLine &line)
{
    KitchenState result = line.preparation == checkout::kReadyToServe
                              ? KitchenState{checkout::kReadyToServe, kitchen::kReadyPlace}
                              : KitchenState{kitchen::kWaiting, line.preparation};
    if (line.kitchenState == checkout::kKitchenHasIt)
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
                            line.name.left(kNameLength),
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

bool checkLoadedRows(db::WriteBatch &batch, checkout::tablerows::LoadedRows &loaded, core::Result *refusal,
                     bool *changedElsewhere, const QString &goneRefusal)
{
    if (!loaded.read(batch) || !batch.flush())
        return false;
    const checkout::tablerows::Check check = loaded.check();
    if (check == checkout::tablerows::Check::Gone && !goneRefusal.isEmpty()) {
        *refusal = core::Result::refused(goneRefusal);
    } else if (check != checkout::tablerows::Check::Unchanged) {
        *refusal = core::Result::refused(checkout::tablerows::changedElsewhere(loaded.rows()));
        *changedElsewhere = true;
    }
    return true;
}

namespace {

// One transaction, one batch: on the server the lock with the check of a
// reloaded table's rows, then its removal with every line, the read of the
// lines waiting for a kitchen with their mark as sent (a counter kitchen
// order's rows go instead), and the commit.
SaveAnswer writeOrder(QSqlDatabase &database, const OrderSave &save, kitchen::SentLines *sent)
{
    SaveAnswer result;
    if (save.order.ActiveTable.trimmed() == kBlockedTable) {
        result.result = core::Result::refused(QString());
        return result;
    }
    db::WriteBatch batch(database, checkout::tablerows::kTableRows);
    const auto failed = [&result, &batch](const QString &error = {}) {
        result.result = orderSaveFailure(batch, error);
        result.mayHaveCommitted = batch.commitMayHaveRun();
        return result;
    };
    const db::Dialect dialect = batch.dialect();
    QString openedAt;
    if (isCounterOrder(save.order)) {
        // Tills count on their own: the lock keeps two from taking one free number at once.
        if (!batch.flush())
            return failed();
        result.order = takeCounterNumber(database);
    } else if (save.order.OrderReopened) {
        result.order = save.order.ActiveTable.trimmed();
        checkout::tablerows::LoadedRows loaded(checkout::tablerows::tableRows(result.order), save.order.LoadedVersion);
        if (!checkLoadedRows(batch, loaded, &result.result, &result.changedElsewhere))
            return failed();
        if (!result.result.ok())
            return result;
        // The table keeps the time it was first opened.
        openedAt = loaded.openedAt();
        if (!loaded.remove(batch))
            return failed();
    } else {
        result.order = save.order.ActiveTable.trimmed();
    }
    if (openedAt.isEmpty())
        openedAt = trtext::formatTime(save.at.time());
    StoredLines how;
    how.table = checkout::tablerows::kTableRows;
    how.order = result.order;
    how.time = openedAt;
    how.staff = save.order.AssignedStaff;
    how.customerName = save.customerName.trimmed();
    how.receipt = save.receiptNumber;
    how.balance = QStringLiteral("0");
    for (const db::Bound &insert : orderLineInserts(dialect, save, how)) {
        if (!batch.add(insert))
            return failed();
    }
    if (sent && !batch.read(kitchen::waitingRead(dialect, result.order), &sent->lines))
        return failed();
    if (isCounterOrder(save.order)) {
        // Its rows are there only for its tickets to be read: no table of the
        // map shows them, and nothing sends them again.
        if (sent)
            sent->kept = false;
        if (!batch.add(QStringLiteral("DELETE FROM masalar WHERE masa = ?"), {result.order}))
            return failed();
    } else if (sent && !batch.read(kitchen::markSent(dialect, result.order), &sent->marked)) {
        return failed();
    }
    if (!batch.commit())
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
    kitchen::SentLines sent;
    result.save = writeOrder(database, save, &sent);
    if (result.save.result.ok())
        result.kitchen = kitchen::printWaiting(database, sent);
    return result;
}

SaveAnswer cancelTable(QSqlDatabase &database, const checkout::OrderContext &order,
                       const QList<checkout::SaleLine> &lines, const checkout::audit::Context &context)
{
    SaveAnswer result;
    result.order = order.ActiveTable.trimmed();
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
    QString error;
    if (!checkout::audit::logSale(database, lines, context, checkout::audit::kBillCancelled, &error))
        return failed(error);
    if (!loaded.remove(batch) || !batch.commit())
        return failed();
    return result;
}

}  // namespace orders
