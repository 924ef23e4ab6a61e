#pragma once

#include "core/db/database.h"
#include "platform/money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The money books `kasa`, `pos`, `kredikarti` and the cash journal
// `kasadefteri`. Every money movement of the program is one appended row;
// a book's balance is SUM(farkbakiye). The writers take the caller's
// connection, so a row lands inside the caller's transaction.
namespace books {

enum class Book {
    Cash,        // kasa: the till's cash
    Card,        // pos: card takings waiting on the bank
    CreditCard,  // kredikarti: the business's own credit card
};

QString tableOf(Book book);

// The book at a position of the screens' book boxes ("NAKİT", "POS",
// "KREDİ KARTI"); none for any other position.
std::optional<Book> bookAt(int position);
int positionOf(Book book);

// Kinds of book rows (`islem`); reports select rows by these exact texts.
namespace kind {
inline const QString Sale = QStringLiteral("Satış");
inline const QString Purchase = QStringLiteral("Alış");
inline const QString Transfer = QStringLiteral("Vriman");
inline const QString Expense = QStringLiteral("Masraf");
inline const QString Income = QStringLiteral("Gelir");
inline const QString CustomerCash = QStringLiteral("Müşteri Nakit");
inline const QString CustomerCard = QStringLiteral("Müşteri Pos");
}  // namespace kind

// Fixed notes (`aciklama`) of the sale rows.
namespace note {
inline const QString CashSale = QStringLiteral("Nakit Satış");
inline const QString CardSale = QStringLiteral("Pos Satış");
inline const QString CashSaleReturn = QStringLiteral("Nakit Satış iade");
inline const QString CardSaleReturn = QStringLiteral("Pos Satış iade");
inline const QString CashBuyBack = QStringLiteral("Nakit Alış");
inline const QString SaleEdit = QStringLiteral("Duzenleme");
}  // namespace note

// Markers written into `fisno` where no receipt or invoice number applies.
namespace reference {
inline const QString Manual = QStringLiteral("1");         // manual, income, expense, outgoing transfer
inline const QString TransferIn = QStringLiteral("2");     // incoming side of a transfer
inline const QString CashBuyBack = QStringLiteral("0");
}  // namespace reference

// One money-book row. Exactly one of `in` and `out` carries the amount;
// reversing rows put a negative amount into `in`.
struct BookRow {
    QDateTime at;       // tarih
    QString kind;       // islem
    Money in;           // gelen
    Money out;          // cıkan
    QString user;       // satisiyapan
    QString reference;  // fisno: receipt or invoice number, or a marker
    QString note;       // aciklama, cut to 50 characters
};

// Appends the row with farkbakiye = in − out. False and *error on failure.
bool appendBookRow(QSqlDatabase &database, Book book, const BookRow &row, QString *error = nullptr);
// The INSERT appendBookRow runs.
db::Bound bookRowInsert(Book book, const BookRow &row);

// One cash-journal row: the movement described in words.
struct JournalRow {
    QDateTime at;   // tarih; saat is its time of day
    QString text;   // islem, cut to 50 characters
    Money in;       // gelen
    Money out;      // cıkan
    QString user;   // satisiyapan
};

// Appends the row with farkbakiye = in − out. False and *error on failure.
bool appendJournalRow(QSqlDatabase &database, const JournalRow &row, QString *error = nullptr);
// The INSERT appendJournalRow runs.
db::Bound journalRowInsert(const JournalRow &row);

// What one movement books besides its ledger row: a row of a money book, a
// row of the cash journal, or both.
struct Booking {
    std::optional<Book> book;  // none: the journal only
    QString bookKind;          // islem of the book row
    QString bookNote;          // aciklama
    QString bookReference;     // fisno
    QString journalText;       // empty: no journal row
    bool incoming = true;      // money came in (gelen) rather than went out (cıkan)
};

// The rows of the booking for `amount`. A negative amount takes back what
// was booked: the same rows with the amount negated and their texts marked
// "İPTAL ", so that the day's totals by kind fall back too.
inline const QString kReversed = QStringLiteral("İPTAL ");
bool book(QSqlDatabase &database, const Booking &booking, Money amount, const QString &user, const QDateTime &at,
          QString *error = nullptr);
// The INSERTs book() runs, for a caller that sends them in a batch.
QList<db::Bound> bookingInserts(const Booking &booking, Money amount, const QString &user, const QDateTime &at);

// A sum read from the database as money: no rows (NULL) is 0.
Money storedSum(const QVariant &value);

}  // namespace books
