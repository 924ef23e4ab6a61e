#include "checkout/saleposting.h"

#include "cash/moneybooks.h"
#include "checkout/auditlog.h"
#include "checkout/linefigures.h"
#include "checkout/payment.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/database.h"
#include "core/outsideprogram.h"
#include "core/settingschoices.h"
#include "devices/salesfeed.h"
#include "platform/turkishtext.h"
#include "products/recipes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace checkout {

namespace {

constexpr int kAttempts = 5;
constexpr int kTextLimit = 50;
constexpr int kMealCards = 5;
constexpr int kPoleDelayMs = 100;

const QString kCallCompleted = QStringLiteral("TAMAMLANDI");
const QString kMealCardPayment = QStringLiteral("YEMEK KARTI");
const QString kSplitPayment = QStringLiteral("PEŞİN + POS");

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

bool hasMealCard(const PostingRequest &request)
{
    return !isReturn(request) && request.header.MealCardName.size() > 1;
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

QString lineKind(const PostingRequest &request, const Payment &payment)
{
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

bool goesToKitchen(const QList<SaleLine> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const SaleLine &line) { return line.preparation.startsWith(QLatin1Char('M')); });
}

// Errors after which the same posting may succeed: another till took the
// number first, or the server broke a lock cycle.
bool isRetryable(const QSqlError &error)
{
    static const QStringList serverCodes{QStringLiteral("23505"), QStringLiteral("40001"),
                                         QStringLiteral("40P01")};
    return serverCodes.contains(error.nativeErrorCode())
        || error.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

// The statements of one attempt, in one transaction the caller holds.
class ReceiptWriter {
public:
    ReceiptWriter(QSqlDatabase &database, const PostingRequest &request, const Payment &payment)
        : m_database(database), m_request(request), m_payment(payment),
          m_user(request.userName.trimmed().left(kTextLimit)),
          m_total(request.totals.net), m_sign(isReturn(request) ? -1 : 1)
    {
    }

    // The header goes first: inserting it takes the number, and as the
    // first write it also takes the engine's write lock before anything
    // was read.
    bool writeAll()
    {
        if (isStockOnly(m_request))
            return removeOrders() && postStock() && postIngredients();
        return takeNumberWithHeader() && removeOrders() && postMoneyBooks() && postStock() && postIngredients()
            && writeLines() && logReturn();
    }

    int receiptNumber() const { return m_number; }
    QString error() const { return m_error; }
    bool retryable() const { return m_retryable; }

private:
    bool run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(m_database);
        return db::exec(query, sql, values) || fail(query.lastError());
    }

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

    bool takeNumberWithHeader();
    bool removeOrders();
    bool postMoneyBooks();
    bool book(cash::Book book, Money amount, const QString &note);
    bool postStock();
    bool postIngredients();
    bool writeLines();
    bool logReturn();

    QSqlDatabase &m_database;
    const PostingRequest &m_request;
    const Payment m_payment;
    const QString m_user;
    const Money m_total;
    const qint64 m_sign;
    int m_number = 0;
    QString m_error;
    bool m_retryable = false;
};

bool ReceiptWriter::takeNumberWithHeader()
{
    // Waiting tills queue on the lock in turn; without it the last to
    // commit would start first again and one till could lose every race.
    {
        QString error;
        if (!db::Dialect::of(m_database).lockTable(m_database, QStringLiteral("fisno"), &error))
            return fail(error);
    }

    const SaleHeader &header = m_request.header;
    const Money lineSum = m_request.totals.lineSum;
    Money cash = m_payment.cash;
    Money card = m_payment.card;
    Money account;
    QString kind = headerKind(header.paymentTab);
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
    QVariantList mealCards(kMealCards, 0.0);
    if (hasMealCard(m_request)) {
        kind = kMealCardPayment;
        cash = card = account = Money();
        mealCards[std::clamp(m_request.mealCardIndex, 0, kMealCards - 1)] = m_total.toDouble();
    }

    QSqlQuery query(m_database);
    const bool stored = db::exec(
        query,
        QStringLiteral("INSERT INTO fisno (fisno, tarih, Tarih2, saat, odemesi, musteriadi, musterikodu, toplam,"
                       " iskontotutari, nettoplam, satisiyapan, cari, nakit, pos,"
                       " yemekkarti1, yemekkarti2, yemekkarti3, yemekkarti4, yemekkarti5)"
                       " VALUES ((SELECT COALESCE(MAX(fisno), 0) + 1 FROM fisno),"
                       " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING fisno"),
        QVariantList{db::toDb(m_request.at.date()), db::toDb(m_request.at),
                     trtext::formatTime(m_request.at.time()), kind, header.customerName, header.customerCode,
                     (m_total * m_sign).toDouble(), (lineSum - m_total).toDouble(), (lineSum * m_sign).toDouble(),
                     m_user, account.toDouble(), cash.toDouble(), card.toDouble()}
            + mealCards);
    if (!stored || !query.next())
        return fail(query.lastError());
    m_number = query.value(0).toInt();
    return true;
}

bool ReceiptWriter::removeOrders()
{
    const OrderContext &order = m_request.header.order;
    if (order.OrderLoaded) {
        const QString rows = order.SaleKind == kDeliverySaleKind   ? QStringLiteral("paket")
                           : order.SaleKind == kTakeawaySaleKind ? QStringLiteral("gelal")
                                                                 : QString();
        if (!rows.isEmpty()
            && !run(QStringLiteral("DELETE FROM %1 WHERE masa = ?").arg(rows), {order.ActiveOrder}))
            return false;
        if (!run(QStringLiteral("UPDATE telefon SET durumu = ? WHERE CAST(id AS TEXT) = ?"),
                 {kCallCompleted, order.ActiveOrder.trimmed()}))
            return false;
    }
    return !order.TableLoaded
        || run(QStringLiteral("DELETE FROM masalar WHERE masa = ?"), {order.ActiveTable});
}

bool ReceiptWriter::postMoneyBooks()
{
    if (isReturn(m_request)) {
        switch (m_request.header.returnMethod) {
        case ReturnMethod::CashRefund:
        case ReturnMethod::DiscountedRefund:
            return book(cash::Book::Cash, -m_total, cash::note::CashSaleReturn);
        case ReturnMethod::CardRefund:
            return book(cash::Book::Card, -m_total, cash::note::CardSaleReturn);
        case ReturnMethod::ToAccount:
        case ReturnMethod::StockOnly:
            return true;
        }
    }
    return (m_payment.cash <= Money() || book(cash::Book::Cash, m_payment.cash, cash::note::CashSale))
        && (m_payment.card <= Money() || book(cash::Book::Card, m_payment.card, cash::note::CardSale));
}

bool ReceiptWriter::book(cash::Book book, Money amount, const QString &note)
{
    cash::BookRow row;
    row.at = m_request.at;
    row.kind = cash::kind::Sale;
    row.in = amount;
    row.user = m_user;
    row.reference = QString::number(m_number);
    row.note = note;
    QString error;
    return cash::appendBookRow(m_database, book, row, &error) || fail(error);
}

bool ReceiptWriter::postStock()
{
    // Products are updated in code order, so two postings lock shared
    // products in the same order.
    QList<SaleLine> lines = m_request.lines;
    std::stable_sort(lines.begin(), lines.end(), [](const SaleLine &a, const SaleLine &b) {
        return a.barcode.trimmed() < b.barcode.trimmed();
    });
    QSqlQuery query(m_database);
    if (!query.prepare(QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(STOK2, 0) + ?"
                                      " WHERE no = (SELECT MIN(no) FROM urunler WHERE barkod = ?)")))
        return fail(query.lastError());
    for (const SaleLine &line : lines) {
        const double change = (m_sign < 0 ? line.quantity : -line.quantity).toDouble();
        query.addBindValue(change);
        query.addBindValue(change);
        query.addBindValue(line.barcode.trimmed());
        if (!query.exec())
            return fail(query.lastError());
    }
    return true;
}

