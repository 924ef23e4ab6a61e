#pragma once

#include "books/ledger.h"
#include "books/moneybooks.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

// An account statement over a ledger: the balance carried over from before
// the period, the rows of the period with their running balance, and the
// guarded correction of one row's amount. Periods are whole days, half-open
// (db::DayRange): carried over = everything before the first day; listed =
// the first day up to and including the last, at every time of day.
namespace books::statement {

struct Period {
    QDate first;
    QDate last;
    bool newestFirst = false;  // "Yeniden Eskiye"
};

struct Line {
    int no = 0;
    // Apart, as stored: a list of many rows reads them without passing
    // each through the local time zone.
    QDate day;
    QTime time;
    QString kind;      // islem
    Money debit;
    Money credit;
    Money balance;     // running, in the order listed
    QString document;
};

struct Statement {
    Money carriedOver;
    QList<Line> lines;
    // The balance after the last line listed (newest first: after the
    // first line listed is not the period's end, so it is kept apart).
    Money closing;
};

// The balance of every row before the first day.
std::optional<Money> carriedOver(const QSqlDatabase &database, const ledger::Shape &shape, const QString &account,
                                 const QDate &first, QString *error = nullptr);

// The statement of the account over the period. The running balance starts
// at the carried-over balance and follows the rows in the order listed.
std::optional<Statement> read(const QSqlDatabase &database, const ledger::Shape &shape, const QString &account,
                              const Period &period, QString *error = nullptr);

// ---------------------------------------------------------------- corrections

enum class Side { Debit, Credit };

inline const QString kManagerOnly = QStringLiteral("Bu işlem için yönetici yetkisi gerekir.");
inline const QString kRowMissing = QStringLiteral("Hareket bulunamadı.");
inline const QString kNotEditable = QStringLiteral("Bu hareketin tutarı düzenlenemez.");
// A ledger row as a correction reads it.
struct StoredRow {
    QString kind;
    QString name;
    QString reference;
    Money debit;
    Money credit;
};

// How a ledger's statement corrects its rows: the side of the amount a
// row's kind lets a manager correct (none refuses), and what the row booked
// besides the ledger (none for most rows).
struct Rules {
    std::function<std::optional<Side>(const QString &kind)> side;
    std::function<std::optional<Booking>(const StoredRow &row)> booking;
};

// What a ledger's correction of an amount may do beyond the amount.
struct EditOptions {
    // The row's kind text rewritten too (a description kept in it).
    std::optional<QString> kind;
    // Who may correct: empty, managers only (kManagerOnly); else the
    // ledger's own check, refused with its message.
    std::function<bool()> permitted;
    QString refusal;
};

// One transaction: the account's row held, the ledger row read and held,
// its amount on the side its stored kind allows set, what it booked in the
// money books and the journal taken back and booked at the new amount, the
// audit row with the old and new amount, the cache recomputed; a ledger
// with a signed column gets the signed amount as well. `shown` is the row
// as the statement listed it (its number, kind and amounts). Refused unless
// the signed-in user is a manager (or passes the options' own check), when
// another till deleted the row first (kRowMissing), and when another till
// changed it since it was listed (core::kChangedElsewhere).
core::Result editAmount(QSqlDatabase &database, const ledger::Shape &shape, int account, const Line &shown,
                  const Rules &rules, Money amount, const QDateTime &at, const EditOptions &options = {});

// The same for deleting the row: what it booked taken back; the audit row
// keeps its effect on the balance.
core::Result deleteRow(QSqlDatabase &database, const ledger::Shape &shape, int account, const Line &shown,
                 const Rules &rules, const QDateTime &at);

// Whether a refusal means the statement no longer shows the stored rows.
bool listIsStale(const core::Result &result);

}  // namespace books::statement
