/*
 * Keeps customers' accounts: it saves and deletes cards, corrects movements in musteriislemler,
 * and reads totals and reports. Saving a card and rewriting running balances both open a writing
 * transaction, lock the account through books::ledger, and only then read or compare what they are
 * about to write; core::finish ends them. Corrections of single rows go to books::statement, which
 * receives the rules defined here on which rows may change and how they were booked. The reports
 * only read, and return an empty optional when a query fails.
 */
#include "accounts/customeraccount.h"

#include "accounts/customerpayments.h"
#include "books/customerledger.h"
#include "accounts/customers.h"
#include "books/ledger.h"
#include "core/db/statements.h"
#include "platform/turkishtext.h"

#include <QHash>
#include <QSqlQuery>

namespace accounts {

namespace {

// Matched at the end of a movement's kind, since the part before it varies from sale to sale.
const QString kSaleRowEnd = QStringLiteral("Nolu Satış");
const QString kPlainPayment = QStringLiteral("Ödeme yaptı");
const QString kStatementFigure = QStringLiteral("###0.00");
// Start of the range used when a preset has no start of its own.
const QDate kEarliestStart(2015, 1, 1);

namespace statement = books::statement;
namespace customerledger = books::customerledger;

QString figure(Money amount)
{
    return amount.text(kStatementFigure);
}

}  // namespace

std::optional<Money> totalReceivables(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // SUM over an empty table is NULL, and COALESCE turns it into 0, so having no customers gives
    // a total of zero and not a failure. Negative balances count against the rest: 100 and -30
    // give 70.
    if (!db::exec(query, QStringLiteral("SELECT COALESCE(SUM(toplamborcu), 0) FROM musteriler"), {}, error) || !query.next())
        return std::nullopt;
    return Money::fromStored(query.value(0).toDouble());
}

std::optional<int> convertOlderOpeningRows(QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // Moves the opening amount from ilkborcu to urunaldi: a row with ilkborcu 250 ends with
    // urunaldi 250 and ilkborcu 0. urunaldi is assigned first, which matters on a server that
    // evaluates assignments from left to right; the other order would copy the zero there. The
    // result is the number of rows converted, and 0 is a normal answer.
    if (!db::exec(query,
                  QStringLiteral("UPDATE musteriislemler SET islem = ?, urunaldi = COALESCE(ilkborcu, 0),"
                                 " ilkborcu = 0 WHERE islem = ?"),
                  {customerledger::kind::Opening, kOlderOpeningKind}, error))
        return std::nullopt;
    return query.numRowsAffected();
}

core::Result deleteCustomer(QSqlDatabase &database, int customerNo)
{
    // The stored balance decides, not the one a list showed a while ago.
    QSqlQuery query(database);
    QString error;
    // Check and delete are one statement, so no movement can change the balance between them. The
    // bound is half of the smallest coin, to absorb rounding in a stored floating-point figure:
    // 0.004 counts as settled, while 0.01 and -0.01 both keep the customer.
    if (!db::exec(query,
                  QStringLiteral("DELETE FROM musteriler WHERE no = ? AND ABS(COALESCE(toplamborcu, 0)) < 0.005"),
                  {customerNo}, &error))
        return core::Result::failed(error);
    if (query.numRowsAffected() == 0)
        return core::Result::refused(kHasBalance, QStringLiteral(" "));
    return core::Result::done(kCustomerDeleted, QStringLiteral(" "));
}

std::optional<QStringList> customerTelephones(const QSqlDatabase &database, bool *anyCustomer, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT telefon FROM musteriler ORDER BY no"), {}, error))
        return std::nullopt;
    // anyCustomer must point to a bool, and it is set only once the query has succeeded. It lets
    // the caller tell an empty customer table from customers who have no telephone, as the list is
    // empty in both cases. Numbers are returned as stored; trimming serves only the test for
    // blanks.
    QStringList telephones;
    *anyCustomer = false;
    while (query.next()) {
        *anyCustomer = true;
        const QString telephone = query.value(0).toString();
        if (!telephone.trimmed().isEmpty())
            telephones << telephone;
    }
    return telephones;
}

core::Result saveDetails(QSqlDatabase &database, int customerNo, const CardDetails &details)
{
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    // All typed figures are checked before the transaction opens, so a typing mistake is refused
    // without locking the account. An empty limit, balance or points box means zero; only text
    // that is present and unreadable is refused.
    const std::optional<Money> limit =
        details.limit.trimmed().isEmpty() ? Money() : Money::parse(details.limit);
    if (!limit)
        return core::Result::refused(Money::refusal(details.limit, kLimitNotNumber));
    const std::optional<Money> balance =
        details.balance.trimmed().isEmpty() ? Money() : Money::parse(details.balance);
    if (!balance)
        return core::Result::refused(Money::refusal(details.balance, kBalanceNotNumber));
    const std::optional<Quantity> points =
        details.points.trimmed().isEmpty() ? Quantity() : Quantity::parse(details.points, kNotBelowZero);
    if (!points)
        return core::Result::refused(Quantity::refusal(details.points, kPointsNotNumber, kNotBelowZero));
    // Withholding is kept as text: the count is parsed only to check it, and the text itself is
    // what gets stored.
    const QString withholding = details.withholding.isEmpty() ? QStringLiteral("0") : details.withholding;
    if (!typedfigure::count(withholding, kNotBelowZero))
        return core::Result::refused(typedfigure::refusal(typedfigure::Kind::Count, withholding,
                                                          kWithholdingNotNumber, kNotBelowZero));
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    QString error;
    // From here the account's row is held, so the cached balance compared below is still the
    // current one when the update writes it.
    const std::optional<books::ledger::Held> held =
        books::ledger::lockAccount(database, books::ledger::customers(), customerNo, &error);
    if (!held)
        return core::Result::failed(error);
    if (!held->found)
        return core::Result::refused(kCustomerGone);
    // Decides between the typed balance and the one now stored. Say the screen showed 100 and a
    // sale has since made it 120. Typed 100 means the user left it alone, so 120 is kept; typed 90
    // is refused, because it was based on an outdated figure. If the stored balance is still 100,
    // the typed 90 is written. Without a shown balance there is nothing to compare, and the typed
    // figure is written as it stands.
    Money stored = *balance;
    if (details.shownBalance && *balance == *details.shownBalance)
        stored = held->cachedBalance;
    else if (details.shownBalance && held->cachedBalance != *details.shownBalance)
        return core::Result::refused(kBalanceMoved);
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE musteriler SET ad = ?, soyad = ?, telefon = ?, adres = ?, \"limit\" = ?,"
                                 " toplamborcu = ?, kartno = ?, vergidairesi = ?, vergino = ?, stopaj = ?, kar = ?,"
                                 " fiyatgrubu = ? WHERE no = ?"),
                  {details.firstName.trimmed(), details.surname.trimmed(), details.phone, details.address,
                   limit->toDouble(), stored.toDouble(), details.cardNumber, details.taxOffice, details.taxNumber,
                   withholding, points->toDouble(), details.secondPriceList ? QStringLiteral("2") : QStringLiteral("1"),
                   customerNo},
                  &error))
        return core::Result::failed(error);
    // Exactly one row must carry the change; any other count is refused before the transaction is
    // finished.
    if (query.numRowsAffected() != 1)
        return core::Result::refused(kCustomerGone);
    return core::finish(database, transaction, true, {}, kDetailsSaved);
}

