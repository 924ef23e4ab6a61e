#include "core/sqlitefile.h"

#include <QSqlError>
#include <QUuid>

namespace db {

SqliteFile::SqliteFile(const QString &path)
    : m_name(QStringLiteral("dalvex_file_") + QUuid::createUuid().toString(QUuid::Id128))
{
    constexpr int kBusyTimeoutMs = 5000;
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!database.open())
        m_error = database.lastError().text();
}

SqliteFile::~SqliteFile()
{
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

}  // namespace db
