#include "orders/tableorders.h"

#include "checkout/ports.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/ayarmodul.h"
#include "core/database.h"
#include "core/settingskeys.h"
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

namespace {

// Inside the save's or the cancel's transaction: the table's rows locked and
// as this till loaded them, then removed; refused when another till changed
// them, failed under `lead` when the database did not answer.
SaveResult takeLoadedRows(QSqlDatabase &database, const checkout::OrderContext &order, QString *openedAt,
                          const QString &lead)
{
    SaveResult result;
    result.order = order.ActiveTable.trimmed();
    QString error;
    switch (checkout::tablerows::lockAndCheck(database, order.ActiveTable, order.LoadedVersion, &error, openedAt)) {
    case checkout::tablerows::Check::Failed:
        result.result = core::Result::failed(error, lead);
        return result;
    case checkout::tablerows::Check::Changed:
        result.result = core::Result::refused(checkout::tablerows::kChangedElsewhere);
        result.changedElsewhere = true;
        return result;
    case checkout::tablerows::Check::Unchanged:
        break;
    }
    QSqlQuery remove(database);
    if (!db::exec(remove, QStringLiteral("DELETE FROM masalar WHERE masa = ?"), {result.order}, &error))
        result.result = core::Result::failed(error, lead);
    return result;
}

}  // namespace

bool appendOrderLines(QSqlDatabase &database, const OrderSave &save, const StoredLines &how, QString *error)
{
    QStringList columns{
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
    if (how.address)
        columns.append(QStringLiteral("adres"));
    QSqlQuery query(database);
    if (!db::prepareInsert(query, how.table, columns, error))
        return false;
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
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!db::exec(query, error))
            return false;
    }
    return true;
}

SaveResult saveOrder(QSqlDatabase &database, const OrderSave &save)
{
    SaveResult result;
    if (save.order.ActiveTable.trimmed() == kBlockedTable) {
        result.result = core::Result::refused(QString());
        return result;
    }
    const auto failed = [&result](const QString &error) {
        result.result = core::Result::failed(error, kSaveFailed);
        return result;
    };
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    QString openedAt;
    if (isCounterOrder(save.order)) {
        // Tills count on their own: the lock keeps two from taking one free number at once.
        if (!db::Dialect::of(database).lockTable(database, QStringLiteral("masalar"), &error))
            return failed(error);
        result.order = takeCounterNumber(database);
    } else if (save.order.OrderReopened) {
        result = takeLoadedRows(database, save.order, &openedAt, kSaveFailed);
        if (!result.result.ok())
            return result;
    } else {
        result.order = save.order.ActiveTable.trimmed();
    }
    if (openedAt.isEmpty())
        openedAt = trtext::formatTime(save.at.time());
    StoredLines how;
    how.table = QStringLiteral("masalar");
    how.order = result.order;
    how.time = openedAt;
    how.staff = save.order.AssignedStaff;
    how.customerName = save.customerName.trimmed();
    how.receipt = save.receiptNumber;
    how.balance = QStringLiteral("0");
    if (!appendOrderLines(database, save, how, &error) || !transaction.commit(&error))
        return failed(error.isEmpty() ? transaction.error() : error);
    return result;
}

SendResult sendOrder(QSqlDatabase &database, const OrderSave &save)
{
    SendResult result;
    result.save = saveOrder(database, save);
    if (result.save.result.ok())
        result.kitchen = kitchen::printWaiting(database, result.save.order);
    return result;
}

SaveResult cancelTable(QSqlDatabase &database, const checkout::OrderContext &order,
                       const QList<checkout::SaleLine> &lines, const checkout::audit::Context &context)
{
    SaveResult result;
    result.order = order.ActiveTable.trimmed();
    const auto failed = [&result](const QString &error) {
        result.result = core::Result::failed(error, kCancelFailed);
        return result;
    };
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    if (!checkout::audit::logSale(database, lines, context, checkout::audit::kBillCancelled, &error))
        return failed(error);
    QString openedAt;
    result = takeLoadedRows(database, order, &openedAt, kCancelFailed);
    if (result.result.ok() && !transaction.commit(&error))
        return failed(error);
    return result;
}

}  // namespace orders
