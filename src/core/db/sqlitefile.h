#pragma once

#include "platform/scopedconnection.h"
#include "platform/shopfiles.h"

#include <QSqlDatabase>
#include <QString>

namespace db {

// A private connection of its own to an SQLite file, removed when it goes
// out of scope. Opening a missing file creates it, readable by its owner
// only.
class SqliteFile {
public:
    explicit SqliteFile(const QString &path);
    // One of the program's own databases (an outbox, the notes): the gate is
    // passed again for it and for the journals SQLite keeps beside it just
    // before it is opened, so no link nor second name planted at those
    // names takes SQLite's writes into another file; a refused one is not
    // opened and its reason is the error.
    explicit SqliteFile(const platform::shopfiles::Owned &owned);

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Whether the gate refused the file: the error is then the reason in
    // Turkish, naming the file.
    bool wasRefused() const { return m_refused; }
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
    void open(const QString &path);

    platform::ScopedConnection m_connection;
    QString m_error;
    bool m_refused = false;
};

}  // namespace db
