/*
 * Takes a posted receipt out of the database and rebuilds its lines as a sale on the screen.
 * reverseReceipt checks the permission, reads the receipt inside a write transaction and hands it
 * to a Reversal, whose run goes through the steps in a fixed order and stops at the first one that
 * fails; the commit follows only when all have succeeded. The steps share one connection, one list
 * of lines and one error text. loadIntoSale is separate: it writes nothing to the database and
 * fills the session from lines such as those reverseReceipt returns.
 */
#include "checkout/saleedit.h"

#include "accounts/customers.h"
#include "books/customerledger.h"
#include "books/ledger.h"
#include "books/moneybooks.h"
#include "checkout/auditlog.h"
#include "checkout/pastsales.h"
#include "checkout/payment.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"
#include "products/recipes.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace checkout::saleedit {

namespace {

// Longest user name stamped on the rows written; the name is trimmed first, then cut.
constexpr int kTextLimit = 50;

SaleLine storedLine(const pastsales::PastLine &past)
{
    SaleLine line;
    line.barcode = past.barcode;
    line.name = past.name;
    line.quantity = past.quantity;
    line.unitPrice = past.unitPrice;
    // The list price takes the price actually charged, so the rebuilt line shows no discount
    // between the two.
    line.listPrice = past.unitPrice;
    line.lineTotal = past.total();
    line.productNo = past.productNo;
    line.vatRate = past.vatRate;
    line.group = past.group;
    line.variants = past.variants;
    return line;
}

// The statements of one reversal, inside the caller's transaction.
class Reversal {
public:
    Reversal(QSqlDatabase &database, const Request &request, const pastsales::PastReceipt &receipt)
        : m_database(database), m_request(request), m_receipt(receipt),
          m_number(QString::number(receipt.number)),
          m_user(trtext::cutToLength(request.userName.trimmed(), kTextLimit)),
          m_isReturn(receipt.isReturn())
    {
        for (const pastsales::PastLine &line : receipt.lines)
            m_lines.append(storedLine(line));
    }

    bool run()
    {
        // The header goes first because deleting it claims the receipt, and nothing else may be
        // reversed before that claim succeeds. The later steps work from m_lines, read beforehand,
        // not from the stored lines, which are deleted last.
        return deleteHeader() && reverseBooks() && reverseLedger() && reverseStock() && reverseIngredients()
            && logAudit() && deleteLines();
    }

    const QList<SaleLine> &lines() const { return m_lines; }
    QString error() const { return m_error; }
    // Another till took the receipt back first.
    bool gone() const { return m_gone; }

private:
    // First, so that of two tills editing the same receipt only one finds it.
    bool deleteHeader()
    {
        QSqlQuery query(m_database);
        if (!db::exec(query, QStringLiteral("DELETE FROM fisno WHERE fisno = ?"), {m_receipt.number}, &m_error))
            return false;
        // Qt reports -1 when the number of affected rows is unknown, and that counts as gone too.
        // m_error stays empty in this case, so the caller has to ask gone() to tell it from a
        // failed statement.
        m_gone = query.numRowsAffected() <= 0;
        return !m_gone;
    }

    // What the receipt booked in each money book, taken back by one row;
    // cash the customer paid at the till on the account goes back out of
    // the cash book and the journal, as the ledger gives the payment back.
    bool reverseBooks()
    {
        for (const books::Book book : {books::Book::Cash, books::Book::Card}) {
            const std::optional<Money> booked = bookedBy(book, books::kind::Sale);
            // An empty value is a failed query and ends the reversal; a zero means the book holds
            // nothing to take back.
            if (!booked)
                return false;
            if (booked->isZero())
                continue;
            books::BookRow row;
            row.at = m_request.at;
            row.kind = books::kind::Sale;
            // The correction is a negative amount on the incoming side: a receipt that booked
            // 50.00 gets -50.00, and a return that booked -50.00 gets 50.00.
            row.in = -*booked;
            row.user = m_user;
            row.reference = m_number;
            row.note = books::note::SaleEdit;
            if (!books::appendBookRow(m_database, book, row, &m_error))
                return false;
        }
        const std::optional<Money> paid = bookedBy(books::Book::Cash, books::kind::CustomerCash);
        if (!paid)
            return false;
        namespace customerledger = books::customerledger;
        // A zero sum means no such payment was made, and the step succeeds without writing.
        // Otherwise the cash payment booking is repeated with the amount negated.
        return paid->isZero()
               || books::book(m_database,
                              customerledger::paymentBooking(customerledger::Method::Cash,
                                                             m_receipt.customerName.simplified(),
                                                             books::note::SaleEdit, m_number),
                              -*paid, m_user, m_request.at, &m_error);
    }

