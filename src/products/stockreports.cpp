/*
 * Reports the stock on hand and what it is worth, and stores the worked-out values in the product
 * table. Figures read here pass through storedMoney and storedQuantity, which keep a missing
 * figure apart from zero, and each report decides how to treat the gap. stockList feeds the list's
 * totals line, sheet and print, while selectionSql, costTotals and costFooters serve the
 * ready-made selections. storeStockValues finishes reading before it hands the values to
 * db::bulk::run, which has ValueWriter write them range by range; finishPending offers the same
 * writer for values still staged from an earlier run.
 */
#include "products/stockreports.h"

#include "core/db/bulkchange.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/statements.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::stockreports {

namespace {

const QString kPriceFormat = QStringLiteral("###,###,##0.00");
const QString kFooterFormat = QStringLiteral("#,##0.00 TL");
const QString kResultFormat = QStringLiteral("###,###,###.00");

// NULL and text that is no number both give no value, which leaves the choice to the caller:
// stockList takes zero, storeStockValues falls back on the product's stored total.
std::optional<Money> storedMoney(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional(Money::fromStored(number)) : std::nullopt;
}

// Follows the rule of storedMoney, so an unknown stock can be printed as a blank instead of 0.
std::optional<Quantity> storedQuantity(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional(Quantity::fromStored(number)) : std::nullopt;
}

QString priceText(Money amount)
{
    return amount.text(kPriceFormat);
}

// Writes a range of staged products' values (key, sale value, cost value; a
// value left out keeps the stored one) in one statement, the products'
// rows locked in the order of their keys.
class ValueWriter {
public:
    // Keeps a reference only, so the database object has to outlive the writer.
    explicit ValueWriter(QSqlDatabase &database) : m_database(database) {}

    bool operator()(QSqlDatabase &, const db::bulk::StagedRange &range, QString *error)
    {
        // The types describe c1, c2 and c3 in the order storeStockValues stages them; changing one
        // side means changing the other.
        const db::Bound staged = db::bulk::stagedRows(
            m_database, range,
            {QStringLiteral("INTEGER"), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("DOUBLE PRECISION")});
        // The join drops a staged key whose product no longer exists, so that row updates nothing.
        // For a row staged with a cost value but no sale value, COALESCE writes gelistoplami and
        // leaves satistoplami as stored.
        db::Statement update(
            m_database,
            QStringLiteral("WITH s AS (%1), t AS (SELECT u.no, s.c2 AS sale, s.c3 AS cost FROM s JOIN urunler u"
                           " ON u.no = s.c1 ORDER BY u.no%2)"
                           " UPDATE urunler SET satistoplami = COALESCE(t.sale, urunler.satistoplami),"
                           " gelistoplami = COALESCE(t.cost, urunler.gelistoplami) FROM t WHERE urunler.no = t.no")
                .arg(staged.sql, db::bulk::lockedInKeyOrder(m_database, range, QStringLiteral("u"))));
        return update.exec(staged.values, error);
    }

private:
    QSqlDatabase &m_database;
};

}  // namespace

QStringList listGroups(const QSqlDatabase &database)
{
    QStringList groups{kAllGroups};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // A failed query still returns the all-groups entry.
    if (!db::exec(query, QStringLiteral("SELECT DISTINCT grub FROM urunler")))
        return groups;
    while (query.next()) {
        const QString group = query.value(0).toString().trimmed();
        // A NULL group reads as an empty string and is dropped along with blank ones; groups that
        // differ only in outer spaces appear once.
        if (!group.isEmpty() && !groups.contains(group))
            groups.append(group);
    }
    return groups;
}

