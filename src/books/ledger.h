#pragma once

#include "core/db/database.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The account ledgers: one row per movement of an account (a customer, a
// supplier, a member of staff), debits raising the account's balance and
// credits lowering it, and on the account's own row a cached copy of the
// balance. One engine serves every ledger; a shape names its table and
// columns. Each function runs on the caller's connection and inside the
// caller's transaction; amounts are stored as numbers rounded to the kuruş.
namespace books::ledger {

// Where a ledger keeps its rows and its accounts. Every name comes from the
// program, never from input; a column left empty is one the ledger lacks.
struct Shape {
    QString table;            // the ledger
    QString accountColumn;    // the account's number, as text
    QString dateColumn;       // when the movement happened
    bool daysOnly = false;    // the date column keeps days, not moments
    QString kindColumn;       // what the movement is, in words
    QString debitColumn;      // raises the balance
    QString creditColumn;     // lowers it
    QString signedColumn;     // debit less credit, kept beside them
    QString nameColumn;       // the account's name when the row was written
    QString documentColumn;   // the document (invoice) number
    QString referenceColumn;  // a receipt number or a marker
    QString openingColumn;    // an opening debt carried in the row
    // The customer ledger stores 0 in an amount a row does not give; the
    // others leave it empty.
    bool unsetAmountsAsZero = false;
    // Texts are cut to these lengths; 0 keeps them whole.
    int nameLimit = 0;
    int documentLimit = 0;

    // The accounts: their table, key, name and balance cache.
    QString accountTable;
    QString accountKey;
    QStringList accountNameColumns;  // joined by `accountNameJoin`
    QString accountNameJoin;
    QString cachedBalance;  // empty: the account keeps no cache
    QString cachedDebits;
    QString cachedCredits;

    // The column a statement shows beside a row.
    QString shownDocument() const { return documentColumn.isEmpty() ? referenceColumn : documentColumn; }
    bool keepsCache() const { return !cachedBalance.isEmpty(); }
};

// The customer ledger `musteriislemler` of `musteriler`.
const Shape &customers();
// The supplier ledger `toptanciislemleri` of `toptanci`.
const Shape &suppliers();
// The payroll ledger `personelislem` of `personel`.
const Shape &payroll();

// An account's number taken from text ("17", " 17 "); empty for anything
// else, "0" (no account: the walk-in customer, no supplier chosen) included.
std::optional<int> accountNumber(const QString &text);

// One movement. A value left unset is not written (or written 0 where the
// shape says so).
struct Row {
    QDateTime at;
    QString account;                   // the account's number; post() fills it in
    QString name;                      // cut by the shape's limit
    std::optional<QString> kind;
    std::optional<Money> debit;
    std::optional<Money> credit;
    std::optional<Money> opening;
    QString document;                  // cut by the shape's limit
    std::optional<QString> reference;
};

// Appends the rows, in order.
bool appendRows(QSqlDatabase &database, const Shape &shape, const QList<Row> &rows, QString *error = nullptr);

struct Sums {
    Money debits;
    Money credits;
    Money balance() const { return debits - credits; }
};

// The sums over every row of the account; 0 for an account without rows.
std::optional<Sums> sums(const QSqlDatabase &database, const Shape &shape, const QString &account,
                         QString *error = nullptr);

// Holds the account's row until the caller's transaction ends, so that a
// balance read afterwards cannot be moved by another till before the cache
// is written; on SQLite it takes the database's write lock, so begin the
// transaction with db::Begin::ForWriting (or call it first in it). Whether
// the account exists, and its cached balance (0 without a cache).
struct Held {
    bool found = false;
    Money cachedBalance;
};
std::optional<Held> lockAccount(QSqlDatabase &database, const Shape &shape, int account, QString *error = nullptr);

// The cache recomputed from the whole ledger: the debits, the credits and
// their difference. The sums stored.
std::optional<Sums> recomputeCache(QSqlDatabase &database, const Shape &shape, int account, QString *error = nullptr);

// The same in a transaction of its own, with the account's row held first
// (the account card's maintenance): a movement of another till cannot slip
// between the sums and the cache. Done with the sums stored, or failed with
// nothing written.
struct Maintained {
    core::Result result = core::Result::done();
    Sums sums;
};
Maintained maintainCache(QSqlDatabase &database, const Shape &shape, int account);

// Moves the cache in place by the amounts. *found tells whether the
// account's row was there.
struct CacheChange {
    Money balance;
    Money debits;
    Money credits;
};
bool adjustCache(QSqlDatabase &database, const Shape &shape, int account, const CacheChange &change,
                 bool *found = nullptr, QString *error = nullptr);

// How a movement treats the account's cache. Whichever way, the cached
// balance, debits and credits move with the ledger: a movement whose rows
// move amounts never keeps the cache as it was.
enum class Cache {
    Keep,          // as it is: for rows that move no amount
    FollowLedger,  // the ledger's sums before the rows plus the rows' own
    Adjust,        // moved in place by the rows' debits and credits
    Recompute,     // recomputed from the whole ledger after the rows
};

struct Movement {
    int account = 0;
    QList<Row> rows;
    Cache cache = Cache::FollowLedger;
};

struct Posted {
    bool accountFound = false;
    // The balance the movement started from (the ledger's where the cache
    // follows it, else the cache's) and the balance it left in the cache.
    Money balanceBefore;
    Money balanceAfter;
};

// One movement posted whole: the account's row held, the rows appended
// under the account's number, the cache moved as the movement says. An
// account number without an account row still gets its rows; nothing
// else is written then.
std::optional<Posted> post(QSqlDatabase &database, const Shape &shape, const Movement &movement,
                           QString *error = nullptr);

// The same movement for a caller that sends its statements in batches
// (db::WriteBatch: one round trip for each batch on the server), in two
// steps. First the reads that hold the account's row and give what its
// cache needs (on SQLite the caller's transaction began for writing);
// then, from the rows each read gave, in order, the statements that write
// the movement. Cache::Recompute reads the ledger after the rows: only
// post() serves it.
QList<db::Bound> movementReads(const db::Dialect &dialect, const Shape &shape, int account, Cache cache);
// What those reads say of the account.
Held heldOf(const QList<QList<QVariantList>> &answers);
struct MovementWrites {
    QList<db::Bound> statements;
    Posted posted;
};
MovementWrites movementWrites(const db::Dialect &dialect, const Shape &shape, const Movement &movement,
                              const QList<QList<QVariantList>> &answers);

// A new account: its row with the fields given and its opening ledger row,
// in one transaction of its own. The account's number, or empty with
// *error and nothing written.
std::optional<int> openAccount(QSqlDatabase &database, const Shape &shape, const db::Fields &fields, Row opening,
                               QString *error = nullptr);

// An account's number and its name as its row holds it.
struct Account {
    int no = 0;
    QString name;
};
// The account whose number the text holds; empty when there is none
// (*error stays empty) or the query fails.
std::optional<Account> findAccount(const QSqlDatabase &database, const Shape &shape, const QString &text,
                                   QString *error = nullptr);

}  // namespace books::ledger
