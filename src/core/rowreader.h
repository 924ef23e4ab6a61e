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

}  // namespace db
