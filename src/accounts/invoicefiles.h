#pragma once

#include "accounts/purchaseinvoice.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the purchase invoice takes from a spreadsheet and gives to paper.
namespace accounts::purchases {

inline const QString kImportNotice =
    QStringLiteral(" DİKKAT EXCELLDE A SUTUNU  ÜRÜN BARKOD B SUTUNU ALINAN ÜRÜN ADEDİ OLMALIDIR ");
inline const QString kNotRegistered = QStringLiteral(" Barkod Kayıtlı Değil");

// A line of the sheet: the code of column A, trimmed, and the quantity of
// column B, "1" when it holds no number.
struct SheetLine {
    QString code;
    QString quantity;
};

// The sheet's lines from its first row down to the first row whose column
// A is empty.
QList<SheetLine> sheetLines(const spreadsheet::Sheet &sheet);

// The plain-text printout of the lines above row `upToRow`, with the
// totals: tabs and CR LF as the printer takes them.
QString printout(const QString &businessName, const QDateTime &now, const QString &invoiceNumber,
                 const LineGrid &grid, int upToRow, const Totals &totals);

}  // namespace accounts::purchases