core::Result writeRunningBalances(QSqlDatabase &database, const QString &customerCode, const db::DayRange &period)
{
    db::Transaction transaction(database, db::Begin::ForWriting);
    // A movement of another till holds the account's row first: none slips
    // between the rows read and the balances written.
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    QString error;
    // A code that yields no account number has no account row to lock, so its movements are
    // processed without one.
    const std::optional<int> account = books::ledger::accountNumber(customerCode);
    if (account && !books::ledger::lockAccount(database, books::ledger::customers(), *account, &error))
        return core::Result::failed(error);
    // Sorted by date and then by no, so movements with the same time have a fixed order and a
    // repeated run gives the same balances.
    QSqlQuery rows(database);
    rows.setForwardOnly(true);
    QVariantList values{customerCode};
    values += period.values();
    if (!db::exec(rows,
                  QStringLiteral("SELECT no, urunaldi, odemesi FROM musteriislemler WHERE musterikod = ? AND %1"
                                 " ORDER BY tarih, no")
                      .arg(period.sql(QStringLiteral("tarih"))),
                  values, &error))
        return core::Result::failed(error);
    // The new balances are gathered first and written after the reading query is finished, so the
    // updates do not run on the same connection while its rows are still being fetched.
    QList<QVariantList> updates;
    Money running;
    while (rows.next()) {
        const Money before = running;
        // urunaldi raises the debt and odemesi lowers it, starting from zero at the first row
        // read. A purchase of 100 followed by a payment of 30 gives the pairs 0 and 100, then 100
        // and 70. Each list holds before, after and the row's no, in the order of the update's
        // placeholders.
        running += Money::fromStored(rows.value(1).toDouble()) - Money::fromStored(rows.value(2).toDouble());
        updates.append({before.toDouble(), running.toDouble(), rows.value(0)});
    }
    rows.finish();
    db::Statement update(database, QStringLiteral("UPDATE musteriislemler SET sonborcu = ?, ilkborcu = ? WHERE no = ?"));
    bool written = true;
    // Stops at the first row that fails; written and error then carry the failure to core::finish,
    // which ends the transaction.
    for (const QVariantList &row : updates) {
        written = update.exec(row, &error);
        if (!written)
            break;
    }
    return core::finish(database, transaction, written, error, QString());
}

