#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Database helpers shared by every subsystem: the few engine differences,
// the one storage form of dates, and appending a row by column names.
namespace db {

enum class Engine { Sqlite, Postgres };

Engine engineOf(const QSqlDatabase &database);

// Whether the connection is known to be broken (the server went away under
// it); asks the server nothing. A file connection is never lost.
bool connectionLost(const QSqlDatabase &database);

// Dates are stored as text "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd" on SQLite and
// as TIMESTAMP / DATE on PostgreSQL; these are the only conversions.
QVariant toDb(const QDateTime &value);
QVariant toDb(const QDate &value);
QDateTime dateTimeFromDb(const QVariant &value);
// The day and the time of day of a stored value, as dateTimeFromDb reads
// them; the stored text forms are read without the local time zone, fast
// enough for lists of many rows.
QDate dateFromDb(const QVariant &value);
QTime timeOfDayFromDb(const QVariant &value);

using Fields = QList<QPair<QString, QVariant>>;

// One statement with its bound values, built here and run elsewhere (in a
// WriteBatch).
struct Bound {
    QString sql;
    QVariantList values;
};

// The INSERT that appendRow runs.
Bound rowInsert(const QString &table, const Fields &fields);

// Runs the statement, kept prepared for the connection (db::Statement).
// False and *error on failure.
bool run(const QSqlDatabase &database, const Bound &statement, QString *error = nullptr);

// Appends one row, binding every value. Column names are written as given.
// Returns false and fills *error on failure.
bool appendRow(QSqlDatabase &database, const QString &table, const Fields &fields,
               QString *error = nullptr);

// Appends one row as appendRow does and gives back the key the database
// assigned to it in `keyColumn`; empty with *error on failure.
std::optional<qint64> appendRowReturning(QSqlDatabase &database, const QString &table, const Fields &fields,
                                         const QString &keyColumn, QString *error = nullptr);

// Prepares a statement for rows bound and run one after another with
// exec(query, error) (one prepare for many rows: on the server each costs a
// round trip). False and the driver's text in *error on failure.
bool prepare(QSqlQuery &query, const QString &sql, QString *error);
// Prepares one INSERT of the columns, as prepare does.
bool prepareInsert(QSqlQuery &query, const QString &table, const QStringList &columns, QString *error = nullptr);

// The bound value of "column LIKE ?" + kLikeEscape that finds `text`
// anywhere in the column: the wildcards % and _ typed in it match
// themselves only.
QString likeContaining(const QString &text);
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '!'");

// Whether a bound value is stored as NULL, as Qt's drivers bind it: an
// empty value, a null text or bytes, a null day, an invalid moment or time.
// QVariant::isNull() says so of none of the last: a null QString is not an
// empty text.
bool isNullValue(const QVariant &value);

// A money or quantity figure past its type's limit reaches a write as a
// number that is not finite (Money::toDouble); SQLite would store it as
// NULL. Every write refuses such a value with this sentence and runs
// nothing; empty when every value can be stored.
QString unstorableFigure(const QVariantList &values);

// Prepares and runs a statement with positional bound values (one without
// values runs unprepared). False and the driver's text in *error on failure.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {}, QString *error = nullptr);
// Runs a query prepared before (prepare, prepareInsert) with the values
// bound to it since. False and the driver's text in *error on failure.
bool exec(QSqlQuery &query, QString *error);
// Runs a fixed statement as it stands, unprepared: the server prepares no
// savepoint. False and *error on failure.
bool execFixed(QSqlDatabase &database, const QString &sql, QString *error = nullptr);

// The few places where the two engines need different SQL, in one spot.
// Everything else is written once for both.
class Dialect {
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    static Dialect of(const QSqlDatabase &database) { return Dialect(engineOf(database)); }
    Engine engine() const { return m_engine; }

