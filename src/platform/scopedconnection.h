#pragma once

#include <QSqlDatabase>
#include <QString>

namespace platform {

// A database connection of the calling thread's own, removed from Qt's
// register of connections when it goes out of scope: a Qt connection
// belongs to the thread that made it and serves no other. Handles copied
// from database() must be gone by then (declared after it).
class ScopedConnection {
public:
    // A new connection through `driver` ("QSQLITE", "QPSQL") under `name`,
    // or a name of its own when empty; its target and options are set on
    // database() before open().
    explicit ScopedConnection(const QString &driver, const QString &name = QString());
    // The target and options of the connection named `source`, which may be
    // another thread's; not open yet.
    static ScopedConnection cloneOf(const QString &source);
    // The SQLite file at `path` with the driver's `options`, opened. The
    // driver makes a missing file unless the options open it read-only.
    static ScopedConnection sqliteFile(const QString &path, const QString &options = QString());

    ~ScopedConnection();
    ScopedConnection(ScopedConnection &&other) noexcept;
    ScopedConnection &operator=(ScopedConnection &&other) noexcept;

    // False, with the driver's reason in error(), when it does not open.
    bool open();
    bool isOpen() const { return m_database.isOpen(); }
    QString error() const { return m_error; }
    QString name() const { return m_name; }
    QSqlDatabase &database() { return m_database; }
    const QSqlDatabase &database() const { return m_database; }

private:
    ScopedConnection() = default;
    void remove();

    QString m_name;
    QSqlDatabase m_database;
    QString m_error;
};

}  // namespace platform