    // The sum of the receipt's rows of that kind in the book.
    std::optional<Money> bookedBy(books::Book book, const QString &kind)
    {
        QSqlQuery query(m_database);
        // SUM over no rows is NULL, so COALESCE makes a receipt without rows in this book read as
        // 0.
        if (!db::exec(query,
                      QStringLiteral("SELECT COALESCE(SUM(farkbakiye), 0) FROM %1 WHERE fisno = ? AND islem = ?")
                          .arg(books::tableOf(book)),
                      {m_number, kind}, &m_error)
            || !query.next())
            return std::nullopt;
        return Money::fromStored(query.value(0).toDouble());
    }

    // The receipt's ledger rows taken back by one row, the cached balance
    // moved by what they moved it, and the points the sale gave taken back.
    bool reverseLedger()
    {
        namespace ledger = books::ledger;
        const std::optional<int> customer = books::ledger::accountNumber(m_receipt.customerCode);
        // A customer code that yields no account number has no ledger to correct, so the step
        // counts as done.
        if (!customer)
            return true;
        const QString code = QString::number(*customer);
        QSqlQuery query(m_database);
        if (!db::exec(query,
                      QStringLiteral("SELECT COUNT(*), COALESCE(SUM(urunaldi), 0), COALESCE(SUM(odemesi), 0)"
                                     " FROM musteriislemler WHERE fisno = ? AND musterikod = ?"),
                      {m_number, code}, &m_error)
            || !query.next())
            return false;
        // The row count decides, not the sums: rows that add up to zero still get their cancelling
        // row and their points taken back.
        if (query.value(0).toInt() == 0)
            return true;
        ledger::Row row;
        row.at = m_request.at;
        row.name = m_receipt.customerName.trimmed();
        row.kind = kLedgerCancel;
        // Each side is negated in its own column, not swapped to the other: a debit of 80.00 and a
        // credit of 30.00 are answered by -80.00 and -30.00.
        row.debit = -Money::fromStored(query.value(1).toDouble());
        row.credit = -Money::fromStored(query.value(2).toDouble());
        row.reference = m_number;
        const std::optional<ledger::Posted> posted =
            ledger::post(m_database, ledger::customers(), {*customer, {row}, ledger::Cache::Adjust}, &m_error);
        if (!posted)
            return false;
        // With no account found there are no points to move either, and the edit goes on without
        // it.
        if (!posted->accountFound)
            return true;
        const double points = pointsGiven();
        // The sign is turned here: a sale that gave 12 points moves the customer by -12, while a
        // return, for which pointsGiven is -12, moves them by +12.
        return points == 0 || books::customerledger::addPoints(m_database, *customer, -points, &m_error);
    }

    // The points are not stored with the receipt: they are what the lines
    // give at the products' present rates, taken away on a return.
    double pointsGiven()
    {
        double points = 0;
        for (const SaleLine &line : m_lines) {
            const std::optional<products::Product> product = products::findByBarcode(m_database, line.barcode.trimmed());
            // Each line is rounded on its own before adding, the same formula lineFor uses when a
            // line is entered. A product that no longer exists gives no points.
            if (product)
                points += trtext::roundMoney(line.quantity.toDouble() * product->kalankar.value_or(0));
        }
        return m_isReturn ? -points : points;
    }

    bool reverseStock()
    {
        // A copy is sorted, because m_lines must keep the receipt's order for the audit rows and
        // for the sales screen.
        QList<SaleLine> lines = m_lines;
        std::stable_sort(lines.begin(), lines.end(), [](const SaleLine &a, const SaleLine &b) {
            return a.barcode.trimmed() < b.barcode.trimmed();
        });
        QSqlQuery query(m_database);
        // Prepared once and run for each line. Where several products share a barcode only the one
        // with the lowest number moves, and a barcode without a product changes no row and is not
        // an error. A NULL stock counts as 0.
        if (!db::prepare(query,
                         QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(STOK2, 0) + ?"
                                        " WHERE no = (SELECT MIN(no) FROM urunler WHERE barkod = ?)"),
                         &m_error))
            return false;
        for (const SaleLine &line : lines) {
            // A sale took the goods out, a return brought them in.
            const double change = (m_isReturn ? -line.quantity : line.quantity).toDouble();
            // The placeholders are filled by position: the change for stok, the same change for
            // STOK2, then the barcode.
            query.addBindValue(change);
            query.addBindValue(change);
            query.addBindValue(line.barcode.trimmed());
            if (!db::exec(query, &m_error))
                return false;
        }
        return true;
    }

