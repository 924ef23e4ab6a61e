#include "core/database.h"

#include "core/statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <algorithm>

namespace db {

namespace {
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// `limit` and `Not` are keywords on both engines; every other name is
// written as given so that PostgreSQL folds it like the schema did.
// Waiting writers queue for the table; readers go on.
const QString kTableLockMode = QStringLiteral("SHARE ROW EXCLUSIVE MODE");

// How the server names a column in JSON rows: unquoted names fold to
// lower case there (ASCII letters only), quoted ones stay as written.
QString jsonKey(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("limit") || lower == QLatin1String("not"))
        return name;
    QString key = name;
    for (QChar &ch : key) {
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + 32);
    }
    return key;
}

QString columnName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("limit") || lower == QLatin1String("not"))
        return QLatin1Char('"') + name + QLatin1Char('"');
    return name;
}
}  // namespace

Engine engineOf(const QSqlDatabase &database)
{
    return database.driverName() == QLatin1String("QPSQL") ? Engine::Postgres : Engine::Sqlite;
}

// Both engines take the same text: SQLite stores it as is, PostgreSQL casts
// it to the column's type. Binding QDateTime would let the PostgreSQL driver
// shift it to UTC.
QVariant toDb(const QDateTime &value)
{
    return value.isValid() ? QVariant(value.toString(kDateTimeFormat)) : QVariant();
}

QVariant toDb(const QDate &value)
{
    return value.isValid() ? QVariant(value.toString(kDateFormat)) : QVariant();
}

QDateTime dateTimeFromDb(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    QDateTime parsed = QDateTime::fromString(text, kDateTimeFormat);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(text.left(10), kDateFormat);
        if (date.isValid())
            parsed = date.startOfDay();
    }
    return parsed;
}

namespace {

// The stored forms read digit by digit at their fixed places: the general
// parsers pass through the local time zone, which costs a file lookup for
// every value of a long list.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        if (!text[i].isDigit())
            return -1;
        value = value * 10 + text[i].digitValue();
    }
    return value;
}

// "yyyy-MM-dd" at the start of the text.
QDate storedDate(QStringView text)
{
    if (text.size() < 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    return year < 0 || month < 0 || day < 0 ? QDate() : QDate(year, month, day);
}

// "HH:mm:ss" after the date and a blank or a 'T'.
QTime storedTime(QStringView text)
{
    if (text.size() < 19 || (text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T'))
        || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
        return {};
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    return hour < 0 || minute < 0 || second < 0 ? QTime() : QTime(hour, minute, second);
}

}  // namespace

QDate dateFromDb(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QString) {
        const QDate date = storedDate(QStringView(value.toString()).trimmed());
        if (date.isValid())
            return date;
    }
    return dateTimeFromDb(value).date();
}

QTime timeOfDayFromDb(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return QTime(0, 0);
    if (value.metaType().id() == QMetaType::QString) {
        const QString stored = value.toString();
        const QStringView text = QStringView(stored).trimmed();
        if (storedDate(text).isValid()) {
            if (text.size() == 10)
                return QTime(0, 0);
            const QTime time = storedTime(text);
            if (time.isValid())
                return time;
        }
    }
    return dateTimeFromDb(value).time();
}

namespace {
QString insertSql(const QString &table, const QStringList &columns)
{
    QStringList names;
    for (const QString &column : columns)
        names << columnName(column);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}
}  // namespace

Bound rowInsert(const QString &table, const Fields &fields)
{
    QStringList columns;
    Bound insert;
    for (const auto &[column, value] : fields) {
        columns << column;
        insert.values << value;
    }
    insert.sql = insertSql(table, columns);
    return insert;
}

bool run(const QSqlDatabase &database, const Bound &statement, QString *error)
{
    Statement kept(database, statement.sql);
    if (kept.exec(statement.values))
        return true;
    if (error)
        *error = kept.query().lastError().text();
    return false;
}

bool appendRow(QSqlDatabase &database, const QString &table, const Fields &fields, QString *error)
{
    return run(database, rowInsert(table, fields), error);
}

std::optional<qint64> appendRowReturning(QSqlDatabase &database, const QString &table, const Fields &fields,
                                         const QString &keyColumn, QString *error)
{
    QStringList columns;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        columns << column;
        values << value;
    }
    QSqlQuery query(database);
    if (exec(query, insertSql(table, columns) + QStringLiteral(" RETURNING ") + keyColumn, values) && query.next())
        return query.value(0).toLongLong();
    if (error)
        *error = query.lastError().text();
    return std::nullopt;
}

