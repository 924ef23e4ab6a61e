#include "checkout/saleposting.h"

#include "accounts/customers.h"
#include "books/customerledger.h"
#include "books/ledger.h"
#include "books/moneybooks.h"
#include "checkout/accountsale.h"
#include "checkout/auditlog.h"
#include "checkout/customerposting.h"
#include "checkout/linefigures.h"
#include "checkout/payment.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/outsideprogram.h"
#include "core/settingschoices.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "devices/poledisplay.h"
#include "devices/salesfeed.h"
#include "platform/turkishtext.h"
#include "products/recipes.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>

namespace checkout {

namespace {

constexpr int kAttempts = 5;
// FİŞNO is written this long after a posting, when the screen is free again.
constexpr int kReceiptNumberNoteDelayMs = 500;
constexpr int kTextLimit = 50;
constexpr int kMealCards = 5;

const QString kCallCompleted = QStringLiteral("TAMAMLANDI");
const QString kMealCardPayment = QStringLiteral("YEMEK KARTI");
const QString kSplitPayment = QStringLiteral("PEŞİN + POS");
const QString kNoReceiptNumber = QStringLiteral("Fiş numarası alınamadı.");

bool isReturn(const PostingRequest &request)
{
    return request.header.paymentTab == PaymentTab::Return;
}

// "GAZETE İADE" counts only on the return tab; elsewhere a leftover method
// means nothing.
bool isStockOnly(const PostingRequest &request)
{
    return isReturn(request) && request.header.returnMethod == ReturnMethod::StockOnly;
}

// What a posting is, by its header: an account posting is a sale or a
// return on the account of the customer on it; a buy-back is one the
// picker's buy-back box chose.
enum class Kind { Counter, StockOnly, Account, BuyBack };

Kind kindOf(const PostingRequest &request)
{
    if (postsToAccount(request.header))
        return request.header.BuyBackMode == BuyBack::None ? Kind::Account : Kind::BuyBack;
    return isStockOnly(request) ? Kind::StockOnly : Kind::Counter;
}

// The account tab, or a return refunded to the account: a receipt on the
// customer's account, which the walk-in customer does not have.
bool onAccountOfWalkIn(const PostingRequest &request)
{
    const SaleHeader &header = request.header;
    const bool toAccount = header.paymentTab == PaymentTab::Account
                        || (isReturn(request) && header.returnMethod == ReturnMethod::ToAccount);
    const QString customer = header.customerCode.trimmed();
    return toAccount && (customer.isEmpty() || customer == kWalkInCustomerCode);
}

// A figure of the sale too large to hold: it is refused before anything is
// written, with why (the writes would refuse it too, with no word of the sale).
bool beyondLimit(const PostingRequest &request)
{
    const SaleTotals &totals = request.totals;
    for (const Money figure : {totals.listPriceTotal, totals.lineSum, totals.lineDiscount, totals.generalDiscount,
                               totals.net}) {
        if (figure.isBeyondLimit())
            return true;
    }
    return std::any_of(request.lines.cbegin(), request.lines.cend(), [](const SaleLine &line) {
        return line.quantity.isBeyondLimit() || line.lineTotal.isBeyondLimit();
    });
}

bool hasMealCard(const PostingRequest &request)
{
    return !request.split && !isReturn(request) && kindOf(request) == Kind::Counter && request.header.MealCardName.size() > 1;
}

CustomerEffect customerEffectOf(const PostingRequest &request)
{
    if (request.split)
        return request.split->account.isZero() ? CustomerEffect::Invoice : CustomerEffect::SplitAccountPart;
    const SaleHeader &header = request.header;
    switch (kindOf(request)) {
    case Kind::BuyBack:
        return header.BuyBackMode == BuyBack::ForCash ? CustomerEffect::BuyBackForCash
                                                      : CustomerEffect::BuyBackOnAccount;
    case Kind::Account:
        return isReturn(request) ? CustomerEffect::AccountReturn : CustomerEffect::AccountSale;
    case Kind::Counter:
    case Kind::StockOnly:
        break;
    }
    return isReturn(request) ? CustomerEffect::ReturnNotOnAccount : CustomerEffect::Invoice;
}

// An account sale raises the balance: the credit limit is checked where
// it is moved, not only in the picker.
bool checksCredit(const PostingRequest &request)
{
    return customerEffectOf(request) == CustomerEffect::AccountSale && !request.header.CustomerPaysNow;
}

// The grand total split into what the till and the card terminal took; the
// two always add up to the total.
struct Payment {
    Money cash;
    Money card;
};

// Empty when the typed card part is above the total.
std::optional<Payment> paymentOf(const PostingRequest &request)
{
    if (request.split)
        return Payment{request.split->cash, request.split->card};
    const Money total = request.totals.net;
    const Money card = request.header.cardPart;
    if (card > total)
        return std::nullopt;
    if (card > Money())
        return Payment{total - card, card};
    if (request.header.paymentTab == PaymentTab::Card)
        return Payment{Money(), total};
    return Payment{total, Money()};
}

// The header of a discounted-list sale books it as a cash sale; only its
// lines tell it apart.
QString headerKind(PaymentTab tab)
{
    return paymentKindOf(tab == PaymentTab::DiscountedList ? PaymentTab::Cash : tab);
}

// The payment kind of the receipt header: a split's parts or a meal card
// name it, else the tab does.
QString storedKind(const PostingRequest &request)
{
    if (request.split)
        return split::paymentKind(*request.split);
    if (hasMealCard(request))
        return kMealCardPayment;
    return headerKind(request.header.paymentTab);
}

QString lineKind(const PostingRequest &request, const Payment &payment)
{
    if (request.split)
        return split::paymentKind(*request.split);
    if (hasMealCard(request))
        return request.header.MealCardName;
    if (isReturn(request))
        return paymentKindOf(PaymentTab::Return);
    if (payment.cash > Money() && payment.card > Money())
        return kSplitPayment;
    if (request.header.paymentTab == PaymentTab::DiscountedList)
        return QStringLiteral("İNDİRİMLİ");
    return paymentKindOf(request.header.paymentTab);
}

// A kitchen line the kitchen does not have yet (a loaded table's lines it has).
bool goesToKitchen(const QList<SaleLine> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(), [](const SaleLine &line) {
        return line.preparation.startsWith(QLatin1Char('M')) && !line.sent();
    });
}

// Errors after which the same posting may succeed: another till took the
// number first, or the server broke a lock cycle.
bool isRetryable(const QSqlError &error)
{
    return db::brokeLockCycle(error) || error.nativeErrorCode() == QLatin1String("23505")
        || error.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

// The statements of one attempt, in the batch the caller commits. Writes
// whose results it does not read wait in the batch; a step that reads, or
// runs on the connection through another module, sends them first.
class ReceiptWriter {
public:
    ReceiptWriter(QSqlDatabase &database, db::WriteBatch &batch, const PostingRequest &request,
                  const Payment &payment)
        : m_database(database), m_batch(batch), m_request(request), m_payment(payment),
          m_user(trtext::cutToLength(request.userName.trimmed(), kTextLimit)),
          m_total(request.totals.net), m_sign(isReturn(request) ? -1 : 1)
    {
    }

    // What the posting must hold and check goes first, read with the
    // header (whose insert takes the number and the engine's write lock) in
    // one round trip; the writes that depend on it follow in the next.
    bool writeAll()
    {
        switch (kindOf(m_request)) {
        case Kind::StockOnly:
            return postStock() && postIngredients();
        case Kind::BuyBack:
            // The rows carry the number the next receipt will get.
            return readCustomer() && takeNextNumber() && postBuyBackCash() && postStock() && postCustomerLedger();
        case Kind::Account:
        case Kind::Counter:
            break;
        }
        return readCustomer() && readOrders() && takeNumberWithHeader() && checkCredit() && removeOrders()
            && postMoneyBooks() && postStockAndLines() && postIngredients() && postCustomerLedger() && logReturn();
    }

    int receiptNumber() const { return m_number; }
    // The receipts of the sale's day with this one; 0 without a receipt.
    int receiptsThatDay() const { return m_receiptsThatDay; }
    QString error() const { return m_error; }
    bool retryable() const { return m_retryable; }
    // Refused for a reason the cashier is told; nothing was written.
    bool refused() const { return m_refused; }
    // Refused because another till changed the loaded order.
    bool changedElsewhere() const { return m_changedElsewhere; }
    // A kitchen send another program left waits for the waiter.
    bool leftSends() const { return m_leftSends.value(0).value(0).toInt() > 0; }

private:
    bool run(const QString &sql, const QVariantList &values) { return m_batch.add(sql, values) || failInBatch(); }

    // Before the connection is used outside the batch.
    bool sendWaiting() { return m_batch.flush() || failInBatch(); }

    bool failInBatch() { return fail(m_batch.error()); }

    bool fail(const QSqlError &error)
    {
        m_error = error.text();
        m_retryable = isRetryable(error);
        return false;
    }

    bool fail(const QString &error)
    {
        m_error = error;
        return false;
    }

    bool refuse(const QString &message)
    {
        m_error = message;
        m_refused = true;
        return false;
    }

    bool readCustomer();
    bool checkCredit();
    bool readOrders();
    std::optional<tablerows::Rows> closedRows() const;
    bool takeNumberWithHeader();
    bool takeNextNumber();
    bool removeOrders();
    bool postMoneyBooks();
    bool book(books::Book book, Money amount, const QString &note);
    db::RowSource stockChange() const;
    bool postStock();
    bool postIngredients();
    bool postStockAndLines();
    bool postCustomerLedger();
    bool bookCashTaken(const CustomerPostingInput &input);
    bool postBuyBackCash();
    bool logReturn();

    QSqlDatabase &m_database;
    db::WriteBatch &m_batch;
    const PostingRequest &m_request;
    const Payment m_payment;
    const QString m_user;
    const Money m_total;
    const qint64 m_sign;
    const db::DayRange m_day{m_request.at.date(), m_request.at.date()};
    const std::optional<int> m_customer = books::ledger::accountNumber(m_request.header.customerCode);
    // What the reads of the customer's account and credit limit gave.
    QList<QList<QVariantList>> m_heldAccount;
    QList<QVariantList> m_creditLimit;
    // The rows of the loaded order the posting closes.
    std::optional<tablerows::LoadedRows> m_loadedRows;
    QList<QVariantList> m_leftSends;
    int m_number = 0;
    int m_receiptsThatDay = 0;
    QString m_error;
    bool m_retryable = false;
    bool m_refused = false;
    bool m_changedElsewhere = false;
};

// The customer's row held for the ledger, with what its cache and the
// credit check need.
bool ReceiptWriter::readCustomer()
{
    if (!m_customer)
        return true;
    const QList<db::Bound> reads =
        books::ledger::movementReads(m_batch.dialect(), books::ledger::customers(), *m_customer,
                                     customerCache(customerEffectOf(m_request)));
    m_heldAccount = QList<QList<QVariantList>>(reads.size());
    for (qsizetype i = 0; i < reads.size(); ++i) {
        if (!m_batch.read(reads[i], &m_heldAccount[i]))
            return failInBatch();
    }
    return !checksCredit(m_request) || m_batch.read(accounts::creditLimitRead(*m_customer), &m_creditLimit)
        || failInBatch();
}

// The balance before the sale, as the account's row holds it.
bool ReceiptWriter::checkCredit()
{
    if (!m_customer || !checksCredit(m_request))
        return true;
    const books::ledger::Held held = books::ledger::heldOf(m_heldAccount);
    if (held.found
        && accounts::creditOf(held.cachedBalance, accounts::creditLimitOf(m_creditLimit), m_request.extraCreditLimit)
               == accounts::Credit::Refused)
        return refuse(kOverCreditRefusal);
    return true;
}

bool ReceiptWriter::takeNumberWithHeader()
{
    const SaleHeader &header = m_request.header;
    const Money lineSum = m_request.totals.lineSum;
    Money cash = m_payment.cash;
    Money card = m_payment.card;
    Money account;
    if (header.paymentTab == PaymentTab::Account) {
        account = m_total;
        cash = card = Money();
    } else if (isReturn(m_request)) {
        cash = card = Money();
        if (header.returnMethod == ReturnMethod::CardRefund)
            card = -m_total;
        else if (header.returnMethod == ReturnMethod::ToAccount)
            account = -m_total;
        else
            cash = -m_total;
    }
    if (m_request.split)
        account = m_request.split->account;
    QVariantList mealCards(kMealCards, 0.0);
    if (hasMealCard(m_request)) {
        cash = card = account = Money();
        mealCards[std::clamp(m_request.mealCardIndex, 0, kMealCards - 1)] = m_total.toDouble();
    }

    const std::optional<QList<QVariantList>> stored = m_batch.rows(
        QStringLiteral("INSERT INTO fisno (fisno, tarih, Tarih2, saat, odemesi, musteriadi, musterikodu, toplam,"
                       " iskontotutari, nettoplam, satisiyapan, cari, nakit, pos,"
                       " yemekkarti1, yemekkarti2, yemekkarti3, yemekkarti4, yemekkarti5)"
                       " VALUES ((SELECT COALESCE(MAX(fisno), 0) + 1 FROM fisno),"
                       " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING fisno,"
                       // The day's receipts with this one, for the sales screen, as
                       // receipts::countOn counts them: the engines differ in whether
                       // the new row is seen here. Told apart by the row's key, which
                       // the index of the day holds: no row is read for the count.
                       " (SELECT COUNT(*) FROM fisno AS earlier WHERE ")
            + m_day.sql(QStringLiteral("earlier.tarih")) + QStringLiteral(" AND earlier.no <> fisno.no) + 1"),
        QVariantList{db::toDb(m_request.at.date()), db::toDb(m_request.at), trtext::formatTime(m_request.at.time()),
                     storedKind(m_request), header.customerName, header.customerCode, (m_total * m_sign).toDouble(),
                     (lineSum - m_total).toDouble(), (lineSum * m_sign).toDouble(), m_user, account.toDouble(),
                     cash.toDouble(), card.toDouble()}
        + mealCards + m_day.values(db::DayRange::Column::Date));
    if (!stored)
        return failInBatch();
    if (stored->isEmpty() || stored->first().size() < 2)
        return fail(kNoReceiptNumber);
    m_number = stored->first().at(0).toInt();
    m_receiptsThatDay = stored->first().at(1).toInt();
    return true;
}

bool ReceiptWriter::takeNextNumber()
{
    const std::optional<QList<QVariantList>> next =
        m_batch.rows(QStringLiteral("SELECT COALESCE(MAX(fisno), 0) + 1 FROM fisno"));
    if (!next)
        return failInBatch();
    if (next->isEmpty() || next->first().isEmpty())
        return fail(kNoReceiptNumber);
    m_number = next->first().at(0).toInt();
    return true;
}

// The rows a posting closes: a loaded table's, or a stored delivery or
// takeaway order's, whether "HESAP AL" loaded it for payment or it was
// opened again to be changed: whatever key posts it, its waiting lines go
// with the receipt and are never billed a second time.
std::optional<tablerows::Rows> ReceiptWriter::closedRows() const
{
    return tablerows::loadedRows(m_request.header.order);
}

// The loaded order's rows read with other tills' writers of them held off;
// on a road to the kitchen, the count of lines sends another program left.
bool ReceiptWriter::readOrders()
{
    const std::optional<tablerows::Rows> rows = closedRows();
    if ((rows || goesToKitchen(m_request.lines))
        && !m_batch.read(tablerows::leftSendsCount(m_database), &m_leftSends))
        return failInBatch();
    if (rows) {
        m_loadedRows.emplace(*rows, m_request.header.order.LoadedVersion);
        return m_loadedRows->read(m_batch) || failInBatch();
    }
    return true;
}

// A loaded order is posted once, by whichever till and route: its rows must
// still be as this till loaded them, and go with the receipt. A waiting
// order whose lines another till has already taken away (paid or
// cancelled) is not paid a second time. An account posting removes a loaded
// waiting order but leaves its call's state.
bool ReceiptWriter::removeOrders()
{
    if (!m_loadedRows)
        return true;
    // The read of readOrders() answered: with the header where there is one.
    if (!sendWaiting())
        return false;
    const OrderContext &order = m_request.header.order;
    switch (m_loadedRows->check()) {
    case tablerows::Check::Gone:
        if (!m_loadedRows->rows().isTable())
            return refuse(kOrderGone);
        [[fallthrough]];
    case tablerows::Check::Changed:
        m_changedElsewhere = true;
        return refuse(tablerows::changedElsewhere(m_loadedRows->rows()));
    case tablerows::Check::Unchanged:
        break;
    }
    if (const QString inTheWay = m_loadedRows->sendsInTheWay(); !inTheWay.isEmpty())
        return refuse(inTheWay);
    // What the till changed on the order's lines goes with them.
    for (const db::Bound &insert : audit::lineAuditInserts(order.LineAudits)) {
        if (!run(insert.sql, insert.values))
            return false;
    }
    if (!m_loadedRows->remove(m_batch))
        return failInBatch();
    if (m_loadedRows->rows().isTable() || kindOf(m_request) == Kind::Account)
        return true;
    return run(QStringLiteral("UPDATE telefon SET durumu = ? WHERE CAST(id AS TEXT) = ?"),
               {kCallCompleted, order.ActiveOrder.trimmed()});
}

bool ReceiptWriter::postMoneyBooks()
{
    // What goes on the account moves no money.
    if (kindOf(m_request) == Kind::Account)
        return true;
    if (isReturn(m_request)) {
        switch (m_request.header.returnMethod) {
        case ReturnMethod::CashRefund:
        case ReturnMethod::DiscountedRefund:
            return book(books::Book::Cash, -m_total, books::note::CashSaleReturn);
        case ReturnMethod::CardRefund:
            return book(books::Book::Card, -m_total, books::note::CardSaleReturn);
        case ReturnMethod::ToAccount:
        case ReturnMethod::StockOnly:
            return true;
        }
    }
    return (m_payment.cash <= Money() || book(books::Book::Cash, m_payment.cash, books::note::CashSale))
        && (m_payment.card <= Money() || book(books::Book::Card, m_payment.card, books::note::CardSale));
}

bool ReceiptWriter::book(books::Book book, Money amount, const QString &note)
{
    books::BookRow row;
    row.at = m_request.at;
    row.kind = books::kind::Sale;
    row.in = amount;
    row.user = m_user;
    row.reference = QString::number(m_number);
    row.note = note;
    return m_batch.add(books::bookRowInsert(book, row)) || failInBatch();
}

// One statement for every product of the sale: a product on several lines
// changes once by their sum, on the first product row with its code. Two
// receipts never change stock at the same time: the lock on fisno orders
// them (a rare lock cycle with another writer is retried).
db::RowSource ReceiptWriter::stockChange() const
{
    // Returned and bought-back goods come into stock.
    const bool comesIn = isReturn(m_request) || kindOf(m_request) == Kind::BuyBack;
    std::map<QString, Quantity> changes;
    for (const SaleLine &line : m_request.lines)
        changes[line.barcode.trimmed()] += comesIn ? line.quantity : -line.quantity;
    if (changes.empty())
        return {};
    QList<QVariantList> rows;
    for (const auto &[code, change] : changes)
        rows.append({code, change.toDouble()});
    db::RowSource sold = db::rowSource(m_database, QStringLiteral("sold"),
                                       {QStringLiteral("TEXT"), QStringLiteral("DOUBLE PRECISION")}, rows);
    sold.sql = QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) + CAST(sold.column2 AS DOUBLE PRECISION),"
                              " STOK2 = COALESCE(STOK2, 0) + CAST(sold.column2 AS DOUBLE PRECISION)"
                              " FROM %1"
                              " WHERE urunler.no = (SELECT MIN(product.no) FROM urunler AS product"
                              " WHERE product.barkod = sold.column1)")
                   .arg(sold.sql);
    return sold;
}

