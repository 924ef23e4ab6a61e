#include "core/db/database.h"

#include "core/db/enginehandles.h"
#include "core/db/lockpacer.h"
#include "core/db/statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <cmath>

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
    if (kept.run(statement.values))
        return true;
    if (error)
        *error = kept.error().text();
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

QString unstorableFigure(const QVariantList &values)
{
    const bool unstorable = std::any_of(values.cbegin(), values.cend(), [](const QVariant &value) {
        const int type = value.metaType().id();
        return (type == QMetaType::Double && !std::isfinite(*static_cast<const double *>(value.constData())))
               || (type == QMetaType::Float && !std::isfinite(*static_cast<const float *>(value.constData())));
    });
    return unstorable ? QStringLiteral("Bir tutar ya da miktar, tutulabilecek en büyük rakamı aşıyor "
                                       "(10.000.000.000.000,00); hiçbir şey yazılmadı.")
                      : QString();
}

bool isNullValue(const QVariant &value)
{
    if (value.isNull())
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(value.constData())->isValid();
    default:
        return false;
    }
}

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
    // Without values there is nothing to bind: run as it stands, one round
    // trip on the server where a prepare, a run and a release take three.
    if (values.isEmpty())
        return withError(query, query.exec(sql), error);
    if (const QString unstorable = unstorableFigure(values); !unstorable.isEmpty()) {
        if (error)
            *error = unstorable;
        return false;
    }
    if (!query.prepare(sql))
        return withError(query, false, error);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return withError(query, query.exec(), error);
}

