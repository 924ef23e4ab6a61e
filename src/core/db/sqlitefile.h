#pragma once

#include "platform/scopedconnection.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// A private connection of its own to an SQLite file, removed when it goes
// out of scope. Opening a missing file creates it, readable by its owner
// only.
class SqliteFile {
public:
    explicit SqliteFile(const QString &path);

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return m_connection.database(); }

private:
    platform::ScopedConnection m_connection;
    QString m_error;
};

}  // namespace db