bool ReceiptWriter::postStock()
{
    const db::RowSource change = stockChange();
    return change.sql.isEmpty() || run(change.sql, change.values);
}

bool ReceiptWriter::postIngredients()
{
    if (!m_request.recipesOn)
        return true;
    if (!sendWaiting())
        return false;
    QList<products::recipes::SoldQuantity> sold;
    for (const SaleLine &line : m_request.lines)
        sold.append({line.barcode, line.quantity});
    QString error;
    const auto uses = products::recipes::ingredientsUsedBy(m_database, sold, &error);
    if (!uses)
        return fail(error);
    const auto direction = isReturn(m_request) ? products::recipes::Direction::GiveBack
                                               : products::recipes::Direction::Deduct;
    return products::recipes::applyIngredients(m_database, *uses, direction, &error) || fail(error);
}

// The stock change and all lines: one round trip on the server.
bool ReceiptWriter::postStockAndLines()
{
    static const QStringList columns{
        QStringLiteral("musterikod"), QStringLiteral("adet"),        QStringLiteral("odemesi"),
        QStringLiteral("tarih"),      QStringLiteral("fiyat"),       QStringLiteral("toplam"),
        QStringLiteral("kar"),        QStringLiteral("urunstok"),    QStringLiteral("musteriadi"),
        QStringLiteral("urun2"),      QStringLiteral("grub2"),       QStringLiteral("satisiyapan"),
        QStringLiteral("saat"),       QStringLiteral("barkod2"),     QStringLiteral("urunlernosu"),
        QStringLiteral("teslim"),     QStringLiteral("fisno"),       QStringLiteral("aciklama"),
        QStringLiteral("durum"),      QStringLiteral("Tarih2"),      QStringLiteral("satisturu")};
    const SaleHeader &header = m_request.header;
    const QString kind = lineKind(m_request, m_payment);
    const QString saleKind = header.order.SaleKind.isEmpty() ? kWalkInSaleKind : header.order.SaleKind;
    // What every line of the receipt holds alike, made once.
    const QVariant day = db::toDb(m_request.at.date());
    const QString time = trtext::formatTime(m_request.at.time());
    const QVariant at = db::toDb(m_request.at);
    const QString number = QString::number(m_number);
    QList<QVariantList> rows;
    rows.reserve(m_request.lines.size());
    for (qsizetype i = 0; i < m_request.lines.size(); ++i) {
        const SaleLine &line = m_request.lines[i];
        const LineFigures figures = lineFigures(line, isReturn(m_request));
        // The first line carries the receipt's total; the reports sum it.
        rows.append({header.customerCode,
                     line.quantity.toDouble(),
                     kind,
                     day,
                     line.unitPrice.toDouble(),
                     figures.amount.toDouble(),
                     figures.profit.toDouble(),
                     QStringLiteral("0"),
                     header.customerName,
                     trtext::cutToLength(line.name, kTextLimit),
                     line.group,
                     m_user,
                     time,
                     line.barcode,
                     line.productNo,
                     line.vatRate,
                     number,
                     line.variants,
                     i == 0 ? (m_total * m_sign).toDouble() : 0.0,
                     at,
                     saleKind});
    }
    const db::RowSource stock = stockChange();
    for (const db::Bound &statement : db::insertRowsStatements(m_batch.dialect(), stock.sql, stock.values,
                                                               QStringLiteral("satislar"), columns, rows)) {
        if (!m_batch.add(statement))
            return failInBatch();
    }
    return true;
}

