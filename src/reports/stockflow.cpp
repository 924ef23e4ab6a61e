/*
 * Sets purchases against sales per barcode over a range of days. salesSql and purchasesSql each
 * run with the result of values() and fill two grids; linesOf reduces either grid to barcode, name
 * and quantity, and status merges the two line lists. Its rows then go to the status grid, the
 * printout or the spreadsheet, which all take what is left from StatusRow::left().
 */
#include "reports/stockflow.h"

#include "books/salelines.h"
#include "core/grid/gridmodel.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"

#include <QHash>

namespace reports::stockflow {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Shared by the sales and purchase lists, so their quantity columns look and total alike; the
// field has to be the alias the query gives the sum.
grid::Column quantityColumn(const QString &field)
{
    return grid::Column(field, QStringLiteral("ADET"), grid::ValueKind::Quantity, 70).totalled(grid::Footer::Sum);
}

grid::Column amountColumn(const QString &field, const QString &caption)
{
    return grid::Column(field, caption, grid::ValueKind::Money, 85)
        .formatted(QStringLiteral("#,##0.00 "))
        .totalled(grid::Footer::Sum);
}

}  // namespace

grid::Columns salesColumns()
{
    using grid::ValueKind;
    // Barcode, name and quantity have to stay the first three, here and in purchaseColumns(),
    // because linesOf reads both lists through LineColumn.
    return {grid::Column(QStringLiteral("barkod2"), QStringLiteral("BARKOD"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("urun2"), QStringLiteral("URUN ADI"), ValueKind::Text, 140),
            quantityColumn(QStringLiteral("Adet")), amountColumn(QStringLiteral("toplam"), QStringLiteral("TOPLAM")),
            amountColumn(QStringLiteral("kar"), QStringLiteral("KAR"))};
}

QString salesSql()
{
    // The empty range serves only to get the wording of the condition; the real days come in
    // through values(). This holds as long as sql() words the condition alike for any range.
    return QStringLiteral("SELECT barkod2, urun2, SUM(kar) AS kar, SUM(toplam) AS toplam, SUM(%1) AS Adet"
                          " FROM satislar WHERE %2 GROUP BY barkod2, urun2 ORDER BY barkod2, urun2")
        .arg(books::salelines::signedQuantity(), db::DayRange({}, {}).sql(QStringLiteral("tarih")));
}

grid::Columns purchaseColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("urun"), QStringLiteral("URUN ADI"), ValueKind::Text, 140),
            quantityColumn(QStringLiteral("Adet")), amountColumn(QStringLiteral("toplam"), QStringLiteral("TOPLAM"))};
}

QString purchasesSql()
{
    // The quantity expression is the one used for sale lines, so alislar has to offer the columns
    // it names.
    return QStringLiteral("SELECT barkod, urun, SUM(toplam) AS toplam, SUM(%1) AS Adet FROM alislar"
                          " WHERE %2 GROUP BY barkod, urun ORDER BY barkod, urun")
        .arg(books::salelines::signedQuantity(), db::DayRange({}, {}).sql(QStringLiteral("tarih")));
}

QVariantList values(const db::DayRange &days)
{
    // One function serves both queries, since both put the same kind of condition on tarih.
    return days.values(db::DayRange::Column::Date);
}

// Both lists have the barcode, the name and the quantity first.
QList<Line> linesOf(const grid::GridModel &list)
{
    QList<Line> lines;
    lines.reserve(list.rowCount());
    for (int row = 0; row < list.rowCount(); ++row)
        lines.append({list.text(row, LineBarcodeColumn), list.text(row, LineNameColumn),
                      list.quantity(row, LineQuantityColumn)});
    return lines;
}

