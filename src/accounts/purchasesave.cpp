/*
 * Turns the invoice on the screen into stored rows, in two stages. checkInvoice completes and
 * reads the grid and returns either a refusal with its message or a filled Invoice; saveInvoice
 * takes that Invoice and writes it inside one transaction. There the ledger row goes first, then
 * the products, the purchase lines, the journal row and, when something was paid, a money-book
 * row. The order matters: storeProduct works out the stock change that storeLine records, and the
 * number check has to come before the first purchase line is stored. A step that fails returns
 * before the commit.
 */
#include "accounts/purchasesave.h"

#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "books/ledger.h"
#include "books/moneybooks.h"
#include "core/db/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"
#include "platform/turkishtext.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace accounts::purchases {

namespace {

// Texts are cut to this length before they are stored. A lookup by such a text has to cut it the
// same way, as invoiceNumberUsed does, or a longer one would not be found again.
constexpr int kTextLength = 50;

// The blanks in these words are part of the stored journal text: the pieces are joined as they
// stand, with the supplier's name after them.
const QString kCashJournal = QStringLiteral("KASA ");
const QString kCardJournal = QStringLiteral("POS K.KART ");
const QString kJournalPayment = QStringLiteral("  ÖDEME ");

// For steps that broke down, not for refusals: the technical error goes along with the message
// that nothing was written, which holds because callers return it without committing.
core::Result failure(const QString &error)
{
    return core::Result::failed(error, kNotSaved);
}

// The return after the switch covers a value outside the enum, which lands in the cash book.
books::Book bookOf(Payment payment)
{
    switch (payment) {
    case Payment::Cash:
        return books::Book::Cash;
    case Payment::CreditCard:
        return books::Book::CreditCard;
    case Payment::Pos:
        return books::Book::Card;
    }
    return books::Book::Cash;
}

// Why a line's figure cannot be saved as it stands, with its place; empty
// when it can. A quantity, a sale price and a discount are read as typed
// (the trailing zeros of the grid's four places aside), never rounded; a
// purchase price holds the grid's four places; a discount lies within 0 to 100.
QString unreadableCell(int row, int column, const QString &text)
{
    // A column that holds no figure, such as a name, has nothing to read and passes.
    const std::optional<typedfigure::Kind> kind = InvoiceEntry::figureOf(column);
    if (!kind)
        return {};
    const QString where = QStringLiteral("%1. satırdaki %2 okunamadı.").arg(row + 1).arg(columnHeadings().at(column));
    // A price that parses is accepted here, before the stricter reading of typed figures; one that
    // does not parse goes on to get its reason below.
    if (column == column::Price && Figure::parse(text))
        return {};
    if (const QString why = typedfigure::refusal(*kind, text, where); !why.isEmpty())
        return why;
    if ((column == column::Discount || column == column::Discount2) && discountOutOfRange(text))
        return QStringLiteral("%1. satırdaki %2: ").arg(row + 1).arg(columnHeadings().at(column)) + kRangeRefusal;
    // The last gate: checkInvoice later dereferences the parsed quantity and sale price without
    // testing them, so a text that does not parse has to be refused here.
    return Figure::parse(text) ? QString() : where;
}

// Steps that refuse the invoice carry the message the screen shows.
Check refused(Check::Result result, const QString &message)
{
    Check check;
    check.result = result;
    check.message = message;
    return check;
}

// A stock setting's line records how far it moved the stock, so that the
// invoice can be taken back. `settled` holds the prices each product was
// left with by the lines before, with their stamps: a later line of the
// same product tells of no price those lines changed.
bool storeProduct(QSqlDatabase &database, const Invoice &invoice, const SavedLine &line,
                  std::optional<Quantity> *stockChange, QHash<qint64, products::pricechange::Shown> *settled,
                  QList<products::pricechange::MovedProduct> *moved, QString *error)
{
    namespace pricechange = products::pricechange;
    const std::optional<products::Product> product = products::findByBarcode(database, line.barcode.trimmed());
    if (!product)
        return true;  // no longer a product: the line keeps nothing there
    const pricechange::Shown shown = settled->value(product->no, line.shown);
    // The boxes compare the line's figures with the prices this line was filled with, while
    // `shown` may already be what an earlier line of the same product left behind.
    const pricechange::Box salePrice = pricechange::Box::ofSalePrices(line.salePrice.toMoney(), line.shown[pricechange::Price::Sale]);
    // A line without a net cost hands over an empty figure for the cost, not a cost of 0.
    const pricechange::Box cost{line.netCost ? std::optional<Money>(line.netCost->toMoney()) : std::nullopt,
                                line.shown[pricechange::Price::Cost], {pricechange::Price::Cost}};
    pricechange::Shown left;
    const std::optional<pricechange::Settled> prices =
        pricechange::settle(database, product->no, {salePrice, cost}, shown, error, &left);
    // Two different outcomes: no result at all is an error and stops the save, while a product not
    // found is treated like an unknown barcode, so the purchase line is still stored but no stock
    // moves.
    if (!prices)
        return false;
    if (!prices->found)
        return true;
    settled->insert(product->no, left);
    if (!prices->moved.isEmpty())
        moved->append({product->barkod, product->urun, prices->moved});

    const double quantity = line.quantity.toQuantity().toDouble();
    // Taken before the UPDATE below, from the stock just read. With 4 in stock, a line setting 10
    // records +6; a second line setting the same product to 7 then starts from 10 and records -3,
    // together the +3 the stock really moved.
    if (invoice.mode == Mode::StockSet)
        *stockChange = line.quantity.toQuantity() - product->stok;
    QString stock;
    switch (invoice.mode) {
    case Mode::Purchase:
        // COALESCE counts a stock that is NULL as 0; without it NULL + 5 would stay NULL and the
        // delivery would be lost.
        stock = QStringLiteral("stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(STOK2, 0) + ?");
        break;
    case Mode::Return:
        stock = QStringLiteral("stok = COALESCE(stok, 0) - ?, STOK2 = COALESCE(STOK2, 0) - ?");
        break;
    case Mode::StockSet:
        // The counted quantity replaces both stocks outright, whatever they held.
        stock = QStringLiteral("stok = ?, STOK2 = ?");
        break;
    }
    QSqlQuery query(database);
    // The values follow the order of the question marks: the quantity twice, for `stok` and
    // `STOK2`, then the supplier's name and the product's number.
    if (db::exec(query, QStringLiteral("UPDATE urunler SET %1, tedarikci = ? WHERE no = ?").arg(stock),
                 {quantity, quantity, trtext::cutToLength(invoice.supplierName, kTextLength), product->no}))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool storeLine(QSqlDatabase &database, const Invoice &invoice, const SavedLine &line,
               const std::optional<Quantity> &stockChange, QString *error)
{
    // These fields are written in every mode. `adet` keeps the quantity as entered, also for a
    // return; the direction of the movement shows in `gelenstok`.
    db::Fields fields{{QStringLiteral("tarih"), db::toDb(invoice.date)},
                      {QStringLiteral("barkod"), trtext::cutToLength(line.barcode, kTextLength)},
                      {QStringLiteral("urun"), trtext::cutToLength(line.name, kTextLength)},
                      {QStringLiteral("adet"), line.quantity.toQuantity().toDouble()},
                      {QStringLiteral("grub"), line.group},
                      {QStringLiteral("toptanciadi"), trtext::cutToLength(invoice.supplierName, kTextLength)},
                      {QStringLiteral("toptancikodu"), invoice.supplierCode},
                      {QStringLiteral("faturano"), trtext::cutToLength(invoice.number, kTextLength)}};
    // A return is stored with its signs turned: 3 pieces for 30.00 give `toplam` -30.00 and
    // `gelenstok` -3, so sums over the lines net returns against purchases. A stock setting leaves
    // the price and total fields out of its row.
    if (invoice.mode != Mode::StockSet) {
        const double sign = invoice.mode == Mode::Return ? -1 : 1;
        // Without a net cost a null double is bound, so the columns receive NULL and not a cost of
        // 0.
        const QVariant cost = line.netCost ? QVariant(line.netCost->toMoney().toDouble())
                                           : QVariant(QMetaType(QMetaType::Double));
        fields << qMakePair(QStringLiteral("fiyat"), cost)
               << qMakePair(QStringLiteral("toplam"), QVariant(sign * line.total.toMoney().toDouble()))
               << qMakePair(QStringLiteral("alisfiyati"), cost)
               << qMakePair(QStringLiteral("gelenstok"), QVariant(sign * line.quantity.toQuantity().toDouble()));
    } else if (stockChange) {
        // Empty when the line's product was not found: nothing was moved then, and `gelenstok` is
        // left out.
        fields << qMakePair(QStringLiteral("gelenstok"), QVariant(stockChange->toDouble()));
    }
    return db::appendRow(database, QStringLiteral("alislar"), fields, error);
}

// Debit less credit is what the invoice adds to the supplier's balance. A purchase of 1000.00 with
// 300.00 paid adds 700.00; a return of 200.00 has a debit of -200.00 and no credit, and so takes
// 200.00 off.
books::ledger::Row ledgerRow(const Invoice &invoice, Money grandTotal, Money paid, const QDateTime &now)
{
    books::ledger::Row row;
    // The invoice's own day with the clock time of the save: one dated 15 March and saved on the
    // 18th at 14:37 is booked at 14:37 on the 15th, which is where a listing by date shows it.
    row.at = QDateTime(invoice.date, now.time());
    row.account = trtext::cutToLength(invoice.supplierCode, kTextLength);
    row.name = invoice.supplierName;
    row.document = invoice.number;
    switch (invoice.mode) {
    case Mode::Purchase:
        row.kind = trtext::cutToLength(suppliers::kind::PurchaseInvoice + invoice.number, kTextLength);
        row.debit = grandTotal;
        row.credit = paid;
        row.opening = Money();
        break;
    case Mode::Return:
        row.kind = trtext::cutToLength(suppliers::kind::ReturnInvoice + invoice.number, kTextLength);
        row.debit = -grandTotal;
        row.credit = Money();
        row.opening = Money();
        break;
    // A stock setting owes nothing, so its kind and amounts stay as a new row has them.
    case Mode::StockSet:
        break;
    }
    return row;
}

// The invoice's ledger row: with the supplier's row held and its cache moved
// by the invoice (a stock setting moves nothing); a row without a supplier
// is written as it is.
bool postLedgerRow(QSqlDatabase &database, const Invoice &invoice, const std::optional<int> &supplierNo,
                   const books::ledger::Row &row, QString *error)
{
    namespace ledger = books::ledger;
    if (!supplierNo)
        return ledger::appendRows(database, ledger::suppliers(), {row}, error);
    // Keep and Adjust decide whether the supplier's cache follows the row; the row itself is
    // posted in either case.
    const ledger::Movement movement{*supplierNo, {row},
                                    invoice.mode == Mode::StockSet ? ledger::Cache::Keep : ledger::Cache::Adjust};
    return ledger::post(database, ledger::suppliers(), movement, error).has_value();
}

}  // namespace

// Each line total becomes Money before it is added, as storeLine does for `toplam`. Two lines of
// 1.004 give 1.00 + 1.00 = 2.00, where rounding the sum would give 2.01 and the ledger would
// differ from the lines. No lines give zero.
Money Invoice::total() const
{
    Money sum;
    for (const SavedLine &line : lines)
        sum += line.total.toMoney();
    return sum;
}

// The stamp goes down to the minute, so a second unnumbered invoice of the same supplier within
// that minute gets the same number, and saveInvoice refuses it.
QString generatedNumber(const QDateTime &now)
{
    return suppliers::documentStamp(now);
}

bool invoiceNumberUsed(const QSqlDatabase &database, const QString &supplierCode, const QString &number)
{
    // The number is trimmed and cut as it is for storing, so that a long one is compared with its
    // stored form. The search is per supplier: two suppliers may use the same number.
    QSqlQuery query(database);
    return db::exec(query,
                    QStringLiteral("SELECT 1 FROM alislar WHERE toptancikodu = ? AND faturano = ?")
                        + db::Dialect::of(database).limit(1),
                    {supplierCode.trimmed(), trtext::cutToLength(number.trimmed(), kTextLength)})
           && query.next();
}

std::optional<QString> invoiceNumberRefusal(const QSqlDatabase &database, const QString &supplierCode,
                                            const QString &number)
{
    return invoiceNumberUsed(database, supplierCode, number) ? std::optional<QString>(kInvoiceNumberUsed)
                                                             : std::nullopt;
}

Check checkInvoice(InvoiceEntry &entry, const InvoiceHeader &header, const QDateTime &now)
{
    LineGrid &grid = entry.grid();
    if (grid.lineCount() == 0)
        return refused(Check::Result::NoLines, kNoLines);
    const Figure paid = Figure::parse(header.paidNow).value_or(Figure());
    // The caption is tested as well as the code, because the supplier box shows it until a
    // supplier is chosen.
    if (!books::ledger::accountNumber(header.supplierCode) || header.supplierName == kNoSupplierCaption)
        return refused(Check::Result::NoSupplier, kNoSupplier);

    Check check;
    // Filled in place inside the Check that is returned at the end; a refusal returns a new Check,
    // whose invoice is empty.
    Invoice &invoice = check.invoice;
    invoice.mode = header.mode;
    invoice.payment = header.payment;
    invoice.supplierCode = header.supplierCode.trimmed();
    invoice.supplierName = header.supplierName;
    invoice.number = header.number.trimmed().isEmpty() ? generatedNumber(now) : header.number.trimmed();
    invoice.date = header.date;
    invoice.paidNow = paid;

    grid.moveToEntryRow();
    for (int row = 0; row < grid.lineCount(); ++row) {
        // Blank discounts are filled before the needed cells are looked at, since the first
        // discount is among them and would be refused as an empty field. The zeros stay in the
        // grid even if the invoice is then refused.
        for (const int discount : {column::Discount, column::Discount2, column::DiscountAmount}) {
            if (grid.cell(row, discount).isEmpty())
                grid.setCell(row, discount, QStringLiteral("0"));
        }
        for (const int needed : {column::Barcode, column::Name, column::Quantity, column::Price, column::SalePrice,
                                 column::Discount}) {
            const QString cell = grid.cell(row, needed);
            if (cell.isEmpty())
                return refused(Check::Result::EmptyField, kEmptyField);
            if (const QString why = unreadableCell(row, needed, cell); !why.isEmpty()) {
                // The cursor back on the figure, to be mended there.
                grid.setCurrent({row, needed});
                return refused(Check::Result::Unreadable, why);
            }
        }
    }
    // The figures saved are those of the cells as they stand now.
    entry.recalculate();
    // A second pass, because recalculate may have changed totals and net costs. Quantity and sale
    // price are dereferenced untested on the strength of the first pass; the total falls back to
    // zero, and the net cost may stay empty.
    for (int row = 0; row < grid.lineCount(); ++row) {
        SavedLine line;
        line.barcode = grid.cell(row, column::Barcode);
        line.name = grid.cell(row, column::Name);
        line.group = grid.cell(row, column::Group);
        line.quantity = *Figure::parse(grid.cell(row, column::Quantity));
        line.salePrice = *Figure::parse(grid.cell(row, column::SalePrice));
        line.total = Figure::parse(grid.cell(row, column::Total)).value_or(Figure());
        line.netCost = Figure::parse(grid.cell(row, column::NetCost));
        // Carried along so that storeProduct can tell a price the user changed from one merely
        // shown.
        line.shown = grid.shownPrices(row);
        invoice.lines << line;
    }
    return check;
}

core::Result saveInvoice(QSqlDatabase &database, const Invoice &invoice, const QString &userName,
                        const QDateTime &now, QString *moved)
{
    const Money grandTotal = invoice.total();
    // What was paid now counts only for a purchase: a return or a stock
    // setting pays nobody.
    const Money paid = invoice.mode == Mode::Purchase ? invoice.paidNow.toMoney() : Money();
    const std::optional<int> supplierNo = books::ledger::accountNumber(invoice.supplierCode);
    // Asked before the transaction begins, so a user without the right locks nothing.
    if (!products::mayChangeProducts())
        return core::Result::refused(products::kNoProductPermission);

    db::Transaction transaction(database, db::Begin::ForWriting);
    QString error;
    // The table stays locked from here, so that no other till can store lines under this number
    // between the check below and the commit. When the lock gave no error text, the connection's
    // is used.
    if (!transaction.isActive() || !db::Dialect::of(database).lockTable(database, QStringLiteral("alislar"), &error))
        return failure(error.isEmpty() ? database.lastError().text() : error);

    // Being the first write, this row is already there when the number turns out to be used; that
    // refusal returns without a commit.
    if (!postLedgerRow(database, invoice, supplierNo, ledgerRow(invoice, grandTotal, paid, now), &error))
        return failure(error);
    // Checked once this transaction writes: on the embedded engine the
    // first write holds the database until the commit.
    if (invoiceNumberUsed(database, invoice.supplierCode, invoice.number))
        return core::Result::refused(kInvoiceNumberUsed);

    // One place per invoice line, matched by index: storeProduct fills it in the first loop and
    // storeLine reads it in the second.
    QList<std::optional<Quantity>> stockChanges(invoice.lines.size());
    QHash<qint64, products::pricechange::Shown> settled;
    QList<products::pricechange::MovedProduct> movedPrices;
    for (qsizetype i = 0; i < invoice.lines.size(); ++i) {
        if (!storeProduct(database, invoice, invoice.lines[i], &stockChanges[i], &settled, &movedPrices, &error))
            return failure(error);
    }
    for (qsizetype i = 0; i < invoice.lines.size(); ++i) {
        if (!storeLine(database, invoice, invoice.lines[i], stockChanges[i], &error))
            return failure(error);
    }

    // Written even when nothing was paid, with an outgoing amount of zero. Both card payments
    // share one journal wording; bookOf is what tells them apart.
    books::JournalRow journal;
    journal.at = now;
    journal.text = (invoice.payment == Payment::Cash ? kCashJournal : kCardJournal) + kJournalPayment
                   + invoice.supplierName;
    journal.out = paid;
    journal.user = userName;
    if (!books::appendJournalRow(database, journal, &error))
        return failure(error);
    // Unlike the journal, a money book gets a row only for an amount above zero, which a return or
    // a stock setting cannot have here.
    if (paid > Money()) {
        books::BookRow book;
        book.at = now;
        book.kind = books::kind::Purchase;
        book.out = paid;
        book.user = userName;
        book.reference = invoice.number.trimmed();
        book.note = invoice.supplierName;
        if (!books::appendBookRow(database, bookOf(invoice.payment), book, &error))
            return failure(error);
    }
    if (!transaction.commit())
        return failure(transaction.error());
    // Set after the commit, so the user is not told of prices from a save that did not go through;
    // on a refusal or failure the caller's text is left untouched.
    if (moved)
        *moved = products::pricechange::notice(movedPrices);
    return core::Result::done(invoice.mode == Mode::Purchase ? kPurchaseSaved : kReturnSaved);
}

}  // namespace accounts::purchases
