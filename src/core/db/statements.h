#pragma once

#include "core/db/database.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3_stmt;

// Statements a till runs all day, kept prepared; many rows in one
// statement; the planner's statistics.
namespace db {

// A statement prepared once for the connection and kept while the
// connection's driver lives: on the server every prepare and every release
// costs a round trip, and a till runs the same few statements all day. Runs
// like exec(); its rows are read through query() and released when the
// Statement goes out of scope. A text already in use (a nested call), or a
// connection of another thread, gets a query of its own.
class Statement {
public:
    Statement(const QSqlDatabase &database, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // False and the driver's text in *error on failure.
    bool exec(const QVariantList &values = {}, QString *error = nullptr);
    QSqlQuery &query() { return *m_query; }

    // Runs it as exec() does and gives every row it answers to *rows (each
    // as its values, as the driver reads them), when given. On SQLite
    // plain values are bound and the rows read through SQLite's own
    // interface: Qt's binding and reading cost more than SQLite's work.
    // False on failure, with error().
    bool run(const QVariantList &values, QList<QVariantList> *rows = nullptr);
    QSqlError error() const;

private:
    bool prepared();
    // A value no column can hold (unstorableFigure): failed with its sentence.
    bool refusedUnstorable(const QVariantList &values);
    bool runOnSqlite(sqlite3_stmt *statement, const QVariantList &values, QList<QVariantList> *rows);

    QSqlQuery *m_query = nullptr;
    std::unique_ptr<QSqlQuery> m_own;  // when the kept one is busy or cannot be kept
    class StatementCache *m_cache = nullptr;
    QString m_sql;
    Engine m_engine;
    bool m_prepared = false;
    bool m_failed = false;
    std::optional<QSqlError> m_sqliteError;  // of a run through SQLite's own interface, or a refused value
};

// Lets go of the statements kept for the connection; call it before
// closing a connection that will be opened again.
void releaseStatements(const QSqlDatabase &database);

// Appends many rows with one statement: one round trip for the lines of a
// receipt. On the server its text is the same for any number of rows (the
// rows go as one JSON value); on SQLite rows of nulls, numbers and texts go
// one by one through SQLite's own interface, others one statement per chunk
// of rows as large as its limit of bound values allows. Returns false and
// fills *error on failure.
bool insertRows(const QSqlDatabase &database, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString *error = nullptr);

// Runs `before` (an UPDATE or DELETE with its bound values; nothing when
// empty), then insertRows: on the server both in one statement, one round
// trip.
bool insertRowsAfter(const QSqlDatabase &database, const QString &before, const QVariantList &beforeValues,
                     const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                     QString *error = nullptr);

// The statements insertRowsAfter runs, in order, for a connection of the
// dialect.
QList<Bound> insertRowsStatements(const Dialect &dialect, const QString &before, const QVariantList &beforeValues,
                                  const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

// insertRows on the server for a table whose columns' SQL types are known
// (`types`, in the order of `columns`): one array per column, which the
// server reads several times faster than the same rows as JSON; a column
// of one value in every one of many rows goes once.
Bound insertRowsAsArrays(const QString &table, const QStringList &columns, const QStringList &types,
                         const QList<QVariantList> &rows);

// Rows as a JSON array of objects with the keys, for the server's
// json_populate_recordset and json_to_recordset, and SQLite's json_each.
QString jsonRows(const QStringList &keys, const QList<QVariantList> &rows);

// Many rows handed to one statement as a table `alias` with the columns
// column1, column2…, of the given SQL types. The rows go as one JSON value
// on both engines: the statement's text, prepared once, is the same for any
// number of rows, and one value is bound however many rows there are. Put
// `sql` where a table goes and bind `values` there.
struct RowSource {
    QString sql;
    QVariantList values;
};
RowSource rowSource(const QSqlDatabase &database, const QString &alias, const QStringList &columnTypes,
                    const QList<QVariantList> &rows);

// The server's array literal of the texts, each element quoted: many keys
// bound as one value for unnest() or ANY(), cheaper for the server to read
// than JSON.
QString serverTextArray(const QStringList &texts);

// Refreshes the planner's statistics of the tables, so that lookups use
// their indexes from the first statement on: call it after creating the
// schema and after writing or deleting many rows (imports, bulk deletions).
// No table: every table of the database. Table names come from the
// program or the database, never from input.
bool analyze(const QSqlDatabase &database, const QStringList &tables = {}, QString *error = nullptr);

}  // namespace db
