/*
 * Turns the changes of a long write into the text its undo rows hold and back again, and builds
 * and runs the SQL around them. The text functions work in pairs, appendChangeLine with
 * readChanges and copiesPrefix with readCopies. Each pair relies on the same field order and tab
 * separators, which the text itself does not name, so a change to one side has to be made to the
 * other.
 */
#include "core/db/longwriteundo.h"

#include <QRegularExpression>
#include <QSqlError>

#include <charconv>

namespace db::undo {

namespace {

// A number as text that reads back to the same double (its shortest such
// text), written at `at`; nothing for none. The end of what it wrote.
char *exactText(char *at, char *end, const QVariant &value)
{
    // No value writes no characters, and exactValue reads that empty field back as none, so a null
    // stays apart from 0.
    return value.isNull() ? at : std::to_chars(at, end, value.toDouble()).ptr;
}

QVariant exactValue(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

}  // namespace

bool plainName(const QString &name)
{
    // The Unicode option lets \w take letters beyond ASCII, such as ü; an empty name does not
    // match.
    static const QRegularExpression word(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    return word.match(name).hasMatch();
}

QString marks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

RowSource numberRows(const QSqlDatabase &database, const QList<QVariantList> &rows, const QStringList &types)
{
    if (engineOf(database) != Engine::Postgres)
        return rowSource(database, QStringLiteral("v"), types, rows);
    // On the server a number array per column, which it reads several
    // times faster than the same rows as JSON.
    RowSource source;
    // One text is bound per column, however many rows there are: with BIGINT and DOUBLE PRECISION,
    // the rows (7, 1.5) and (9, none) become "{7,9}" and "{1.5,NULL}".
    QStringList arrays;
    QStringList names;
    for (qsizetype column = 0; column < types.size(); ++column) {
        const bool whole = types[column] == kWhole;
        QByteArray literal;
        literal.reserve(rows.size() * 24 + 2);
        literal += '{';
        char number[32];
        for (const QVariantList &row : rows) {
            if (literal.size() > 1)
                literal += ',';
            // A row shorter than `types` gives a null here, so every array keeps one entry per row
            // and unnest pairs them up again.
            const QVariant &value = row.value(column);
            if (value.isNull())
                literal += "NULL";
            else if (whole)
                literal.append(number, std::to_chars(number, number + sizeof number, value.toLongLong()).ptr - number);
            else
                literal.append(number, std::to_chars(number, number + sizeof number, value.toDouble()).ptr - number);
        }
        literal += '}';
        source.values.append(QString::fromLatin1(literal));
        arrays << QStringLiteral("CAST(? AS %1[])").arg(types[column]);
        names << QStringLiteral("column%1").arg(column + 1);
    }
    source.sql = QStringLiteral("unnest(%1) AS v(%2)").arg(arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    return source;
}

RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns)
{
    // `columns` counts the key too: 3 gives one BIGINT and two DOUBLE PRECISION.
    return numberRows(database, rows, QStringList{kWhole} + QStringList(columns - 1, kReal));
}

QString reason(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("veritabanı hatası") : text;
}

QString reason(const QSqlQuery &query)
{
    return reason(query.lastError());
}

// `error` is written only on failure and must not be null then; on success it keeps what it held.
bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
             QList<QVariantList> *rows)
{
    Statement statement(database, sql);
    if (statement.run(values, rows))
        return true;
    *error = reason(statement.error());
    return false;
}

QString copiesPrefix(const QString &keeper, const QString &mark)
{
    return keeper + QLatin1Char('\t') + mark + QLatin1Char('\t');
}

CopiesMade readCopies(const QString &packed)
{
    // "keeper, tab, mark, tab, 42" gives 42 as `after`; a missing part reads as empty text or 0.
    const QStringList parts = packed.split(QLatin1Char('\t'));
    return {parts.value(0), parts.value(1), parts.value(2).toLongLong()};
}

void appendChangeLine(QString &lines, qint64 key, const Change &change)
{
    // A key, a stamp and two doubles at their longest, with their separators.
    char line[2 * 24 + 2 * 32 + 4];
    char *const end = line + sizeof line;
    char *at = std::to_chars(line, end, key).ptr;
    *at++ = '\t';
    at = exactText(at, end, change.before);
    *at++ = '\t';
    // A missing stamp leaves its field empty but keeps both tabs: key 7 going from 1.5 without a
    // stamp to 2 is written as 7, tab, 1.5, tab, tab, 2.
    if (!change.beforeStamp.isNull())
        at = std::to_chars(at, end, change.beforeStamp.toLongLong()).ptr;
    *at++ = '\t';
    at = exactText(at, end, change.written);
    *at++ = '\n';
    lines += QLatin1StringView(line, at - line);
}

void readChanges(const QString &packed, Changes *changes)
{
    for (const QStringView line : QStringView(packed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Empty fields are kept here, unlike empty lines above, since they stand for nulls and
        // count towards the four.
        const QList<QStringView> parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 4)
            continue;
        bool stamped = false;
        const qint64 stamp = parts[2].toLongLong(&stamped);
        // A key already in `changes` is replaced, so the last line read for it wins.
        changes->insert(parts[0].toLongLong(),
                        {exactValue(parts[1]), stamped ? QVariant(stamp) : QVariant(), exactValue(parts[3])});
    }
}

}  // namespace db::undo
