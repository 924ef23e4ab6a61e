#pragma once

#include "accounts/purchasefigure.h"
#include "products/pricechange.h"
#include "products/productrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The purchase invoice as it is entered: the 18 text cells of each line of
// the grid `satisekrani1`, the current cell where typing goes, the line and
// invoice arithmetic at four decimals and the rules of the entry box. The
// screen `alisyeni` shows it and asks the questions; everything it decides
// is here.
namespace accounts::purchases {

// `faturatipi`: whether the line prices ALIŞ include VAT.
enum class PriceBasis { ExcludesVat = 0, IncludesVat = 1 };
// `stokyenile`.
enum class Mode { Purchase = 0, Return = 1, StockSet = 2 };
// `odemeturu`.
enum class Payment { Cash = 0, CreditCard = 1, Pos = 2 };

// The grid's columns; 0 is the row-header column.
namespace column {
enum : int {
    RowHeader = 0,
    Barcode,         // BARKOD
    Name,            // ÜRÜN ADI
    Quantity,        // MİK.
    Price,           // ALIŞ: unit price before the line discount
    SalePrice,       // SATIŞ
    Discount,        // İSK.: percent
    Discount2,       // İSK.2: always "0"
    DiscountAmount,  // İsk toplam.
    NetAmount,       // NET FİYAT
    Vat,             // KDV: percent
    VatAmount,       // kdvtutarı
    Total,           // TOPLAM
    ProductNo,       // urunnosu
    Group,           // grub
    NetCost,         // NET ALIŞ: TOPLAM / MİK., VAT included
    StockNow,        // ANLIK STKÇ
    FilledPrice,     // the ALIŞ the line was filled with
    Count
};
}  // namespace column

// Headings and widths (in twips, 0 hides) of the columns.
const QStringList &columnHeadings();
int columnTwips(int column);

struct Cell {
    int row = 0;  // 0 is the first line
    int column = column::Barcode;
    bool operator==(const Cell &) const = default;
};

struct Totals {
    Figure subtotal;   // aratoplam: Σ MİK. × ALIŞ
    Figure discounts;  // iskontolartoplamii
    Figure vat;        // kdvtutari; 0 on a VAT-inclusive invoice
    // geneltoplam: Σ TOPLAM, each line total taken to the kuruş as it is
    // booked, so that the invoice's total is the sum of its booked lines.
    Figure grand;
};

// A line handed over by the sales screen's purchase mode or the purchase
// report: barcode, name, quantity and unit price as their grids show them.
struct IncomingLine {
    QString barcode;
    QString name;
    QString quantity;
    QString price;
};

// The line grid: lines of text cells, the last row always the empty entry
// row where the next code is typed.
class LineGrid {
public:
    LineGrid();

    int rowCount() const { return int(m_rows.size()); }
    // The rows above the entry row.
    int lineCount() const { return rowCount() - 1; }
    int entryRow() const { return rowCount() - 1; }

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // The product's cost and sale price as the row was filled with them.
    products::pricechange::Shown shownPrices(int row) const { return m_shown.value(row); }
    bool hasName(int row) const { return !cell(row, column::Name).isEmpty(); }

    Cell current() const { return m_current; }
    void setCurrent(Cell cell);
    void moveToEntryRow() { m_current = {entryRow(), column::Barcode}; }

    // Back to one empty entry row, the cursor on its code.
    void clear();
    // Takes the row out; the entry row itself stays.
    void removeRow(int row);

    // Fills the row from the product, the code cell with `code`; the
    // quantity is left empty and the line discount "0". When the row was the
    // last one an empty entry row is appended.
    void fill(int row, const QString &code, const products::Product &product, PriceBasis basis);

