/*
 * Opens an SQLite file on a private connection, and checks or copies it. The constructor for an
 * owned file reaches open() only after the file and its journals pass the gate again. m_error
 * carries the outcome: isOpen() is true while it is empty, so a failed step must fill it.
 */
#include "core/db/sqlitefile.h"

#include "core/db/database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace db {

SqliteFile::SqliteFile(const QString &path) : m_connection(QStringLiteral("QSQLITE"))
{
    open(path);
}

SqliteFile::SqliteFile(const platform::shopfiles::Owned &owned) : m_connection(QStringLiteral("QSQLITE"))
{
    using namespace platform::shopfiles;
    if (!owned) {
        m_error = owned.refusal();
        m_refused = true;
        return;
    }
    const QString name = owned.file().name();
    // The empty suffix checks the file itself again.
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (const Owned now = ownFile(name + suffix); !now) {
            m_error = now.refusal();
            m_refused = true;
            qWarning("%s", qPrintable(m_error));
            return;
        }
    }
    open(name);
}

void SqliteFile::open(const QString &path)
{
    constexpr int kBusyTimeoutMs = 5000;
    // A file made here is its owner's alone; SQLite gives its journals the
    // same mode. A new one only: nothing at the name is followed.
    if (!QFile::exists(path)) {
        // NewOnly fails if a file appeared since the check above, and the mode is set while the
        // file is still empty, before SQLite writes to it.
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !created.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_error = created.errorString();
            return;
        }
    }
    m_connection.database().setDatabaseName(path);
    m_connection.database().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!m_connection.open())
        m_error = m_connection.error();
}

bool SqliteFile::isSound(Check check) const
{
    QSqlQuery query(database());
    const QString pragma =
        check == Check::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    // A sound file answers one row, ok; a damaged one lists its problems instead, so the first row
    // decides.
    return isOpen() && exec(query, pragma) && query.next() && query.value(0).toString() == QLatin1String("ok");
}

QString SqliteFile::copyTo(const QString &path) const
{
    if (!isOpen())
        return m_error;
    QSqlQuery query(database());
    QString error;
    // VACUUM cannot run inside a transaction, so none may be open on this connection.
    return exec(query, QStringLiteral("VACUUM INTO ?"), {path}, &error) ? QString() : error;
}

}  // namespace db
