#include "core/db/sqlitefile.h"

#include "core/db/database.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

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

bool SqliteFile::isSound(Check check) const
{
    QSqlQuery query(database());
    const QString pragma =
        check == Check::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    return isOpen() && exec(query, pragma) && query.next() && query.value(0).toString() == QLatin1String("ok");
}

QString SqliteFile::copyTo(const QString &path) const
{
    if (!isOpen())
        return m_error;
    QSqlQuery query(database());
    QString error;
    return exec(query, QStringLiteral("VACUUM INTO ?"), {path}, &error) ? QString() : error;
}

}  // namespace db
