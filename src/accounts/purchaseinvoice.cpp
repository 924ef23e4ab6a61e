/*
 * Keeps the purchase invoice's lines as a grid of texts and works out their amounts and totals.
 * Typed text is either a figure for the current cell or a product code, which is normalised,
 * looked up and filled into a row. Each recalculation parses the cells again, writes the computed
 * cells back and returns new totals, which the entry object keeps for the bottom discount. The
 * grid ends in an empty entry row, and filling that row adds the next one. Changes to cells do not
 * update amounts by themselves, so a recalculation must follow them.
 */
#include "accounts/purchaseinvoice.h"

#include "platform/shownquantity.h"
#include "platform/turkishtext.h"

#include <algorithm>

namespace accounts::purchases {

namespace {

const QString kZero = QStringLiteral("0");
const QChar kComma = QLatin1Char(',');

// Each row has a cell for every column from the start, because cell and setCell check the column
// only against column::Count.
QStringList emptyRow()
{
    return QStringList(column::Count, QString());
}

std::optional<Figure> figureIn(const LineGrid &grid, int row, int column)
{
    return Figure::parse(grid.cell(row, column));
}

// A missing figure becomes a blank cell, which reads back as missing and not as zero.
QString textOf(const std::optional<Figure> &figure)
{
    return figure ? figure->text() : QString();
}

// The VAT rate as the product stores it, plainly: "18", "0,5".
QString rateText(double rate)
{
    const std::optional<Figure> figure = Figure::fromDouble(rate);
    return figure ? figure->plainText() : QString();
}

// The unit price of a line filled from `price` (VAT included, as the
// product's cost and the handed-over prices are).
QString linePrice(Figure price, const QString &vatRate, PriceBasis basis)
{
    if (basis == PriceBasis::IncludesVat)
        return price.plainText();
    // A price of 118 at rate "18" becomes "100,0000". If the rate cannot be read, the price is
    // left blank instead of being taken with VAT still in it.
    const std::optional<Figure> rate = Figure::parse(vatRate);
    return textOf(rate ? price.withoutVat(*rate) : std::nullopt);
}

// The columns whose cells get a leading "0" when they begin with a comma.
constexpr int kNumberColumns[] = {column::Quantity,  column::Price,     column::SalePrice,
                                  column::Discount,  column::Discount2, column::Total};

}  // namespace

const QStringList &columnHeadings()
{
    // The position in this list is the column number, so the order must match the column constants
    // and the widths in columnTwips.
    static const QStringList headings{
        QString(),           QStringLiteral("BARKOD"),    QStringLiteral("ÜRÜN ADI"),    QStringLiteral("MİK."),
        QStringLiteral("ALIŞ"), QStringLiteral("SATIŞ"),  QStringLiteral("İSK."),        QStringLiteral("İSK.2"),
        QStringLiteral("İsk toplam."), QStringLiteral("NET FİYAT"), QStringLiteral("KDV"), QStringLiteral("kdvtutarı"),
        QStringLiteral("TOPLAM"), QStringLiteral("urunnosu"), QStringLiteral("grub"),    QStringLiteral("NET ALIŞ"),
        QStringLiteral("ANLIK STKÇ"), QStringLiteral("ALIŞ")};
    return headings;
}

int columnTwips(int column)
{
    // Widths in twips, 1440 to the inch, one for each heading above and in the same order. A
    // column number outside the table gets 0 too.
    static const int twips[column::Count] = {600,  2100, 4700, 1200, 1200, 1200, 850, 0,    0,
                                             0,    800,  0,    1400, 0,    0,    1200, 1900, 0};
    return column >= 0 && column < column::Count ? twips[column] : 0;
}

// ---------------------------------------------------------------- grid

LineGrid::LineGrid()
{
    clear();
}

// A position outside the grid reads as empty text, so figureIn finds no figure there and callers
// need no bounds check.
QString LineGrid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= column::Count)
        return {};
    return m_rows[row][column];
}

// A position outside the grid is ignored without notice.
void LineGrid::setCell(int row, int column, const QString &text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < column::Count)
        m_rows[row][column] = text;
}

// A cell beyond the grid is pulled to its nearest edge, so the cursor cannot pass the entry row.
void LineGrid::setCurrent(Cell cell)
{
    m_current = {qBound(0, cell.row, entryRow()), qBound(0, cell.column, column::Count - 1)};
}

// m_rows and m_shown run in parallel, one entry for each row. Whatever adds or removes a row must
// do it in both.
void LineGrid::clear()
{
    m_rows = {emptyRow()};
    m_shown = {products::pricechange::Shown{}};
    m_current = {0, column::Barcode};
}

