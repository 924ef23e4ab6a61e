#pragma once

#include <QSqlDatabase>
#include <QString>

namespace db {

// A private connection of its own to an SQLite file, removed when it goes
// out of scope. Opening a missing file creates it, readable by its owner
// only.
class SqliteFile {
public:
    explicit SqliteFile(const QString &path);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QString m_error;
};

}  // namespace db
