#pragma once

#include "core/grid/gridcolumn.h"
#include "core/result.h"
#include "platform/money.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace grid {
class GridModel;
}

// The product list of the product screen apart from its screen: its 22
// columns over `urunler`, what its search boxes filter, its totals and the
// quick edit of its cells.
namespace products::productlist {

// The columns by position.
enum Column {
    No, Barcode, Name, Group, Cost, Price, Stock, Unit, CardPrice, SecondPrice, Stock2, Vat, Added, BestBefore,
    Picture, CriticalStock, Points, Description, SupplierNo, Supplier, Printer, ShelfLife, ColumnCount
};

grid::Columns columns();
// Every product, in code order.
QString selectStatement();

// What the code column is filtered by: the typed text read as a number, so
// leading zeros and everything from the first character that is not a
// digit fall away ("0012345" looks for "12345", "12ab" for "12"); "0" when
// no digit leads.
QString codeFilterText(const QString &typed);

// The column the general search box filters, by the column last clicked:
// code, name, group or unit; the name for any other.
int searchedColumn(int clickedColumn);

// The units offered over the unit column, an empty first item.
const QStringList &unitChoices();
// The group column's text for the products added at the till.
QString quickAddGroup();

// "TOPLAMLARI GÖSTER" over the rows shown.
struct Totals {
    int count = 0;
    Money prices;      // Σ satis
    Money costValue;   // Σ stok × gelis
    Money saleValue;   // Σ stok × satis
    Quantity stock;    // Σ stok
};
Totals totals(const grid::GridModel &rows, const std::vector<int> &shown);

// The footer texts of the totals and of a list just filtered, by column.
struct Footer {
    int column;
    QString text;
};
QList<Footer> totalsFooters(const Totals &totals);
QList<Footer> filteredFooters();

// Quick edit: who may, and the write of one cell.
bool mayQuickEdit();
inline const QString kNoQuickEditPermission = QStringLiteral("FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR");

// Refused when the user may not, the text does not read as the column's
// kind or the product is gone; failed in the database; done with the
// cell's value read back after the write.
struct CellWrite {
    core::Result result;
    std::optional<QVariant> stored;
};
// Writes the text typed into a cell of the product `no` in one transaction,
// with bound values: amounts, quantities, numbers and dates must read as
// such; the stock columns change by the difference from `shown`, the value
// the cell showed, so a sale posted meanwhile is kept; a price typed as
// `shown` leaves the stored price, and a price found stored other than
// `shown` is told of in the done result's message. Needs the manager role
// or the price permission (7).
CellWrite writeCell(QSqlDatabase database, qint64 no, int column, const QString &typed, const QVariant &shown);

}  // namespace products::productlist
