#include "products/stockreports.h"

#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlQuery>

namespace products::stockreports {

namespace {

const QString kPriceFormat = QStringLiteral("###,###,##0.00");
const QString kFooterFormat = QStringLiteral("#,##0.00 TL");
const QString kResultFormat = QStringLiteral("###,###,###.00");

std::optional<Money> storedMoney(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Money::fromDouble(number) : std::nullopt;
}

std::optional<Quantity> storedQuantity(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Quantity::fromDouble(number) : std::nullopt;
}

QString priceText(Money amount)
{
    return trtext::formatScaled(amount.kurus(), 2, kPriceFormat);
}

}  // namespace

QStringList listGroups(const QSqlDatabase &database)
{
    QStringList groups{kAllGroups};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT DISTINCT grub FROM urunler")))
        return groups;
    while (query.next()) {
        const QString group = query.value(0).toString().trimmed();
        if (!group.isEmpty() && !groups.contains(group))
            groups.append(group);
    }
    return groups;
}

StockList stockList(const QSqlDatabase &database, const QString &group, bool skipNegative)
{
    StockList list;
    const bool all = group == kAllGroups;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT no, barkod, urun, stok, gelis, satis FROM urunler")
                        + (all ? QString() : QStringLiteral(" WHERE grub = ?")) + QStringLiteral(" ORDER BY no");
    if (!db::exec(query, sql, all ? QVariantList{} : QVariantList{group.trimmed()}))
        return list;
    while (query.next()) {
        ListRow row;
        row.stok = storedQuantity(query.value(3));
        if (skipNegative && row.stok && row.stok->isNegative())
            continue;
        row.no = query.value(0).toLongLong();
        row.barkod = query.value(1).toString().trimmed();
        row.urun = query.value(2).toString().trimmed();
        row.gelis = storedMoney(query.value(4)).value_or(Money());
        row.satis = storedMoney(query.value(5)).value_or(Money());
        const Quantity stock = row.stok.value_or(Quantity());
        row.purchaseValue = stock * row.gelis;
        row.saleValue = stock * row.satis;
        row.profit = row.saleValue - row.purchaseValue;
        list.totals.purchase += row.purchaseValue;
        list.totals.sale += row.saleValue;
        list.totals.profit += row.profit;
        list.rows.append(row);
    }
    return list;
}

QString totalsLine(const ListTotals &totals)
{
    return QStringLiteral(" Ürünlerinizn maliyeti ") + priceText(totals.purchase)
           + QStringLiteral(" Satış Fiyatından Toplam ") + priceText(totals.sale)
           + QStringLiteral(" Hedeflenen Kazanç ") + priceText(totals.profit);
}

QString printText(const QList<ListRow> &rows, const QString &totalsLine, PrintForm form)
{
    const bool a4 = form == PrintForm::A4;
    const QString stockLabel = a4 ? QStringLiteral(" Stok ") : QStringLiteral(" STK ");
    const QString purchaseLabel = a4 ? QStringLiteral(" Alış ") : QStringLiteral(" AL. ");
    const QString saleLabel = a4 ? QStringLiteral(" Satış ") : QStringLiteral(" SATIŞ ");
    QString text = QStringLiteral("\n\n");
    for (const ListRow &row : rows) {
        text += QLatin1Char(' ') + row.barkod + QLatin1Char(' ') + row.urun + stockLabel
                + (row.stok ? row.stok->text() : QString()) + purchaseLabel + priceText(row.gelis) + saleLabel
                + priceText(row.satis) + QLatin1Char('\n');
    }
    return text + QStringLiteral("\n\t\n\t") + totalsLine;
}

std::optional<Totals> storeStockValues(QSqlDatabase database, const std::optional<QString> &group)
{
    // The totals written are those of the figures read.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return std::nullopt;
    QSqlQuery read(database);
    read.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT no, stok, satis, gelis, satistoplami, gelistoplami FROM urunler")
                        + (group ? QStringLiteral(" WHERE grub = ?") : QString()) + QStringLiteral(" ORDER BY no");
    if (!db::exec(read, sql, group ? QVariantList{*group} : QVariantList{}))
        return std::nullopt;
    struct Stored {
        qint64 no;
        std::optional<Money> sale;
        std::optional<Money> cost;
    };
    QList<Stored> stored;
    Totals totals;
    while (read.next()) {
        const std::optional<Quantity> stock = storedQuantity(read.value(1));
        const std::optional<Money> price = storedMoney(read.value(2));
        const std::optional<Money> cost = storedMoney(read.value(3));
        Stored row{read.value(0).toLongLong(), std::nullopt, std::nullopt};
        if (stock && price)
            row.sale = *stock * *price;
        if (stock && cost)
            row.cost = *stock * *cost;
        totals.sale += row.sale ? *row.sale : storedMoney(read.value(4)).value_or(Money());
        totals.cost += row.cost ? *row.cost : storedMoney(read.value(5)).value_or(Money());
        ++totals.products;
        if (row.sale || row.cost)
            stored.append(row);
    }
    read.finish();
    QSqlQuery write(database);
    for (const Stored &row : stored) {
        const bool written =
            db::exec(write,
                     QStringLiteral("UPDATE urunler SET satistoplami = COALESCE(?, satistoplami),"
                                    " gelistoplami = COALESCE(?, gelistoplami) WHERE no = ?"),
                     {row.sale ? QVariant(row.sale->toDouble()) : QVariant(QMetaType(QMetaType::Double)),
                      row.cost ? QVariant(row.cost->toDouble()) : QVariant(QMetaType(QMetaType::Double)), row.no});
        if (!written)
            return std::nullopt;
    }
    if (!transaction.commit())
        return std::nullopt;
    totals.profit = totals.sale - totals.cost;
    return totals;
}

QString totalText(Money amount)
{
    return trtext::formatScaled(amount.kurus(), 2, kResultFormat);
}

const QStringList &selectionNames()
{
    static const QStringList names{QStringLiteral("TÜM STOKLAR"), QStringLiteral("KRİTİK STOKLAR"),
                                   QStringLiteral("EKSİ OLAN STOKLAR"), QStringLiteral("SON TARİHİ GEÇENLER")};
    return names;
}

QDate expiredFrom()
{
    return QDate(2010, 1, 1);
}

QString selectionSql(Selection selection, const QDate &today, QVariantList *values)
{
    QString where;
    values->clear();
    switch (selection) {
    case Selection::All:
        break;
    case Selection::Critical:
        where = QStringLiteral(" WHERE stok < kritikstok");
        break;
    case Selection::Negative:
        where = QStringLiteral(" WHERE stok < 0");
        break;
    case Selection::Expired: {
        const db::DayRange range(expiredFrom(), expiredTo(today));
        where = QStringLiteral(" WHERE ") + range.sql(QStringLiteral("sontarih"));
        *values = range.values(db::DayRange::Column::Date);
        break;
    }
    }
    return QStringLiteral("SELECT barkod, urun, grub, stok, kritikstok, gelis, satis, gelistoplami, satistoplami,"
                          " sontarih FROM urunler")
           + where + QStringLiteral(" ORDER BY no");
}

CostTotals costTotals(const QList<CostRow> &rows)
{
    CostTotals totals;
    for (const CostRow &row : rows) {
        CostLine line;
        if (row.stok) {
            totals.stock += *row.stok;
            if (row.gelis)
                line.cost = *row.stok * *row.gelis;
            if (row.satis)
                line.sale = *row.stok * *row.satis;
        }
        totals.cost += line.cost.value_or(Money());
        totals.sale += line.sale.value_or(Money());
        totals.lines.append(line);
    }
    return totals;
}

CostFooters costFooters(const CostTotals &totals)
{
    return {QStringLiteral("KAZANÇ "), trtext::formatScaled((totals.sale - totals.cost).kurus(), 2, kFooterFormat),
            totals.stock.text(), trtext::formatScaled(totals.cost.kurus(), 2, kFooterFormat),
            trtext::formatScaled(totals.sale.kurus(), 2, kFooterFormat)};
}

}  // namespace products::stockreports
