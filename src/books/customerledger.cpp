/*
 * Builds the bookings that go with a customer's payment or a cash handout, and moves the loyalty
 * points; only addPoints() touches the database, the rest return values for the caller to write.
 */
#include "books/customerledger.h"
#include "platform/turkishtext.h"

namespace books::customerledger {

namespace {

// The spaces at the ends belong to the text and part it from the customer's name.
const QString kJournalPayment = QStringLiteral("  Müşteriniz ödeme yaptı");
const QString kJournalCashGiven = QStringLiteral(" Nakit Verildi ");
const QString kCashPrefix = QStringLiteral("KASA ");
const QString kCardPrefix = QStringLiteral("POS KASA ");

}  // namespace

Booking paymentBooking(Method method, const QString &customerName, const QString &note, const QString &reference)
{
    const bool card = method == Method::Card;
    Booking booking;
    booking.book = card ? Book::Card : Book::Cash;
    booking.bookKind = card ? books::kind::CustomerCard : books::kind::CustomerCash;
    booking.bookNote = note;
    booking.bookReference = reference;
    booking.journalText = (card ? kCardPrefix : kCashPrefix) + trtext::isolated(customerName) + kJournalPayment;
    return booking;
}

Booking cashGivenBooking(const QString &customerName)
{
    Booking booking;
    booking.journalText = kCashPrefix + trtext::isolated(customerName) + kJournalCashGiven;
    // A payment leaves this at its default; here the money goes out.
    booking.incoming = false;
    return booking;
}

db::Bound pointsChange(int customerNo, double points)
{
    // Added in SQL, so no earlier read can go stale; an empty `kar` counts as 0, so 5 points give
    // 5.
    return {QStringLiteral("UPDATE musteriler SET kar = COALESCE(kar, 0) + ? WHERE no = ?"), {points, customerNo}};
}

bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error)
{
    return db::run(database, pointsChange(customerNo, points), error);
}

}  // namespace books::customerledger
