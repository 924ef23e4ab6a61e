#include "core/db/rowreader.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "platform/scopedconnection.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QSqlError>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace db {

namespace {

// What every failure of the readers begins with.
const QString kUnread = QStringLiteral("Liste okunamadı: ");

QString failure(const char *text)
{
    return kUnread + QString::fromUtf8(text).trimmed();
}

}  // namespace

QVariant Cell::toVariant() const
{
    switch (type) {
    case Type::Null:
        return {};
    case Type::Integer:
        return integer;
    case Type::Real:
        return real;
    case Type::Text:
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return {};
}

class RowReader::Engine {
public:
    virtual ~Engine() = default;
    virtual int fields() const = 0;
    virtual QString fieldName(int field) const = 0;
    virtual int size() const { return -1; }
    virtual bool next(QString *error) = 0;
    virtual Cell cell(int field) const = 0;
};

namespace {

class SqliteRows final : public RowReader::Engine {
public:
    SqliteRows(sqlite3 *handle, const QString &sql, const QVariantList &values, QString *error) : m_handle(handle)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
            *error = failure(sqlite3_errmsg(handle));
            return;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            int bound = SQLITE_OK;
            switch (isNullValue(value) ? QMetaType::UnknownType : value.metaType().id()) {
            case QMetaType::UnknownType:
                bound = sqlite3_bind_null(m_statement, i + 1);
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                bound = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                bound = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
                break;
            default: {
                const QByteArray bytes = value.toString().toUtf8();
                bound = sqlite3_bind_text(m_statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            }
            if (bound != SQLITE_OK) {
                *error = failure(sqlite3_errmsg(handle));
                return;
            }
        }
    }
    ~SqliteRows() override { sqlite3_finalize(m_statement); }

    int fields() const override { return m_statement ? sqlite3_column_count(m_statement) : 0; }
    QString fieldName(int field) const override { return QString::fromUtf8(sqlite3_column_name(m_statement, field)); }

    bool next(QString *error) override
    {
        if (!m_statement)
            return false;
        const int stepped = sqlite3_step(m_statement);
        if (stepped == SQLITE_ROW)
            return true;
        if (stepped != SQLITE_DONE)
            *error = failure(sqlite3_errmsg(m_handle));
        return false;
    }

    Cell cell(int field) const override
    {
        Cell cell;
        switch (sqlite3_column_type(m_statement, field)) {
        case SQLITE_INTEGER:
            cell.type = Cell::Type::Integer;
            cell.integer = sqlite3_column_int64(m_statement, field);
            break;
        case SQLITE_FLOAT:
            cell.type = Cell::Type::Real;
            cell.real = sqlite3_column_double(m_statement, field);
            break;
        case SQLITE_NULL:
            break;
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, field));
            cell.type = Cell::Type::Text;
            cell.text = std::string_view(text ? text : "", size_t(sqlite3_column_bytes(m_statement, field)));
            break;
        }
        }
        return cell;
    }

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
};

// The server's rows one at a time (single-row mode): the first come while
// the rest are still on their way, and no result holds them all at once.
class ServerRows final : public RowReader::Engine {
public:
    ServerRows(PGconn *connection, const QString &sql, const QVariantList &values, QString *error)
        : m_connection(connection)
    {
        std::vector<std::string> texts;
        texts.reserve(size_t(values.size()));
        std::vector<const char *> pointers;
        for (const QVariant &value : values) {
            texts.push_back(serverText(value));
            pointers.push_back(isNullValue(value) ? nullptr : texts.back().c_str());
        }
        takeDriverLeftovers(connection);
        const QByteArray text = serverMarks(sql);
        if (!PQsendQueryParams(connection, text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                               nullptr, 0)) {
            *error = failure(PQerrorMessage(connection));
            return;
        }
        m_sent = true;
        PQsetSingleRowMode(connection);
        // The first result tells the fields, with the first row if any.
        fetch(error);
        m_first = true;
    }

    ~ServerRows() override
    {
        PQclear(m_result);
        if (!m_sent)
            return;
        // Rows not read are not waited for.
        if (!m_done) {
            if (PGcancel *cancel = PQgetCancel(m_connection)) {
                char buffer[256];
                PQcancel(cancel, buffer, sizeof buffer);
                PQfreeCancel(cancel);
            }
        }
        while (PGresult *rest = PQgetResult(m_connection))
            PQclear(rest);
    }

