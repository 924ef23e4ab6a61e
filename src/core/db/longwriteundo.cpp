#include "core/db/longwriteundo.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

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

QString reason(const QSqlQuery &query)
{
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("veritabanı hatası") : text;
}

bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
             QList<QVariantList> *rows)
{
    Statement statement(database, sql);
    if (!statement.exec(values)) {
        *error = reason(statement.query());
        return false;
    }
    // The driver builds the record anew at each call: read its width once.
    const int columns = rows ? statement.query().record().count() : 0;
    while (rows && statement.query().next()) {
        QVariantList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row.append(statement.query().value(column));
        rows->append(row);
    }
    return true;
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