bool exec(QSqlQuery &query, QString *error)
{
    if (const QString unstorable = unstorableFigure(query.boundValues()); !unstorable.isEmpty()) {
        if (error)
            *error = unstorable;
        return false;
    }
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

namespace {

// Many rows of plain values through SQLite's own interface, an INSERT of
// many rows run for each chunk of them and kept prepared for the next
// chunks: Qt's binding costs more than SQLite's writing, and a table whose
// keys count up (AUTOINCREMENT) notes its highest key once a statement, not
// once a row.
bool insertEach(const QSqlDatabase &database, sqlite3 *handle, const QString &table, const QStringList &columns,
                const QList<QVariantList> &rows, QString *error)
{
    const qsizetype perChunk = sqliteRowsPerStatement(handle, columns.size());
    const QString row = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QLatin1Char(')');
    const QString head = insertSql(table, columns).section(QStringLiteral(" VALUES "), 0, 0) + QStringLiteral(" VALUES ");
    QVariantList values;
    values.reserve(std::min(perChunk, rows.size()) * columns.size());
    for (qsizetype first = 0; first < rows.size(); first += perChunk) {
        const qsizetype count = std::min(perChunk, rows.size() - first);
        values.clear();
        for (qsizetype i = first; i < first + count; ++i) {
            if (rows[i].size() > columns.size()) {
                if (error)
                    *error = QString::fromUtf8(sqlite3_errstr(SQLITE_RANGE));
                return false;
            }
            values += rows[i];
            // A short row's missing values are NULL.
            values.resize((i - first + 1) * columns.size());
        }
        Statement insert(database, head + QStringList(count, row).join(QStringLiteral(", ")));
        if (!insert.run(values)) {
            if (error)
                *error = insert.error().text();
            return false;
        }
    }
    return true;
}

}  // namespace

bool insertRowsAfter(const QSqlDatabase &database, const QString &before, const QVariantList &beforeValues,
                     const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                     QString *error)
{
    for (const QVariantList &row : rows) {
        if (const QString unstorable = unstorableFigure(row); !unstorable.isEmpty()) {
            if (error)
                *error = unstorable;
            return false;
        }
    }
    const Engine engine = engineOf(database);
    sqlite3 *local = engine == Engine::Sqlite ? sqliteHandle(database) : nullptr;
    if (local && !columns.isEmpty() && rows.size() > 1
        && std::all_of(rows.cbegin(), rows.cend(),
                       [](const QVariantList &row) { return std::all_of(row.cbegin(), row.cend(), isPlainValue); })) {
        return (before.isEmpty() || run(database, {before, beforeValues}, error))
               && insertEach(database, local, table, columns, rows, error);
    }
    for (const Bound &statement : insertRowsStatements(Dialect(engine), before, beforeValues, table, columns, rows)) {
        if (!run(database, statement, error))
            return false;
    }
    return !columns.isEmpty() || rows.isEmpty();
}

namespace {
// Rows enough that columns of one value in all of them go once.
constexpr qsizetype kRowsForConstants = 64;
QString jsonRowsAt(const QStringList &keys, const QList<QVariantList> &rows, const QList<qsizetype> &positions);

// Whether the column holds one value in all of many rows. A text shared by
// every row is told at once, without comparing it.
bool isOneValue(const QList<QVariantList> &rows, qsizetype column)
{
    if (rows.size() < kRowsForConstants)
        return false;
    const QVariant first = rows.first().value(column);
    const bool nothing = isNullValue(first);
    const bool text = first.metaType().id() == QMetaType::QString;
    const QChar *shared = text ? static_cast<const QString *>(first.constData())->constData() : nullptr;
    return std::all_of(rows.cbegin(), rows.cend(), [&](const QVariantList &row) {
        const QVariant value = row.value(column);
        // Qt finds a null text equal to an empty one; stored, they differ.
        if (isNullValue(value) != nothing)
            return false;
        if (text && value.metaType() == first.metaType()) {
            const auto *other = static_cast<const QString *>(value.constData());
            if (other->constData() == shared && other->size() == static_cast<const QString *>(first.constData())->size())
                return true;
        }
        return value == first;
    });
}

// A value as an element of the server's array literal: quoted, so that
// the element's type reads it as it reads a bound value.
void appendArrayElement(QByteArray &literal, const QVariant &value)
{
    if (isNullValue(value)) {
        literal += "NULL";
        return;
    }
    literal += '"';
    if (value.metaType().id() == QMetaType::QString) {
        // Most texts need no escape: encoded straight into the literal.
        const QString &text = *static_cast<const QString *>(value.constData());
        if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) { return ch == u'"' || ch == u'\\'; })) {
            const qsizetype at = literal.size();
            literal.resize(at + text.size() * 3);
            QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
            literal.truncate(utf8.appendToBuffer(literal.data() + at, text) - literal.constData());
            literal += '"';
            return;
        }
    }
    for (const char ch : serverText(value)) {
        if (ch == '"' || ch == '\\')
            literal += '\\';
        literal += ch;
    }
    literal += '"';
}
}  // namespace

Bound insertRowsAsArrays(const QString &table, const QStringList &columns, const QStringList &types,
                         const QList<QVariantList> &rows)
{
    Bound insert;
    QStringList names;
    QStringList picked;
    QStringList arrays;
    QStringList fields;
    QVariantList oneValues;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names << columnName(columns[i]);
        if (isOneValue(rows, i)) {
            picked << QStringLiteral("CAST(? AS %1)").arg(types[i]);
            oneValues << rows.first().value(i);
            continue;
        }
        const QString field = QStringLiteral("c%1").arg(i);
        picked << QStringLiteral("r.") + field;
        fields << field;
        arrays << QStringLiteral("CAST(? AS %1[])").arg(types[i]);
        QByteArray literal;
        literal.reserve(rows.size() * 24 + 2);
        literal += '{';
        for (qsizetype row = 0; row < rows.size(); ++row) {
            if (row)
                literal += ',';
            appendArrayElement(literal, rows[row].value(i));
        }
        literal += '}';
        insert.values << QString::fromUtf8(literal);
    }
    // The values of one value in every row are bound first, as they come first in the text.
    insert.values = oneValues + insert.values;
    insert.sql = arrays.isEmpty()
                     ? QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM generate_series(1, %4)")
                           .arg(table, names.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")))
                           .arg(rows.size())
                     : QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM unnest(%4) AS r(%5)")
                           .arg(table, names.join(QStringLiteral(", ")), picked.join(QStringLiteral(", ")),
                                arrays.join(QStringLiteral(", ")), fields.join(QStringLiteral(", ")));
    return insert;
}