namespace {

bool withError(const QSqlQuery &query, bool ran, QString *error)
{
    if (!ran && error)
        *error = query.lastError().text();
    return ran;
}

}  // namespace

bool prepare(QSqlQuery &query, const QString &sql, QString *error)
{
    return withError(query, query.prepare(sql), error);
}

bool prepareInsert(QSqlQuery &query, const QString &table, const QStringList &columns, QString *error)
{
    return prepare(query, insertSql(table, columns), error);
}

QString likeContaining(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (!query.prepare(sql))
        return withError(query, false, error);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return withError(query, query.exec(), error);
}

bool exec(QSqlQuery &query, QString *error)
{
    return withError(query, query.exec(), error);
}

bool execFixed(QSqlDatabase &database, const QString &sql, QString *error)
{
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool insertRows(const QSqlDatabase &database, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString *error)
{
    return insertRowsAfter(database, {}, {}, table, columns, rows, error);
}

bool insertRowsAfter(const QSqlDatabase &database, const QString &before, const QVariantList &beforeValues,
                     const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                     QString *error)
{
    const Engine engine = engineOf(database);
    for (const Bound &statement : insertRowsStatements(engine, before, beforeValues, table, columns, rows)) {
        if (!run(database, statement, error))
            return false;
    }
    return !columns.isEmpty() || rows.isEmpty();
}

QList<Bound> insertRowsStatements(Engine engine, const QString &before, const QVariantList &beforeValues,
                                  const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    const bool server = engine == Engine::Postgres;
    QList<Bound> statements;
    if (!before.isEmpty() && (!server || rows.isEmpty() || columns.isEmpty()))
        statements.append({before, beforeValues});
    if (columns.isEmpty() || rows.isEmpty())
        return statements;
    if (server) {
        // One text for any number of rows, prepared once: the rows go as
        // one JSON value that the server reads as rows of the table.
        QStringList names;
        QStringList keys;
        for (const QString &column : columns) {
            names << columnName(column);
            keys << jsonKey(column);
        }
        // The statement before goes first as a part of the same one.
        const QString head = before.isEmpty() ? QString() : QStringLiteral("WITH earlier AS (%1) ").arg(before);
        statements.append(
            {head
                 + QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, CAST(? AS json))")
                       .arg(table, names.join(QStringLiteral(", "))),
             beforeValues + QVariantList{jsonRows(keys, rows)}});
        return statements;
    }
    // Few values per statement: Qt binds SQLite's values in a time that grows
    // with the square of their number.
    constexpr qsizetype kMostValues = 300;
    const qsizetype perChunk = std::max<qsizetype>(1, kMostValues / columns.size());
    const QString row = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QLatin1Char(')');
    const QString head = insertSql(table, columns).section(QStringLiteral(" VALUES "), 0, 0);
    for (qsizetype first = 0; first < rows.size(); first += perChunk) {
        const qsizetype count = std::min(perChunk, rows.size() - first);
        Bound insert;
        insert.values.reserve(count * columns.size());
        for (qsizetype i = first; i < first + count; ++i)
            insert.values += rows[i];
        insert.sql = head + QStringLiteral(" VALUES ") + QStringList(count, row).join(QStringLiteral(", "));
        statements.append(insert);
    }
    return statements;
}

