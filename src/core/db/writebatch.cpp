#include "core/db/writebatch.h"

#include "core/db/enginehandles.h"
#include "core/db/statements.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <unordered_map>

namespace db {

bool brokeLockCycle(const QSqlError &error)
{
    static const QStringList codes{QStringLiteral("40001"), QStringLiteral("40P01")};
    return codes.contains(error.nativeErrorCode());
}

namespace {

// A failure the server answered, with its code; without one the client
// library made it up because the connection broke.
QSqlError serverError(const PGresult *result)
{
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return QSqlError(QString(), QString::fromUtf8(PQresultErrorMessage(result)).trimmed(),
                     state ? QSqlError::StatementError : QSqlError::ConnectionError,
                     state ? QString::fromLatin1(state) : QString());
}

QSqlError connectionError(PGconn *connection)
{
    const QString text = connection ? QString::fromUtf8(PQerrorMessage(connection)).trimmed() : QString();
    return QSqlError(QString(), text.isEmpty() ? QStringLiteral("Veritabanı bağlantısı açık değil.") : text,
                     QSqlError::ConnectionError);
}

bool isLost(PGconn *connection)
{
    return PQstatus(connection) == CONNECTION_BAD;
}

const QString kUnknownStatement = QStringLiteral("26000");

}  // namespace

// The names of the statements prepared on the server for the connection,
// owned by its driver: parsing and planning a statement again for every
// sale costs the server more than running it. A connection opened again
// under the same driver starts with none.
class KeptStatements : public QObject {
public:
    static KeptStatements *of(const QSqlDatabase &database, PGconn *connection)
    {
        QSqlDriver *driver = database.driver();
        if (!driver || driver->thread() != QThread::currentThread())
            return nullptr;
        auto *kept = static_cast<KeptStatements *>(driver->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (!kept)
            kept = new KeptStatements(driver);
        if (kept->m_connection != connection || kept->m_session != PQbackendPID(connection)) {
            kept->forget();
            kept->m_connection = connection;
            kept->m_session = PQbackendPID(connection);
        }
        return kept;
    }

    // The statement's name, and whether it is still to be prepared; empty
    // when no more are kept.
    QByteArray nameOf(const QByteArray &sql, bool *prepare)
    {
        const auto found = m_names.find(sql);
        if (found != m_names.end()) {
            *prepare = !found->second.prepared;
            return found->second.name;
        }
        if (m_names.size() >= kMostKept)
            return {};
        *prepare = true;
        const QByteArray name = "dalvex_batch_" + QByteArray::number(++m_count);
        m_names.emplace(sql, Entry{name, false});
        return name;
    }

    void prepared(const QByteArray &sql) { m_names[sql].prepared = true; }
    bool isPrepared(const QByteArray &sql) const
    {
        const auto found = m_names.find(sql);
        return found != m_names.end() && found->second.prepared;
    }
    void forget() { m_names.clear(); }

private:
    explicit KeptStatements(QSqlDriver *driver) : QObject(driver) { setObjectName(kName); }

    static inline const QString kName = QStringLiteral("db::KeptStatements");
    // Texts that change with a count of rows would add up.
    static constexpr std::size_t kMostKept = 100;

    struct Entry {
        QByteArray name;
        bool prepared;
    };
    std::unordered_map<QByteArray, Entry> m_names;
    PGconn *m_connection = nullptr;
    int m_session = 0;
    int m_count = 0;
};

WriteBatch::WriteBatch(QSqlDatabase database, const QString &lockedTable) : m_database(std::move(database))
{
    if (engineOf(m_database) == Engine::Sqlite) {
        m_local.emplace(m_database, lockedTable);
        if (!m_local->isActive())
            failLocally(QSqlError(QString(), m_local->error(), QSqlError::TransactionError));
        return;
    }
    m_server = m_database.isOpen() ? serverHandle(m_database) : nullptr;
    if (!m_server) {
        m_failed = true;
        m_error = connectionError(nullptr);
        return;
    }
    m_kept = KeptStatements::of(m_database, m_server);
    queue(QStringLiteral("BEGIN"), {});
    if (!lockedTable.isEmpty())
        queue(Dialect::lockTableSql(lockedTable), {});
}

WriteBatch::~WriteBatch()
{
    // A commit sent and not yet answered is answered first.
    settle();
    if (!m_server || m_committed || isLost(m_server))
        return;
    // A statement the writer ran outside the batch may still be open.
    takeDriverLeftovers(m_server);
    const PGTransactionStatusType status = PQtransactionStatus(m_server);
    if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR)
        m_database.rollback();
}

void WriteBatch::failLocally(const QSqlError &error)
{
    m_failed = true;
    m_error = error;
}

void WriteBatch::queue(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    Queued statement;
    statement.sql = serverMarks(sql);
    statement.rows = rows;
    statement.texts.reserve(size_t(values.size()));
    for (const QVariant &value : values) {
        const bool null = isNullValue(value);
        statement.nulls.push_back(null);
        statement.texts.push_back(null ? std::string() : serverText(value));
    }
    // A statement without values has nothing to plan. Whether it is still
    // to be prepared is told when it is sent, after the answer of a batch
    // sent before.
    if (m_kept && !values.isEmpty()) {
        bool prepare = false;
        statement.name = m_kept->nameOf(statement.sql, &prepare);
    }
    m_queued.push_back(std::move(statement));
}

bool WriteBatch::add(const QString &sql, const QVariantList &values)
{
    return read(sql, values, nullptr);
}

bool WriteBatch::read(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    if (m_failed)
        return false;
    if (rows)
        rows->clear();
    if (!m_server)
        return runLocally(sql, values, rows);
    queue(sql, values, rows);
    return true;
}

std::optional<QList<QVariantList>> WriteBatch::rows(const QString &sql, const QVariantList &values)
{
    QList<QVariantList> rows;
    if (!read(sql, values, &rows) || !flush())
        return std::nullopt;
    return rows;
}

bool WriteBatch::runLocally(const QString &sql, const QVariantList &values, QList<QVariantList> *rows)
{
    Statement statement(m_database, sql);
    if (statement.run(values, rows))
        return true;
    failLocally(statement.error());
    return false;
}

bool WriteBatch::lock(const QString &table)
{
    return !m_server || add(Dialect::lockTableSql(table));
}

bool WriteBatch::flush()
{
    return m_server ? send() : !m_failed;
}

bool WriteBatch::commit()
{
    if (m_failed)
        return false;
    if (!m_server) {
        // A commit that fails on the file is rolled back.
        m_committed = m_local->commit();
        if (!m_committed) {
            failLocally(QSqlError(QString(), m_local->error(), QSqlError::TransactionError));
        }
        return m_committed;
    }
    queue(QStringLiteral("COMMIT"), {});
    m_committed = send();
    return m_committed;
}

bool WriteBatch::commitLater()
{
    if (!m_server)
        return commit();
    if (m_failed)
        return false;
    queue(QStringLiteral("COMMIT"), {});
    m_committed = true;
    if (!sendQueued()) {
        m_committed = false;
        m_queued.clear();
        return false;
    }
    return true;
}

bool WriteBatch::settle()
{
    if (!m_server)
        return m_committed;
    if (m_awaited && !collect())
        m_committed = false;
    return m_committed;
}

bool WriteBatch::send()
{
    if (m_failed) {
        m_queued.clear();
        return false;
    }
    if (m_queued.empty())
        return true;
    const bool sent = sendToServer();
    m_queued.clear();
    m_answers.clear();
    return sent;
}

// Every statement waiting goes out in one pipeline closed by one sync: the
// server answers them all in one message. After a failure it skips the
// rest up to the sync; the transaction is then rolled back.
bool WriteBatch::sendToServer()
{
    return sendQueued() && collect();
}

bool WriteBatch::sendQueued()
{
    m_endsWithCommit = m_queued.back().sql == "COMMIT";
    takeDriverLeftovers(m_server);
    if (!PQenterPipelineMode(m_server)) {
        failLocally(connectionError(m_server));
        return false;
    }
    m_answers.clear();
    m_sentAll = true;
    // One queued twice is prepared by the first.
    for (Queued &statement : m_queued)
        statement.prepare = !statement.name.isEmpty() && !m_kept->isPrepared(statement.sql)
                            && std::none_of(m_queued.data(), &statement, [&](const Queued &queued) {
                                   return queued.prepare && queued.name == statement.name;
                               });
    for (size_t index = 0; index < m_queued.size() && m_sentAll; ++index) {
        const Queued &statement = m_queued[index];
        std::vector<const char *> values;
        values.reserve(statement.texts.size());
        for (size_t i = 0; i < statement.texts.size(); ++i)
            values.push_back(statement.nulls[i] ? nullptr : statement.texts[i].c_str());
        const int count = int(values.size());
        if (statement.prepare) {
            m_sentAll = PQsendPrepare(m_server, statement.name.constData(), statement.sql.constData(), count, nullptr);
            if (m_sentAll)
                m_answers.push_back({index, true});
        }
        if (m_sentAll) {
            m_sentAll = statement.name.isEmpty()
                            ? PQsendQueryParams(m_server, statement.sql.constData(), count, nullptr, values.data(),
                                                nullptr, nullptr, 0)
                            : PQsendQueryPrepared(m_server, statement.name.constData(), count, values.data(), nullptr,
                                                  nullptr, 0);
            if (m_sentAll)
                m_answers.push_back({index, false});
        }
    }
    m_synced = PQpipelineSync(m_server) == 1;
    if (!m_sentAll || !m_synced)
        failLocally(connectionError(m_server));
    // The sync has sent the message: the server works on it from here on.
    m_awaited = true;
    return true;
}

// What the server answered; a statement it failed stops the rest. The
// commit did not happen when a statement before it failed, or when the
// server refused the commit itself and went on; when it ended the session
// there, or no answer came, nobody can tell.
bool WriteBatch::collect()
{
    if (!m_awaited)
        return !m_failed;
    m_awaited = false;
    bool notCommitted = false;
    for (const Answer &answer : m_answers) {
        if (isLost(m_server))
            break;
        PGresult *result = PQgetResult(m_server);
        if (!result)
            break;
        const size_t index = answer.statement;
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_FATAL_ERROR) {
            const QSqlError error = serverError(result);
            if (!m_failed)
                failLocally(error);
            if (error.nativeErrorCode() == kUnknownStatement && m_kept)
                m_kept->forget();
            const bool beforeCommit = index + 1 < m_queued.size();
            const char *severity = PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED);
            if (error.type() != QSqlError::ConnectionError
                && (beforeCommit || (severity && qstrcmp(severity, "ERROR") == 0)))
                notCommitted = true;
        } else if (answer.prepare) {
            if (status == PGRES_COMMAND_OK && m_kept)
                m_kept->prepared(m_queued[index].sql);
        } else if (status == PGRES_TUPLES_OK && m_queued[index].rows) {
            appendServerRows(result, m_queued[index].rows);
        }
        PQclear(result);
        // Each statement's answer ends with an empty result.
        while (!isLost(m_server) && (result = PQgetResult(m_server)))
            PQclear(result);
    }
    if (!isLost(m_server)) {
        // The sync's own result, then the connection is as the driver left it.
        while (PGresult *result = PQgetResult(m_server)) {
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync || isLost(m_server))
                break;
        }
        PQexitPipelineMode(m_server);
    }
    if (isLost(m_server) && !m_failed)
        failLocally(connectionError(m_server));
    if (m_failed && m_endsWithCommit)
        m_commitMayHaveRun = m_synced && m_sentAll && !notCommitted;
    m_queued.clear();
    m_answers.clear();
    return !m_failed;
}

}  // namespace db