bool ReceiptWriter::postCustomerLedger()
{
    namespace ledger = books::ledger;
    if (!m_customer)
        return true;
    CustomerPostingInput input;
    input.effect = customerEffectOf(m_request);
    input.lines = m_request.lines;
    input.customerName = m_request.header.customerName;
    input.total = m_request.split ? m_request.split->account : m_request.totals.net;
    input.points = m_request.totals.points;
    input.paidNow = m_request.paidNow;
    input.paysNow = m_request.header.CustomerPaysNow;
    input.at = m_request.at;
    input.receiptNumber = QString::number(m_number);
    const std::optional<CustomerPosting> posting = customerMovement(*m_customer, input);
    if (!posting)
        return true;
    const ledger::MovementWrites writes =
        ledger::movementWrites(m_batch.dialect(), ledger::customers(), posting->movement, m_heldAccount);
    for (const db::Bound &statement : writes.statements) {
        if (!m_batch.add(statement))
            return failInBatch();
    }
    if (writes.posted.accountFound && posting->points != 0
        && !m_batch.add(books::customerledger::pointsChange(*m_customer, posting->points)))
        return failInBatch();
    return bookCashTaken(input);
}

// Cash the customer hands over at the till on an account sale (a part
// payment, or the whole sale paid at once) goes into the till's cash book
// and the journal as a payment on the account card does.
bool ReceiptWriter::bookCashTaken(const CustomerPostingInput &input)
{
    if (input.effect != CustomerEffect::AccountSale)
        return true;
    const QString name = input.customerName.simplified();
    const QString number = QString::number(m_number);
    namespace customerledger = books::customerledger;
    const auto cashPaid = [&](const QString &kind) {
        return customerledger::paymentBooking(customerledger::Method::Cash, name, kind, number);
    };
    QList<db::Bound> inserts;
    if (!input.paidNow.isZero())
        inserts += books::bookingInserts(cashPaid(customerledger::kind::PartPayment), input.paidNow, m_user,
                                         m_request.at);
    if (input.paysNow)
        inserts += books::bookingInserts(cashPaid(customerledger::kind::PaidAtOnce), input.total, m_user,
                                         m_request.at);
    for (const db::Bound &insert : std::as_const(inserts)) {
        if (!m_batch.add(insert))
            return failInBatch();
    }
    return true;
}

