#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDate>
#include <QList>
#include <QString>

namespace grid {
class GridModel;
}

// The stock in-and-out report: what was bought (purchase lines) and what was
// sold (sale lines) of each product over a range of days, and the two put
// side by side per barcode: bought, sold and what is left of it.
namespace reports::stockflow {

// Sold: one row per barcode and name, in barcode order.
grid::Columns salesColumns();
QString salesSql();
// Bought: the same of the purchase lines (a returned purchase, of negative
// amount, counts its quantity against them).
grid::Columns purchaseColumns();
QString purchasesSql();
QVariantList values(const db::DayRange &days);

// A row of either list: barcode, name, quantity.
enum LineColumn { LineBarcodeColumn, LineNameColumn, LineQuantityColumn };
struct Line {
    QString barcode;
    QString name;
    Quantity quantity;
};
// The rows of a loaded list (either), in their order.
QList<Line> linesOf(const grid::GridModel &list);

struct StatusRow {
    QString barcode;
    QString name;
    Quantity bought;
    Quantity sold;
    Quantity left() const { return bought - sold; }
};
// The bought products in their order, then the products sold but not
// bought, in theirs. Barcodes are compared as text without blanks around
// them; the sales of a barcode under several names add up, on the first
// bought row of that barcode.
QList<StatusRow> status(const QList<Line> &bought, const QList<Line> &sold);

// The status list: the barcode, the name, then the quantities.
enum StatusColumn { StatusBarcodeColumn, StatusNameColumn };
grid::Columns statusColumns();
QList<QVariantList> statusRows(const QList<StatusRow> &status);

// "YAZDIR": a line per product, names and quantities.
QString printout(const QDate &first, const QDate &last, const QList<StatusRow> &status);
// "EXCELL AKTAR": barcodes too, then the days.
spreadsheet::Table sheet(const QDate &first, const QDate &last, const QList<StatusRow> &status);

inline const QString kSheetName = QStringLiteral("STOK GİRİŞ ÇIKIŞ RAPORU.xls");

}  // namespace reports::stockflow
