#include "core/db/sqlitefile.h"

#include <QFile>

namespace db {

SqliteFile::SqliteFile(const QString &path) : m_connection(QStringLiteral("QSQLITE"))
{
    constexpr int kBusyTimeoutMs = 5000;
    // A file made here is its owner's alone; SQLite gives its journals the
    // same mode.
    if (!QFile::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly)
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

}  // namespace db
