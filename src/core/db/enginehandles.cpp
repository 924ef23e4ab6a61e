#include "core/db/enginehandles.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSqlDriver>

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

namespace {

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
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toStdString();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    default:
        return value.toString().toStdString();
    }
}

QByteArray serverMarks(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    int mark = 0;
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
    while (PGresult *rest = PQgetResult(connection))
        PQclear(rest);
}

}  // namespace db
