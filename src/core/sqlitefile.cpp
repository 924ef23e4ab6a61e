/*
 * Opens one SQLite file over a Qt connection registered under a random name, so several objects
 * can each hold their own, and unregisters it on destruction. A failed creation or opening leaves
 * its text in m_error, which isOpen() tests.
 */
#include "core/sqlitefile.h"

#include <QFile>
#include <QSqlError>
#include <QUuid>

namespace db {

SqliteFile::SqliteFile(const QString &path)
    : m_name(QStringLiteral("dalvex_file_") + QUuid::createUuid().toString(QUuid::Id128))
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
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!database.open())
        m_error = database.lastError().text();
}

SqliteFile::~SqliteFile()
{
    // The temporary handle is gone before the removal; Qt warns when a connection is removed while
    // a QSqlDatabase still refers to it.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

}  // namespace db