bool ReceiptWriter::postBuyBackCash()
{
    if (m_request.header.BuyBackMode != BuyBack::ForCash)
        return true;
    books::BookRow row;
    row.at = m_request.at;
    row.kind = books::kind::Purchase;
    row.out = m_total;
    row.user = m_user;
    row.reference = books::reference::CashBuyBack;
    row.note = books::note::CashBuyBack;
    return m_batch.add(books::bookRowInsert(books::Book::Cash, row)) || failInBatch();
}

bool ReceiptWriter::logReturn()
{
    if (!isReturn(m_request))
        return true;
    audit::Context context;
    context.customerCode = m_request.header.customerCode;
    context.customerName = m_request.header.customerName;
    context.userName = m_user;
    context.receiptNumber = QString::number(m_number);
    context.isReturn = true;
    context.soldOn = m_request.header.soldOn;
    context.at = m_request.at;
    if (!sendWaiting())
        return false;
    QString error;
    return audit::logSale(m_database, m_request.lines, context, audit::kReturnTaken, &error) || fail(error);
}

// The sale as the posting stored it under its receipt number.
PostedSale postedSale(const PostingRequest &request, int receiptNumber)
{
    PostedSale sale;
    sale.receiptNumber = receiptNumber;
    sale.postedAt = request.at;
    sale.lines = request.lines;
    sale.header = request.header;
    sale.totals = request.totals;
    return sale;
}

