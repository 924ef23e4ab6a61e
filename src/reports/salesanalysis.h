#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace grid {
class GridModel;
}

// The sales analysis: the products sold over a range of days, the stock of
// every product, and for each product sold its stock before the range (the
// stock now plus what was sold).
namespace reports::analysis {

enum SoldColumn { SoldNumberColumn, SoldBarcodeColumn, SoldNameColumn, SoldQuantityColumn, SoldTotalColumn,
                  SoldProfitColumn };

// Sold: one row per barcode, product number and name, by product number.
grid::Columns soldColumns();
QString soldSql(const QSqlDatabase &database, const db::DayRange &days);
QVariantList soldValues(const db::DayRange &days);
// The footer texts under the sold list: "TOPLAMLAR", the quantity, amount
// and profit over all its rows, "0" for each when nothing was sold, "…"
// for each while the rows are still being read.
QHash<int, QString> soldFooterTexts(const grid::GridModel &sold);

// Every product with its stock now.
enum StockColumn { StockNumberColumn, StockBarcodeColumn, StockNameColumn, StockQuantityColumn };
grid::Columns stockColumns();
QString stockSql();

struct Row {
    QString barcode;
    QString name;
    Quantity sold;
    std::optional<Quantity> stock;  // none: no product has the barcode any more
    Quantity firstStock() const { return stock ? *stock + sold : sold; }
    QString stockText() const;  // "SİLİNDİ" for a deleted product
};
// "HESAPLA": a row per row of the sold list, each product found by its
// barcode. Nothing, with the reason, when the products cannot be read.
std::optional<QList<Row>> analyse(const QSqlDatabase &database, const grid::GridModel &sold,
                                  QString *error = nullptr);

// The analysis list: the barcode, the name, then the figures.
enum AnalysisColumn { AnalysisBarcodeColumn, AnalysisNameColumn };
grid::Columns analysisColumns();
QList<QVariantList> analysisRows(const QList<Row> &rows);

// "YAZDIR": the days, then a line per product.
QString printout(const QDate &first, const QDate &last, const QList<Row> &rows);

inline const QString kDeleted = QStringLiteral("SİLİNDİ");

}  // namespace reports::analysis