    int fields() const override { return m_fields; }
    QString fieldName(int field) const override { return m_names.value(field); }

    bool next(QString *error) override
    {
        if (m_first) {
            m_first = false;
            return m_row;
        }
        fetch(error);
        return m_row;
    }

    Cell cell(int field) const override
    {
        Cell cell;
        if (!m_row || PQgetisnull(m_result, 0, field))
            return cell;
        const char *text = PQgetvalue(m_result, 0, field);
        const size_t length = size_t(PQgetlength(m_result, 0, field));
        switch (m_kinds[size_t(field)]) {
        case Kind::Integer:
            if (std::from_chars(text, text + length, cell.integer).ec == std::errc())
                cell.type = Cell::Type::Integer;
            break;
        case Kind::Real:
            if (std::from_chars(text, text + length, cell.real).ec == std::errc())
                cell.type = Cell::Type::Real;
            break;
        case Kind::Text:
            cell.type = Cell::Type::Text;
            cell.text = std::string_view(text, length);
            break;
        }
        return cell;
    }

private:
    enum class Kind { Integer, Real, Text };

    void fetch(QString *error)
    {
        PQclear(m_result);
        m_result = nullptr;
        m_row = false;
        if (m_done)
            return;
        m_result = PQgetResult(m_connection);
        const ExecStatusType status = m_result ? PQresultStatus(m_result) : PGRES_TUPLES_OK;
        if (status == PGRES_SINGLE_TUPLE) {
            m_row = true;
        } else {
            if (status != PGRES_TUPLES_OK)
                *error = failure(PQresultErrorMessage(m_result));
            m_done = true;
        }
        if (m_result && m_names.isEmpty())
            describe();
    }

    void describe()
    {
        // Type numbers of the server's built-in types.
        constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;
        m_fields = PQnfields(m_result);
        for (int i = 0; i < m_fields; ++i) {
            m_names << QString::fromUtf8(PQfname(m_result, i));
            const Oid type = PQftype(m_result, i);
            m_kinds.push_back(type == kInt8 || type == kInt2 || type == kInt4                ? Kind::Integer
                              : type == kFloat4 || type == kFloat8 || type == kNumeric ? Kind::Real
                                                                                         : Kind::Text);
        }
    }

    PGconn *m_connection;
    PGresult *m_result = nullptr;
    bool m_sent = false;
    bool m_done = false;
    bool m_row = false;
    bool m_first = false;
    int m_fields = 0;
    QStringList m_names;
    std::vector<Kind> m_kinds;
};

}  // namespace