struct Attempt {
    bool committed = false;
    bool commitSent = false;
    bool retryable = false;
    bool refused = false;
    bool changedElsewhere = false;
    bool leftSends = false;
    int receiptNumber = 0;
    int receiptsThatDay = 0;
    QString error;
};

// One transaction: every statement and the commit, or a rollback. Waiting
// tills queue on the receipts' lock in turn from the start; without it the
// last to commit would start first again and one till could lose every race.
// On the server a plain sale takes two round trips: the begin, the lock and
// the header that gives the number; then every other write with the commit.
Attempt writeOnce(QSqlDatabase &database, const PostingRequest &request, const Payment &payment,
                  PostingKitchenSend *kitchen)
{
    Attempt attempt;
    db::WriteBatch batch(database, QStringLiteral("fisno"));
    {
        // The writer's statements end before the commit.
        ReceiptWriter writer(database, batch, request, payment);
        const bool written = writer.writeAll();
        attempt.leftSends = writer.leftSends();
        if (!written) {
            attempt.error = writer.error();
            attempt.retryable = writer.retryable();
            attempt.refused = writer.refused();
            attempt.changedElsewhere = writer.changedElsewhere();
            return attempt;
        }
        attempt.receiptNumber = writer.receiptNumber();
        attempt.receiptsThatDay = writer.receiptsThatDay();
    }
    if (kitchen) {
        QString error;
        if (!kitchen->store(batch, postedSale(request, attempt.receiptNumber), &error)) {
            attempt.error = error.isEmpty() ? batch.error().text() : error;
            attempt.retryable = isRetryable(batch.error());
            return attempt;
        }
    }
    if (batch.commit()) {
        attempt.committed = true;
        return attempt;
    }
    // A write that waited in the batch fails here as well as the commit.
    attempt.commitSent = batch.commitMayHaveRun();
    attempt.error = batch.error().text();
    attempt.retryable = isRetryable(batch.error());
    return attempt;
}

