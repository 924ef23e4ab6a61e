#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace grid {
class GridProxy;
}

// The audit report: the rows of the audit log of a period of date and time,
// newest first, each with its product's barcode, name and group, narrowed
// in the list by barcode and receipt number (their endings), product name,
// group, reason and user (any part).
namespace reports::audit {

enum Column {
    MomentColumn, BarcodeColumn, ProductColumn, GroupColumn, ReasonColumn, UserColumn, QuantityColumn,
    PriceColumn, TotalColumn, ProfitColumn, TimeColumn, ReceiptColumn
};

grid::Columns columns();

// The rows whose day and time of day lie in the period, in column order.
// Every row is kept, also when its product was deleted since (then the
// barcode, name and group the row was written with) or has no group.
std::optional<QList<QVariantList>> rows(const QSqlDatabase &database, const db::MomentRange &period,
                                        QString *error = nullptr);

// The reasons offered in the reason box; any other text may be typed.
QStringList reasonChoices();

// The two total lines over the rows the list shows that took goods back
// from a sale (the six reasons the sales screen writes); the corrections of
// receipts and accounts the log also keeps are listed but not added up.
QString countText(const grid::GridProxy &shown);
QString amountText(const grid::GridProxy &shown);

// The spreadsheet "ListView1": the rows shown, a blank row, the amount text.
spreadsheet::Table sheet(const grid::GridProxy &shown);

inline const QString kSheetName = QStringLiteral("ŞÜPHELİ İŞLEM RAPORU.xls");

}  // namespace reports::audit
