#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <string_view>

// Reads the rows of a statement straight from the engine's own client
// library (SQLite's, the server's), cell by cell, without a QVariant or a
// text of its own per cell: for lists of many rows. Values are bound as
// with db::exec.
namespace db {

// One cell, valid until the next row is read.
struct Cell {
    enum class Type { Null, Integer, Real, Text };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view text;  // UTF-8

    // The value as the Qt driver would give it.
    QVariant toVariant() const;
};

class RowReader {
public:
    // Runs the statement on the connection (SQLite or PostgreSQL, opened by
    // this thread); failed() tells whether it could not run.
    RowReader(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The result's field of that name, matched without regard to case; -1.
    int fieldIndex(const QString &name) const;
    // The number of rows, where the engine knows it before they are read;
    // -1 otherwise.
    int size() const;
    // The next row; false at the end or when reading failed (failed() then).
    bool next();
    Cell cell(int field) const;

    class Engine;

private:
    std::unique_ptr<Engine> m_engine;
    QString m_error;
};

// A long statement read in parts at once, each part by a connection of its
// own in a thread of its own: SQLite files, whose readers do not wait for
// one another. The plan holds the database's write lock until release(), so
// that every connection that begins reading meanwhile (beginReading) sees
// the same rows, and the parts join into exactly the statement's rows.
class PartedRead {
public:
    // Plans the read on `lead`, a connection this thread opened. Nothing when
    // the statement is better read whole: not an SQLite file, not a plain
    // scan of one table in the order it is read (a sort or a grouping would
    // be done again for every part), a table of fewer than `fewestRows`
    // rows, or another connection writing at the moment.
    static std::unique_ptr<PartedRead> plan(const QSqlDatabase &lead, const QString &sql, const QVariantList &values,
                                            qint64 fewestRows);
    ~PartedRead();
    PartedRead(const PartedRead &) = delete;
    PartedRead &operator=(const PartedRead &) = delete;

    // The rows of the table read: the list's length at most.
    qint64 rows() const { return m_rows; }
    // Lets others write again.
    void release();

    // The statement, and its values, that read `count` rows of the
    // statement's from `offset` on, in the statement's order.
    static QString partSql(const QString &sql);
    static QVariantList partValues(const QVariantList &values, qint64 offset, qint64 count);

private:
    PartedRead(void *handle, qint64 rows) : m_handle(handle), m_rows(rows) {}
    void *m_handle;
    qint64 m_rows;
    bool m_held = true;
};

// Begins a read transaction on the connection (an SQLite file) that sees the
// database as it is now until endReading; false when it could not.
bool beginReading(const QSqlDatabase &connection);
void endReading(const QSqlDatabase &connection);

}  // namespace db
