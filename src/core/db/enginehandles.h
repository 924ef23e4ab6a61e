#pragma once

#include <QByteArray>
#include <QSqlDatabase>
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