    // " LIMIT n": appended after ORDER BY.
    QString limit(int rows) const;
    // The query with the first row by the key only: `select` must end with
    // its WHERE part, `key` is a column (or list) to order by.
    QString firstByKey(const QString &select, const QString &key) const;
    // The column that orders rows as they were inserted, for tables without
    // a key of their own.
    QString insertionOrder() const;
    // Keys that one statement finds or changes row by row through an index:
    // given many more, the server reads the whole table instead.
    int keysPerStatement() const;
    // A join condition: the integer key column equals the number a text
    // column holds (a product number copied onto a line as text). Text that
    // is no number matches nothing; it never fails the statement.
    QString keyMatchesText(const QString &keyColumn, const QString &textColumn) const;
    // The column as an operand no index of it serves (SQLite's unary plus):
    // SQLite has no figure of the rows a range holds and would take the
    // column's index where another index reads in the statement's order.
    // The server weighs both by its statistics: the column as it is.
    QString unindexed(const QString &column) const;

    // The database lies on a server rather than in a file of this machine.
    bool isServer() const { return m_engine == Engine::Postgres; }
    // The engine chooses between its indexes by statistics of the rows; SQLite
    // has none and takes a hint (unindexed()) instead.
    bool plansByStatistics() const { return m_engine == Engine::Postgres; }
    // Reads of `select` (a statement without its WHERE part) for the rows whose
    // `column` is one of `keys`: on the server one statement, the keys bound as
    // one array that it matches by a hash; on SQLite, whose bound values are
    // limited, a statement for each keysPerStatement() keys.
    QList<Bound> whereIn(const QString &select, const QString &column, const QStringList &keys) const;
    // On SQLite a write that changes nothing, run first in a transaction begun
    // ForWriting, holds the database's write lock until the commit and says
    // whether the row is there (one row changed); the server holds a row by
    // forUpdate() on its read and needs none: empty.
    QString rowClaim(const QString &table, const QString &key) const;

    // Makes waiting writers queue for the table until the transaction ends,
    // where the engine needs it (PostgreSQL); SQLite takes its one write
    // lock at the first write anyway. Call inside a transaction.
    bool lockTable(QSqlDatabase &database, const QString &table, QString *error = nullptr) const;
    // The statement lockTable runs on PostgreSQL.
    static QString lockTableSql(const QString &table);
    // In a transaction that changes many rows of a table that sales change
    // too, at once, on the server: each statement is planned for the values
    // it is given (a statement kept prepared would otherwise run with a plan
    // made for the few rows of a step), and a row lock it waits for longer
    // than LockPacer::kGiveWay ends it with an error, so that a sale waiting
    // for it in a circle goes on (the caller tries again). SQLite holds its
    // one write lock already: nothing. Call inside the transaction.
    bool giveWayToSales(QSqlDatabase &database, QString *error = nullptr) const;
    // In such a transaction, on the server: a join of the table with rows of
    // new values reads the table in the order of its keys (a merge join), so
    // that an UPDATE of it locks its rows in the order a sale locks them.
    bool joinInKeyOrder(QSqlDatabase &database, QString *error = nullptr) const;
    // In a transaction on the server that makes a long write whole and drops
    // its journal row (a take-back, a completion): its commit lets go of the
    // rows it holds without waiting for the disk. A commit the server loses
    // is lost whole, journal row included, and the write is made whole again;
    // a transaction committed after it the usual way puts it on the disk
    // first. SQLite: nothing. Call inside the transaction.
    bool commitWithoutWaitingForDisk(QSqlDatabase &database, QString *error = nullptr) const;
    // " FOR UPDATE" on PostgreSQL, appended to a SELECT whose rows the
    // transaction then changes; SQLite has the write lock already (a
    // transaction begun with Begin::ForWriting) and takes no such clause.
    // With `table`, of a join: the rows of that table only.
    QString forUpdate(const QString &table = {}) const;