bool ReceiptWriter::postIngredients()
{
    if (!m_request.recipesOn)
        return true;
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

// One statement prepared for all lines.
bool ReceiptWriter::writeLines()
{
    static const QStringList columns{
        QStringLiteral("musterikod"), QStringLiteral("adet"),        QStringLiteral("odemesi"),
        QStringLiteral("tarih"),      QStringLiteral("fiyat"),       QStringLiteral("toplam"),
        QStringLiteral("kar"),        QStringLiteral("urunstok"),    QStringLiteral("musteriadi"),
        QStringLiteral("urun2"),      QStringLiteral("grub2"),       QStringLiteral("satisiyapan"),
        QStringLiteral("saat"),       QStringLiteral("barkod2"),     QStringLiteral("urunlernosu"),
        QStringLiteral("teslim"),     QStringLiteral("fisno"),       QStringLiteral("aciklama"),
        QStringLiteral("durum"),      QStringLiteral("Tarih2"),      QStringLiteral("satisturu")};
    QSqlQuery query(m_database);
    if (!db::prepareInsert(query, QStringLiteral("satislar"), columns))
        return fail(query.lastError());

    const SaleHeader &header = m_request.header;
    const QString kind = lineKind(m_request, m_payment);
    const QString saleKind = header.order.SaleKind.isEmpty() ? kWalkInSaleKind : header.order.SaleKind;
    for (qsizetype i = 0; i < m_request.lines.size(); ++i) {
        const SaleLine &line = m_request.lines[i];
        const LineFigures figures = lineFigures(line, isReturn(m_request));
        // The first line carries the receipt's total; the reports sum it.
        const QVariantList values{header.customerCode,
                                  line.quantity.toDouble(),
                                  kind,
                                  db::toDb(m_request.at.date()),
                                  line.unitPrice.toDouble(),
                                  figures.amount.toDouble(),
                                  figures.profit.toDouble(),
                                  QStringLiteral("0"),
                                  header.customerName,
                                  line.name.left(kTextLimit),
                                  line.group,
                                  m_user,
                                  trtext::formatTime(m_request.at.time()),
                                  line.barcode,
                                  line.productNo,
                                  line.vatRate,
                                  QString::number(m_number),
                                  line.variants,
                                  i == 0 ? (m_total * m_sign).toDouble() : 0.0,
                                  db::toDb(m_request.at),
                                  saleKind};
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return fail(query.lastError());
    }
    return true;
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
    QString error;
    return audit::logSale(m_database, m_request.lines, context, audit::kReturnTaken, &error) || fail(error);
}

struct Attempt {
    bool committed = false;
    bool retryable = false;
    int receiptNumber = 0;
    QString error;
};

// One transaction: every statement and the commit, or a rollback.
Attempt writeOnce(QSqlDatabase &database, const PostingRequest &request, const Payment &payment)
{
    Attempt attempt;
    db::Transaction transaction(database);
    if (!transaction.isActive()) {
        attempt.error = database.lastError().text();
        return attempt;
    }
    {
        // The writer's statements end before the commit.
        ReceiptWriter writer(database, request, payment);
        if (!writer.writeAll()) {
            attempt.error = writer.error();
            attempt.retryable = writer.retryable();
            return attempt;
        }
        attempt.receiptNumber = writer.receiptNumber();
    }
    if (transaction.commit()) {
        attempt.committed = true;
        return attempt;
    }
    const QSqlError error = database.lastError();
    database.rollback();
    attempt.error = error.text();
    attempt.retryable = isRetryable(error);
    return attempt;
}

PostingResult refused(const QString &message)
{
    PostingResult result;
    result.status = PostingStatus::Refused;
    result.message = message;
    return result;
}

}  // namespace

