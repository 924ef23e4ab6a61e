#include "core/db/writestamp.h"

#include "core/db/schema.h"
#include "core/db/statements.h"

#include <QSqlQuery>

namespace db::stamp {

namespace {

const QString kProducts = QStringLiteral("urunler");
const QStringList kPrices{QStringLiteral("gelis"), QStringLiteral("satis"), QStringLiteral("satis2"),
                          QStringLiteral("satis3"), QStringLiteral("satis4")};

// The stamp columns, the row's first.
QStringList stampColumns()
{
    QStringList columns{kRow};
    for (const QString &price : kPrices)
        columns << of(price);
    return columns;
}

bool answers(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery probe(database);
    return probe.exec(sql);
}

std::optional<QList<Stamped>> stampedRows(const QSqlDatabase &database, const QString &sql, qint64 mark,
                                          QString *error)
{
    QList<QVariantList> rows;
    Statement read(database, sql);
    if (!read.run({mark}, &rows)) {
        if (error)
            *error = read.error().text();
        return std::nullopt;
    }
    QList<Stamped> found;
    found.reserve(rows.size());
    for (const QVariantList &row : std::as_const(rows))
        found.append({row[0].toLongLong(), row[1].toLongLong()});
    return found;
}

}  // namespace

QString of(const QString &column)
{
    return column + kRow;
}

bool ensure(QSqlDatabase &database, QString *error)
{
    const QStringList columns = stampColumns();
    const QString probe = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columns.join(QStringLiteral(", ")), kProducts);
    const bool server = Dialect::of(database).isServer();
    if (answers(database, probe) && answers(database, QStringLiteral("SELECT no FROM silinenurun WHERE 1 = 0"))
        && (server || answers(database, QStringLiteral("SELECT n FROM damgasayaci"))))
        return true;
    // A database not yet made gets the stamps with its tables.
    if (!answers(database, QStringLiteral("SELECT no FROM %1 WHERE 1 = 0").arg(kProducts)))
        return true;
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    QString failure;
    // The products table is locked while it changes: a till waits a moment
    // at most, and tries again at its next start.
    if (server && !execFixed(database, QStringLiteral("SET LOCAL lock_timeout = '3s'"), &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    for (const QString &column : columns) {
        // Another till may have added it meanwhile; a failed statement would
        // end the server's transaction, SQLite's list of columns fails none.
        QSqlQuery known(database);
        if (!server && db::exec(known, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {kProducts, column})
            && known.next())
            continue;
        if (!execFixed(database,
                       QStringLiteral("ALTER TABLE %1 ADD COLUMN %2%3 BIGINT")
                           .arg(kProducts, server ? QStringLiteral("IF NOT EXISTS ") : QString(), column),
                       &failure)) {
            if (error)
                *error = failure;
            return false;
        }
    }
    for (const QString &sql : schema::statements(engineOf(database), schema::Target::Stamps))
        if (!execFixed(database, sql, &failure)) {
            if (error)
                *error = failure;
            return false;
        }
    return transaction.commit(error);
}

std::optional<qint64> mark(const QSqlDatabase &database, QString *error)
{
    QList<QVariantList> rows;
    Statement read(database, Dialect::of(database).isServer()
                                 ? QStringLiteral("SELECT txid_snapshot_xmin(txid_current_snapshot())")
                                 : QStringLiteral("SELECT n + 1 FROM damgasayaci"));
    if (!read.run({}, &rows) || rows.isEmpty()) {
        if (error)
            *error = read.error().text();
        return std::nullopt;
    }
    return rows[0][0].toLongLong();
}

Bound writtenSince(const QString &alias, qint64 mark)
{
    return {QStringLiteral("%1.%2 >= ?").arg(alias, kRow), {mark}};
}

std::optional<QList<Stamped>> written(const QSqlDatabase &database, qint64 mark, QString *error)
{
    const Bound since = writtenSince(QStringLiteral("u"), mark);
    return stampedRows(database, QStringLiteral("SELECT u.no, u.%1 FROM %2 u WHERE %3").arg(kRow, kProducts, since.sql),
                       mark, error);
}

std::optional<QList<Stamped>> removed(const QSqlDatabase &database, qint64 mark, QString *error)
{
    return stampedRows(database, QStringLiteral("SELECT no, damga FROM silinenurun WHERE damga >= ?"), mark, error);
}

std::optional<Bound> own(QSqlDatabase &database, QString *error)
{
    // The server's: the transaction's number, read once by the statement.
    if (Dialect::of(database).isServer())
        return Bound{QStringLiteral("(SELECT txid_current())"), {}};
    QList<QVariantList> rows;
    Statement take(database, QStringLiteral("UPDATE damgasayaci SET n = n + 1 RETURNING n"));
    if (!take.run({}, &rows) || rows.isEmpty()) {
        if (error)
            *error = take.error().text();
        return std::nullopt;
    }
    return Bound{QStringLiteral("?"), {rows[0][0]}};
}

}  // namespace db::stamp
