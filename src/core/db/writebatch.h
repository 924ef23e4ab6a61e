#pragma once

#include "core/db/database.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace db {

// A write transaction whose statements reach the server together. On
// PostgreSQL the begin with the table's lock and every statement added
// wait in the batch; they go with the next statement whose rows are read,
// or with the commit, pipelined as one message: one round trip for them
// all, whatever their number. On SQLite, where a statement costs no round
// trip, the transaction begins at once (for writing) and each statement
// runs when it is added, as db::run would run it. Values are bound on
// both. Statements with values are kept prepared for the connection, as
// db::Statement keeps them. Rolls back unless committed.
//
// Whatever runs on the connection outside the batch must come after
// flush(), or it would overtake what waits.
// Whether the server rolled a transaction back to break a lock cycle or a
// conflict of two writers: the same transaction, run again, may succeed.
bool brokeLockCycle(const QSqlError &error);

class WriteBatch {
public:
    // Queues for the table from the start, as Transaction(database,
    // lockedTable) does; with no table, only begins (for writing).
    WriteBatch(QSqlDatabase database, const QString &lockedTable);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // A statement whose result is not read. False once a statement has
    // failed (at once on SQLite, at the next flush on the server).
    bool add(const QString &sql, const QVariantList &values = {});
    bool add(const Bound &statement) { return add(statement.sql, statement.values); }
    // Sends what waits with this statement and gives its rows (each as its
    // values; the server's as text, NULL as a null value).
    std::optional<QList<QVariantList>> rows(const QString &sql, const QVariantList &values = {});
    // A statement whose rows are read later: *rows gets them (as rows()
    // gives them) once it has been sent, at once on SQLite, with the next
    // rows(), flush() or commit() on the server. Several reads thus cost
    // one round trip. False once a statement has failed.
    bool read(const QString &sql, const QVariantList &values, QList<QVariantList> *rows);
    bool read(const Bound &statement, QList<QVariantList> *rows) { return read(statement.sql, statement.values, rows); }
    // Makes other writers of the table wait until the batch ends, as
    // Dialect::lockTable does: on the server the lock waits in the batch;
    // on SQLite the batch holds the one write lock already.
    bool lock(const QString &table);
    // Sends what waits. False when a statement failed.
    bool flush();
    // Sends what waits with the commit.
    bool commit();
    // The same, without waiting for the answer: the server works on it
    // while the caller prepares what comes next. settle() reads the answer
    // (and so does anything else the batch sends or its end); nothing else
    // may use the connection before. On SQLite the same as commit().
    bool commitLater();
    // Whether what commitLater() sent was committed, once its answer is read.
    bool settle();

    // The SQL of the batch's connection, and the connection.
    Dialect dialect() const { return Dialect::of(m_database); }
    const QSqlDatabase &database() const { return m_database; }

    // Why the first failure happened: the server's code and text.
    const QSqlError &error() const { return m_error; }
    // Whether a failed commit may have taken effect all the same: it was
    // sent to the server and no answer says it failed (the connection broke
    // before the answer came, or the server ended the session there).
    bool commitMayHaveRun() const { return m_commitMayHaveRun; }

private:
    struct Queued {
        QByteArray sql;
        QByteArray name;       // kept prepared under this name; empty: unnamed
        bool prepare = false;  // prepared in this batch first
        std::vector<std::string> texts;
        std::vector<bool> nulls;
        QList<QVariantList> *rows = nullptr;  // where its rows go; null: not read
    };

    void queue(const QString &sql, const QVariantList &values, QList<QVariantList> *rows = nullptr);
    bool runLocally(const QString &sql, const QVariantList &values, QList<QVariantList> *rows);
    bool send();
    bool sendToServer();
    // sendToServer() in two halves: the message, then its answer.
    bool sendQueued();
    bool collect();
    void failLocally(const QSqlError &error);

    QSqlDatabase m_database;
    pg_conn *m_server = nullptr;  // null on SQLite
    std::optional<Transaction> m_local;  // SQLite's transaction
    class KeptStatements *m_kept = nullptr;  // the server's statements of the connection
    std::vector<Queued> m_queued;
    // What the server answers, in order: a statement's prepare, then its run.
    struct Answer {
        size_t statement;
        bool prepare;
    };
    std::vector<Answer> m_answers;
    bool m_awaited = false;  // sent, its answer not yet read
    bool m_sentAll = false;
    bool m_synced = false;
    bool m_endsWithCommit = false;
    bool m_failed = false;
    bool m_committed = false;
    bool m_commitMayHaveRun = false;
    QSqlError m_error;
};

}  // namespace db