// FİŞNO of the settings file follows the receipts but is read by nothing:
// the numbers come from fisno. Its write, with the disk sync that keeps the
// settings file whole, waits until the cashier's screen is free; postings
// in between leave only the newest number to write.
class ReceiptNumberNote : public QObject {
public:
    static ReceiptNumberNote &instance()
    {
        // A child of the application: what is still waiting is written
        // when the application ends.
        static QPointer<ReceiptNumberNote> note;
        if (!note)
            note = new ReceiptNumberNote(QCoreApplication::instance());
        return *note;
    }

    ~ReceiptNumberNote() override { write(); }

    void note(const QString &file, int next)
    {
        if (!m_file.isEmpty() && file != m_file)
            write();
        m_file = file;
        m_next = next;
        if (!QCoreApplication::instance())
            write();
        else if (!m_timer.isActive())
            m_timer.start();
    }

private:
    explicit ReceiptNumberNote(QObject *parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(kReceiptNumberNoteDelayMs);
        connect(&m_timer, &QTimer::timeout, this, &ReceiptNumberNote::write);
    }

    void write()
    {
        m_timer.stop();
        if (m_file.isEmpty())
            return;
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::LastReceiptNumber, QString::number(m_next),
                                m_file);
        m_file.clear();
    }

    QTimer m_timer;
    QString m_file;
    int m_next = 0;
};

