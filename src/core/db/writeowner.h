#pragma once

#include "core/db/database.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>

class QLockFile;

namespace db {

class WriteBatch;

// Who runs a long write, a long change or a kitchen send that is printing:
// the program that runs it holds a lock named after it for as long as it
// runs. On the server it is a lock of
// the program's session, which the server lets go however the program ends;
// on SQLite it is a lock file beside the database, free once the process
// that made it is gone. A till that finds the lock of an unfinished write
// free knows that nobody runs it any more, and makes it whole.
//
// On the server one session holds its own locks again: a write's owner and
// the till that checks it must use connections of their own.
class WriteOwner {
public:
    // TakeBack (id 0): the one take-back of a long write running over the
    // database.
    enum class Of { LongWrite, BulkChange, KitchenSend, TakeBack };

    WriteOwner(QSqlDatabase database, Of of, qint64 id);
    ~WriteOwner();
    WriteOwner(const WriteOwner &) = delete;
    WriteOwner &operator=(const WriteOwner &) = delete;

    // Takes the lock without waiting: false while another program (or
    // another connection of this one) holds it.
    bool take();
    // The same within a write batch, at no round trip of its own: on the
    // server with the batch's next message, which fails (and the batch with
    // it) while the lock is held elsewhere; on SQLite at once, false while
    // it is held.
    bool take(WriteBatch &batch);
    void release();
    // Lets the lock go with the batch's next message on the server, at no
    // round trip of its own: once that batch went through, released() says
    // so. Where it did not, release() as the owner ends lets go. On SQLite,
    // where a release costs nothing, released() lets go.
    bool release(WriteBatch &batch);
    void released();

    // Whether the program that held the lock of a write of the kind is
    // gone: a condition of a statement, true for the rows whose
    // `idExpression` names a write whose lock no running program holds. The
    // server asks its list of locks; on SQLite the statement asks the lock
    // file beside the database as it reads each row, so a row written under
    // a lock is never seen without it. One answer on either engine, and no
    // round trip of its own.
    static Bound gone(const QSqlDatabase &database, Of of, const QString &idExpression);

    // On the server: a condition, for a statement, that holds for the rows
    // whose key column `idColumn` names a write of the kind that no session
    // holds; it asks the server's list of locks, so that a till learns which
    // writes were left without taking each one's lock.
    static Bound goneOnServer(Of of, const QString &idColumn);
    // On SQLite: whether nobody holds the write's lock file; asks the
    // database nothing.
    static bool goneLocally(const QSqlDatabase &database, Of of, qint64 id);
    // On SQLite: removes the lock files beside the database that no running
    // program holds, those of writes made whole and those of writes whose
    // program ended before its first step was in.
    static void removeLeftLockFiles(const QSqlDatabase &database);

private:
    QSqlDatabase m_database;
    Of m_of;
    qint64 m_id;
    std::unique_ptr<QLockFile> m_file;
    bool m_held = false;
};

}  // namespace db
