#pragma once

#include "core/result.h"
#include "devices/scaleproducts.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The spreadsheets that CAS label scales and a HUGİN register import with
// their makers' tools. They are written as workbooks on the Desktop and
// opened; saving them elsewhere is the user's step.
namespace devices::scale {

enum class Sheet {
    CasProduce,   // "CAS MANAV": weighed products whose code starts with 1
    CasButcher,   // "CAS KASAP": weighed products whose code starts with 2
    CasLp2,       // "CAS TERAZİ LP2": every weighed product, 28 columns
    Hugin,        // "HUGİN": one register line per product, every unit
};

Order orderOf(Sheet sheet);

// The sheet of the products read (in the sheet's order). Codes and names
// are text cells; counters, fixed numbers and prices are number cells.
// `today` gives the days left to a product's expiry date (CAS LP2).
spreadsheet::Table sheetTable(Sheet sheet, const QList<ScaleProduct> &products, const QDate &today);

// The HUGİN register line of a product.
QString huginLine(const ScaleProduct &product);

// Done, refused (kNoRows) without a product, or failed with why.
inline const QString kSheetNotWritten = QStringLiteral("Liste yazılamadı:");
struct SheetWritten {
    core::Result result = core::Result::failedAs(kSheetNotWritten);
    QString path;
};
// Reads the products and writes the sheet into `folder` as "<name>.xlsx".
SheetWritten writeSheet(const QSqlDatabase &database, Sheet sheet, const QString &folder, const QDate &today);

}  // namespace devices::scale