SalePosting::SalePosting(QSqlDatabase database) : m_database(std::move(database)) {}

PostingResult SalePosting::post(SaleSession &sale, const PostingOptions &options)
{
    PostingResult result = write(requestFor(sale, options));
    result.sale.given = options.given;
    result.sale.change = options.change;
    if (result.succeeded())
        afterCommit(sale, result, options);
    return result;
}

PostingResult SalePosting::write(const PostingRequest &request)
{
    if (!SaleSession::canPost())
        return refused(kNoSaleRoleRefusal);
    if (request.lines.isEmpty())
        return refused(kEmptySaleRefusal);
    if (onAccountOfWalkIn(request))
        return refused(kAccountNeedsCustomer);
    const std::optional<Payment> payment = isReturn(request) ? Payment{} : paymentOf(request);
    if (!payment)
        return refused(kCardAboveTotalRefusal);

    Attempt attempt;
    for (int count = 1; count <= kAttempts; ++count) {
        attempt = writeOnce(m_database, request, *payment);
        if (attempt.committed || !attempt.retryable)
            break;
    }
    PostingResult result;
    if (!attempt.committed) {
        result.status = PostingStatus::Failed;
        result.message = kSaleNotSaved + QLatin1Char('\n') + attempt.error;
        return result;
    }

    result.status = isStockOnly(request) ? PostingStatus::StockOnly : PostingStatus::Posted;
    result.toKitchen = result.status == PostingStatus::Posted && !request.header.order.TableLoaded
                    && goesToKitchen(request.lines);
    result.sale.receiptNumber = attempt.receiptNumber;
    result.sale.postedAt = request.at;
    result.sale.lines = request.lines;
    result.sale.header = request.header;
    result.sale.header.cashPart = payment->cash;
    result.sale.header.cardPart = payment->card;
    result.sale.totals = request.totals;
    result.sale.userName = request.userName.trimmed().left(kTextLimit);
    result.sale.tableName = request.header.order.ActiveTableName;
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
    request.at = QDateTime::currentDateTime();
    return request;
}

void SalePosting::afterCommit(SaleSession &sale, const PostingResult &result, const PostingOptions &options)
{
    if (result.status == PostingStatus::Posted) {
        const int next = result.sale.receiptNumber + 1;
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::LastReceiptNumber, QString::number(next),
                                ayarmodul::SettingsFile());
        sale.setReceiptNumber(next);
        // A missing drawer program is silent, as a missing drawer is.
        if (!settings::port(settings::key::CashDrawerPort).isClosed()) {
            QString ignored;
            outsideprogram::start(settings::key::CashDrawerProgram, {}, &ignored);
        }
        if (options.print)
            receiptPrinter().printReceipt(result.sale);
        if (result.toKitchen)
            orderScreen().sendToKitchen(result.sale);
    }
    sale.ResetSaleScreen();
    pole::showThanks(sale.totals().net, kPoleDelayMs);
    if (options.feed)
        devices().sendFeedLine(*options.feed,
                               ::devices::feed::eventLine(QDateTime::currentDateTime(), ::devices::feed::kSalePosted));
    QTimer::singleShot(kTareDelayMs, &sale, [] {
        if (signin::currentUser().TareReset())
            devices().tareScale();
    });
}

}  // namespace checkout
