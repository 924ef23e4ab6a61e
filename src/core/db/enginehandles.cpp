/*
 * Reaches past Qt's SQL drivers to the sqlite3 and libpq objects beneath them and converts values
 * between QVariant and the forms those libraries take. The connections and statements handed out
 * are borrowed, so nothing here closes or finalizes them. On SQLite, SqliteBinder::bind() counts
 * on values that isPlainValue() accepts, and sqliteValue() reads a column back. For the server,
 * serverMarks() rewrites the statement, serverText() writes the values and appendServerRows()
 * reads the answer, with takeDriverLeftovers() run before the connection is used directly.
 */
#include "core/db/enginehandles.h"

#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlResult>
#include <QStringEncoder>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <thread>

namespace db {

namespace {

// The client library's own connection under a Qt driver, told by the type
// the driver names (the server's under the name of its structure).
template <typename Handle>
Handle *handleOf(const QSqlDatabase &database, std::initializer_list<const char *> typeNames)
{
    const QSqlDriver *driver = database.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid())
        return nullptr;
    // The cast below is unchecked, so the type name must match first. The variant holds the
    // pointer itself, hence data() is a pointer to a pointer.
    for (const char *typeName : typeNames) {
        if (qstrcmp(handle.typeName(), typeName) == 0)
            return *static_cast<Handle *const *>(handle.data());
    }
    return nullptr;
}

}  // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &database)
{
    return handleOf<sqlite3>(database, {"sqlite3*"});
}

PGconn *serverHandle(const QSqlDatabase &database)
{
    return handleOf<PGconn>(database, {"pg_conn*", "PGconn*"});
}

void appendServerRows(const PGresult *result, QList<QVariantList> *rows)
{
    const int fields = PQnfields(result);
    const int count = PQntuples(result);
    rows->reserve(rows->size() + count);
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        values.reserve(fields);
        // libpq gives an empty string for a NULL field too; only PQgetisnull tells the two apart.
        // The result stays the caller's to clear.
        for (int field = 0; field < fields; ++field)
            values.append(PQgetisnull(result, row, field) ? QVariant()
                                                          : QVariant(QString::fromUtf8(PQgetvalue(result, row, field))));
        rows->append(values);
    }
}

sqlite3_stmt *sqliteStatement(const QSqlQuery &query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.data());
}

bool isPlainValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        // A null binds alike whatever its type: a null QDate passes, a real day does not, because
        // bind() would send it through toLongLong().
        return isNullValue(value);
    }
}

// The statement must be reset before a new row is bound, as SQLite refuses to bind to one still
// running. Binding stops at the first refused value, leaving the later marks as they were.
bool SqliteBinder::bind(const QVariantList &values)
{
    // UTF-8 takes at most 3 bytes for each UTF-16 unit: "aé€" reserves 9 and uses 6. The buffer is
    // sized before the first bind because growing it midway would move texts SQLite already points
    // to.
    qsizetype room = 0;
    for (const QVariant &value : values)
        if (value.metaType().id() == QMetaType::QString)
            room += static_cast<const QString *>(value.constData())->size() * 3;
    if (m_texts.size() < room)
        m_texts.resize(room);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char *free = m_texts.data();
    bool bound = true;
    for (int i = 0; i < values.size() && bound; ++i) {
        const QVariant &value = values[i];
        const int mark = i + 1;
        // Tested before the type: a null QString would otherwise be stored as an empty text.
        if (isNullValue(value)) {
            bound = sqlite3_bind_null(m_statement, mark) == SQLITE_OK;
            continue;
        }
        switch (value.metaType().id()) {
        case QMetaType::Double:
            bound = sqlite3_bind_double(m_statement, mark, value.toDouble()) == SQLITE_OK;
            break;
        case QMetaType::QString: {
            const QString &text = *static_cast<const QString *>(value.constData());
            char *const start = free;
            free = utf8.appendToBuffer(start, text);
            // SQLITE_STATIC makes SQLite keep this pointer instead of copying. The length is
            // passed in bytes, as no terminator is written.
            bound = sqlite3_bind_text(m_statement, mark, start, int(free - start), SQLITE_STATIC) == SQLITE_OK;
            break;
        }
        default:
            bound = sqlite3_bind_int64(m_statement, mark, value.toLongLong()) == SQLITE_OK;
        }
    }
    return bound;
}

// The destructor calls this while m_texts still exists, so the statement must not be finalized
// before the binder goes.
void SqliteBinder::release()
{
    if (m_statement)
        sqlite3_clear_bindings(m_statement);
}

qsizetype sqliteRowsPerStatement(sqlite3 *handle, qsizetype columns)
{
    // Enough that a statement's own cost is spread thin; few enough that a
    // statement kept prepared stays small.
    constexpr qsizetype kMostRows = 250;
    // A new limit of -1 only reads the current one. With 999 values, 8 columns give 124 rows, 2
    // columns give 499 cut to 250, and 2000 columns give 0 raised to 1.
    const qsizetype values = handle ? sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
    return std::clamp<qsizetype>(values / std::max<qsizetype>(1, columns), 1, kMostRows);
}

QVariant sqliteValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    // Blob and text are copied, since SQLite's pointers last only until the statement steps on.
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

namespace {

// SQLite calls this while the lock is taken: 1 makes it try again, 0 makes it give up with a busy
// error. The timeout travels as the pointer's own value, never as an address; a timeout of 0 gives
// up at the first call.
int tryAgainSoon(void *timeoutMs, int tries)
{
    using Clock = std::chrono::steady_clock;
    // One connection waits on a thread at a time; `tries` starts at 0 for each wait.
    thread_local Clock::time_point since;
    const Clock::time_point now = Clock::now();
    if (tries == 0)
        since = now;
    if (now - since >= std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(timeoutMs)))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

}  // namespace

void waitForWriteLockClosely(const QSqlDatabase &database, int timeoutMs)
{
    // A connection has one busy handler, so this replaces one set before, a busy timeout included.
    if (sqlite3 *handle = sqliteHandle(database))
        sqlite3_busy_handler(handle, tryAgainSoon, reinterpret_cast<void *>(static_cast<std::intptr_t>(timeoutMs)));
}

std::string serverText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        // The fewest digits that read back as the same double: 0.1 goes as "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toStdString();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    default:
        // A null text comes out empty, so the caller must tell NULLs apart beforehand.
        return value.toString().toStdString();
    }
}

QByteArray serverMarks(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int mark = 0;
    // `quote` is null outside quotes, else the character that ends them. "a = ? AND b = '?' AND c
    // = ?" gets $1 and $2, the quoted mark staying. A doubled quote closes and reopens at once, so
    // 'it''s ?' is left whole too.
    for (QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++mark);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

void takeDriverLeftovers(PGconn *connection)
{
    if (PQtransactionStatus(connection) != PQTRANS_ACTIVE)
        return;
    // libpq holds a command as running until PQgetResult returns null, and refuses to send another
    // before that. Each result is ours to clear.
    while (PGresult *rest = PQgetResult(connection))
        PQclear(rest);
}

}  // namespace db