QList<Bound> insertRowsStatements(const Dialect &dialect, const QString &before, const QVariantList &beforeValues,
                                  const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    const bool server = dialect.isServer();
    QStringList names;
    for (const QString &column : columns)
        names << columnName(column);
    QList<Bound> statements;
    if (!before.isEmpty() && (!server || rows.isEmpty() || columns.isEmpty()))
        statements.append({before, beforeValues});
    if (columns.isEmpty() || rows.isEmpty())
        return statements;
    if (server) {
        // One text for any number of rows, prepared once: the rows go as
        // one JSON value that the server reads as rows of the table.
        QStringList keys;
        for (const QString &column : columns)
            keys << jsonKey(column);
        // The statement before goes first as a part of the same one.
        const QString head = before.isEmpty() ? QString() : QStringLiteral("WITH earlier AS (%1) ").arg(before);
        // Many rows with columns of one value in every row (a day, an
        // operation number, a user): those go once.
        QList<qsizetype> varying;
        QList<qsizetype> constant;
        for (qsizetype i = 0; i < columns.size(); ++i)
            (isOneValue(rows, i) ? constant : varying) << i;
        if (constant.isEmpty() || varying.isEmpty()) {
            statements.append(
                {head
                     + QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(NULL::%1, CAST(? AS json))")
                           .arg(table, names.join(QStringLiteral(", "))),
                 beforeValues + QVariantList{jsonRows(keys, rows)}});
            return statements;
        }
        QStringList picked;
        QStringList varyingKeys;
        QStringList constantKeys;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const bool same = constant.contains(i);
            picked << (same ? QStringLiteral("c.") : QStringLiteral("r.")) + names[i];
            (same ? constantKeys : varyingKeys) << keys[i];
        }
        const QString one = jsonRowsAt(constantKeys, {rows.first()}, constant);
        statements.append({head
                               + QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM json_populate_recordset(NULL::%1,"
                                                " CAST(? AS json)) AS r, json_populate_record(NULL::%1, CAST(? AS json)) AS c")
                                     .arg(table, names.join(QStringLiteral(", ")), picked.join(QStringLiteral(", "))),
                           beforeValues
                               + QVariantList{jsonRowsAt(varyingKeys, rows, varying), one.mid(1, one.size() - 2)}});
        return statements;
    }
    // Few values per statement: Qt binds SQLite's values in a time that grows
    // with the square of their number.
    constexpr qsizetype kMostValues = 300;
    const qsizetype perChunk = std::max<qsizetype>(1, kMostValues / columns.size());
    const QString row = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                      + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2)").arg(table, names.join(QStringLiteral(", ")));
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

namespace {

void appendJsonText(QString &json, const QString &text)
{
    json += QLatin1Char('"');
    // Most texts need no escape: appended whole.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar ch) {
            return ch == QLatin1Char('"') || ch == QLatin1Char('\\') || ch.unicode() < 0x20;
        })) {
        json += text;
        json += QLatin1Char('"');
        return;
    }
    for (const QChar ch : text) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\\')) {
            json += QLatin1Char('\\');
            json += ch;
        } else if (ch.unicode() < 0x20) {
            json += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            json += ch;
        }
    }
    json += QLatin1Char('"');
}

