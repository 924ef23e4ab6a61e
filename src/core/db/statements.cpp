#include "core/db/statements.h"

#include "core/db/enginehandles.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlError>
#include <QThread>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace db {

// The statements kept for one connection, owned by its driver so that
// they go with it.
class StatementCache : public QObject {
public:
    explicit StatementCache(QSqlDriver *driver) : QObject(driver) { setObjectName(kName); }

    static StatementCache *of(const QSqlDatabase &database, bool create)
    {
        QSqlDriver *driver = database.driver();
        // Kept statements belong to the thread of their connection.
        if (!driver || driver->thread() != QThread::currentThread())
            return nullptr;
        // Found by its name: the class has no meta-object of its own.
        auto *cache = static_cast<StatementCache *>(driver->findChild<QObject *>(kName, Qt::FindDirectChildrenOnly));
        if (!cache && create && database.isOpen())
            cache = new StatementCache(driver);
        return cache;
    }

    // The kept query of the text, prepared on first use; nullptr when it is
    // in use already.
    QSqlQuery *take(const QSqlDatabase &database, const QString &sql, bool *prepared)
    {
        auto found = m_entries.find(sql);
        if (found == m_entries.end()) {
            if (m_entries.size() >= kMostKept)
                dropIdle();
            found = m_entries.emplace(sql, Entry{std::make_unique<QSqlQuery>(database), false, false}).first;
        }
        Entry &entry = found->second;
        if (entry.busy)
            return nullptr;
        entry.busy = true;
        *prepared = entry.prepared;
        return entry.query.get();
    }

    // After use: a statement that failed is prepared again next time.
    void giveBack(const QString &sql, bool keep)
    {
        const auto found = m_entries.find(sql);
        if (found == m_entries.end())
            return;
        if (!keep) {
            m_entries.erase(found);
            return;
        }
        found->second.busy = false;
        found->second.prepared = true;
    }

private:
    static inline const QString kName = QStringLiteral("db::StatementCache");

    // Texts that change with a count of rows add up; the common ones come
    // back soon enough.
    static constexpr std::size_t kMostKept = 200;

    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        bool busy;
        bool prepared;
    };

    void dropIdle()
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = it->second.busy ? std::next(it) : m_entries.erase(it);
    }

    std::unordered_map<QString, Entry> m_entries;
};

namespace {
// A statement that failed on the server stays prepared there, unless the
// server no longer knows it (its connection was opened again under it);
// letting it go would cost a round trip that fails inside the failed
// transaction. SQLite prepares again at no cost.
bool stillPrepared(Engine engine, const QSqlError &error)
{
    static const QString kUnknownStatement = QStringLiteral("26000");
    return engine == Engine::Postgres && error.type() != QSqlError::ConnectionError
        && error.nativeErrorCode() != kUnknownStatement;
}
}  // namespace

Statement::Statement(const QSqlDatabase &database, const QString &sql) : m_sql(sql), m_engine(engineOf(database))
{
    m_cache = StatementCache::of(database, true);
    if (m_cache)
        m_query = m_cache->take(database, sql, &m_prepared);
    if (!m_query) {
        m_cache = nullptr;
        m_own = std::make_unique<QSqlQuery>(database);
        m_query = m_own.get();
    }
    m_query->setForwardOnly(true);
}

Statement::~Statement()
{
    const bool keep = m_prepared && (!m_failed || stillPrepared(m_engine, m_query->lastError()));
    // The rows go, the prepared statement stays.
    m_query->finish();
    if (m_cache)
        m_cache->giveBack(m_sql, keep);
}

bool Statement::prepared()
{
    if (!m_prepared && !m_query->prepare(m_sql))
        m_failed = true;
    else
        m_prepared = true;
    return m_prepared;
}

bool Statement::exec(const QVariantList &values, QString *error)
{
    m_sqliteError.reset();
    if (refusedUnstorable(values)) {
        if (error)
            *error = m_sqliteError->text();
        return false;
    }
    if (prepared()) {
        for (int i = 0; i < values.size(); ++i)
            m_query->bindValue(i, values[i]);
        m_failed = !m_query->exec();
    }
    if (m_failed && error)
        *error = m_query->lastError().text();
    return !m_failed;
}

bool Statement::refusedUnstorable(const QVariantList &values)
{
    const QString unstorable = unstorableFigure(values);
    if (unstorable.isEmpty())
        return false;
    m_failed = true;
    m_sqliteError = QSqlError(QString(), unstorable, QSqlError::StatementError);
    return true;
}

bool Statement::run(const QVariantList &values, QList<QVariantList> *rows)
{
    if (refusedUnstorable(values))
        return false;
    if (m_engine == Engine::Sqlite && std::all_of(values.cbegin(), values.cend(), isPlainValue)) {
        if (!prepared())
            return false;
        sqlite3_stmt *statement = sqliteStatement(*m_query);
        if (statement && sqlite3_bind_parameter_count(statement) == values.size())
            return runOnSqlite(statement, values, rows);
    }
    if (!exec(values))
        return false;
    // The driver builds the record anew at each call: its width read once.
    const int columns = rows ? m_query->record().count() : 0;
    while (rows && m_query->next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(m_query->value(column));
        rows->append(row);
    }
    return true;
}

// The statement the driver prepared, bound and stepped here; the driver
// resets it before its own next run.
bool Statement::runOnSqlite(sqlite3_stmt *statement, const QVariantList &values, QList<QVariantList> *rows)
{
    m_sqliteError.reset();
    sqlite3_reset(statement);
    SqliteBinder binder(statement);
    int result = binder.bind(values) ? SQLITE_OK : SQLITE_MISUSE;
    if (result == SQLITE_OK) {
        const int columns = sqlite3_column_count(statement);
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!rows)
                continue;
            QVariantList row;
            row.reserve(columns);
            for (int column = 0; column < columns; ++column)
                row.append(sqliteValue(statement, column));
            rows->append(row);
        }
    }
    m_failed = result != SQLITE_DONE;
    if (m_failed)
        m_sqliteError = QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))),
                                  QSqlError::StatementError, QString::number(result));
    sqlite3_reset(statement);
    return !m_failed;
}

QSqlError Statement::error() const
{
    return m_sqliteError ? *m_sqliteError : m_query->lastError();
}

void releaseStatements(const QSqlDatabase &database)
{
    delete StatementCache::of(database, false);
}

bool analyze(const QSqlDatabase &database, const QStringList &tables, QString *error)
{
    // Fixed statements that the server need not prepare.
    QSqlQuery query(database);
    QStringList statements;
    for (const QString &table : tables.isEmpty() ? database.tables() : tables)
        statements << QStringLiteral("ANALYZE ") + table;
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

}  // namespace db