std::optional<StockList> stockList(const QSqlDatabase &database, const QString &group, bool skipNegative,
                                   QString *error)
{
    StockList list;
    const bool all = group == kAllGroups;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The clause here and the value bound below depend on the same flag, so placeholders and
    // values agree in number.
    const QString sql = QStringLiteral("SELECT no, barkod, urun, stok, gelis, satis FROM urunler")
                        + (all ? QString() : QStringLiteral(" WHERE grub = ?")) + QStringLiteral(" ORDER BY no");
    if (!db::exec(query, sql, all ? QVariantList{} : QVariantList{group.trimmed()}, error))
        return std::nullopt;
    while (query.next()) {
        ListRow row;
        row.stok = storedQuantity(query.value(3));
        // Skipped before anything is added up, so a negative stock reaches neither the rows nor
        // the totals. An unknown stock is not negative and stays listed.
        if (skipNegative && row.stok && row.stok->isNegative())
            continue;
        row.no = query.value(0).toLongLong();
        row.barkod = query.value(1).toString().trimmed();
        row.urun = query.value(2).toString().trimmed();
        row.gelis = storedMoney(query.value(4)).value_or(Money());
        row.satis = storedMoney(query.value(5)).value_or(Money());
        // An unknown stock is worth zero in the sums while row.stok itself stays unset. A stock of
        // 5 bought at 2.00 and sold at 3.00 gives 10.00, 15.00 and a profit of 5.00.
        const Quantity stock = row.stok.value_or(Quantity());
        row.purchaseValue = stock * row.gelis;
        row.saleValue = stock * row.satis;
        row.profit = row.saleValue - row.purchaseValue;
        list.totals.purchase += row.purchaseValue;
        list.totals.sale += row.saleValue;
        list.totals.profit += row.profit;
        list.rows.append(row);
    }
    // A read cut off midway is no list.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return list;
}

QString totalsLine(const ListTotals &totals)
{
    return QStringLiteral(" Ürünlerinizn maliyeti ") + priceText(totals.purchase)
           + QStringLiteral(" Satış Fiyatından Toplam ") + priceText(totals.sale)
           + QStringLiteral(" Hedeflenen Kazanç ") + priceText(totals.profit);
}

spreadsheet::Table listSheet(spreadsheet::Table shown, const QString &totalsLine)
{
    // Columns A and B stay empty above the totals line.
    constexpr int kFirstColumn = 2;
    // The header and each row gain one empty cell per pass, which keeps them aligned. The table
    // was taken by value, so the caller's own stays unchanged.
    for (int column = 0; column < kFirstColumn; ++column) {
        shown.header.prepend(QString());
        for (spreadsheet::Row &row : shown.rows)
            row.prepend(QVariant());
        // constFirst needs a list that is not empty, so a table without widths is left without
        // them; otherwise the new columns repeat the first width.
        if (!shown.columnWidths.isEmpty())
            shown.columnWidths.prepend(shown.columnWidths.constFirst());
    }
    shown.rows.append(spreadsheet::Row{});
    shown.footer = {totalsLine + QLatin1Char(' ')};
    return shown;
}