// A value as QJsonValue::fromVariant would give it: a null of any type is
// NULL (JSON would make it "" or 0); yes/no columns hold 1 or 0.
void appendJsonValue(QString &json, const QVariant &value)
{
    if (isNullValue(value)) {
        json += QLatin1String("null");
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        json += value.toBool() ? QLatin1Char('1') : QLatin1Char('0');
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        json += QString::number(value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        json += qIsFinite(number) ? QString::number(number, 'g', QLocale::FloatingPointShortest) : QStringLiteral("null");
        return;
    }
    case QMetaType::QString:
        appendJsonText(json, value.toString());
        return;
    default: {
        // Days, moments and the rare others as the Qt writer has them.
        const QByteArray one = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
        json += QString::fromUtf8(one.mid(1, one.size() - 2));
    }
    }
}

}  // namespace

namespace {

// The rows' values at `positions` under the keys, as jsonRows writes them.
QString jsonRowsAt(const QStringList &keys, const QList<QVariantList> &rows, const QList<qsizetype> &positions)
{
    // Written here rather than through QJsonObject: a long write hands over
    // thousands of rows a step.
    QStringList names;
    for (const QString &key : keys) {
        QString name;
        appendJsonText(name, key);
        names << name + QLatin1Char(':');
    }
    qsizetype namesLength = 0;
    for (const QString &name : std::as_const(names))
        namesLength += name.size();
    QString json;
    json.reserve(rows.size() * (namesLength + keys.size() * 16) + 2);
    json += QLatin1Char('[');
    for (qsizetype row = 0; row < rows.size(); ++row) {
        json += row ? QLatin1String(",{") : QLatin1String("{");
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i)
                json += QLatin1Char(',');
            json += names[i];
            appendJsonValue(json, rows[row].value(positions[i]));
        }
        json += QLatin1Char('}');
    }
    json += QLatin1Char(']');
    return json;
}

}  // namespace

QString jsonRows(const QStringList &keys, const QList<QVariantList> &rows)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < keys.size(); ++i)
        positions << i;
    return jsonRowsAt(keys, rows, positions);
}