void LineGrid::removeRow(int row)
{
    // The entry row itself cannot be removed, so there is still a place for the next code. The
    // cursor goes there whether or not a row was removed.
    if (row >= 0 && row < entryRow()) {
        m_rows.removeAt(row);
        m_shown.removeAt(row);
    }
    moveToEntryRow();
}

void LineGrid::fill(int row, const QString &code, const products::Product &product, PriceBasis basis)
{
    if (row < 0 || row >= rowCount())
        return;
    QStringList &cells = m_rows[row];
    cells[column::Barcode] = code.trimmed();
    cells[column::Name] = product.urun.trimmed();
    // The quantity is left blank for the user, so the line has no amounts until one is entered and
    // recalculated.
    cells[column::Quantity].clear();
    cells[column::Vat] = rateText(product.kdv);
    // The VAT cell must be set before this, since the price is worked out from its text.
    cells[column::Price] = linePrice(Figure::fromMoney(product.gelis), cells[column::Vat], basis);
    // This copy keeps the price as first filled, while the price cell may be changed later.
    cells[column::FilledPrice] = cells[column::Price];
    cells[column::SalePrice] = Figure::fromMoney(product.satis).plainText();
    cells[column::Discount] = kZero;
    cells[column::Discount2] = kZero;
    cells[column::ProductNo] = QString::number(product.no);
    cells[column::Group] = product.grub.trimmed();
    cells[column::StockNow] = shownQuantity(product.stok);
    // The sale price cell stands for the three sale prices.
    using products::pricechange::Price;
    m_shown[row] = products::pricechange::Shown::of(product, {Price::Cost, Price::Sale, Price::Card, Price::Third});
    // The figures of what the row held before are no longer its own.
    for (const int computed : {column::DiscountAmount, column::NetAmount, column::VatAmount, column::Total,
                               column::NetCost})
        cells[computed].clear();
    // This comes after the last use of cells, which refers into m_rows: appending can move the
    // rows and leave that reference invalid.
    if (row == entryRow()) {
        m_rows.append(emptyRow());
        m_shown.append(products::pricechange::Shown{});
    }
    m_current = {row, column::Quantity};
}

// Goes through every row, the entry row included, whose blank cells add nothing. Quantity 2, price
// 100, discount 10 and VAT 18 give a discount of 20 and a net of 180. With VAT excluded, VAT is
// 32,40, the total 212,40 and the net cost 106,20; with VAT included, the total is 180 and the net
// cost 90.
Totals LineGrid::recalculate(PriceBasis basis)
{
    Totals totals;
    const Figure hundred = Figure::whole(100);
    for (int row = 0; row < rowCount(); ++row) {
        const std::optional<Figure> quantity = figureIn(*this, row, column::Quantity);
        const std::optional<Figure> price = figureIn(*this, row, column::Price);
        const std::optional<Figure> discount = figureIn(*this, row, column::Discount);
        const std::optional<Figure> rate = figureIn(*this, row, column::Vat);

        std::optional<Figure> discountAmount;
        std::optional<Figure> net;
        if (quantity && price) {
            // A blank or unreadable discount leaves the discount, net and total cells blank,
            // unlike "0", which is why fill writes a zero.
            if (discount)
                discountAmount = Figure::ratio({*quantity, *price, *discount}, {hundred});
            if (discountAmount)
                net = Figure::ratio({*quantity, *price}, {}, -*discountAmount);
            // The subtotal is taken before discount. Passing the running sum as the addend rounds
            // once, and if the result cannot be held the earlier sum stays.
            if (const std::optional<Figure> subtotal = Figure::ratio({*quantity, *price}, {}, totals.subtotal))
                totals.subtotal = *subtotal;
        }
        if (discountAmount)
            totals.discounts = totals.discounts + *discountAmount;

        std::optional<Figure> total;
        if (basis == PriceBasis::ExcludesVat) {
            const std::optional<Figure> vat = net && rate ? Figure::ratio({*net, *rate}, {hundred}) : std::nullopt;
            setCell(row, column::VatAmount, textOf(vat));
            if (vat) {
                totals.vat = totals.vat + *vat;
                total = *net + *vat;
            }
        } else {
            total = net;
        }
        // Each line is rounded to whole kuruş before it is added. Two lines of 10,0050 count as
        // 10,01 each and make 20,02, not 20,01.
        if (total)
            totals.grand = totals.grand + Figure::fromMoney(total->toMoney());
        // A zero quantity gives no ratio, so the net cost cell is blank.
        const std::optional<Figure> netCost =
            total && quantity ? Figure::ratio({*total}, {*quantity}) : std::nullopt;

        setCell(row, column::DiscountAmount, textOf(discountAmount));
        setCell(row, column::NetAmount, textOf(net));
        setCell(row, column::Total, textOf(total));
        setCell(row, column::NetCost, textOf(netCost));
    }
    return totals;
}

