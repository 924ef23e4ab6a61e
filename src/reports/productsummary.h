#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace grid {
class GridProxy;
}

// The product sales summary: one row per product sold over a range of days
// (its barcode, number, name and group as the lines carry them), with the
// quantity, amount and profit, narrowed by group in the list; its totals,
// the plain-text printout and the spreadsheet.
namespace reports::productsummary {

enum Column { QuantityColumn, BarcodeColumn, ProductColumn, GroupColumn, TotalColumn, ProfitColumn };

grid::Columns columns();
// The rows' statement for the period, read with values(days).
QString sql(const QSqlDatabase &database, const db::DayRange &days);
QVariantList values(const db::DayRange &days);

// A row the list shows.
struct Row {
    Quantity quantity;
    QString barcode;
    QString name;
    Money total;
    Money profit;
};
QList<Row> shownRows(const grid::GridProxy &shown);

struct Totals {
    Quantity quantity;
    Money total;
    Money profit;
};
Totals totalsOf(const QList<Row> &rows);
// "TOPLAMLARI GÖSTER": the footer texts by column.
QHash<int, QString> footerTexts(const Totals &totals);

// The unit (`a`) of the product of each row, by barcode; a barcode no
// product has is left out.
std::optional<QHash<QString, QString>> unitsOf(const QSqlDatabase &database, const QList<Row> &rows,
                                               QString *error = nullptr);

// The plain-text report: the business, the days, a line per row with the
// product's unit, then the totals.
QString printout(const QString &businessName, const QDate &first, const QDate &last, const QList<Row> &rows,
                 const QHash<QString, QString> &units);
// The spreadsheet "SATIŞ RAPORU": the rows, then the total and profit texts.
spreadsheet::Table sheet(const QList<Row> &rows, const Totals &totals);

inline const QString kEmptyList = QStringLiteral("liste boş");
inline const QString kWordName = QStringLiteral("Çok satılanlar.doc");
inline const QString kWordTitle = QStringLiteral("ZELTO yazılım");
inline const QString kWordExported =
    QStringLiteral("Adet bazında Rapor dosyası c:\\ sürücüsüne başarıyla aktarılmıştır.");
inline const QString kSheetName = QStringLiteral("SATIŞ RAPORU.xls");

}  // namespace reports::productsummary
