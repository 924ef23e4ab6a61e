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

    // Whether SQLite finds the file sound: by its full check, or by the
    // quick one, which leaves out matching the indexes to their tables.
    enum class Check { Full, Quick };
    bool isSound(Check check = Check::Full) const;
    // Writes one consistent copy of the database, what its write-ahead log
    // holds included, to `path`, a missing or empty file; the driver's text
    // when it could not.
    QString copyTo(const QString &path) const;

private:
    platform::ScopedConnection m_connection;
    QString m_error;
};

}  // namespace db