// ---------------------------------------------------------------- entry

std::optional<QString> entryCode(const QString &typed)
{
    QString code = typed;
    // "00012340" loses its last character and then its leading zeros, leaving "1234". Eight zeros
    // leave an empty code.
    if (code.size() == 8 && code.startsWith(QLatin1String("000"))) {
        code.chop(1);
        while (code.startsWith(QLatin1Char('0')))
            code.remove(0, 1);
    }
    static const QStringList flags{QStringLiteral("270"), QStringLiteral("280"), QStringLiteral("281"),
                                   QStringLiteral("290")};
    // A flag with nothing after it carries no product code, so the caller gets an empty result
    // instead of a code to look up.
    if (flags.contains(code))
        return std::nullopt;
    // 270 counts as a flag only in a code of 13 characters; the other three count at any length.
    const bool scaleCode = (code.size() == 13 && code.startsWith(flags[0]))
                           || std::any_of(flags.begin() + 1, flags.end(),
                                          [&code](const QString &flag) { return code.startsWith(flag); });
    // The four characters after the flag are the code: "2700123456789" gives "0123".
    return scaleCode ? code.mid(3, 4) : code;
}

// Blank means no discount and gives 0. Exactly 100 is accepted; a higher figure gives an empty
// result, just as unreadable text does.
std::optional<Quantity> discountPercent(const QString &text)
{
    if (text.trimmed().isEmpty())
        return Quantity();
    const std::optional<Quantity> percent = typedfigure::percent(text, typedfigure::Sign::NotBelowZero);
    return percent && *percent <= Quantity::units(100) ? percent : std::nullopt;
}

// Text that gives no percent returns false, so false does not mean that the discount can be used.
// discountPercent settles that.
bool discountOutOfRange(const QString &text)
{
    const std::optional<Quantity> percent = typedfigure::percent(text);
    return percent && (percent->isNegative() || *percent > Quantity::units(100));
}

InvoiceEntry::InvoiceEntry(ProductLookup lookup) : m_lookup(std::move(lookup)) {}

const Totals &InvoiceEntry::recalculate()
{
    m_totals = m_grid.recalculate(m_basis);
    return m_totals;
}

EntryOutcome InvoiceEntry::enter(const QString &typed)
{
    QString text = typed;
    const Cell current = m_grid.current();
    if (current.column == column::Total) {
        // The division below needs a quantity, so a line without one is taken as a single piece.
        if (!figureIn(m_grid, current.row, column::Quantity))
            m_grid.setCell(current.row, column::Quantity, QStringLiteral("1"));
        const std::optional<Figure> total = Figure::parse(text);
        const std::optional<Figure> quantity = figureIn(m_grid, current.row, column::Quantity);
        // The typed total sets the unit price: 50 for a quantity of 4 gives "12,5000". A quantity
        // of zero gives no ratio and blanks the price.
        if (total && quantity)
            m_grid.setCell(current.row, column::Price, textOf(Figure::ratio({*total}, {*quantity})));
        recalculate();
    }
    switch (current.column) {
    case column::Name:
    case column::Quantity:
    case column::Price:
    case column::SalePrice:
    case column::Discount:
    case column::Discount2:
    case column::Total:
        m_grid.moveToEntryRow();
        // In these columns the text was a figure and not a product code. Emptying it keeps the
        // steps below from reporting it as an unknown code.
        text.clear();
        break;
    default:
        break;
    }
    const std::optional<QString> code = entryCode(text);
    if (!code)
        return {EntryOutcome::Kind::ScaleFlag, text};
    return addLineByCode(*code);
}

EntryOutcome InvoiceEntry::addLineByCode(const QString &code)
{
    EntryOutcome outcome;
    // The order of the tests matters, because fillRow changes the grid: it runs only with the
    // cursor in the barcode column, and the emptiness test after it decides just whether a failed
    // lookup is reported.
    if (m_grid.current().column == column::Barcode && !fillRow(m_grid.current().row, code)
        && !code.trimmed().isEmpty())
        outcome = {EntryOutcome::Kind::UnknownCode, code.trimmed()};
    recalculate();
    return outcome;
}

bool InvoiceEntry::fillRow(int row, const QString &code)
{
    const std::optional<products::Product> product = m_lookup(code.trimmed());
    if (!product)
        return false;
    // The row gets the barcode stored with the product, which may differ from the code typed.
    // appendProduct keeps the code it was given.
    m_grid.fill(row, product->barkod, *product, m_basis);
    return true;
}