// Reads the side from the text of the kind, as movements carry no separate field for it here.
// Payments are credits; entries that begin with one of the three debit words, or end as a sale row
// does, are debits. So "12 Nolu Satış" is a debit through its ending. An empty answer means the
// row has no side to correct. Changing any of these texts where rows are written changes what can
// be corrected.
std::optional<statement::Side> correctableSide(const QString &kind)
{
    if (kind.startsWith(QStringLiteral("Ödeme")))
        return statement::Side::Credit;
    if (kind.startsWith(QStringLiteral("Kayıt")) || kind.startsWith(QStringLiteral("Nakit"))
        || kind.startsWith(customerledger::kind::Opening) || kind.endsWith(kSaleRowEnd))
        return statement::Side::Debit;
    return std::nullopt;
}

const statement::Rules &correctionRules()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The lambda rebuilds the booking that belongs to a stored row from its
    // reference; a reference other than the three tested gives no booking.
    static const statement::Rules rules{correctableSide, [](const statement::StoredRow &row) {
                                            std::optional<books::Booking> booking;
                                            if (row.reference == customerledger::reference::CashPayment
                                                || row.reference == customerledger::reference::CardPayment) {
                                                const bool card = row.reference == customerledger::reference::CardPayment;
                                                // mid drops as many characters as the payment kind
                                                // has, leaving the text that was appended to it. It
                                                // relies on the row's kind starting with that
                                                // prefix.
                                                booking = customerledger::paymentBooking(
                                                    card ? customerledger::Method::Card : customerledger::Method::Cash, row.name,
                                                    row.kind.mid(customerledger::kind::Payment.size()));
                                            } else if (row.reference == customerledger::reference::CashGiven) {
                                                booking = customerledger::cashGivenBooking(row.name);
                                            }
                                            return booking;
                                        }};
    return rules;
}

