/*
 * Reads query rows cell by cell through SQLite's or PostgreSQL's C library, behind one RowReader
 * interface. The constructor picks an engine from the connection's handle; the engine sends the
 * statement at once and reports failure through the reader's single error text, which also stops
 * further reading. Text cells point into the engine's current row, so next() ends their life.
 * PartedRead uses the same reader to examine a statement's query plan and then holds SQLite's
 * write lock, while beginReading() and endReading() frame a read on another connection.
 */
#include "core/rowreader.h"

#include "core/database.h"
#include "core/enginehandles.h"

#include <QSqlError>
#include <QStringList>

#include <charconv>
#include <string>
#include <vector>

namespace db {

namespace {

QString failure(const char *text)
{
    // libpq ends its messages with a line break, hence the trim. The fixed words in front keep the
    // result non-empty even when the library gives no text, and failed() goes by exactly that.
    return QStringLiteral("Liste okunamadı: %1").arg(QString::fromUtf8(text).trimmed());
}

}  // namespace

// Text is copied into a QString here, so the variant outlives the row that the cell's view points
// into.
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

// What RowReader needs of a client library. It is defined here so that the header names neither
// library's types. An engine reports trouble by filling the error string, and cell() refers to the
// row that the last successful next() reached.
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
        // A statement that does not compile leaves m_statement null, which fields() and next()
        // check for. Text with no statement in it, such as a lone comment, also gives null but
        // SQLITE_OK, and reads as an empty list without an error.
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
            *error = failure(sqlite3_errmsg(handle));
            return;
        }
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            int bound = SQLITE_OK;
            // A null of whatever type is sent to the first case, so an empty QString that is null
            // binds as NULL, while one that is empty but not null binds as ''.
            switch (value.isNull() ? QMetaType::UnknownType : value.metaType().id()) {
            case QMetaType::UnknownType:
                // SQLite counts its parameters from 1, the list from 0: values[0] goes to
                // parameter 1.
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
                // SQLITE_TRANSIENT makes SQLite take its own copy. `bytes` is gone at the end of
                // this block, long before the first step reads the parameter.
                bound = sqlite3_bind_text(m_statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            }
            // The statement stays prepared but is never stepped: RowReader::next() looks at the
            // error first. The destructor finalizes it.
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
        // Anything but a row or the regular end is a failure, a busy database included. The caller
        // sees false either way and tells the two apart by the error.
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
            // The text is fetched before its length, because sqlite3_column_text may convert the
            // value and so change the byte count. Blobs come this way too. The pointer is null for
            // an empty blob, hence the "" in its place.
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
        // The reserve is needed for correctness, not only for speed. `pointers` keeps c_str() of
        // strings in `texts`, and a short string holds its characters inside itself, so a
        // reallocation would leave those pointers dangling.
        texts.reserve(size_t(values.size()));
        std::vector<const char *> pointers;
        for (const QVariant &value : values) {
            texts.push_back(serverText(value));
            pointers.push_back(value.isNull() ? nullptr : texts.back().c_str());
        }
        takeDriverLeftovers(connection);
        const QByteArray text = serverMarks(sql);
        // No parameter types are given, so the server infers them. The last 0 asks for results as
        // text, which is why cell() parses numbers from characters.
        if (!PQsendQueryParams(connection, text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                               nullptr, 0)) {
            *error = failure(PQerrorMessage(connection));
            return;
        }
        m_sent = true;
        // libpq accepts this only straight after the send and before the first PQgetResult, so it
        // has to stand ahead of fetch().
        PQsetSingleRowMode(connection);
        // The first result tells the fields, with the first row if any.
        fetch(error);
        // fetch() above has already taken the first row. The flag makes the first next() hand out
        // that row instead of fetching over it.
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
        // libpq takes no new query until PQgetResult has returned null, so the results are drained
        // even after the last row was read. When rows were left unread, the cancel above keeps
        // this loop short.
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
            // A value that does not parse, or does not fit 64 bits, leaves the cell Null.
            // from_chars ignores the locale, so the server's point is always the decimal sign.
            if (std::from_chars(text, text + length, cell.integer).ec == std::errc())
                cell.type = Cell::Type::Integer;
            break;
        case Kind::Real:
            // numeric columns come this way as well: "12.50" becomes 12.5, and digits beyond a
            // double's precision are lost.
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

    // Moves to the next result and drops the current one, which ends the life of its text views.
    // In single-row mode each row is a PGRES_SINGLE_TUPLE result; a PGRES_TUPLES_OK with no rows
    // closes the list. Three rows therefore take four calls, the fourth setting m_done. Any other
    // status counts as a failure, that of a statement returning no result set included.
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
        // Run once, on the first result with fields. An empty list is described too, since its
        // closing result still carries the field names.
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

// True only for a server connection that libpq already knows to be broken. PQstatus reads the
// client's own state and sends nothing, so a break shows only after some call has run into it.
// False for SQLite.
bool connectionLost(const QSqlDatabase &database)
{
    const PGconn *connection = serverHandle(database);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

RowReader::RowReader(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    if (!database.isOpen()) {
        m_error = QStringLiteral("Liste okunamadı: veritabanı açık değil.");
        return;
    }
    if (sqlite3 *handle = sqliteHandle(database))
        m_engine = std::make_unique<SqliteRows>(handle, sql, values, &m_error);
    else if (PGconn *connection = serverHandle(database))
        m_engine = std::make_unique<ServerRows>(connection, sql, values, &m_error);
    else
        m_error = QStringLiteral("Liste okunamadı: bu veritabanı türü desteklenmiyor.");
}

RowReader::~RowReader() = default;

int RowReader::fieldIndex(const QString &name) const
{
    if (!m_engine)
        return -1;
    // When two fields share a name, the first one is returned.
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

// Call it only after next() returned true: there is no engine when the connection was closed or of
// another kind, and no check for that here.
Cell RowReader::cell(int field) const
{
    return m_engine->cell(field);
}

namespace {

// Drops result rows and the error text; callers learn only whether it worked.
bool run(sqlite3 *handle, const char *sql)
{
    return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Whether SQLite reads the part statement as one scan of one table, in the
// order it walks the table or an index, with nothing sorted or grouped
// first: then a part skips the rows before it cheaply and reads only its own.
// The statement as a subquery: without a closing ";", and a closing line
// comment ends before the bracket that follows.
QString subquery(const QString &sql)
{
    QString statement = sql.trimmed();
    while (statement.endsWith(QLatin1Char(';')))
        statement.chop(1);
    return QStringLiteral("(%1\n)").arg(statement);
}

// The table SQLite reads the part statement from, when it reads it as one
// scan of one table in the order it walks the table or an index, with
// nothing sorted or grouped first: then a part skips the rows before it
// cheaply and reads only its own. Empty otherwise.
QString scannedTable(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    // EXPLAIN QUERY PLAN does not run the statement. The two zeros merely fill the LIMIT and
    // OFFSET marks that partSql() adds.
    RowReader plan(database, QStringLiteral("EXPLAIN QUERY PLAN ") + PartedRead::partSql(sql),
                   PartedRead::partValues(values, 0, 0));
    int steps = 0;
    QString table;
    while (plan.next()) {
        // Column 3 of a plan row is its description, for example "SCAN urunler USING INDEX i".
        const std::string_view detail = plan.cell(3).text;
        const bool scan = (detail.starts_with("SCAN ") || detail.starts_with("SEARCH "))
                          && detail.find("TEMP B-TREE") == std::string_view::npos
                          && detail.find("AUTOMATIC") == std::string_view::npos;
        // Cuts the word after the first space: from "SCAN urunler USING INDEX i" the space at 4
        // gives a start of 5, and the name ends at the next space, "urunler". Without a space,
        // npos + 1 wraps to 0 and the whole text is kept.
        const std::string_view name = detail.substr(std::min(detail.find(' ') + 1, detail.size()));
        // Only the first plan row can set the name; a second one, such as a sort step, empties it
        // again.
        table = ++steps == 1 && scan ? QString::fromUtf8(name.substr(0, name.find(' '))) : QString();
    }
    return !plan.failed() && steps == 1 ? table : QString();
}

}  // namespace

std::unique_ptr<PartedRead> PartedRead::plan(const QSqlDatabase &lead, const QString &sql, const QVariantList &values,
                                             qint64 fewestRows)
{
    sqlite3 *handle = lead.isOpen() ? sqliteHandle(lead) : nullptr;
    // SQLite gives an empty file name for an in-memory or temporary database, which other
    // connections could not open to read their parts.
    const char *file = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    const QString table = file && *file ? scannedTable(lead, sql, values) : QString();
    if (table.isEmpty())
        return nullptr;
    // The rows of the table tell how long the list is at most; the parts are
    // cut by it, and the last one reads to the end whatever it says.
    qint64 rows = 0;
    {
        QString quoted = table;
        // A quote inside the name is doubled, as SQL wants it: a"b is written "a""b". The reader
        // is stepped once and not to its end, so the enclosing block matters: it finalizes the
        // statement and ends its read before the transaction begins.
        RowReader count(lead, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted.replace(u'"', QStringLiteral("\"\""))));
        if (!count.next() || count.cell(0).type != Cell::Type::Integer || count.cell(0).integer < fewestRows)
            return nullptr;
        rows = count.cell(0).integer;
    }
    // Another connection writing now is not waited for: the list is read
    // whole instead.
    int waitMs = 0;
    {
        RowReader timeout(lead, QStringLiteral("PRAGMA busy_timeout"));
        waitMs = timeout.next() ? int(timeout.cell(0).integer) : 0;
    }
    constexpr int kLockWaitMs = 50;
    sqlite3_busy_timeout(handle, kLockWaitMs);
    // Takes the write lock at once while other connections can go on reading. It also fails when
    // `lead` is already inside a transaction, and the answer is then nullptr as well. The caller's
    // own timeout is put back before either way out.
    const bool held = run(handle, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(handle, waitMs);
    if (!held)
        return nullptr;
    return std::unique_ptr<PartedRead>(new PartedRead(handle, rows));
}

PartedRead::~PartedRead()
{
    release();
}

void PartedRead::release()
{
    // Nothing was written, so a rollback is enough to give up the lock. m_held makes a second call
    // do nothing; otherwise the destructor could roll back a later transaction on the same
    // connection. The handle is not owned: the lead connection has to stay open until this has
    // run.
    if (m_held)
        run(static_cast<sqlite3 *>(m_handle), "ROLLBACK");
    m_held = false;
}

QString PartedRead::partSql(const QString &sql)
{
    // "SELECT a FROM t;" becomes "SELECT * FROM (SELECT a FROM t\n) LIMIT ? OFFSET ?". The new
    // marks come last, so the statement's own values keep their places.
    return QStringLiteral("SELECT * FROM ") + subquery(sql) + QStringLiteral(" LIMIT ? OFFSET ?");
}

QVariantList PartedRead::partValues(const QVariantList &values, qint64 offset, qint64 count)
{
    QVariantList all = values;
    // Count goes before offset, following the marks in partSql() and not this method's parameters:
    // offset 200 and count 100 append 100, 200.
    all << count << offset;
    return all;
}

bool beginReading(const QSqlDatabase &connection)
{
    sqlite3 *handle = connection.isOpen() ? sqliteHandle(connection) : nullptr;
    // Reading the first page fixes what the transaction sees.
    return handle && run(handle, "BEGIN") && run(handle, "SELECT count(*) FROM sqlite_master");
}

// Rolls back because the transaction only read. The outcome is not reported, so without an open
// transaction the call has no effect.
void endReading(const QSqlDatabase &connection)
{
    if (sqlite3 *handle = connection.isOpen() ? sqliteHandle(connection) : nullptr)
        run(handle, "ROLLBACK");
}

}  // namespace db
