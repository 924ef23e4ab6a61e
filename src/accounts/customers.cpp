/*
 * Reads customers, adds new ones and judges their credit. Each full row read uses the same column
 * list and goes through one conversion, so both must change together. Adding checks the typed text
 * first and then passes the customer's values and the opening ledger row to the ledger code in a
 * single call. The credit functions hold no state: a caller obtains the limit, obtains the extra
 * allowance from the settings and compares both with a balance.
 */
#include "accounts/customers.h"

#include "books/customerledger.h"
#include "books/ledger.h"
#include "core/db/database.h"
#include "core/settingsstore.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace accounts {

namespace {

// These cap the two parts of the opening row's name: 25 + 1 blank + 23 makes at most 49
// characters.
constexpr int kOpeningNameFirst = 25;
constexpr int kOpeningNameLast = 23;

// The order here is the order of the indexes in customerOf, so a new column goes at the end or
// every later index moves. The quotes around limit are needed because LIMIT is an SQL keyword.
const QString kColumns = QStringLiteral("no, ad, soyad, telefon, adres, tarih, \"limit\", ilkborcu, toplamborcu,"
                                        " tumaldiklari, tumodemeleri, kartno, fiyatgrubu, kar, vergidairesi, vergino, stopaj");

// Reads by position from the row the query stands on, so the caller must have a successful next()
// behind it.
Customer customerOf(const QSqlQuery &query)
{
    Customer customer;
    customer.no = query.value(0).toInt();
    customer.firstName = query.value(1).toString();
    customer.surname = query.value(2).toString();
    customer.phone = query.value(3).toString();
    customer.address = query.value(4).toString();
    customer.addedOn = db::dateFromDb(query.value(5));
    customer.limit = Money::fromStored(query.value(6).toDouble());
    customer.openingDebt = Money::fromStored(query.value(7).toDouble());
    customer.balance = Money::fromStored(query.value(8).toDouble());
    customer.bought = Money::fromStored(query.value(9).toDouble());
    customer.paid = Money::fromStored(query.value(10).toDouble());
    customer.cardNumber = query.value(11).toString();
    customer.priceGroup = query.value(12).toString();
    customer.points = query.value(13).toDouble();
    customer.taxOffice = query.value(14).toString();
    customer.taxNumber = query.value(15).toString();
    customer.withholding = query.value(16).toString();
    return customer;
}

core::Result failure(const QString &error)
{
    return core::Result::failed(error, kCustomerNotAdded);
}

}  // namespace

QString Customer::caption() const
{
    return trtext::isolated(firstName) + QStringLiteral("  ") + trtext::isolated(surname);
}

std::optional<QList<Customer>> allCustomers(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // The rows are read once from first to last, so the result need not be kept for moving
    // backwards.
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM musteriler ORDER BY no").arg(kColumns))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<Customer> customers;
    while (query.next())
        customers.append(customerOf(query));
    return customers;
}

std::optional<Customer> findCustomer(const QSqlDatabase &database, const QString &code, QString *error)
{
    // Text without an account number ends here without a query and leaves *error untouched, as
    // does a number with no row. Only a failed query sets *error, so a caller that must tell the
    // cases apart passes an empty string and looks at it afterwards.
    const std::optional<int> number = books::ledger::accountNumber(code);
    if (!number)
        return std::nullopt;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM musteriler WHERE no = ?").arg(kColumns), {*number})) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return customerOf(query);
}

core::Result addCustomer(QSqlDatabase &database, const CustomerEntry &entry, const QDateTime &at)
{
    if (entry.firstName.trimmed().isEmpty())
        return core::Result::refused(kFirstNameMissing, kEntryTitle);
    // Blank text becomes zero before parsing, so an empty box is not refused as an unreadable
    // amount.
    const std::optional<Money> openingDebt =
        entry.openingDebt.trimmed().isEmpty() ? Money()
                                              : Money::parse(entry.openingDebt, typedfigure::Sign::NotBelowZero);
    if (!openingDebt)
        return core::Result::refused(
            Money::refusal(entry.openingDebt, kOpeningDebtNotAmount, typedfigure::Sign::NotBelowZero), kEntryTitle);
    const std::optional<Money> limit =
        entry.limit.trimmed().isEmpty() ? Money() : Money::parse(entry.limit);
    if (!limit)
        return core::Result::refused(Money::refusal(entry.limit, kLimitNotNumber), kEntryTitle);
    // An empty surname is a blank: trimmed in the row, kept in the opening
    // row's name.
    const QString surname = entry.surname.isEmpty() ? QStringLiteral(" ") : entry.surname;

    books::ledger::Row opening;
    opening.at = at;
    // Both names are cut as typed, without trimming, while the customer's own columns below take
    // the trimmed text.
    opening.name = entry.firstName.left(kOpeningNameFirst) + QLatin1Char(' ') + surname.left(kOpeningNameLast);
    opening.kind = books::customerledger::kind::Opening;
    opening.debit = *openingDebt;
    QString error;
    // The opening debt goes in three times and must be the same in each: a typed 45,60 becomes
    // ilkborcu, toplamborcu and the opening row's debit, so the cached balance agrees with the
    // ledger from the start.
    const std::optional<int> no = books::ledger::openAccount(
        database, books::ledger::customers(),
        {{QStringLiteral("ad"), entry.firstName.trimmed()},
         {QStringLiteral("soyad"), surname.trimmed()},
         {QStringLiteral("telefon"), entry.phone},
         {QStringLiteral("adres"), entry.address},
         {QStringLiteral("tarih"), db::toDb(at.date())},
         {QStringLiteral("limit"), limit->toDouble()},
         {QStringLiteral("ilkborcu"), openingDebt->toDouble()},
         {QStringLiteral("toplamborcu"), openingDebt->toDouble()},
         {QStringLiteral("kartno"), entry.cardNumber},
         {QStringLiteral("fiyatgrubu"), entry.secondPriceList ? QStringLiteral("2") : QStringLiteral("1")}},
        opening, &error);
    if (!no)
        return failure(error);
    return core::Result::done(kCustomerAdded, kCustomerAddedTitle).withKey(*no);
}

// The wider bound is tested first, because a balance above it is above the limit too. With limit
// 500 and extra 100, a balance of 500 is Within, 500,01 and 600 are OverLimit, and 600,01 is
// Refused.
Credit creditOf(Money balance, Money limit, Money extraLimit)
{
    if (balance > limit + extraLimit)
        return Credit::Refused;
    return balance > limit ? Credit::OverLimit : Credit::Within;
}

// The limit must stay the first selected column, since creditLimitOf reads index 0 of the first
// row.
db::Bound creditLimitRead(int customerNo)
{
    return {QStringLiteral("SELECT \"limit\" FROM musteriler WHERE no = ?"), {customerNo}};
}

Money creditLimitOf(const QList<QVariantList> &rows)
{
    return rows.isEmpty() ? Money() : Money::fromStored(rows.first().value(0).toDouble());
}

// An unset or unreadable setting gives 0. Then creditOf has no OverLimit band left: a balance
// above the limit is Refused at once.
Money extraCreditLimit()
{
    return Money::parse(settings::value(settings::key::CustomerCreditAllowance)).value_or(Money());
}

}  // namespace accounts