PostingAnswer refused(const QString &message)
{
    PostingAnswer result;
    result.result = core::Result::refused(message);
    return result;
}

}  // namespace

SalePosting::SalePosting(QSqlDatabase database) : m_database(std::move(database)) {}

PostingAnswer SalePosting::post(SaleSession &sale, const PostingOptions &options)
{
    PostingAnswer result = write(requestFor(sale, options));
    // A loaded table's lines that a send cut off left marked are asked about
    // before they are billed; sends left elsewhere once this one is done.
    if (result.result.message() == tablerows::kSendLeft) {
        orderScreen().settleKitchenSends();
        result = write(requestFor(sale, options));
    }
    result.sale.given = options.given;
    result.sale.change = options.change;
    if (result.result.ok())
        afterCommit(sale, result, options);
    if (result.leftSends)
        orderScreen().settleKitchenSends();
    return result;
}

PostingAnswer SalePosting::write(const PostingRequest &request)
{
    if (!SaleSession::canPost())
        return refused(kNoSaleRoleRefusal);
    if (request.lines.isEmpty())
        return refused(kEmptySaleRefusal);
    if (onAccountOfWalkIn(request))
        return refused(kAccountNeedsCustomer);
    if (beyondLimit(request))
        return refused(kSaleBeyondLimit);
    if (request.split) {
        if (isReturn(request) || request.split->sum() != request.totals.net || request.split->cash.isNegative()
            || request.split->card.isNegative() || request.split->account.isNegative())
            return refused(kSplitPartsRefusal);
        if (!request.split->account.isZero() && !books::ledger::accountNumber(request.header.customerCode))
            return refused(kSplitAccountNeedsCustomer);
    }
    const Kind kind = kindOf(request);
    if (request.header.order.holdsOrder() && (isReturn(request) || kind == Kind::BuyBack))
        return refused(kOrderNotReturned);
    const bool movesNoMoney = isReturn(request) || kind == Kind::Account || kind == Kind::BuyBack;
    const std::optional<Payment> payment = movesNoMoney ? Payment{} : paymentOf(request);
    if (!payment)
        return refused(kCardAboveTotalRefusal);

    // A billed table's lines the kitchen has had never go again; one added
    // after "HESAP AL" is paid for and goes, as on any sale, the customer's
    // account included. Goods coming back never go to a kitchen.
    const bool sold = !isReturn(request) && (kind == Kind::Counter || kind == Kind::Account);
    const bool toKitchen = sold && goesToKitchen(request.lines);
    const std::shared_ptr<PostingKitchenSend> kitchen = toKitchen ? orderScreen().kitchenSend() : nullptr;
    Attempt attempt;
    for (int count = 1; count <= kAttempts; ++count) {
        attempt = writeOnce(m_database, request, *payment, kitchen.get());
        if (attempt.committed || !attempt.retryable)
            break;
    }
    if (attempt.refused) {
        PostingAnswer result = refused(attempt.error);
        result.changedElsewhere = attempt.changedElsewhere;
        result.leftSends = attempt.leftSends;
        return result;
    }
    PostingAnswer result;
    result.leftSends = attempt.leftSends;
    if (!attempt.committed) {
        result.mayHaveCommitted = attempt.commitSent;
        result.result = result.mayHaveCommitted ? core::Result::failedAtCommit(attempt.error, kSaleMayBeSaved)
                                                : core::Result::failed(attempt.error, kSaleNotSaved);
        return result;
    }

    result.result = core::Result::done();
    result.kind = kind == Kind::StockOnly ? PostingKind::StockOnly
                : kind == Kind::BuyBack   ? PostingKind::BoughtBack
                                          : PostingKind::Receipt;
    result.onAccount = kind == Kind::Account || kind == Kind::BuyBack;
    result.toKitchen = toKitchen;
    result.kitchen = kitchen;
    result.receiptsThatDay = attempt.receiptsThatDay;
    result.sale = postedSale(request, attempt.receiptNumber);
    result.sale.header.cashPart = payment->cash;
    result.sale.header.cardPart = payment->card;
    result.sale.userName = trtext::cutToLength(request.userName.trimmed(), kTextLimit);
    result.sale.paymentKind = storedKind(request);
    result.sale.tableName = request.header.order.ActiveTableName;
    result.sale.paidNow = request.paidNow;
    return result;
}