QList<StatusRow> status(const QList<Line> &bought, const QList<Line> &sold)
{
    QList<StatusRow> rows;
    // Holds positions and not pointers, as appending to rows may move its elements. Lines with a
    // blank barcode share the empty key and so meet on one row.
    QHash<QString, qsizetype> rowOf;  // barcode -> its first row
    const auto place = [&rows, &rowOf](const QString &barcode) {
        const auto found = rowOf.constFind(barcode.trimmed());
        return found == rowOf.constEnd() ? qsizetype(-1) : found.value();
    };
    for (const Line &line : bought) {
        // Has to come before the append: rows.size() is then the position the new row will get. A
        // barcode bought under a second name gets a row of its own but leaves the entry on the
        // first.
        if (place(line.barcode) < 0)
            rowOf.insert(line.barcode.trimmed(), rows.size());
        rows.append({line.barcode, line.name, line.quantity, Quantity()});
    }
    // Bought 10 and 5 under two names of one barcode, sold 3 and 4: the first row takes both sales
    // and has 10 - 7 = 3 left, the second keeps its 5.
    for (const Line &line : sold) {
        const qsizetype at = place(line.barcode);
        if (at >= 0) {
            rows[at].sold += line.quantity;
            continue;
        }
        // Registering the new row lets later sales of the same barcode under another name add to
        // it; the row keeps the name met first. With nothing bought, 4 sold leaves -4.
        rowOf.insert(line.barcode.trimmed(), rows.size());
        rows.append({line.barcode, line.name, Quantity(), line.quantity});
    }
    return rows;
}

grid::Columns statusColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 140),
            grid::Column(QStringLiteral("alinan"), QStringLiteral("ALINAN"), ValueKind::Quantity, 75),
            grid::Column(QStringLiteral("satilan"), QStringLiteral("SATILAN"), ValueKind::Quantity, 75),
            grid::Column(QStringLiteral("kalan"), QStringLiteral("KALAN"), ValueKind::Quantity, 75)};
}

QList<QVariantList> statusRows(const QList<StatusRow> &status)
{
    QList<QVariantList> rows;
    rows.reserve(status.size());
    // The cells follow the order of statusColumns(); what is left is worked out here and is not
    // stored in the row.
    for (const StatusRow &row : status)
        rows.append({row.barcode, row.name, QVariant::fromValue(row.bought), QVariant::fromValue(row.sold),
                     QVariant::fromValue(row.left())});
    return rows;
}

QString printout(const QDate &first, const QDate &last, const QList<StatusRow> &status)
{
    QString text = kCrLf + QLatin1Char(' ') + trtext::formatDate(first) + QStringLiteral(" Tarih ile ")
                 + trtext::formatDate(last) + QStringLiteral(" Tarih STOK GİRİŞ ÇIKIŞ ANALİZİ") + kCrLf + kCrLf;
    // All four places are filled in one pass, so a percent sign and digit within a product name
    // stay as they are.
    for (const StatusRow &row : status)
        text += QStringLiteral(" %1 GİREN %2 ÇIKAN: %3 KALAN :%4")
                    .arg(row.name, row.bought.text(), row.sold.text(), row.left().text())
              + kCrLf;
    return text;
}

spreadsheet::Table sheet(const QDate &first, const QDate &last, const QList<StatusRow> &status)
{
    spreadsheet::Table table;
    table.title = QStringLiteral("Sayfa1");
    table.header = QStringList{QStringLiteral("BARKOD"), QStringLiteral("URUN"), QStringLiteral("ALIŞ"),
                               QStringLiteral("SATIŞ"), QStringLiteral("KALAN")};
    // Barcode and name are cut to 50 characters for the sheet alone; the list and the printout
    // keep them whole. Quantities go in as values, not as text.
    for (const StatusRow &row : status)
        table.rows.append({trtext::cutToLength(row.barcode, 50), trtext::cutToLength(row.name, 50),
                           QVariant::fromValue(row.bought), QVariant::fromValue(row.sold),
                           QVariant::fromValue(row.left())});
    // Three empty rows set the period apart from the products; it follows as a single cell in the
    // first column, also when there are no products.
    table.rows << spreadsheet::Row() << spreadsheet::Row() << spreadsheet::Row();
    table.rows.append({trtext::formatDate(first) + QLatin1Char(' ') + trtext::formatDate(last)});
    return table;
}

}  // namespace reports::stockflow