core::Result changeAmount(QSqlDatabase &database, int customerNo, const statement::Line &shown, const QString &typed,
                           const QDateTime &at)
{
    // Only amounts of zero or more are accepted, since the side comes from the row's kind and not
    // from a sign. Typing -50 into a payment is refused before the database is touched.
    const std::optional<Money> amount = Money::parse(typed, typedfigure::Sign::NotBelowZero);
    if (!amount)
        return core::Result::refused(Money::refusal(typed, kNotANumber, typedfigure::Sign::NotBelowZero));
    return statement::editAmount(database, books::ledger::customers(), customerNo, shown, correctionRules(), *amount,
                                 at);
}

core::Result deleteRow(QSqlDatabase &database, int customerNo, const statement::Line &shown, const QDateTime &at)
{
    // Uses the same rules as changeAmount, so both corrections judge a row alike.
    return statement::deleteRow(database, books::ledger::customers(), customerNo, shown, correctionRules(), at);
}

const QStringList &presetTexts()
{
    // The month text contains two blanks after its first word; code that compares against it must
    // keep both.
    static const QStringList texts{QStringLiteral("Tüm zamanlar"),      QStringLiteral("Bugün"),
                                   QStringLiteral("Son Bir hafta"),     QStringLiteral("Son Bir Ay"),
                                   QStringLiteral("Son Bir sene"),      QStringLiteral("1 Ocaktan İtibaren"),
                                   QStringLiteral("Bu  ayın 1.nden itibaren"), QStringLiteral("İki Tarih Arası")};
    return texts;
}

statement::Period presetPeriod(Preset preset, const QDate &today)
{
    // The last day is listed whole, so today is the end.
    switch (preset) {
    case Preset::Today:
        return {today, today};
    case Preset::LastWeek:
        // Counts back seven days and keeps today, so on 10 March the range runs from 3 March and
        // names eight dates.
        return {today.addDays(-7), today};
    case Preset::LastMonth:
        // Thirty days, not a calendar month: on 31 March the range starts on 1 March.
        return {today.addDays(-30), today};
    case Preset::LastYear:
        // 365 days, so across a leap day the start falls one date later: 1 March 2024 gives 2
        // March 2023.
        return {today.addDays(-365), today};
    case Preset::FromNewYear:
        return {QDate(today.year(), 1, 1), today};
    case Preset::FromMonthStart:
        return {QDate(today.year(), today.month(), 1), today};
    // These two have no start of their own and share the widest range below. Leaving the switch by
    // break also gives a value outside the enumeration a defined result.
    case Preset::AllTime:
    case Preset::BetweenDates:
        break;
    }
    return {kEarliestStart, today};
}

std::optional<InflationDifference> inflationDifference(const QSqlDatabase &database, const QString &customerCode,
                                                       const db::DayRange &period, QString *error)
{
    // An empty customer can mean a failed read or simply nobody found, so a separate text tells
    // them apart even when the caller passed no error pointer. When nobody is found, the
    // calculation goes on with the satis price.
    QString readError;
    const std::optional<Customer> customer = findCustomer(database, customerCode, &readError);
    if (!readError.isEmpty()) {
        if (error)
            *error = readError;
        return std::nullopt;
    }
    // A column from this fixed pair, never from the data.
    const QString priceColumn =
        customer && customer->paysPrice3() ? QStringLiteral("satis3") : QStringLiteral("satis");
    QSqlQuery lines(database);
    lines.setForwardOnly(true);
    QVariantList values{customerCode};
    values += period.values(db::DayRange::Column::Date);
    // A subquery used as a column may yield only one row. Going through firstByKey with no as the
    // key settles which price counts when several products share a barcode.
    const QString price = db::Dialect::of(database).firstByKey(
        QStringLiteral("SELECT %1 FROM urunler WHERE barkod = s.barkod2").arg(priceColumn), QStringLiteral("no"));
    if (!db::exec(lines,
                  QStringLiteral("SELECT s.toplam, s.adet, (%1) FROM satislar s WHERE s.musterikod = ? AND %2")
                      .arg(price, period.sql(QStringLiteral("s.tarih"))),
                  values, error))
        return std::nullopt;
    InflationDifference difference;
    while (lines.next()) {
        const Money total = Money::fromStored(lines.value(0).toDouble());
        difference.sold += total;
        // No price today, because the product is gone or its price is empty. The line then counts
        // at what it was sold for, on both sides, and adds nothing to the difference.
        if (lines.value(2).isNull()) {
            difference.atTodaysPrices += total;
            continue;
        }
        // The line's sign is its total's: a return takes back at today's
        // price what it took back then, whatever sign its quantity carries.
        const Quantity quantity = Quantity::fromStored(lines.value(1).toDouble());
        // The amount is computed without a sign and takes the total's sign in the next step. A
        // return with total -50, quantity 2 and a price of 30 today adds -60, and so does the same
        // return stored with quantity -2.
        const Money today = (quantity.isNegative() ? -quantity : quantity) * Money::fromStored(lines.value(2).toDouble());
        difference.atTodaysPrices += total.isNegative() ? -today : today;
    }
    return difference;
}

