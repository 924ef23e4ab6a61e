/*
 * Writes rows to the three money tables and to the cash journal and reports how a booking ended. A
 * caller opens a transaction, appends its rows, and hands the combined success flag and error text
 * to finishBooking, which turns them into an Outcome. The append functions never commit by
 * themselves, so several rows can stand or fall together.
 */
#include "cash/moneybooks.h"

#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>

namespace cash {

namespace {
// Longer notes and journal texts are cut to their first 50 characters before they are stored; the
// booking still goes through.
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

// Reverses positionOf, which casts the enum value: the two agree only while Cash, Card and
// CreditCard hold 0, 1 and 2.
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

int positionOf(Book book)
{
    return static_cast<int>(book);
}

bool appendBookRow(QSqlDatabase &database, Book book, const BookRow &row, QString *error)
{
    // farkbakiye holds this row's own difference, not a running balance: 0 in and 25 out store
    // -25.
    return db::appendRow(database, tableOf(book),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), row.kind},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("satisiyapan"), row.user},
                          {QStringLiteral("fisno"), row.reference},
                          {QStringLiteral("aciklama"), row.note.left(kTextLimit)}},
                         error);
}

bool appendJournalRow(QSqlDatabase &database, const JournalRow &row, QString *error)
{
    return db::appendRow(database, QStringLiteral("kasadefteri"),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), row.text.left(kTextLimit)},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("saat"), trtext::formatTime(row.at.time())},
                          {QStringLiteral("satisiyapan"), row.user}},
                         error);
}

// SQL gives NULL for a SUM over no rows; that reads as zero here.
Money storedSum(const QVariant &value)
{
    return value.isNull() ? Money() : Money::fromStored(value.toDouble());
}

Outcome finishBooking(QSqlDatabase &database, db::Transaction &transaction, bool written, const QString &error,
                      const QString &message)
{
    // The commit is tried only when every row was written. A failed commit usually leaves the
    // error text empty, so the database's last error is told instead.
    if (!written || !transaction.commit())
        return Outcome::failed(error.isEmpty() ? database.lastError().text() : error);
    return Outcome::done(message);
}

Outcome Outcome::failed(const QString &reason)
{
    return {Status::Failed, QStringLiteral("Kayıt yapılamadı, hiçbir satır yazılmadı.\n%1").arg(reason)};
}

}  // namespace cash