PostingRequest SalePosting::requestFor(const SaleSession &sale, const PostingOptions &options)
{
    PostingRequest request;
    request.lines = sale.lines();
    request.header = sale.header();
    request.totals = sale.totals();
    request.userName = options.userName;
    request.mealCardIndex = options.mealCardIndex;
    request.recipesOn = settings::recipesOn();
    request.paidNow = options.paidNow;
    request.extraCreditLimit = accounts::extraCreditLimit();
    if (!options.pickerChoices) {
        request.header.BuyBackMode = BuyBack::None;
        request.header.CustomerPaysNow = false;
    }
    // A split payment books its own parts: a counter sale whose customer is
    // the one of its account part.
    if (options.split && !isReturn(request)) {
        request.split = options.split;
        request.header.paymentTab = PaymentTab::Cash;
        request.header.cardPart = Money();
        const bool onAccount = !options.split->account.isZero() && options.splitCustomer.no > 0;
        request.header.customerCode = onAccount ? QString::number(options.splitCustomer.no) : kWalkInCustomerCode;
        request.header.customerName = onAccount ? options.splitCustomer.name : kWalkInCustomerName;
    } else if (options.split) {
        request.split = options.split;
    }
    request.at = QDateTime::currentDateTime();
    return request;
}

void SalePosting::afterCommit(SaleSession &sale, const PostingAnswer &result, const PostingOptions &options)
{
    if (result.kind == PostingKind::BoughtBack) {
        sale.ResetSaleScreen();
        return;
    }
    if (result.kind == PostingKind::Receipt) {
        const int next = result.sale.receiptNumber + 1;
        ReceiptNumberNote::instance().note(ayarmodul::SettingsFile(), next);
        sale.setReceiptNumber(next);
        sale.setTodaysReceiptCount(result.receiptsThatDay, result.sale.postedAt.date());
    }
    if (result.onAccount) {
        // The receipt is printed from the sale before the screen is cleared.
        pole::showThanks(::devices::pole::kDelayMs);
        if (options.print)
            receiptPrinter().printReceipt(result.sale);
        if (result.kitchen)
            result.kitchen->print();
        sale.ResetSaleScreen();
        return;
    }
    if (result.kind == PostingKind::Receipt) {
        // A missing drawer program is silent, as a missing drawer is.
        if (!settings::port(settings::key::CashDrawerPort).isClosed()) {
            QString ignored;
            outsideprogram::start(settings::key::CashDrawerProgram, {}, &ignored);
        }
        if (options.print)
            receiptPrinter().printReceipt(result.sale);
        if (result.kitchen)
            result.kitchen->print();
    }
    sale.ResetSaleScreen();
    pole::showThanks(::devices::pole::kDelayMs);
    if (options.feed)
        devices().sendFeedLine(*options.feed,
                               ::devices::feed::eventLine(QDateTime::currentDateTime(), ::devices::feed::kSalePosted));
    tareScaleAfter(kTareDelayMs, &sale);
}

void tareScaleAfter(int delayMs, QObject *context)
{
    QTimer::singleShot(delayMs, context, [] {
        if (signin::currentUser().TareReset())
            devices().tareScale();
    });
}

}  // namespace checkout
