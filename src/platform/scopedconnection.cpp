/*
 * Ties an entry in Qt's connection register to the lifetime of one object. The name marks
 * ownership: whoever holds a non-empty name removes the connection, and moving passes the name on,
 * so removal happens once.
 */
#include "platform/scopedconnection.h"

#include <QSqlError>
#include <QUuid>

#include <utility>

namespace platform {

namespace {

QString ownName()
{
    // A random name keeps connections apart; adding one under a name already in use would replace
    // the existing connection.
    return QStringLiteral("dalvex_") + QUuid::createUuid().toString(QUuid::Id128);
}

}  // namespace

ScopedConnection::ScopedConnection(const QString &driver, const QString &name)
    : m_name(name.isEmpty() ? ownName() : name), m_database(QSqlDatabase::addDatabase(driver, m_name))
{
}

ScopedConnection ScopedConnection::cloneOf(const QString &source)
{
    ScopedConnection clone;
    clone.m_name = ownName();
    clone.m_database = QSqlDatabase::cloneDatabase(source, clone.m_name);
    return clone;
}

ScopedConnection ScopedConnection::sqliteFile(const QString &path, const QString &options)
{
    ScopedConnection file(QStringLiteral("QSQLITE"));
    file.m_database.setDatabaseName(path);
    file.m_database.setConnectOptions(options);
    // The result is not returned here; callers learn of a failure through isOpen() and error().
    file.open();
    return file;
}

ScopedConnection::~ScopedConnection()
{
    remove();
}

ScopedConnection::ScopedConnection(ScopedConnection &&other) noexcept
    : m_name(std::exchange(other.m_name, QString()))
    , m_database(std::exchange(other.m_database, QSqlDatabase()))
    , m_error(std::move(other.m_error))
{
}

ScopedConnection &ScopedConnection::operator=(ScopedConnection &&other) noexcept
{
    if (this != &other) {
        // The connection held so far must go first, while its name is still known.
        remove();
        m_name = std::exchange(other.m_name, QString());
        m_database = std::exchange(other.m_database, QSqlDatabase());
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool ScopedConnection::open()
{
    if (m_database.open()) {
        m_error.clear();
        return true;
    }
    m_error = m_database.lastError().text();
    return false;
}

void ScopedConnection::remove()
{
    if (m_name.isEmpty())
        return;
    m_database.close();
    // Qt expects no handle to be left when a connection is removed, so the member is emptied
    // before removeDatabase().
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(std::exchange(m_name, QString()));
}

}  // namespace platform
