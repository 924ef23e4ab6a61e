/*
 * Turns a payment or a cash hand-out into one customer-ledger row and one booking, stored in a
 * single transaction. takePayment and giveCash only build the two; book posts the ledger row
 * first, then the booking, and returns the outcome with the balances on either side. receiptData
 * lays out those balances for the receipt, so it needs the Booked of the same payment.
 */
#include "accounts/customerpayments.h"

#include "books/ledger.h"
#include "platform/turkishtext.h"

#include <QSqlError>

namespace accounts::payments {

namespace {

namespace customerledger = books::customerledger;

constexpr int kTextLength = 50;
constexpr int kPaymentNameLength = 100;

const QString kBalancePattern = QStringLiteral("###,###,##0.00");
const QString kCustomerMissing = QStringLiteral("Müşteri bulunamadı.");

// One movement: the customer's row held and its cached balance read, the
// rows written and the cache moved, then committed.
Booked book(QSqlDatabase &database, const Payer &payer, const books::ledger::Row &row, const books::Booking &booking,
            Money amount, const Movement &movement, const QString &message)
{
    namespace ledger = books::ledger;
    Booked booked;
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive()) {
        booked.result = core::Result::failed(database.lastError().text());
        return booked;
    }
    QString error;
    const std::optional<ledger::Posted> posted =
        ledger::post(database, ledger::customers(), {payer.no, {row}, ledger::Cache::Adjust}, &error);
    bool written = posted.has_value();
    // Posting can succeed without finding the customer, so that case is turned into a failure
    // here; the booking is then skipped.
    if (posted && !posted->accountFound) {
        error = kCustomerMissing;
        written = false;
    }
    // The && keeps the books untouched once the ledger step has failed, and leaves its error text
    // in place.
    written = written && books::book(database, booking, amount, movement.user, movement.at, &error);
    booked.result = core::finish(database, transaction, written, error, message);
    // Filled even when the booking or the commit failed, so a caller must look at result before
    // using the balances.
    if (posted) {
        booked.balanceBefore = posted->balanceBefore;
        booked.balanceAfter = posted->balanceAfter;
    }
    return booked;
}

QString joined(const Payer &payer)
{
    return trtext::isolated(payer.firstName) + QLatin1Char(' ') + trtext::isolated(payer.surname);
}

}  // namespace

const QStringList &methodTexts()
{
    static const QStringList texts{QStringLiteral("PEŞİN"), QStringLiteral("KREDİ KARTI")};
    return texts;
}

Booked takePayment(QSqlDatabase &database, const Payer &payer, const Movement &payment)
{
    const bool card = payment.method == Method::Card;
    books::ledger::Row row;
    row.at = payment.at;
    // Each part is cut by itself, so a long first name cannot push out the surname; giveCash cuts
    // the joined name as a whole.
    row.name = trtext::cutToLength(payer.firstName, kPaymentNameLength) + QLatin1Char(' ')
               + trtext::cutToLength(payer.surname, kPaymentNameLength);
    // The fixed text stands first, so a long note loses its end here; the booking below still gets
    // the whole note.
    row.kind = trtext::cutToLength(customerledger::kind::Payment + payment.note, kTextLength);
    row.debit = Money();
    row.credit = payment.amount;
    row.reference = card ? customerledger::reference::CardPayment : customerledger::reference::CashPayment;
    return book(database, payer, row, customerledger::paymentBooking(payment.method, joined(payer), payment.note), payment.amount,
                payment, kPaymentDone);
}

Booked giveCash(QSqlDatabase &database, const Payer &payer, const Movement &given)
{
    const QString name = joined(payer);
    books::ledger::Row row;
    row.at = given.at;
    row.name = trtext::cutToLength(name, kTextLength);
    row.kind = customerledger::kind::CashGiven + (given.note.isEmpty() ? QStringLiteral(" ") : given.note);
    row.debit = given.amount;
    row.credit = Money();
    row.reference = customerledger::reference::CashGiven;
    return book(database, payer, row, customerledger::cashGivenBooking(name), given.amount, given, kCashGiven);
}

report::DataTable receiptData(const Payer &payer, const Movement &payment, const Booked &booked)
{
    report::DataTable table;
    table.columns = {QStringLiteral("tutar"),    QStringLiteral("geneltoplam"), QStringLiteral("saat"),
                     QStringLiteral("eskiborcu"), QStringLiteral("sonborcu"),   QStringLiteral("cariadi"),
                     QStringLiteral("mesaj"),     QStringLiteral("fisalti1")};
    // The values must keep the order of the columns above. With a balance of 100 and a payment of
    // 40, tutar is 100 and geneltoplam 40, both as numbers.
    table.rows.append({booked.balanceBefore.toDouble(), payment.amount.toDouble(),
                       trtext::formatTime(payment.at.time()),
                       booked.balanceBefore.text(kBalancePattern),
                       booked.balanceAfter.text(kBalancePattern),
                       joined(payer), payment.user, payment.note});
    return table;
}

}  // namespace accounts::payments
