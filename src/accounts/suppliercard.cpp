/*
 * Words one supplier card entry as a ledger row and stores it in a single transaction.
 * postCardEntry drives the work: it takes the row's text from entryKindText and its stamp from
 * documentStamp, posts the row, books the journal row of a cash payment, then recomputes the
 * balance cache. Each step runs only if the one before it succeeded, and core::finish gets the
 * combined outcome. The text helpers touch no database.
 */
#include "accounts/suppliercard.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>

namespace accounts::suppliers {

namespace {

// The return entry keeps a longer description than every other writer.
constexpr int kReturnTextLength = 250;

const QString kPaymentWord = QStringLiteral(" ÖDEME ");
const QString kJournalPayment = QStringLiteral(" Toptancıya ödeme yaptınız");

// Every method but Cash gets the card prefix, so entryKindText must deal with Note and Cheque
// before it calls this.
QString methodPrefix(PaymentMethod method)
{
    return method == PaymentMethod::Cash ? kind::CashPayment : kind::CardPayment;
}

}  // namespace

const QStringList &paymentMethodTexts()
{
    static const QStringList texts{QStringLiteral("PEŞİN"), QStringLiteral("KREDİ KARTI"), QStringLiteral("SENET"),
                                   QStringLiteral("ÇEK")};
    return texts;
}

QString entryKindText(const CardEntry &entry, const QString &supplierName)
{
    const QString document = entry.document.isEmpty() ? QStringLiteral("0") : entry.document;
    switch (entry.kind) {
    case EntryKind::Payment:
        // Notes and cheques take their word from the list by enum value, so PaymentMethod and
        // paymentMethodTexts must keep the same order. The supplier's name is left out: a Note
        // with document 12 gives "SENET ÖDEME  12".
        if (entry.method == PaymentMethod::Note || entry.method == PaymentMethod::Cheque)
            return trtext::cutToLength(
                paymentMethodTexts().at(int(entry.method)) + kPaymentWord + QLatin1Char(' ') + document, kTextLength);
        return trtext::cutToLength(
            methodPrefix(entry.method) + trtext::isolated(supplierName) + kPaymentWord + QLatin1Char(' ') + document, kTextLength);
    case EntryKind::CreditPurchase:
        return trtext::cutToLength(trtext::isolated(entry.description) + QLatin1Char('-') + document, kTextLength);
    case EntryKind::Return:
        return trtext::cutToLength(trtext::isolated(entry.description) + QLatin1Char('-') + document, kReturnTextLength);
    }
    return {};
}

// Precise to the minute only, so two entries in the same minute share a stamp and it cannot serve
// as a unique key.
QString documentStamp(const QDateTime &now)
{
    return trtext::formatDate(now.date()) + now.time().toString(QStringLiteral("HHmm"));
}

books::Booking cashPaymentBooking(const QString &supplierName)
{
    books::Booking booking;
    booking.journalText = kind::CashPayment + trtext::isolated(supplierName) + kJournalPayment;
    booking.incoming = false;
    return booking;
}

core::Result postCardEntry(QSqlDatabase &database, int no, const QString &supplierName, const CardEntry &entry,
                            const QString &userName, const QDateTime &now, books::ledger::Sums *after)
{
    namespace ledger = books::ledger;
    // The document's date is joined to the current time of day; without a valid date the entry
    // falls on today. The stamp below uses the current date either way.
    const QDateTime at(entry.documentDate.isValid() ? entry.documentDate : now.date(), now.time());
    ledger::Row row;
    row.at = at;
    row.name = supplierName;
    row.kind = entryKindText(entry, supplierName);
    row.opening = Money();
    row.document = documentStamp(now);
    const bool payment = entry.kind == EntryKind::Payment;
    // A purchase of 100 is debit 100 and credit 0; a payment or return of 100 is the reverse. One
    // side is zero in each case.
    row.debit = entry.kind == EntryKind::CreditPurchase ? entry.amount : Money();
    row.credit = entry.kind == EntryKind::CreditPurchase ? Money() : entry.amount;
    if (payment)
        row.reference = kPaymentMark;

    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(database.lastError().text(), kNotStored);
    QString error;
    bool written = ledger::post(database, ledger::suppliers(), {no, {row}, ledger::Cache::Keep}, &error).has_value();
    if (written && payment && entry.method == PaymentMethod::Cash)
        written = books::book(database, cashPaymentBooking(supplierName), entry.amount, userName, at, &error);
    // Recomputed after the post so that the sums include the new row.
    std::optional<ledger::Sums> sums;
    if (written) {
        sums = ledger::recomputeCache(database, ledger::suppliers(), no, &error);
        written = sums.has_value();
    }
    const core::Result result =
        core::finish(database, transaction, written, error, payment ? kPaymentDone : kEntryDone, kNotStored);
    // The caller's sums stay untouched on any failure.
    if (result.ok() && after)
        *after = *sums;
    return result;
}

}  // namespace accounts::suppliers
