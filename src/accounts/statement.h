#pragma once

#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

// An account statement over a ledger of debits and credits, shared by the
// customer and the supplier ledgers: the balance carried over from before
// the period, the rows of the period with their running balance, and the
// guarded correction of one row's amount. Periods are whole days, half-open
// (db::DayRange): carried over = everything before the first day; listed =
// the first day up to and including the last, at every time of day.
namespace accounts::statement {

// Where a ledger keeps its rows; every name comes from the program, never
// from input.
struct LedgerShape {
    QString table;           // toptanciislemleri, musteriislemler
    QString accountColumn;   // the account's number as text
    QString debitColumn;     // raises the balance
    QString creditColumn;    // lowers it
    QString documentColumn;  // invoice or receipt number shown beside a row
};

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
std::optional<Money> carriedOver(const QSqlDatabase &database, const LedgerShape &shape, const QString &account,
                                 const QDate &first, QString *error = nullptr);

// The statement of the account over the period. The running balance starts
// at the carried-over balance and follows the rows in the order listed.
std::optional<Statement> read(const QSqlDatabase &database, const LedgerShape &shape, const QString &account,
                              const Period &period, QString *error = nullptr);

// ---------------------------------------------------------------- corrections

enum class Side { Debit, Credit };

// What an audit row of a correction records.
struct Correction {
    QString table;
    int rowNo = 0;
    QString account;
    QString kind;                 // the row's islem
    // An edit: the amount on its side before and after. A delete: the
    // row's effect on the balance (debit less credit), and no after.
    Money before;
    std::optional<Money> after;
    QString userName;
    QDateTime at;
};

// Writes the audit row inside the correction's transaction.
using AuditWriter = std::function<bool(QSqlDatabase &, const Correction &, QString *)>;
// Recomputes the account's balance cache from its ledger, inside the
// correction's transaction.
using CacheWriter = std::function<bool(QSqlDatabase &, QString *)>;

inline const QString kManagerOnly = QStringLiteral("Bu işlem için yönetici yetkisi gerekir.");
inline const QString kRowMissing = QStringLiteral("Hareket bulunamadı.");
inline const QString kNotEditable = QStringLiteral("Bu hareketin tutarı düzenlenemez.");

struct Outcome {
    enum class Status { Done, Refused, Failed };
    Status status = Status::Failed;
    QString message;
    bool done() const { return status == Status::Done; }
};

// The side of a row's amount that may be corrected, by the row's kind;
// none refuses the correction.
using SideOfKind = std::function<std::optional<Side>(const QString &kind)>;

// One transaction: the row of the account read, its amount on the side its
// stored kind allows set, the audit row with the old and new amount, the
// cache recomputed. Refused unless the signed-in user is a manager.
Outcome editAmount(QSqlDatabase &database, const LedgerShape &shape, const QString &account, int rowNo,
                   const SideOfKind &sideOf, Money amount, const AuditWriter &audit, const CacheWriter &cache,
                   const QDateTime &at);

// The same for deleting the row: the audit row keeps both its amounts.
Outcome deleteRow(QSqlDatabase &database, const LedgerShape &shape, const QString &account, int rowNo,
                  const AuditWriter &audit, const CacheWriter &cache, const QDateTime &at);

}  // namespace accounts::statement