bool connectionLost(const QSqlDatabase &database)
{
    const PGconn *connection = serverHandle(database);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

RowReader::RowReader(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    if (!database.isOpen()) {
        m_error = kUnread + QStringLiteral("veritabanı açık değil.");
        return;
    }
    if (sqlite3 *handle = sqliteHandle(database))
        m_engine = std::make_unique<SqliteRows>(handle, sql, values, &m_error);
    else if (PGconn *connection = serverHandle(database))
        m_engine = std::make_unique<ServerRows>(connection, sql, values, &m_error);
    else
        m_error = kUnread + QStringLiteral("bu veritabanı türü desteklenmiyor.");
}

RowReader::RowReader(PGconn *connection, const QString &sql, const QVariantList &values)
{
    if (PQstatus(connection) != CONNECTION_OK)
        m_error = failure(PQerrorMessage(connection));
    else
        m_engine = std::make_unique<ServerRows>(connection, sql, values, &m_error);
}

RowReader::~RowReader() = default;

int RowReader::fieldIndex(const QString &name) const
{
    if (!m_engine)
        return -1;
    for (int i = 0; i < m_engine->fields(); ++i) {
        if (m_engine->fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowReader::size() const
{
    return m_engine ? m_engine->size() : -1;
}

bool RowReader::next()
{
    return m_engine && m_error.isEmpty() && m_engine->next(&m_error);
}

Cell RowReader::cell(int field) const
{
    return m_engine->cell(field);
}

QString failureReason(const QString &error)
{
    return error.startsWith(kUnread) ? error.mid(kUnread.size()) : error;
}

namespace {

const QString kStopped = kUnread + QStringLiteral("okuma durduruldu.");

QString connectionFailure(const QSqlDatabase &connection)
{
    return kUnread + connection.lastError().text();
}

// A reading's connection: Qt's to an SQLite file, or a kept one to the
// server.
struct Link {
    QSqlDatabase file;
    PGconn *server = nullptr;
};

std::unique_ptr<RowReader> rowsOn(const Link &link, const QString &sql, const QVariantList &values = {})
{
    return link.server ? std::make_unique<RowReader>(link.server, sql, values)
                       : std::make_unique<RowReader>(link.file, sql, values);
}

// The readers' connections to the server, kept open between reads: a new
// one costs the server a process of its own, tens of milliseconds, and
// comes with nothing of the tables known yet.
class ServerConnections {
public:
    static ServerConnections &shared()
    {
        static ServerConnections connections;
        return connections;
    }

    ~ServerConnections()
    {
        for (auto &[address, idle] : m_idle)
            PQfinish(idle.connection);
    }

    // The address of the database of a Qt connection, as its driver makes
    // it, with its texts and dates read as the driver reads them.
    static QByteArray addressOf(const QSqlDatabase &database)
    {
        const auto quoted = [](const QString &value) {
            QString text = value;
            text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
            return QStringLiteral("'%1'").arg(text);
        };
        // The connection's own server options (its statement timeout) go
        // with the date style: of two "options" the server takes the last.
        QString options = QStringLiteral("-c DateStyle=ISO");
        QStringList connectOptions;
        for (const QString &option : database.connectOptions().split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = option.trimmed();
            if (trimmed.startsWith(QLatin1String("options="))) {
                QString value = trimmed.mid(8);
                if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
                    value = value.mid(1, value.size() - 2);
                options += u' ' + value;
            } else {
                connectOptions << trimmed;
            }
        }
        QStringList parts{QStringLiteral("client_encoding='UTF8'"), QStringLiteral("options=") + quoted(options)};
        if (!database.hostName().isEmpty())
            parts << QStringLiteral("host=") + quoted(database.hostName());
        if (database.port() > 0)
            parts << QStringLiteral("port=%1").arg(database.port());
        if (!database.databaseName().isEmpty())
            parts << QStringLiteral("dbname=") + quoted(database.databaseName());
        if (!database.userName().isEmpty())
            parts << QStringLiteral("user=") + quoted(database.userName());
        if (!database.password().isEmpty())
            parts << QStringLiteral("password=") + quoted(database.password());
        parts << connectOptions;
        return parts.join(u' ').toUtf8();
    }

    // An idle one, or a new one (which may have failed: PQstatus). One
    // idle for a while is tried first: the server may have been restarted.
    PGconn *take(const QByteArray &address)
    {
        constexpr qint64 kTrustedIdleMs = 10000;
        for (;;) {
            Idle idle;
            {
                const QMutexLocker locked(&m_mutex);
                const auto found = m_idle.find(address);
                if (found == m_idle.end())
                    break;
                idle = found->second;
                m_idle.erase(found);
            }
            if (idle.since.elapsed() < kTrustedIdleMs)
                return idle.connection;
            PGresult *tried = PQexec(idle.connection, "");
            const bool sound = PQresultStatus(tried) == PGRES_EMPTY_QUERY;
            PQclear(tried);
            if (sound)
                return idle.connection;
            PQfinish(idle.connection);
        }
        return PQconnectdb(address.constData());
    }

    // Kept when it is sound and idle and there are not enough kept already.
    void give(const QByteArray &address, PGconn *connection)
    {
        constexpr size_t kKept = 6;  // a lead and four readers, and one read beside them
        if (PQstatus(connection) == CONNECTION_OK && PQtransactionStatus(connection) == PQTRANS_IDLE) {
            const QMutexLocker locked(&m_mutex);
            if (m_idle.count(address) < kKept) {
                Idle idle{connection, {}};
                idle.since.start();
                m_idle.emplace(address, idle);
                return;
            }
        }
        PQfinish(connection);
    }

    // Closes the idle ones: the server dropped them all at once (a restart).
    void forget(const QByteArray &address)
    {
        std::vector<PGconn *> dropped;
        {
            const QMutexLocker locked(&m_mutex);
            const auto [first, last] = m_idle.equal_range(address);
            for (auto idle = first; idle != last; ++idle)
                dropped.push_back(idle->second.connection);
            m_idle.erase(first, last);
        }
        for (PGconn *connection : dropped)
            PQfinish(connection);
    }

private:
    struct Idle {
        PGconn *connection = nullptr;
        QElapsedTimer since;
    };
    QMutex m_mutex;
    std::multimap<QByteArray, Idle> m_idle;
};

bool run(sqlite3 *handle, const char *sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Statements without values on the server, several in one round trip; the
// last one's result, null when one of them failed.
struct ServerResult {
    PGresult *result = nullptr;
    explicit ServerResult(PGconn *connection, const QByteArray &sql)
    {
        takeDriverLeftovers(connection);
        result = PQexec(connection, sql.constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            PQclear(result);
            result = nullptr;
        }
    }
    ~ServerResult() { PQclear(result); }
    ServerResult(const ServerResult &) = delete;
    ServerResult &operator=(const ServerResult &) = delete;
    explicit operator bool() const { return result != nullptr; }
};

// Every part reads in one order by one plan: a sort never gives ties in
// another order (a bounded sort keeps other ties than a whole one), no
// scan starts where another scan of the table is, no workers share a scan.
constexpr char kServerPartSettings[] =
    "SELECT set_config('enable_sort', 'off', true), set_config('max_parallel_workers_per_gather', '0', true),"
    " set_config('synchronize_seqscans', 'off', true)";
constexpr char kServerBegin[] = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

// The statement as a subquery: without a closing ";", and a closing line
// comment ends before the bracket that follows.
QString subquery(const QString &sql)
{
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    return QStringLiteral("(%1\n) AS parca").arg(statement);
}

enum class Engine { Sqlite, Server };

// One part: rows skipped, from `from` to before `to`, or the key's values
// in that range; an open end reads on to the end.
struct Span {
    std::optional<qint64> from;
    std::optional<qint64> to;
    qint64 expectedRows = 0;
};

struct Statement {
    QString sql;
    QVariantList values;
};

Statement partStatement(Engine engine, const QString &sql, const QVariantList &values, const QString &key,
                        const Span &span)
{
    Statement part{QStringLiteral("SELECT * FROM ") + subquery(sql), values};
    if (key.isEmpty()) {
        const qint64 offset = span.from.value_or(0);
        part.sql += QStringLiteral(" LIMIT ? OFFSET ?");
        // No limit: SQLite's -1, the server's NULL.
        part.values << (span.to ? QVariant(*span.to - offset) : engine == Engine::Sqlite ? QVariant(-1) : QVariant())
                    << offset;
        return part;
    }
    QStringList bounds;
    if (span.from) {
        bounds << key + QStringLiteral(" >= ?");
        part.values << *span.from;
    }
    if (span.to) {
        bounds << key + QStringLiteral(" < ?");
        part.values << *span.to;
    }
    if (!bounds.isEmpty())
        part.sql += QStringLiteral(" WHERE ") + bounds.join(QStringLiteral(" AND "));
    return part;
}

// The table SQLite reads the statement's parts from, when it reads them as
// one scan of one table in the order it walks the table or an index, with
// nothing sorted or grouped first: then a part skips the rows before it
// cheaply and reads only its own. Empty otherwise.
QString scannedTable(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    const Statement part = partStatement(Engine::Sqlite, sql, values, {}, Span{0, 0});
    RowReader plan(database, QStringLiteral("EXPLAIN QUERY PLAN ") + part.sql, part.values);
    int steps = 0;
    QString table;
    while (plan.next()) {
        const std::string_view detail = plan.cell(3).text;
        const bool scan = (detail.starts_with("SCAN ") || detail.starts_with("SEARCH "))
                          && detail.find("TEMP B-TREE") == std::string_view::npos
                          && detail.find("AUTOMATIC") == std::string_view::npos;
        const std::string_view name = detail.substr(std::min(detail.find(' ') + 1, detail.size()));
        table = ++steps == 1 && scan ? QString::fromUtf8(name.substr(0, name.find(' '))) : QString();
    }
    return !plan.failed() && steps == 1 ? table : QString();
}

// A server plan as far as the order of its rows goes: its nodes, the table,
// the index and the sort keys; `plain` when it reads one table with
// nothing joined or grouped.
struct ServerPlan {
    QString shape;
    QString table;
    QStringList sortKeys;
    double rows = 0;
    bool plain = true;

    void describe(const QJsonObject &node)
    {
        static const QStringList kReadsOneTable{
            QStringLiteral("Result"),          QStringLiteral("Subquery Scan"),           QStringLiteral("Seq Scan"),
            QStringLiteral("Index Scan"),      QStringLiteral("Index Only Scan"),  QStringLiteral("Bitmap Heap Scan"),
            QStringLiteral("Bitmap Index Scan"), QStringLiteral("BitmapAnd"),      QStringLiteral("BitmapOr"),
            QStringLiteral("Sort"),            QStringLiteral("Incremental Sort")};
        const QString type = node.value(QStringLiteral("Node Type")).toString();
        const QString relation = node.value(QStringLiteral("Relation Name")).toString();
        plain = plain && kReadsOneTable.contains(type);
        if (!relation.isEmpty()) {
            plain = plain && (table.isEmpty() || table == relation);
            table = relation;
        }
        QStringList keys;
        for (const QJsonValue key : node.value(QStringLiteral("Sort Key")).toArray())
            keys << key.toString();
        sortKeys << keys;
        shape += QStringList{type, relation, node.value(QStringLiteral("Index Name")).toString(),
                             node.value(QStringLiteral("Scan Direction")).toString(), keys.join(u',')}
                     .join(u'/')
                 + u'(';
        for (const QJsonValue child : node.value(QStringLiteral("Plans")).toArray())
            describe(child.toObject());
        shape += u')';
    }
};

std::optional<ServerPlan> serverPlan(PGconn *lead, const Statement &statement, QString *failure)
{
    RowReader explained(lead, QStringLiteral("EXPLAIN (FORMAT JSON) ") + statement.sql, statement.values);
    if (!explained.next()) {
        *failure = explained.error();
        return std::nullopt;
    }
    const std::string_view text = explained.cell(0).text;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())));
    // Read to the end: a result left unread is cancelled, which costs a
    // connection of its own.
    while (explained.next()) {
    }
    QJsonObject top = json.array().at(0).toObject().value(QStringLiteral("Plan")).toObject();
    // The parts' limits aside (the server leaves out a limit of none).
    while (top.value(QStringLiteral("Node Type")).toString() == QLatin1String("Limit"))
        top = top.value(QStringLiteral("Plans")).toArray().at(0).toObject();
    if (top.isEmpty())
        return std::nullopt;
    ServerPlan plan;
    plan.rows = top.value(QStringLiteral("Plan Rows")).toDouble();
    plan.describe(top);
    return plan;
}

// Whether the sort keys order every row of the table apart: they hold every
// column of one of its unique indexes.
bool sortsWithoutTies(PGconn *lead, const ServerPlan &plan)
{
    QSet<QString> sorted;
    for (const QString &key : plan.sortKeys) {
        // "tablo.sutun DESC", "tablo.\"sütun\"": the column's name.
        QString column = key.section(u' ', 0, 0);
        column = column.mid(column.lastIndexOf(u'.') + 1).remove(u'"');
        sorted.insert(column);
    }
    RowReader indexes(lead,
                      QStringLiteral("SELECT string_agg(a.attname, ',') FROM pg_index i"
                                     " JOIN pg_class c ON c.oid = i.indrelid"
                                     " JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey)"
                                     " WHERE c.relname = ? AND pg_table_is_visible(c.oid) AND i.indisunique"
                                     " AND i.indpred IS NULL AND i.indexprs IS NULL GROUP BY i.indexrelid"),
                      {plan.table});
    // Every row read: one left unread would be cancelled.
    bool withoutTies = false;
    while (indexes.next()) {
        const std::string_view columns = indexes.cell(0).text;
        const QStringList unique = QString::fromUtf8(columns.data(), qsizetype(columns.size())).split(u',');
        withoutTies = withoutTies
                      || std::all_of(unique.begin(), unique.end(), [&](const QString &column) { return sorted.contains(column); });
    }
    return withoutTies;
}

// One read: planned on the lead's connection, read whole there or in parts
// by the readers.
class Reading {
public:
    // `address`: the server's (ServerConnections), empty for a file.
    Reading(const QString &source, const QByteArray &address, const QString &sql, const QVariantList &values,
            const PartedRead::Plan &plan, const PartedRead::ReadPart &readPart, const std::function<bool()> &stopped)
        : m_source(source), m_address(address), m_sql(sql), m_values(values), m_plan(plan), m_readPart(readPart),
          m_stopped(stopped)
    {
    }

    QString readAll(const Link &lead)
    {
        const bool parted = m_plan.readers > 1 && (lead.server ? planOnServer(lead.server) : sqliteFile(lead.file) && planOnFile(lead));
        // A plan that could not be read (a lock held past the statement's
        // time) fails the read: the whole statement would wait as long again.
        if (!m_planFailure.isEmpty())
            return m_planFailure;
        return parted ? readParts(lead) : readWhole(lead);
    }

private:
    bool stopped() const { return m_failed.load() || (m_stopped && m_stopped()); }

    static bool sqliteFile(const QSqlDatabase &lead)
    {
        sqlite3 *handle = sqliteHandle(lead);
        const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
        return file && *file;
    }

    QString readWhole(const Link &lead)
    {
        const auto rows = rowsOn(lead, m_sql, m_values);
        PartedRead::Part part;
        part.whole = true;
        part.stopped = [this] { return stopped(); };
        return m_readPart(*rows, part);
    }

    // The key's lowest and highest values and the rows, under the snapshot
    // on the server.
    bool measureKey(const Link &lead)
    {
        // Over the whole table where it is named: quicker, and as good for
        // cutting, since the first part and the last are open-ended.
        const auto range = rowsOn(lead, QStringLiteral("SELECT min(%1), max(%1), count(*) FROM ").arg(m_plan.key)
                                            + (m_plan.keyTable.isEmpty() ? subquery(m_sql) : m_plan.keyTable),
                                  m_plan.keyTable.isEmpty() ? m_values : QVariantList());
        if (!range->next() || range->cell(2).type != Cell::Type::Integer) {
            m_planFailure = range->error();
            return false;
        }
        m_lowest = range->cell(0).toVariant().toLongLong();
        m_highest = range->cell(1).toVariant().toLongLong();
        m_rows = range->cell(2).integer;
        // To its end, as serverPlan.
        while (range->next()) {
        }
        return true;
    }

    bool planOnFile(const Link &link)
    {
        const QSqlDatabase &lead = link.file;
        m_engine = Engine::Sqlite;
        if (!m_plan.key.isEmpty()) {
            if (!measureKey(link))
                return false;
        } else {
            // The rows of the table tell how long the list is at most; the
            // last part reads to the end whatever it says.
            QString table = scannedTable(lead, m_sql, m_values);
            if (table.isEmpty())
                return false;
            RowReader count(lead, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table.replace(u'"', QStringLiteral("\"\""))));
            if (!count.next() || count.cell(0).type != Cell::Type::Integer)
                return false;
            m_rows = count.cell(0).integer;
        }
        if (m_rows < m_plan.fewestRows)
            return false;
        // Another connection writing now is not waited for: the list is
        // read whole instead.
        sqlite3 *handle = sqliteHandle(lead);
        int waitMs = 0;
        {
            RowReader timeout(lead, QStringLiteral("PRAGMA busy_timeout"));
            waitMs = timeout.next() ? int(timeout.cell(0).integer) : 0;
        }
        constexpr int kLockWaitMs = 50;
        sqlite3_busy_timeout(handle, kLockWaitMs);
        m_held = run(handle, "BEGIN IMMEDIATE");
        sqlite3_busy_timeout(handle, waitMs);
        return m_held && cut();
    }

    bool planOnServer(PGconn *connection)
    {
        m_engine = Engine::Server;
        {
            const ServerResult begun(connection, QByteArray(kServerBegin) + "; " + kServerPartSettings
                                                     + ", pg_export_snapshot()");
            if (!begun || PQntuples(begun.result) != 1)
                return false;
            m_snapshot = QByteArray(PQgetvalue(begun.result, 0, 3));
        }
        m_held = true;
        // A snapshot's name is the server's own: hexadecimal digits and dashes.
        const bool named = !m_snapshot.isEmpty() && std::all_of(m_snapshot.begin(), m_snapshot.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == '-';
        });
        if (named && (m_plan.key.isEmpty() ? planByRows(connection) : measureKey(Link{{}, connection}))
            && m_rows >= m_plan.fewestRows)
            return cut();
        release(Link{{}, connection});
        return false;
    }

    // Rows skipped on the server: the first part and the whole statement
    // are read by the same plan, and so is every part between (a plan's
    // cost grows evenly with the share of rows read, so one that is the
    // cheapest at both ends is the cheapest between), by one order.
    bool planByRows(PGconn *lead)
    {
        const qint64 firstRows = std::max<qint64>(m_plan.firstPartRows, 1);
        const auto first = serverPlan(lead, partStatement(m_engine, m_sql, m_values, {}, Span{0, firstRows}), &m_planFailure);
        if (!first)
            return false;
        const auto whole = serverPlan(lead, partStatement(m_engine, m_sql, m_values, {}, Span{0, std::nullopt}), &m_planFailure);
        if (!first || !whole || !first->plain || first->shape != whole->shape)
            return false;
        if (!whole->sortKeys.isEmpty() && !sortsWithoutTies(lead, *whole))
            return false;
        // The planner's estimate cuts the parts; the last reads to the end.
        m_rows = qint64(whole->rows);
        return true;
    }

    // The parts: a short first one where asked, then as many as the
    // readers take.
    bool cut()
    {
        if (!m_plan.key.isEmpty() && m_plan.keyCuts) {
            const std::vector<qint64> &cuts = *m_plan.keyCuts;
            const qint64 expected = m_rows / qint64(cuts.size() + 1);
            for (size_t each = 0; each <= cuts.size(); ++each) {
                Span part{std::nullopt, std::nullopt, expected};
                if (each > 0)
                    part.from = cuts[each - 1];
                if (each < cuts.size())
                    part.to = cuts[each];
                m_spans.push_back(part);
            }
            return true;
        }
        const int count = std::max(1, m_plan.readers * std::max(1, m_plan.partsPerReader));
        if (!m_plan.key.isEmpty()) {
            const qint64 span = m_highest - m_lowest + 1;
            for (int each = 0; each < count; ++each) {
                Span part{std::nullopt, std::nullopt, m_rows / count};
                if (each > 0)
                    part.from = m_lowest + span * each / count;
                if (each + 1 < count)
                    part.to = m_lowest + span * (each + 1) / count;
                m_spans.push_back(part);
            }
            return true;
        }
        qint64 offset = 0;
        if (m_plan.firstPartRows > 0) {
            m_spans.push_back({0, m_plan.firstPartRows, m_plan.firstPartRows});
            offset = m_plan.firstPartRows;
        }
        const qint64 rest = m_rows - offset;
        const qint64 each = std::max<qint64>((rest + count - 1) / count, 1);
        for (; offset < m_rows; offset += each)
            m_spans.push_back({offset, offset + each, each});
        if (m_spans.empty())
            m_spans.push_back({0, std::nullopt, 0});
        // Rows the count did not see are still read.
        m_spans.back().to.reset();
        return true;
    }

    // Lets others write again (a file), ends the lead's snapshot (the server).
    void release(const Link &lead)
    {
        if (!m_held)
            return;
        m_held = false;
        end(lead);
    }

    // Begins a read that sees what the lead sees.
    bool begin(const Link &connection) const
    {
        if (connection.server) {
            return PQstatus(connection.server) == CONNECTION_OK
                   && ServerResult(connection.server, QByteArray(kServerBegin) + "; SET TRANSACTION SNAPSHOT '"
                                                          + m_snapshot + "'; " + kServerPartSettings);
        }
        sqlite3 *handle = connection.file.isOpen() ? sqliteHandle(connection.file) : nullptr;
        // Reading the first page fixes what the transaction sees.
        return handle && run(handle, "BEGIN") && run(handle, "SELECT count(*) FROM sqlite_master");
    }

    static void end(const Link &connection)
    {
        if (connection.server)
            ServerResult(connection.server, "ROLLBACK");
        else if (sqlite3 *handle = sqliteHandle(connection.file))
            run(handle, "ROLLBACK");
    }

    void fail(const QString &reason)
    {
        const QMutexLocker locked(&m_mutex);
        if (m_failure.isEmpty())
            m_failure = reason;
        m_failed = true;
    }

    // False when the reading is to stop.
    bool readSpan(const Link &connection, size_t index)
    {
        if (stopped())
            return false;
        const Statement part = partStatement(m_engine, m_sql, m_values, m_plan.key, m_spans[index]);
        const auto rows = rowsOn(connection, part.sql, part.values);
        PartedRead::Part read;
        read.index = int(index);
        read.expectedRows = m_spans[index].expectedRows;
        read.stopped = [this] { return stopped(); };
        const QString result = m_readPart(*rows, read);
        if (!result.isEmpty()) {
            fail(result);
            return false;
        }
        ++m_done;
        return true;
    }

    void readOn()
    {
        std::optional<platform::ScopedConnection> own;
        Link connection;
        if (m_engine == Engine::Server) {
            connection.server = ServerConnections::shared().take(m_address);
        } else {
            own = platform::ScopedConnection::cloneOf(m_source);
            own->open();
            connection.file = own->database();
        }
        const bool reading = begin(connection);
        m_begun.release();
        if (!reading) {
            // Not a reason to stop the others: they read its parts.
            const QMutexLocker locked(&m_mutex);
            m_unbegun = connection.server ? failure(PQerrorMessage(connection.server)) : connectionFailure(connection.file);
        }
        for (size_t index = reading ? m_next++ : m_spans.size(); index < m_spans.size() && readSpan(connection, index);
             index = m_next++) {
        }
        if (reading)
            end(connection);
        if (connection.server)
            ServerConnections::shared().give(m_address, connection.server);
    }

    QString readParts(const Link &lead)
    {
        std::vector<std::unique_ptr<QThread>> threads;
        for (int reader = 0; reader < m_plan.readers; ++reader) {
            threads.emplace_back(QThread::create([this] { readOn(); }));
            threads.back()->start();
        }
        // The server's lead reads the short first part itself meanwhile: it
        // is in the snapshot already, and no writer waits for it.
        if (m_engine == Engine::Server && m_plan.firstPartRows > 0)
            readSpan(lead, m_next++);
        // Every reader sees the rows as they were when the plan was made.
        m_begun.acquire(m_plan.readers);
        release(lead);
        for (const std::unique_ptr<QThread> &thread : threads)
            thread->wait();
        // A reader that could not begin leaves its parts to the others.
        if (m_done == m_spans.size())
            return {};
        if (!m_failure.isEmpty())
            return m_failure;
        return m_unbegun.isEmpty() ? kStopped : m_unbegun;
    }

    const QString m_source;
    const QByteArray m_address;
    const QString m_sql;
    const QVariantList m_values;
    const PartedRead::Plan m_plan;
    const PartedRead::ReadPart m_readPart;
    const std::function<bool()> m_stopped;

    Engine m_engine = Engine::Sqlite;
    QString m_planFailure;
    bool m_held = false;
    QByteArray m_snapshot;
    qint64 m_rows = 0;
    qint64 m_lowest = 0;
    qint64 m_highest = 0;
    std::vector<Span> m_spans;

    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_done{0};
    std::atomic<bool> m_failed{false};
    QSemaphore m_begun;
    QMutex m_mutex;
    QString m_failure;
    QString m_unbegun;
};

}  // namespace