    // A JSON text column read as JSON, for the jsonItem of it: once a row
    // where the subquery that reads it ends with subqueryFence().
    QString parsedJson(const QString &textColumn) const;
    // Ends a subquery that the query around it must not merge into itself:
    // the server would compute each of its columns once for every use.
    QString subqueryFence() const;
    // The item at `index` of the JSON array `json` (a parsedJson) as a value
    // of the SQL type: "TEXT", "DOUBLE PRECISION", or "DATE", which SQLite
    // keeps as the text it stores days as. A JSON null is NULL.
    QString jsonItem(const QString &json, int index, const QString &type) const;

    // The read of the names of the database's own tables, none of the
    // engine's catalogue (tableNames runs it).
    Bound tableNamesRead() const;

    // What a column of a WriteBatch answer holds.
    enum class AnswerKind { Text, Real, Whole, Moment };
    // A value of a WriteBatch answer as the connection's driver gives it in
    // a query: the server's batch answers in text, SQLite's are typed.
    QVariant batchValue(const QVariant &value, AnswerKind kind) const;

private:
    Engine m_engine;
};

// The names of the database's own tables; nothing, with the driver's text
// in *error, when they cannot be read.
std::optional<QStringList> tableNames(const QSqlDatabase &database, QString *error = nullptr);

// A period of whole days, half-open: from the start of `first` up to, not
// including, the start of the day after `last`. sql() is the condition on a
// column, values() its two bound values in the column's storage form.
class DayRange {
public:
    enum class Column { DateTime, Date };
    DayRange(const QDate &first, const QDate &last) : m_first(first), m_last(last) {}
    // Everything strictly before the first day (a carried-over balance).
    static QString beforeSql(const QString &column) { return column + QStringLiteral(" < ?"); }
    QVariant beforeValue(Column kind = Column::DateTime) const;

    QString sql(const QString &column) const;
    QVariantList values(Column kind = Column::DateTime) const;
    const QDate &first() const { return m_first; }
    const QDate &last() const { return m_last; }

private:
    QDate m_first;
    QDate m_last;
};

// A period between two moments, both taken whole to the second: from
// `from` up to, not including, the second after `to`. sql() is the
// condition on a date-and-time column, values() its two bound values.
class MomentRange {
public:
    MomentRange(const QDateTime &from, const QDateTime &to) : m_from(from), m_to(to) {}
    static QString sql(const QString &column) { return QStringLiteral("%1 >= ? AND %1 < ?").arg(column); }
    QVariantList values() const { return {toDb(m_from), toDb(m_to.addSecs(1))}; }
    const QDateTime &from() const { return m_from; }
    const QDateTime &to() const { return m_to; }

private:
    QDateTime m_from;
    QDateTime m_to;
};

// How a transaction begins. A writer that reads what it then changes asks
// for ForWriting: on SQLite it takes the write lock at the start (BEGIN
// IMMEDIATE) and so waits its turn with the busy timeout, where a deferred
// one that has read would be refused at once ("database is locked") as soon
// as another writer got in first. On PostgreSQL both begin alike; there such
// a writer locks what it reads (Dialect::forUpdate, lockTable).
enum class Begin { Deferred, ForWriting };

// Rolls back unless commit() was called. A COMMIT that fails is rolled back
// too: SQLite keeps the transaction open when a deferred check fails at
// commit, and every later BEGIN on the connection would fail. Why it failed
// is the COMMIT's reason, never the rollback's ("cannot rollback - no
// transaction is active" after a full disk): commit() hands it to its
// caller, error() keeps it, and the connection's lastError() still holds it.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database, Begin begin = Begin::Deferred);
    // A writer that queues for a table from the start, as with
    // Dialect::lockTable, the lock sent with the begin in one round trip; on
    // SQLite it begins ForWriting.
    Transaction(QSqlDatabase database, const QString &lockedTable);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool isActive() const { return m_active; }
    // False when it was not active or its COMMIT failed; the reason then
    // goes to *error when given.
    bool commit(QString *error = nullptr);
    // Why the begin or the commit failed.
    QString error() const { return m_error; }

private:
    void beginWith(const QString &text);

    QSqlDatabase m_database;
    bool m_active = false;
    QString m_error;
};

}  // namespace db