RowSource rowSource(const QSqlDatabase &database, const QString &alias, const QStringList &columnTypes,
                    const QList<QVariantList> &rows)
{
    RowSource source;
    QStringList keys;
    for (qsizetype i = 1; i <= columnTypes.size(); ++i)
        keys << QStringLiteral("column%1").arg(i);
    source.values = {jsonRows(keys, rows)};
    if (engineOf(database) == Engine::Postgres) {
        QStringList fields;
        for (qsizetype i = 0; i < columnTypes.size(); ++i)
            fields << keys[i] + QLatin1Char(' ') + columnTypes[i];
        source.sql = QStringLiteral("json_to_recordset(CAST(? AS json)) AS %1(%2)").arg(alias, fields.join(QStringLiteral(", ")));
        return source;
    }
    // One bound value whatever the rows: Qt binds SQLite's values one by one.
    QStringList fields;
    for (qsizetype i = 0; i < columnTypes.size(); ++i)
        fields << QStringLiteral("CAST(value ->> '%1' AS %2) AS %1").arg(keys[i], columnTypes[i]);
    source.sql = QStringLiteral("(SELECT %1 FROM json_each(?)) AS %2").arg(fields.join(QStringLiteral(", ")), alias);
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

QString serverTextArray(const QStringList &texts)
{
    QString literal;
    literal.reserve(texts.size() * 16 + 2);
    literal += QLatin1Char('{');
    for (const QString &text : texts) {
        if (literal.size() > 1)
            literal += QLatin1Char(',');
        literal += QLatin1Char('"');
        for (const QChar ch : text) {
            if (ch == u'\\' || ch == u'"')
                literal += QLatin1Char('\\');
            literal += ch;
        }
        literal += QLatin1Char('"');
    }
    literal += QLatin1Char('}');
    return literal;
}

QList<Bound> Dialect::whereIn(const QString &select, const QString &column, const QStringList &keys) const
{
    if (m_engine == Engine::Postgres)
        return {{select + QStringLiteral(" WHERE %1 = ANY(CAST(? AS TEXT[]))").arg(column), {serverTextArray(keys)}}};
    QList<Bound> reads;
    const qsizetype perQuery = keysPerStatement();
    for (qsizetype first = 0; first < keys.size(); first += perQuery) {
        const QStringList part = keys.mid(first, perQuery);
        reads.append({select + QStringLiteral(" WHERE %1 IN (%2)")
                                   .arg(column, QStringList(part.size(), QStringLiteral("?")).join(u',')),
                      QVariantList(part.cbegin(), part.cend())});
    }
    return reads;
}

QString Dialect::rowClaim(const QString &table, const QString &key) const
{
    if (m_engine == Engine::Postgres)
        return {};
    return QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(table, key);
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

bool Dialect::giveWayToSales(QSqlDatabase &database, QString *error) const
{
    return m_engine != Engine::Postgres
        || (execFixed(database, QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"), error)
            && execFixed(database,
                         QStringLiteral("SET LOCAL lock_timeout = '%1ms'").arg(LockPacer::kGiveWay.count()), error));
}

// Memory for the sorts that put the new values in key order: a sort that
// spills to disk merges its last pass only as the rows are written, while
// the rows written so far stay locked.
constexpr int kKeyOrderSortMegabytes = 64;

bool Dialect::joinInKeyOrder(QSqlDatabase &database, QString *error) const
{
    return m_engine != Engine::Postgres
        || (execFixed(database, QStringLiteral("SET LOCAL enable_hashjoin = off"), error)
            && execFixed(database, QStringLiteral("SET LOCAL enable_nestloop = off"), error)
            && execFixed(database, QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(kKeyOrderSortMegabytes), error));
}

bool Dialect::commitWithoutWaitingForDisk(QSqlDatabase &database, QString *error) const
{
    return m_engine != Engine::Postgres
        || execFixed(database, QStringLiteral("SET LOCAL synchronous_commit = off"), error);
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

QString Dialect::forUpdate(const QString &table) const
{
    if (m_engine != Engine::Postgres)
        return {};
    return table.isEmpty() ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR UPDATE OF ") + table;
}

QString Dialect::parsedJson(const QString &textColumn) const
{
    return m_engine == Engine::Postgres ? QStringLiteral("CAST(%1 AS jsonb)").arg(textColumn) : textColumn;
}

QString Dialect::subqueryFence() const
{
    return m_engine == Engine::Postgres ? QStringLiteral(" OFFSET 0") : QString();
}

QString Dialect::jsonItem(const QString &json, int index, const QString &type) const
{
    const QString item = QStringLiteral("(%1 ->> %2)").arg(json).arg(index);
    if (m_engine == Engine::Sqlite && type == QLatin1String("DATE"))
        return item;
    return QStringLiteral("CAST(%1 AS %2)").arg(item, type);
}

Bound Dialect::tableNamesRead() const
{
    if (m_engine == Engine::Postgres)
        return {QStringLiteral("SELECT table_name FROM information_schema.tables"
                               " WHERE table_type = ? AND table_schema NOT IN (?, ?)"),
                {QStringLiteral("BASE TABLE"), QStringLiteral("pg_catalog"), QStringLiteral("information_schema")}};
    return {QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE ?") + kLikeEscape,
            {QStringLiteral("table"), QStringLiteral("sqlite!_%")}};
}

QVariant Dialect::batchValue(const QVariant &value, AnswerKind kind) const
{
    if (m_engine == Engine::Sqlite || value.isNull() || value.metaType().id() != QMetaType::QString)
        return value;
    switch (kind) {
    case AnswerKind::Real:
        return value.toDouble();
    case AnswerKind::Whole:
        return value.toLongLong();
    case AnswerKind::Moment:
        return dateTimeFromDb(value);
    case AnswerKind::Text:
        break;
    }
    return value;
}

std::optional<QStringList> tableNames(const QSqlDatabase &database, QString *error)
{
    const Bound read = Dialect::of(database).tableNamesRead();
    QSqlQuery query(database);
    if (!exec(query, read.sql, read.values, error))
        return std::nullopt;
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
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
