/*
 * Works out the stock a product had before a range of days from its stock now and what was sold.
 * soldSql and soldValues fill the sold list; analyse walks that list, looks the current stock up
 * by barcode and gives Row values, which analysisRows turns into grid cells and printout into
 * text. analyse takes the rows the model holds at the call, so the sold list has to be read to its
 * end first.
 */
#include "reports/salesanalysis.h"

#include "books/salelines.h"
#include "core/grid/gridmodel.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"

namespace reports::analysis {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

// The columns stand in the order of SoldColumn, by which soldFooterTexts and analyse read the
// cells, while soldSql selects the fields in another order. The field names here equal the query's
// names and aliases, Adet included, and have to change together with them.
grid::Columns soldColumns()
{
    using grid::ValueKind;
    const QString money = QStringLiteral("#,##0.00 ");
    return {grid::Column(QStringLiteral("urunlernosu"), QStringLiteral("no"), ValueKind::Text, 55),
            grid::Column(QStringLiteral("barkod2"), QStringLiteral("BARKOD"), ValueKind::Text, 110),
            grid::Column(QStringLiteral("urun2"), QStringLiteral("URUN ADI"), ValueKind::Text, 160),
            grid::Column(QStringLiteral("Adet"), QStringLiteral("SATILAN"), ValueKind::Quantity, 70),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 90).formatted(money),
            grid::Column(QStringLiteral("kar"), QStringLiteral("KAR"), ValueKind::Money, 85).formatted(money)};
}

QString soldSql(const QSqlDatabase &database, const db::DayRange &days)
{
    // Grouped in the order listed, which is the order of an index of the
    // lines: a long period is then read with no sort.
    return QStringLiteral("SELECT barkod2, urunlernosu, urun2, SUM(kar) AS kar, SUM(toplam) AS toplam,"
                          " SUM(%1) AS Adet FROM satislar WHERE %2 GROUP BY urunlernosu, barkod2, urun2"
                          " ORDER BY urunlernosu, barkod2, urun2")
        .arg(books::salelines::signedQuantity(), groupedLinesPeriodSql(database, days));
}

QVariantList soldValues(const db::DayRange &days)
{
    // These values belong to the condition in soldSql's WHERE, so both calls need the same range.
    return days.values(db::DayRange::Column::Date);
}

QHash<int, QString> soldFooterTexts(const grid::GridModel &sold)
{
    // The caption stands under the names, where there is room for it.
    QHash<int, QString> texts{{SoldNameColumn, QStringLiteral("TOPLAMLAR")}};
    // Loading is asked about first: a sum over the rows read so far would pass for the whole.
    if (sold.isLoading() || sold.rowCount() == 0) {
        for (const int column : {SoldQuantityColumn, SoldTotalColumn, SoldProfitColumn})
            texts.insert(column, sold.isLoading() ? QStringLiteral("…") : QStringLiteral("0"));
        return texts;
    }
    // Added up from the model's own amounts, not from displayed text, so the cells' rounding or
    // pattern plays no part.
    Quantity quantity;
    Money total;
    Money profit;
    for (int row = 0; row < sold.rowCount(); ++row) {
        quantity += sold.quantity(row, SoldQuantityColumn);
        total += sold.money(row, SoldTotalColumn);
        profit += sold.money(row, SoldProfitColumn);
    }
    const QString pattern = QStringLiteral("#,##0.00 TL.");
    texts.insert(SoldQuantityColumn, quantity.text());
    texts.insert(SoldTotalColumn, amountText(total, pattern));
    texts.insert(SoldProfitColumn, amountText(profit, pattern));
    return texts;
}

grid::Columns stockColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 55),
            grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 110),
            grid::Column(QStringLiteral("urun"), QStringLiteral("URUN ADI"), ValueKind::Text, 160),
            grid::Column(QStringLiteral("stok"), QStringLiteral("STOK"), ValueKind::Quantity, 70)};
}

QString stockSql()
{
    return QStringLiteral("SELECT no, barkod, urun, stok FROM urunler ORDER BY no");
}

QString Row::stockText() const
{
    // A stock of zero is still a stock and is written as a number; the word stands in only when
    // the optional is empty.
    return stock ? stock->text() : kDeleted;
}

std::optional<QList<Row>> analyse(const QSqlDatabase &database, const grid::GridModel &sold, QString *error)
{
    // All barcodes go into one lookup. Repeated ones stay in the list, so that a position in the
    // answer is also the row in the sold list.
    QStringList barcodes;
    barcodes.reserve(sold.rowCount());
    for (int row = 0; row < sold.rowCount(); ++row)
        barcodes.append(sold.text(row, SoldBarcodeColumn));
    const auto stocks = firstProductValuesOf(database, QStringLiteral("stok"), barcodes, error);
    if (!stocks)
        return std::nullopt;
    QList<Row> rows;
    rows.reserve(sold.rowCount());
    for (int row = 0; row < sold.rowCount(); ++row) {
        // Starts without a stock and gets one below if the product is found. With 7 in stock and 3
        // sold, firstStock() is 10; for a product no longer there it is the 3 sold.
        Row analysed{barcodes.at(row), sold.text(row, SoldNameColumn), sold.quantity(row, SoldQuantityColumn),
                     std::nullopt};
        // Tests the optional, not the value in it: a found stock of 0 is kept as 0 and does not
        // read as a deleted product.
        if (const std::optional<QVariant> &stock = stocks->at(row))
            analysed.stock = Quantity::fromStored(stock->toDouble());
        rows.append(analysed);
    }
    return rows;
}

grid::Columns analysisColumns()
{
    using grid::ValueKind;
    // The current stock is a text column because it can hold SİLİNDİ; the first stock stays a
    // quantity, as firstStock() has a figure in either case.
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 110),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 170),
            grid::Column(QStringLiteral("ilkstok"), QStringLiteral("İLK STOK"), ValueKind::Quantity, 75),
            grid::Column(QStringLiteral("satilan"), QStringLiteral("SATILAN"), ValueKind::Quantity, 75),
            grid::Column(QStringLiteral("simdikistok"), QStringLiteral("ŞİMDİKİ STOK"), ValueKind::Text, 100)};
}

QList<QVariantList> analysisRows(const QList<Row> &rows)
{
    QList<QVariantList> shown;
    shown.reserve(rows.size());
    // The cells follow the order of analysisColumns(). Quantities go in through fromValue, so the
    // grid gets the amount itself and not a text of it.
    for (const Row &row : rows)
        shown.append({row.barcode, row.name, QVariant::fromValue(row.firstStock()), QVariant::fromValue(row.sold),
                      row.stockText()});
    return shown;
}

QString printout(const QDate &first, const QDate &last, const QList<Row> &rows)
{
    // The line breaks leave an empty line above the heading and one below it; without rows the
    // heading stands alone.
    QString text = kCrLf + QLatin1Char(' ') + trtext::formatDate(first) + QStringLiteral(" Tarih ile ")
                 + trtext::formatDate(last) + QStringLiteral(" Tarih arası satş analizi") + kCrLf + kCrLf;
    // The four-argument arg() replaces in one pass, so a product name that holds "%2" is printed
    // as it is and does not take the place of a figure.
    for (const Row &row : rows)
        text += QStringLiteral(" %1 İlk stok: %2 Satılan: %3 Şimdiki Stok ->> %4")
                    .arg(row.name, row.firstStock().text(), row.sold.text(), row.stockText())
              + kCrLf;
    return text;
}

}  // namespace reports::analysis