QString inflationMessage(const db::DayRange &period, const InflationDifference &difference)
{
    return trtext::formatDate(period.first()) + QStringLiteral(" ile ") + trtext::formatDate(period.last())
           + QStringLiteral(" Tarih Arasında Satış Toplamı ") + figure(difference.sold)
           + QStringLiteral(" Şuanki Fiyattan ") + figure(difference.atTodaysPrices)
           + QStringLiteral(" Enflasyon Farkından oluşan zararınız ") + figure(difference.loss());
}

std::optional<QList<PaymentDay>> paymentDays(const QSqlDatabase &database, const db::DayRange &period,
                                             QString *error)
{
    // One pass over the period's plain payments: the last one of each
    // customer wins.
    QSqlQuery payments(database);
    payments.setForwardOnly(true);
    // The kinds are compared whole, so a payment whose kind carries further text after these words
    // is not considered. The period's values follow because its condition comes later in the
    // statement.
    QVariantList values{customerledger::kind::Payment, kPlainPayment};
    values += period.values();
    if (!db::exec(payments,
                  QStringLiteral("SELECT musterikod, tarih, odemesi FROM musteriislemler WHERE islem IN (?, ?) AND %1"
                                 " ORDER BY tarih, no")
                      .arg(period.sql(QStringLiteral("tarih"))),
                  values, error))
        return std::nullopt;
    // insert replaces an earlier entry for the same customer, and the rows arrive oldest first, so
    // the latest payment remains. For two payments at the same time the higher no wins.
    QHash<QString, QPair<QDateTime, Money>> last;
    while (payments.next())
        last.insert(payments.value(0).toString().trimmed(),
                    {db::dateTimeFromDb(payments.value(1)), Money::fromStored(payments.value(2).toDouble())});

    QSqlQuery customers(database);
    customers.setForwardOnly(true);
    if (!db::exec(customers, QStringLiteral("SELECT no, ad, soyad, toplamborcu FROM musteriler ORDER BY no"), {}, error))
        return std::nullopt;
    QList<PaymentDay> days;
    while (customers.next()) {
        PaymentDay day;
        day.no = customers.value(0).toInt();
        day.firstName = customers.value(1).toString();
        day.surname = customers.value(2).toString();
        day.balance = Money::fromStored(customers.value(3).toDouble());
        // Movements hold the customer as text, so the number is turned into text for the search. A
        // stored " 12" was trimmed and is found for customer 12, but "012" would not be.
        const auto paid = last.constFind(QString::number(day.no));
        if (paid != last.constEnd()) {
            day.lastPaidAt = paid->first;
            day.lastPaid = paid->second;
        }
        // Added with or without a payment, so every customer is listed; those who paid nothing in
        // the period keep the default date and amount.
        days.append(day);
    }
    return days;
}

}  // namespace accounts
