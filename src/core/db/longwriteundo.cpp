#include "core/db/longwriteundo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>

namespace db::undo {

namespace {

// A number as text that reads back to the same double (its shortest such
// text); empty for none.
QString exactText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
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
    static const QRegularExpression word(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    return word.match(name).hasMatch();
}

QString marks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns)
{
    return rowSource(database, QStringLiteral("v"),
                     QStringList{QStringLiteral("BIGINT")} + QStringList(columns - 1, QStringLiteral("DOUBLE PRECISION")),
                     rows);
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

bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
             QList<QVariantList> *rows)
{
    Statement statement(database, sql);
    if (statement.run(values, rows))
        return true;
    *error = reason(statement.error());
    return false;
}

QString changeLine(qint64 key, const QVariant &before, const QVariant &written)
{
    return QString::number(key) + QLatin1Char('\t') + exactText(before) + QLatin1Char('\t') + exactText(written)
           + QLatin1Char('\n');
}

void readChanges(const QString &packed, Changes *changes)
{
    for (const QStringView line : QStringView(packed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QList<QStringView> parts = line.split(QLatin1Char('\t'));
        if (parts.size() == 3)
            (*changes)[parts[0].toLongLong()].append({exactValue(parts[1]), exactValue(parts[2])});
    }
}

}  // namespace db::undo
