/*
 * Leaves messages for a user's screen in a database table and hands them over once. The writing
 * side fills in the machine's name and the cause before storing, so the reader gets finished text;
 * the reading side deletes the rows as it fetches them.
 */
#include "core/db/writenotices.h"

#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/db/writejournal.h"
#include "platform/turkishtext.h"

#include <QMap>
#include <QSqlQuery>
#include <QSysInfo>

namespace db::notices {

QString because(Cause cause)
{
    return cause == Cause::ProgramEnded ? QStringLiteral("program kapatıldığı için")
                                        : QStringLiteral("yarıda kesildiği için");
}

QString byThisTill(QString text, Cause cause)
{
    const QString name = QSysInfo::machineHostName().trimmed();
    // Works on the by-value copy, so the caller's template keeps its placeholders for another use.
    return text.replace(kTakingTill, name.isEmpty() ? QStringLiteral("adı bilinmeyen") : name)
        .replace(kCause, because(cause));
}

QString moment(const QDateTime &at)
{
    // Trimming first keeps padding from using up the five characters: 14:05:09 becomes 14:05.
    return trtext::formatDate(at.date()) + QLatin1Char(' ') + trtext::formatTime(at.time()).trimmed().left(5);
}

const QString &table()
{
    static const QString name = QStringLiteral("uzunyazimbildirim");
    return name;
}

const QStringList &columns()
{
    static const QStringList names{QStringLiteral("kullanici"), QStringLiteral("ekran"), QStringLiteral("metin")};
    return names;
}

// Doesn't call ensureLongWriteTables as take() does, so the table must exist already.
bool leave(QSqlDatabase &database, const QString &user, const QString &screen, const QString &text, Cause cause,
           QString *error)
{
    return insertRows(database, table(), columns(), {{user, screen, byThisTill(text, cause)}}, error);
}

QStringList take(QSqlDatabase database, const QString &user, const QString &screen)
{
    QString error;
    // A failure here or below looks to the caller like having no notices.
    if (user.isEmpty() || !ensureLongWriteTables(database, &error))
        return {};
    // Told once: they go as they are read, each to one screen only.
    QSqlQuery taken(database);
    if (!exec(taken, QStringLiteral("DELETE FROM %1 WHERE kullanici = ? AND ekran = ? RETURNING no, metin").arg(table()),
              {user, screen}))
        return {};
    // RETURNING promises no order; the map sorts by key, so rows 7 and 3 come out as 3, 7.
    QMap<qint64, QString> byAge;
    while (taken.next())
        byAge.insert(taken.value(0).toLongLong(), taken.value(1).toString());
    return byAge.values();
}

}  // namespace db::notices