    // Recomputes every line's discount, net, VAT, total and net cost and
    // the totals, each step on four-decimal values. A line whose cells are
    // not numbers is left as it stands from the step that cannot be made.
    Totals recalculate(PriceBasis basis);

private:
    QList<QStringList> m_rows;
    QList<products::pricechange::Shown> m_shown;  // beside m_rows
    Cell m_current;
};

// What the product lookup of the entry finds for a trimmed code.
using ProductLookup = std::function<std::optional<products::Product>(const QString &code)>;

// What Enter in the entry box asks of the screen besides the grid changes.
struct EntryOutcome {
    enum class Kind {
        Done,
        ScaleFlag,    // the code is only a scale flag: say so
        UnknownCode,  // no product has the code: a manager may add it
    };
    Kind kind = Kind::Done;
    QString code;  // the unknown code
};

inline const QString kScaleFlagRefusal = QStringLiteral("Bu rakam terazi bayrak kodu olduğu için kullanılamaz.");
inline const QString kRangeRefusal =
    QStringLiteral("İskonto miktarı 100 veya 100 den düşük olmalıdır   ÖRNEK : 20");

// The code the entry makes of typed text: "00012345" becomes "1234"; a scale
// code (13 characters from "270", or any from "280", "281", "290") its
// product code, characters 4 to 7. Empty for a bare scale flag.
std::optional<QString> entryCode(const QString &typed);

// The invoice being entered: the grid, the price basis and the rules of its
// entry box.
class InvoiceEntry {
public:
    explicit InvoiceEntry(ProductLookup lookup);

    LineGrid &grid() { return m_grid; }
    const LineGrid &grid() const { return m_grid; }
    PriceBasis basis() const { return m_basis; }
    void setBasis(PriceBasis basis) { m_basis = basis; }
    const Totals &totals() const { return m_totals; }

    // Recomputes the lines and the totals.
    const Totals &recalculate();

    // Enter in the entry box with its text: a total typed into TOPLAM gives
    // the unit price, any other cell but the code sends the cursor to the
    // entry row, and the text is entered as a code.
    EntryOutcome enter(const QString &typed);
    // The code as a line on the current row when the cursor is on a code
    // cell (nothing else moves otherwise); recalculates.
    EntryOutcome addLineByCode(const QString &code);

    // The product as a new line on the entry row, without recalculating
    // (the bulk picker); false when no product has the code.
    bool appendProduct(const QString &code);
    // A line of a spreadsheet: code and quantity, the quantity "1" when the
    // cell holds no number; false when no product has the code.
    bool appendImported(const QString &code, const QString &quantity);
    // The lines another screen handed over, each priced from its incoming
    // unit price by the invoice's basis; codes that are no product are
    // passed over. Recalculates.
    void takeIncoming(const QList<IncomingLine> &lines);

    // The entry box's text, as typed, written into the current cell.
    void typeIntoCurrentCell(const QString &text);
    // What may be typed into the current cell: nothing (the code of a line
    // with a product), figures whose keys are the digits and the comma (the
    // quantity and the two prices), or any character.
    enum class Typing { Nothing, Figures, Anything };
    Typing currentCellTakes() const;
    // The figure a cell of the column is typed as; none for a text cell.
    static std::optional<typedfigure::Kind> figureOf(int column);

    // Row delete ("X", F2): with no line at all the whole invoice is to be
    // reset; a line with a product is removed and the invoice recalculated;
    // a row without one stays. The cursor goes back to the entry row.
    enum class Deletion { ResetInvoice, Removed, Nothing };
    Deletion deleteCurrentRow();

    // The invoice-bottom discount shown beside the totals; empty for a
    // percent outside 0 to 100.
    std::optional<Figure> bottomDiscount(const QString &percent) const;

private:
    bool fillRow(int row, const QString &code);

    ProductLookup m_lookup;
    LineGrid m_grid;
    PriceBasis m_basis = PriceBasis::ExcludesVat;
    Totals m_totals;
};

// A discount percent typed (a line's or the invoice bottom's), read as a
// percentage: empty is 0; none when it does not read or lies outside 0 to
// 100, and discountOutOfRange tells which.
std::optional<Quantity> discountPercent(const QString &text);
bool discountOutOfRange(const QString &text);

}  // namespace accounts::purchases