QString jsonRows(const QStringList &keys, const QList<QVariantList> &rows)
{
    QJsonArray array;
    for (const QVariantList &row : rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QVariant value = row.value(i);
            // A null of any type is NULL (JSON would make it "" or 0); yes/no
            // columns hold 1 or 0.
            if (value.isNull())
                object.insert(keys[i], QJsonValue(QJsonValue::Null));
            else
                object.insert(keys[i], value.metaType().id() == QMetaType::Bool ? QJsonValue(value.toBool() ? 1 : 0)
                                                                                 : QJsonValue::fromVariant(value));
        }
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

RowSource rowSource(const QSqlDatabase &database, const QString &alias, const QStringList &columnTypes,
                    const QList<QVariantList> &rows)
{
    RowSource source;
    QStringList keys;
    for (qsizetype i = 1; i <= columnTypes.size(); ++i)
        keys << QStringLiteral("column%1").arg(i);
    if (engineOf(database) == Engine::Postgres) {
        QStringList fields;
        for (qsizetype i = 0; i < columnTypes.size(); ++i)
            fields << keys[i] + QLatin1Char(' ') + columnTypes[i];
        source.sql = QStringLiteral("json_to_recordset(CAST(? AS json)) AS %1(%2)").arg(alias, fields.join(QStringLiteral(", ")));
        source.values = {jsonRows(keys, rows)};
        return source;
    }
    const QString row = QLatin1Char('(') + QStringList(columnTypes.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QLatin1Char(')');
    source.sql = QStringLiteral("(VALUES %1) AS %2").arg(QStringList(rows.size(), row).join(QStringLiteral(", ")), alias);
    for (const QVariantList &each : rows)
        source.values += each;
    return source;
}

QString Dialect::limit(int rows) const
{
    return QStringLiteral(" LIMIT %1").arg(rows);
}

QString Dialect::unindexed(const QString &column) const
{
    return m_engine == Engine::Sqlite ? QStringLiteral("+%1").arg(column) : column;
}

QString Dialect::firstByKey(const QString &select, const QString &key) const
{
    return select + QStringLiteral(" ORDER BY ") + key + limit(1);
}

int Dialect::keysPerStatement() const
{
    return m_engine == Engine::Postgres ? 200 : 100;
}

QString Dialect::insertionOrder() const
{
    return m_engine == Engine::Postgres ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

// SQLite compares an integer column with a text one as numbers; the
// server needs the text turned into a number, and only where it is one.
QString Dialect::keyMatchesText(const QString &keyColumn, const QString &textColumn) const
{
    if (m_engine != Engine::Postgres)
        return QStringLiteral("%1 = %2").arg(keyColumn, textColumn);
    return QStringLiteral("%1 = CASE WHEN TRIM(%2) ~ '^[0-9]{1,9}$' THEN CAST(TRIM(%2) AS INTEGER) END")
        .arg(keyColumn, textColumn);
}

bool Dialect::lockTable(QSqlDatabase &database, const QString &table, QString *error) const
{
    if (m_engine != Engine::Postgres)
        return true;
    // A fixed statement that the server need not prepare.
    QSqlQuery lock(database);
    if (lock.exec(lockTableSql(table)))
        return true;
    if (error)
        *error = lock.lastError().text();
    return false;
}

QString Dialect::lockTableSql(const QString &table)
{
    return QStringLiteral("LOCK TABLE %1 IN %2").arg(table, kTableLockMode);
}

QVariant DayRange::beforeValue(Column kind) const
{
    return kind == Column::Date ? toDb(m_first) : toDb(m_first.startOfDay());
}

QString DayRange::sql(const QString &column) const
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

// Dates are bound in the column's own form: SQLite compares stored text, and
// "2026-01-01" sorts before "2026-01-01 00:00:00".
QVariantList DayRange::values(Column kind) const
{
    const QDate after = m_last.addDays(1);
    if (kind == Column::Date)
        return {toDb(m_first), toDb(after)};
    return {toDb(m_first.startOfDay()), toDb(after.startOfDay())};
}

QString Dialect::forUpdate() const
{
    return m_engine == Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

Transaction::Transaction(QSqlDatabase database, Begin begin) : m_database(std::move(database))
{
    if (begin == Begin::ForWriting && engineOf(m_database) == Engine::Sqlite) {
        beginWith(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    m_active = m_database.transaction();
    if (!m_active)
        m_error = m_database.lastError().text();
}

Transaction::Transaction(QSqlDatabase database, const QString &lockedTable) : m_database(std::move(database))
{
    if (engineOf(m_database) == Engine::Postgres)
        beginWith(QStringLiteral("BEGIN; ") + Dialect::lockTableSql(lockedTable));
    else
        beginWith(QStringLiteral("BEGIN IMMEDIATE"));
}

// A fixed text that the driver need not prepare; the driver's own commit and
// rollback end the transaction it begins.
void Transaction::beginWith(const QString &text)
{
    QSqlQuery start(m_database);
    m_active = start.exec(text);
    if (m_active)
        return;
    m_error = start.lastError().text();
    // A begin that went through with a refused lock leaves an aborted
    // transaction behind.
    if (engineOf(m_database) == Engine::Postgres && start.lastError().type() != QSqlError::ConnectionError)
        m_database.rollback();
}

Transaction::~Transaction()
{
    if (m_active)
        m_database.rollback();
}

bool Transaction::commit(QString *error)
{
    if (!m_active) {
        if (error && !m_error.isEmpty())
            *error = m_error;
        return false;
    }
    m_active = false;
    if (m_database.commit())
        return true;
    m_error = m_database.lastError().text();
    // A plain statement: the driver's own rollback would put its refusal in
    // place of the commit's reason when the engine has rolled back already.
    QSqlQuery(m_database).exec(QStringLiteral("ROLLBACK"));
    if (error)
        *error = m_error;
    return false;
}

}  // namespace db
