#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <string>

// The engines' own client libraries under the Qt drivers, for the few
// places that talk to them directly (long lists, the batched writes).
namespace db {

// The connection under the driver; nullptr when the driver is another
// engine's or the connection is not open.
sqlite3 *sqliteHandle(const QSqlDatabase &database);
PGconn *serverHandle(const QSqlDatabase &database);
// Appends the rows of a server's result to `rows`, each as its values: the
// server's text, NULL as a null value.
void appendServerRows(const PGresult *result, QList<QVariantList> *rows);

// The statement under a query that the SQLite driver has prepared;
// nullptr for another driver's.
sqlite3_stmt *sqliteStatement(const QSqlQuery &query);

// Values SQLite takes as Qt binds them: nulls, numbers, texts.
bool isPlainValue(const QVariant &value);

// Binds a row of such values to a statement's marks 1, 2… as Qt would, the
// texts in the file's own encoding from one buffer of the binder's: no
// allocation for each text, and SQLite copies none. The texts stay bound
// until the next row or until release(), which must come before the
// binder goes.
class SqliteBinder {
public:
    explicit SqliteBinder(sqlite3_stmt *statement) : m_statement(statement) {}
    ~SqliteBinder() { release(); }
    SqliteBinder(const SqliteBinder &) = delete;
    SqliteBinder &operator=(const SqliteBinder &) = delete;

    // False when SQLite refused a value.
    bool bind(const QVariantList &values);
    // Lets go of the values bound.
    void release();

private:
    sqlite3_stmt *m_statement;
    QByteArray m_texts;
};
// Rows of `columns` values each that one SQLite statement takes at most:
// a few hundred, within the connection's limit of bound values.
qsizetype sqliteRowsPerStatement(sqlite3 *handle, qsizetype columns);

// The value of a column of the statement's row, as the Qt driver reads it
// (a null as a null text).
QVariant sqliteValue(sqlite3_stmt *statement, int column);

// How a till's SQLite connection waits for the one write lock: it tries
// again every millisecond, for at most `timeoutMs`. SQLite's own wait tries
// again at lengthening intervals, up to 100 ms apart, and would let the
// short pauses of a long write (core/lockpacer.h) go by. Call it once the
// connection is open; nothing on another engine.
inline constexpr int kTillLockWaitMs = 5000;
void waitForWriteLockClosely(const QSqlDatabase &database, int timeoutMs = kTillLockWaitMs);

// A bound value as text for the server, which reads it as the type the
// statement needs there; the same digits the Qt driver would send.
std::string serverText(const QVariant &value);

// "?" marks become the server's "$1", "$2"…; quoted texts and names stay.
QByteArray serverMarks(const QString &sql);

// The driver leaves the end of its last statement on the connection until
// it runs the next one: taken here, as the driver would, before the
// connection is used directly.
void takeDriverLeftovers(PGconn *connection);

}  // namespace db