    bool reverseIngredients()
    {
        if (!m_request.recipesOn)
            return true;
        QList<products::recipes::SoldQuantity> sold;
        for (const SaleLine &line : m_lines)
            sold.append({line.barcode, line.quantity});
        // An empty result is a failed read, not a sale without ingredients, so it ends the
        // reversal.
        const auto uses = products::recipes::ingredientsUsedBy(m_database, sold, &m_error);
        if (!uses)
            return false;
        // Opposite to what the posting did: a sale used ingredients up and they come back, a
        // return put them back and they are deducted again.
        const auto direction = m_isReturn ? products::recipes::Direction::Deduct
                                          : products::recipes::Direction::GiveBack;
        return products::recipes::applyIngredients(m_database, *uses, direction, &m_error);
    }

    bool logAudit()
    {
        audit::Context context;
        context.customerCode = m_receipt.customerCode;
        context.customerName = m_receipt.customerName;
        context.userName = m_user;
        context.receiptNumber = m_number;
        context.isReturn = m_isReturn;
        context.soldOn = m_receipt.date;
        context.at = m_request.at;
        return audit::logSale(m_database, m_lines, context, kAuditReason, &m_error);
    }

    bool deleteLines()
    {
        QSqlQuery query(m_database);
        return db::exec(query, QStringLiteral("DELETE FROM satislar WHERE fisno = ?"), {m_number}, &m_error);
    }

    QSqlDatabase &m_database;
    // The request and the receipt are held by reference and must outlive this object, as they do
    // in reverseReceipt.
    const Request &m_request;
    const pastsales::PastReceipt &m_receipt;
    // The receipt number as text, the form bound for the money books, the ledger and satislar; the
    // header delete binds the integer.
    const QString m_number;
    const QString m_user;
    const bool m_isReturn;
    QList<SaleLine> m_lines;
    QString m_error;
    bool m_gone = false;
};

// For an answer the cashier can understand, such as a missing permission; failed below is for
// technical errors. Both return no lines.
ReceiptReversal refused(const QString &message)
{
    return {core::Result::refused(message), {}};
}

ReceiptReversal failed(const QString &reason)
{
    return {core::Result::failed(reason, kNotEdited), {}};
}

}  // namespace

ReceiptReversal reverseReceipt(QSqlDatabase database, const Request &request)
{
    // Tested before the transaction begins, so a user without the permission never takes the write
    // lock.
    if (!signin::currentUser().Yetki(kPermission))
        return refused(kNoPermission);

    // The receipt is read, then taken back: the write lock from the start.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    const std::optional<pastsales::PastReceipt> receipt = pastsales::findReceipt(database, request.receiptNumber, &error);
    // An empty optional means the read failed; a receipt that does not exist comes back with found
    // unset and is refused instead.
    if (!receipt)
        return failed(error);
    if (!receipt->found)
        return refused(kNoReceipt);
    // A receipt of this kind was already edited once; reversing it again is refused.
    if (receipt->paymentKind == kEditedKind)
        return refused(kAlreadyEdited);

    ReceiptReversal result;
    {
        Reversal reversal(database, request, *receipt);
        if (!reversal.run()) {
            // Asked before the error text, which is empty when the header delete simply found no
            // row.
            if (reversal.gone())
                return refused(kNoReceipt);
            return failed(reversal.error());
        }
        result.lines = reversal.lines();
    }
    // Only a successful commit lets the lines out: on failure the caller gets none, so a receipt
    // that is still stored is not also put on the screen.
    if (!transaction.commit())
        return failed(transaction.error());
    result.outcome = core::Result::done();
    return result;
}

void loadIntoSale(SaleSession &sale, const QSqlDatabase &database, const QList<SaleLine> &lines, int receiptNumber)
{
    sale.ResetSaleScreen();
    const SaleHeader walkIn;
    // Copied after the reset, so the header carries the cleared values and only the edited receipt
    // number is added.
    SaleHeader header = sale.header();
    header.editedReceipt = receiptNumber;
    sale.setHeader(header);
    for (const SaleLine &stored : lines) {
        SaleLine line = stored;
        // When the product is gone, the stored line goes onto the sale as it is.
        if (const std::optional<products::Product> product = products::findByBarcode(database, stored.barcode.trimmed())) {
            EntryOptions options;
            // A free unit price wins over the price list in lineFor, so goods sold at 9.00 come
            // back at 9.00 even if the product now costs 10.00.
            options.freeUnitPrice = stored.unitPrice;
            line = lineFor(*product, stored.quantity, walkIn, options);
            // lineFor filled these from the present product record; the receipt's own barcode and
            // name are put back.
            line.barcode = stored.barcode;
            line.name = stored.name;
        }
        // Served with the sale that is taken back: the kitchen has had it.
        line.kitchenState = kKitchenHasIt;
        sale.appendLine(line);
    }
    sale.RecalculateTotals();
}

}  // namespace checkout::saleedit
