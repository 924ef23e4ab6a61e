/*
 * Groups the sale lines of a range of days into one row per product and turns the rows a list
 * shows into totals, footer texts, a plain-text printout and a spreadsheet table. The statement
 * from sql() is read with values() for the same days, and columns() names the fields it returns.
 * After filtering, shownRows() copies the visible rows out of the grid, and totalsOf(), unitsOf(),
 * printout() and sheet() work on that copy, so they never touch the grid. Only unitsOf() reads the
 * database itself, and its result must be at hand before printout() is called.
 */
#include "reports/productsummary.h"

#include "books/salelines.h"
#include "core/grid/gridproxy.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"


namespace reports::productsummary {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

}  // namespace

grid::Columns columns()
{
    using grid::ValueKind;
    const QString money = QStringLiteral("#,##0.00 ");
    // The order must match the Column enum, since shownRows() and footerTexts() address cells by
    // those numbers, and the field names must match the names the statement returns. The product
    // number it also selects has no column here.
    return {grid::Column(QStringLiteral("Adet"), QStringLiteral("Adet"), ValueKind::Quantity, 90),
            grid::Column(QStringLiteral("barkod2"), QStringLiteral("Barkod"), ValueKind::Text, 130),
            grid::Column(QStringLiteral("urun2"), QStringLiteral("Ürün"), ValueKind::Text, 260),
            grid::Column(QStringLiteral("grub2"), QStringLiteral("Grubu"), ValueKind::Text, 130),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("Toplam"), ValueKind::Money, 110).formatted(money),
            grid::Column(QStringLiteral("kar"), QStringLiteral("Kar"), ValueKind::Money, 110).formatted(money)};
}

QString sql(const QSqlDatabase &database, const db::DayRange &days)
{
    // The product number is part of the group, so two products sold under one barcode stay
    // separate rows. The period condition may name the date column in a form that keeps the index
    // out, but it takes the same bound values either way.
    return QStringLiteral("SELECT barkod2, urunlernosu, urun2, grub2, SUM(%1) AS Adet, SUM(toplam) AS toplam,"
                          " SUM(kar) AS kar FROM satislar WHERE %2 GROUP BY barkod2, urunlernosu, urun2, grub2"
                          " ORDER BY barkod2, urunlernosu, urun2, grub2")
        .arg(books::salelines::signedQuantity(), groupedLinesPeriodSql(database, days));
}

QVariantList values(const db::DayRange &days)
{
    return days.values(db::DayRange::Column::Date);
}

QList<Row> shownRows(const grid::GridProxy &shown)
{
    // The proxy must already have its grid, as the pointer is followed unchecked. The row numbers
    // from shownRows() are the grid's own, so they index the model directly.
    const grid::GridModel &model = *shown.grid();
    QList<Row> rows;
    rows.reserve(shown.rowCount());
    for (const int row : shown.shownRows())
        rows.append({model.quantity(row, QuantityColumn), model.text(row, BarcodeColumn),
                     model.text(row, ProductColumn), model.money(row, TotalColumn), model.money(row, ProfitColumn)});
    return rows;
}

Totals totalsOf(const QList<Row> &rows)
{
    Totals totals;
    for (const Row &row : rows) {
        totals.quantity += row.quantity;
        totals.total += row.total;
        totals.profit += row.profit;
    }
    return totals;
}

QHash<int, QString> footerTexts(const Totals &totals)
{
    // The caption takes the quantity's own column, so the summed quantity stands under the product
    // name instead.
    return {{QuantityColumn, QStringLiteral("Toplamlar")},
            {ProductColumn, QStringLiteral("Adet : ") + totals.quantity.text()},
            {TotalColumn, amountText(totals.total)},
            {ProfitColumn, amountText(totals.profit)}};
}

std::optional<QHash<QString, QString>> unitsOf(const QSqlDatabase &database, const QList<Row> &rows,
                                               QString *error)
{
    QStringList barcodes;
    barcodes.reserve(rows.size());
    for (const Row &row : rows)
        barcodes.append(row.barcode);
    // Repeated barcodes are harmless, as the lookup reads each distinct trimmed one once and takes
    // the product with the lowest number. Only a failed read gives none; an empty list of rows
    // gives an empty hash.
    const auto found = firstProductValues(database, QStringLiteral("a"), barcodes, error);
    if (!found)
        return std::nullopt;
    QHash<QString, QString> units;
    for (auto it = found->cbegin(); it != found->cend(); ++it)
        units.insert(it.key(), it.value().toString());
    return units;
}

QString printout(const QString &businessName, const QDate &first, const QDate &last, const QList<Row> &rows,
                 const QHash<QString, QString> &units)
{
    QStringList lines{QString(),
                      QString(2, kTab) + businessName,
                      QString(),
                      QStringLiteral("---------------"),
                      trtext::formatDate(first) + QStringLiteral(" ile ") + trtext::formatDate(last)
                          + QStringLiteral(" Arası"),
                      QStringLiteral("Satış Raporu"),
                      QStringLiteral("---------------")};
    // The units are keyed by trimmed barcode, so the row's barcode is trimmed too. A product
    // without a unit leaves an empty text between the two spaces.
    for (const Row &row : rows)
        lines << row.quantity.text() + QLatin1Char(' ') + units.value(row.barcode.trimmed()) + QLatin1Char(' ')
                     + row.name + QStringLiteral("   ") + amountText(row.total, QStringLiteral("###,###,##0.00 T.L."));
    const Totals totals = totalsOf(rows);
    lines << QString() << QStringLiteral("Toplamlar")
          << QStringLiteral("TOPLAM TUTAR  :") + kTab + amountText(totals.total)
          << QStringLiteral("TOPLAM KAR  :") + kTab + amountText(totals.profit);
    return lines.join(kCrLf);
}

spreadsheet::Table sheet(const QList<Row> &rows, const Totals &totals)
{
    spreadsheet::Table table;
    table.title = QStringLiteral("SATIŞ RAPORU");
    table.header = QStringList{QStringLiteral("MİKTAR"), QStringLiteral("BİRİM"), QStringLiteral("ÜRÜN ADI"),
                               QStringLiteral("TOPLAM"), QStringLiteral("KAZANÇ")};
    for (const Row &row : rows)
        table.rows.append({QVariant::fromValue(row.quantity), QStringLiteral("ADET"), row.name,
                           QVariant::fromValue(row.total), QVariant::fromValue(row.profit)});
    // Two empty rows set the totals apart; in those, the empty second cell moves the amount to the
    // third column.
    table.rows << spreadsheet::Row() << spreadsheet::Row();
    table.rows.append({QStringLiteral("TOPLAM SATIŞ "), QVariant(), amountText(totals.total)});
    table.rows.append({QStringLiteral("TOPLAM KAR "), QVariant(), amountText(totals.profit)});
    return table;
}

}  // namespace reports::productsummary
