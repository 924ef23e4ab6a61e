#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// Reads the rows of a statement straight from the engine's own client
// library (SQLite's, the server's), cell by cell, without a QVariant or a
// text of its own per cell: for lists of many rows. Values are bound as
// with db::exec.
struct pg_conn;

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
    // The same on a connection of the server's client library.
    RowReader(pg_conn *connection, const QString &sql, const QVariantList &values = {});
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

// The reason a reader gives for a failure, without the words that say a
// list could not be read: for a statement that reads no list.
QString failureReason(const QString &error);

// A long statement read in parts at once, each part by a connection of its
// own on a thread of its own, every part seeing the database as it was at
// one moment: on an SQLite file the lead connection holds the write lock
// while the readers begin, on the server the readers take up the lead's
// snapshot. The parts join, in order, into exactly the statement's rows. A
// statement better read whole is read whole by the lead, as one part.
class PartedRead {
public:
    struct Part {
        int index = 0;            // in the statement's order, from 0
        qint64 expectedRows = 0;  // room to make for; 0 when not known
        bool whole = false;       // the statement's every row
        std::function<bool()> stopped;  // polled while reading: another part failed, or the caller stopped
    };
    // Reads a part's rows, on the thread that read them; the Turkish
    // reason when it could not, empty otherwise. Parts come in any order.
    using ReadPart = std::function<QString(RowReader &rows, const Part &part)>;

    struct Plan {
        int readers = 4;
        // A shorter list is read whole.
        qint64 fewestRows = 20000;
        // A short first part shows the top of a list at once; none when 0.
        qint64 firstPartRows = 0;
        // Parts by a reader, so that one done early takes the next.
        int partsPerReader = 2;
        // An integer column of the statement, unique and in ascending order
        // in it: the parts are then ranges of it, not rows skipped; the
        // table it is of, where the statement reads one.
        QString key;
        QString keyTable;
        // With a key: the key's values where the parts after the first
        // begin (ascending), in place of cuts the read makes itself; a
        // reader of the parts keeps to ranges it chose.
        std::optional<std::vector<qint64>> keyCuts;
    };

    // Reads the statement on connections like `source` (the name of an
    // open connection to a file or a server), the lead on this thread; the
    // Turkish reason when it failed or `stopped` said so, empty otherwise.
    // Read whole: not an SQLite file nor the server, fewer rows than the
    // plan's, another connection writing to the file at the moment, or (by
    // rows skipped) a statement whose parts would not be read in one order
    // by one plan (a join, a grouping, a sort of ties).
    static QString read(const QString &source, const QString &sql, const QVariantList &values, const Plan &plan,
                        const ReadPart &readPart, const std::function<bool()> &stopped);
};

}  // namespace db