// Does not recalculate, so that a caller adding many lines can do it once at the end.
bool InvoiceEntry::appendProduct(const QString &code)
{
    m_grid.moveToEntryRow();
    const int row = m_grid.entryRow();
    const std::optional<products::Product> product = m_lookup(code.trimmed());
    if (product)
        m_grid.fill(row, code, *product, m_basis);
    // fill leaves the cursor on the new line's quantity, so it is moved back for the next code.
    m_grid.moveToEntryRow();
    return product.has_value();
}

bool InvoiceEntry::appendImported(const QString &code, const QString &quantity)
{
    // The row number is taken first, because a successful append makes a new entry row and
    // entryRow() would then point past the new line. Amounts stay blank until the caller
    // recalculates.
    const int row = m_grid.entryRow();
    if (!appendProduct(code))
        return false;
    const std::optional<Figure> amount = Figure::parse(quantity);
    m_grid.setCell(row, column::Quantity, amount ? amount->plainText() : QStringLiteral("1"));
    return true;
}

void InvoiceEntry::takeIncoming(const QList<IncomingLine> &lines)
{
    for (const IncomingLine &line : lines) {
        const int row = m_grid.entryRow();
        // A barcode that is not found is skipped and the remaining lines still come in.
        if (!appendProduct(line.barcode))
            continue;
        m_grid.setCell(row, column::Quantity, line.quantity);
        if (line.price.isEmpty())
            continue;  // no price of its own: the product's cost stays
        // A price that includes VAT comes in as it stands.
        const std::optional<Figure> price = Figure::parse(line.price);
        // With VAT excluded, an incoming 118 at a rate of 18 is stored as "100,0000". A price that
        // cannot be read goes in as its own text.
        m_grid.setCell(row, column::Price,
                       price && m_basis == PriceBasis::ExcludesVat
                           ? linePrice(*price, m_grid.cell(row, column::Vat), m_basis)
                           : line.price);
    }
    recalculate();
}

void InvoiceEntry::typeIntoCurrentCell(const QString &text)
{
    const Cell current = m_grid.current();
    if (current.column >= column::Quantity && current.column <= column::Discount2) {
        // A number begun with its comma in an earlier line reads ",5": the
        // first one found gets its "0".
        bool fixed = false;
        // Columns are searched in the order of the table and rows from the top, only above the
        // current one. One cell is mended in each call, ",5" becoming "0,5"; others wait for later
        // calls.
        for (const int numberColumn : kNumberColumns) {
            for (int row = 0; row < current.row && !fixed; ++row) {
                const QString cell = m_grid.cell(row, numberColumn);
                if (cell.startsWith(kComma)) {
                    m_grid.setCell(row, numberColumn, kZero + cell);
                    fixed = true;
                }
            }
        }
    }
    m_grid.setCell(current.row, current.column, text);
}

InvoiceEntry::Typing InvoiceEntry::currentCellTakes() const
{
    const Cell current = m_grid.current();
    switch (current.column) {
    case column::Barcode:
        // Once a row has a product name its barcode is locked, so the code cannot come to differ
        // from the product details beside it.
        return m_grid.hasName(current.row) ? Typing::Nothing : Typing::Anything;
    case column::Quantity:
    case column::Price:
    case column::SalePrice:
        return Typing::Figures;
    default:
        return Typing::Anything;
    }
}

// An empty result means that the column holds no figure to be checked as an amount, quantity or
// percent.
std::optional<typedfigure::Kind> InvoiceEntry::figureOf(int column)
{
    switch (column) {
    case column::Quantity:
    case column::StockNow:
        return typedfigure::Kind::Quantity;
    case column::Price:
    case column::SalePrice:
    case column::Total:
        return typedfigure::Kind::Money;
    case column::Discount:
    case column::Discount2:
        return typedfigure::Kind::Percent;
    default:
        return std::nullopt;
    }
}

// With no lines, nothing is changed here, and the caller learns from the result that the whole
// invoice is to be reset. On a row without a name only the cursor moves.
InvoiceEntry::Deletion InvoiceEntry::deleteCurrentRow()
{
    if (m_grid.lineCount() == 0)
        return Deletion::ResetInvoice;
    const int row = m_grid.current().row;
    if (!m_grid.hasName(row)) {
        m_grid.moveToEntryRow();
        return Deletion::Nothing;
    }
    m_grid.removeRow(row);
    // The totals still include the removed line until this runs.
    recalculate();
    return Deletion::Removed;
}

std::optional<Figure> InvoiceEntry::bottomDiscount(const QString &percent) const
{
    const std::optional<Quantity> rate = discountPercent(percent);
    if (!rate)
        return std::nullopt;
    // Uses the subtotal of the last recalculation, so that must be up to date: 10 percent of 200
    // gives 20. A blank percent gives 0.
    return Figure::ratio({m_totals.subtotal, Figure::fromQuantity(*rate)}, {Figure::whole(100)});
}

}  // namespace accounts::purchases
