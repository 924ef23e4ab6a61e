/*
 * Turns money movements into INSERT statements for the three book tables and the cash journal, and
 * runs them on the connection the caller passes. A booking is split into an incoming and an
 * outgoing amount and becomes at most two rows, the journal row first. The append functions and
 * book() run the same statements the row builders return, so a caller that batches them stores the
 * same rows. No transaction is opened here; undoing a half-written booking is left to the caller.
 */
#include "books/moneybooks.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

namespace books {

namespace {
// Applied to book notes and journal texts; kind, user and reference are passed on uncut.
constexpr int kTextLimit = 50;
}

QString tableOf(Book book)
{
    switch (book) {
    case Book::Cash:
        return QStringLiteral("kasa");
    case Book::Card:
        return QStringLiteral("pos");
    case Book::CreditCard:
        return QStringLiteral("kredikarti");
    }
    return {};
}

std::optional<Book> bookAt(int position)
{
    switch (position) {
    case 0:
        return Book::Cash;
    case 1:
        return Book::Card;
    case 2:
        return Book::CreditCard;
    default:
        return std::nullopt;
    }
}

// Relies on the enumerators being declared in the order of bookAt's cases; reordering Book would
// break the round trip.
int positionOf(Book book)
{
    return static_cast<int>(book);
}

db::Bound bookRowInsert(Book book, const BookRow &row)
{
    return db::rowInsert(tableOf(book),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), row.kind},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("satisiyapan"), row.user},
                          {QStringLiteral("fisno"), row.reference},
                          {QStringLiteral("aciklama"), trtext::cutToLength(row.note, kTextLimit)}});
}

bool appendBookRow(QSqlDatabase &database, Book book, const BookRow &row, QString *error)
{
    return db::run(database, bookRowInsert(book, row), error);
}

db::Bound journalRowInsert(const JournalRow &row)
{
    return db::rowInsert(QStringLiteral("kasadefteri"),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), trtext::cutToLength(row.text, kTextLimit)},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("saat"), trtext::formatTime(row.at.time())},
                          {QStringLiteral("satisiyapan"), row.user}});
}

bool appendJournalRow(QSqlDatabase &database, const JournalRow &row, QString *error)
{
    return db::run(database, journalRowInsert(row), error);
}

// An incoming booking of -100 gives gelen -100 and farkbakiye -100; an outgoing one gives cıkan
// -100 and farkbakiye +100. The book kind stays unmarked, so a reversal lands in the same total by
// kind.
QList<db::Bound> bookingInserts(const Booking &booking, Money amount, const QString &user, const QDateTime &at)
{
    // Put in front before the row builders cut the text, so the marker's six characters count
    // towards the limit.
    const QString reversed = amount.isNegative() ? kReversed : QString();
    const Money in = booking.incoming ? amount : Money();
    const Money out = booking.incoming ? Money() : amount;
    QList<db::Bound> inserts;
    if (!booking.journalText.isEmpty())
        inserts.append(journalRowInsert({at, reversed + booking.journalText, in, out, user}));
    if (booking.book)
        inserts.append(bookRowInsert(
            *booking.book, {at, booking.bookKind, in, out, user, booking.bookReference, reversed + booking.bookNote}));
    return inserts;
}

bool book(QSqlDatabase &database, const Booking &booking, Money amount, const QString &user, const QDateTime &at,
          QString *error)
{
    // Stops at the first failure; a journal row already inserted then stays in the caller's
    // transaction.
    for (const db::Bound &insert : bookingInserts(booking, amount, user, at)) {
        if (!db::run(database, insert, error))
            return false;
    }
    return true;
}

Money storedSum(const QVariant &value)
{
    return value.isNull() ? Money() : Money::fromStored(value.toDouble());
}

}  // namespace books