QString printText(const QList<ListRow> &rows, const QString &totalsLine, PrintForm form)
{
    // The form changes the labels only; both print one line per product, with nothing after the
    // stock label when the stock is unknown.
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

StoredValues storeStockValues(QSqlDatabase database, const std::optional<QString> &group,
                               const db::bulk::Progress &progress)
{
    QSqlQuery read(database);
    read.setForwardOnly(true);
    // An unset group selects the whole table; the name in kAllGroups has no special meaning here.
    const QString sql = QStringLiteral("SELECT no, stok, satis, gelis, satistoplami, gelistoplami FROM urunler")
                        + (group ? QStringLiteral(" WHERE grub = ?") : QString()) + QStringLiteral(" ORDER BY no");
    if (!db::exec(read, sql, group ? QVariantList{*group} : QVariantList{}))
        return {core::Result::failed(read.lastError().text(), kValuesNotRead), {}};
    // The totals are those of the figures read; each product's values are
    // written as they were read.
    QList<db::bulk::Row> stored;
    Totals totals;
    while (read.next()) {
        const std::optional<Quantity> stock = storedQuantity(read.value(1));
        const std::optional<Money> price = storedMoney(read.value(2));
        const std::optional<Money> cost = storedMoney(read.value(3));
        std::optional<Money> sale;
        std::optional<Money> costValue;
        if (stock && price)
            sale = *stock * *price;
        if (stock && cost)
            costValue = *stock * *cost;
        // Where a value cannot be worked out, the total takes the stored one, which is also the
        // one ValueWriter keeps. With a stock of 4, a price of 2.50 and no cost, the sale adds
        // 10.00 and the cost adds the stored gelistoplami.
        totals.sale += sale ? *sale : storedMoney(read.value(4)).value_or(Money());
        totals.cost += costValue ? *costValue : storedMoney(read.value(5)).value_or(Money());
        ++totals.products;
        // A product with neither value has nothing to write and is not staged, yet it still counts
        // in totals.products.
        if (sale || costValue)
            stored.append({read.value(0).toLongLong(), sale ? QVariant(sale->toDouble()) : QVariant(),
                           costValue ? QVariant(costValue->toDouble()) : QVariant()});
    }
    // Ends the query so that it is no longer active on the connection when the writing begins.
    read.finish();
    ValueWriter writer(database);
    QString why;
    const db::bulk::Outcome outcome = db::bulk::run(
        database,
        {kStockValuesKind, signin::currentUser().CurrentUserName(),
         QStringLiteral("%1 ürünlük stok değeri hesabı").arg(trtext::formatNumber(totals.products, QStringLiteral("#,##0")))},
        stored,
        [&writer](QSqlDatabase &db, const db::bulk::StagedRange &range, QString *failure) {
            return writer(db, range, failure);
        },
        progress, &why);
    totals.profit = totals.sale - totals.cost;
    // The totals are returned whatever the outcome, because they describe the figures read and not
    // the rows written.
    return {db::bulk::resultOf(outcome, why, {}, kValuesNotStaged, kValuesUnfinished), totals};
}

// The kind has to be the one storeStockValues stages under, as it ties leftover rows to their
// writer.
QList<db::bulk::Finisher> finishers()
{
    return {db::bulk::finisherOf<ValueWriter>(kStockValuesKind)};
}

bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop)
{
    return db::bulk::finishPending(database, finishers(), error, stop);
}

QString totalText(Money amount)
{
    return amount.text(kResultFormat);
}

// Built on the first call and kept for the life of the program. The names run in the same order as
// the cases in selectionSql.
const QStringList &selectionNames()
{
    static const QStringList names{QStringLiteral("TÜM STOKLAR"), QStringLiteral("KRİTİK STOKLAR"),
                                   QStringLiteral("EKSİ OLAN STOKLAR"), QStringLiteral("SON TARİHİ GEÇENLER")};
    return names;
}

// The lower bound of the Expired selection: products whose sontarih lies before this day are not
// listed as expired.
QDate expiredFrom()
{
    return QDate(2010, 1, 1);
}

QString selectionSql(Selection selection, const QDate &today, QVariantList *values)
{
    QString where;
    // Cleared first so that a selection without placeholders does not leave an earlier call's
    // values to be bound; the pointer must not be null.
    values->clear();
    switch (selection) {
    case Selection::All:
        break;
    // A product lacking either figure drops out, since comparing with NULL is never true in SQL.
    case Selection::Critical:
        where = QStringLiteral(" WHERE stok < kritikstok");
        break;
    case Selection::Negative:
        where = QStringLiteral(" WHERE stok < 0");
        break;
    case Selection::Expired: {
        // The condition and its values come from the same range object, so the placeholders and
        // what is bound to them match.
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
        // Without a stock both values stay unset, and a missing price leaves out only its own. A
        // stock of 3 with a cost of 2.00 and no sale price gives a cost of 6.00 and no sale value.
        if (row.stok) {
            totals.stock += *row.stok;
            if (row.gelis)
                line.cost = *row.stok * *row.gelis;
            if (row.satis)
                line.sale = *row.stok * *row.satis;
        }
        // Unset values add zero to the totals but remain unset in the line. A line is appended for
        // each row, so lines and rows share their indexes.
        totals.cost += line.cost.value_or(Money());
        totals.sale += line.sale.value_or(Money());
        totals.lines.append(line);
    }
    return totals;
}

CostFooters costFooters(const CostTotals &totals)
{
    // The profit is the difference of the two totals: a sale of 150.00 and a cost of 100.00 give
    // 50.00.
    return {QStringLiteral("KAZANÇ "), (totals.sale - totals.cost).text(kFooterFormat),
            totals.stock.text(), totals.cost.text(kFooterFormat),
            totals.sale.text(kFooterFormat)};
}

}  // namespace products::stockreports