QString PartedRead::read(const QString &source, const QString &sql, const QVariantList &values, const Plan &plan,
                         const ReadPart &readPart, const std::function<bool()> &stopped)
{
    // A Qt connection belongs to the thread that opened it: the lead
    // opens its own to the same file; on the server it takes a kept one.
    platform::ScopedConnection own = platform::ScopedConnection::cloneOf(source);
    Link lead;
    lead.file = own.database();
    const QByteArray address = lead.file.driverName() == QLatin1String("QPSQL")
                                   ? ServerConnections::addressOf(lead.file)
                                   : QByteArray();
    if (!address.isEmpty()) {
        lead.file = QSqlDatabase();
        lead.server = ServerConnections::shared().take(address);
    }
    std::atomic<bool> partBegun{false};
    const auto readOnce = [&] {
        if (lead.server ? PQstatus(lead.server) != CONNECTION_OK : !lead.file.open())
            return lead.server ? failure(PQerrorMessage(lead.server)) : connectionFailure(lead.file);
        return Reading(source, address, sql, values, plan,
                       [&](RowReader &rows, const Part &part) {
                           if (!rows.failed())
                               partBegun = true;
                           return readPart(rows, part);
                       },
                       stopped)
            .readAll(lead);
    };
    QString outcome = readOnce();
    // A kept connection the server has dropped (a restart) fails at its
    // first use, and so would the others kept with it: they are let go
    // and the read is made once more on a new connection, where no row
    // has been handed on yet.
    if (!outcome.isEmpty() && lead.server && PQstatus(lead.server) == CONNECTION_BAD && !partBegun) {
        PQfinish(lead.server);
        ServerConnections::shared().forget(address);
        lead.server = ServerConnections::shared().take(address);
        outcome = readOnce();
    }
    if (lead.server)
        ServerConnections::shared().give(address, lead.server);
    return outcome;
}

}  // namespace db
