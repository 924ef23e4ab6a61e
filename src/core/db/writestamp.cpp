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

std::optional<QList<Stamped>> stampedRows(const QSqlDatabase &database, const Bound &sql, QString *error)
{
    QList<QVariantList> rows;
    Statement read(database, sql.sql);
    if (!read.run(sql.values, &rows)) {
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
        && answers(database, server ? QStringLiteral("SELECT urunler_kendidamga() FROM yazilanurun WHERE 1 = 0")
                                    : QStringLiteral("SELECT n FROM damgasayaci")))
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

Bound selectWritten(const QSqlDatabase &database, const QString &columns, qint64 mark)
{
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(columns, kProducts);
    if (!Dialect::of(database).isServer())
        return {select + QStringLiteral("%1 >= ?").arg(kRow), {mark}};
    // The products the triggers stamped, from their index; every product
    // stamped since, read whole, once a statement stamped its own rows
    // since. Each condition on the small tables is asked once a statement.
    const QString ownSince = QStringLiteral("EXISTS (SELECT 1 FROM kendidamgali WHERE damga >= ?)");
    return {select + QStringLiteral("no IN (SELECT no FROM yazilanurun WHERE damga >= ?) AND NOT ") + ownSince
                + QStringLiteral(" UNION ALL ") + select + QStringLiteral("%1 >= ? AND ").arg(kRow) + ownSince,
            {mark, mark, mark, mark}};
}

std::optional<QList<Stamped>> written(const QSqlDatabase &database, qint64 mark, QString *error)
{
    return stampedRows(database, selectWritten(database, QStringLiteral("no, %1").arg(kRow), mark), error);
}

std::optional<QList<Stamped>> removed(const QSqlDatabase &database, qint64 mark, QString *error)
{
    return stampedRows(database, {QStringLiteral("SELECT no, damga FROM silinenurun WHERE damga >= ?"), {mark}}, error);
}

std::optional<Bound> own(QSqlDatabase &database, QString *error)
{
    // The server's: the transaction's number, read once by the statement,
    // the transaction noted as one that stamps its own rows (a reader of
    // what was written then reads every row stamped since).
    if (Dialect::of(database).isServer())
        return Bound{QStringLiteral("(SELECT urunler_kendidamga())"), {}};
    QList<QVariantList> rows;
    Statement take(database, QStringLiteral("UPDATE damgasayaci SET n = n + 1 RETURNING n"));
    if (!take.run({}, &rows) || rows.isEmpty()) {
        if (error)
            *error = take.error().text();
        return std::nullopt;
    }
    return Bound{QStringLiteral("?"), {rows[0][0]}};
}

bool sweepOwn(QSqlDatabase &database, QString *error)
{
    // A database whose tables are not made yet has none to forget.
    if (!Dialect::of(database).isServer() || !answers(database, QStringLiteral("SELECT damga FROM kendidamgali WHERE 1 = 0")))
        return true;
    // A reader asks only whether any of them is at or above its mark: the
    // newest committed one stays, so the answer never changes.
    return execFixed(database,
                     QStringLiteral("DELETE FROM kendidamgali WHERE damga < (SELECT max(damga) FROM kendidamgali)"),
                     error);
}

}  // namespace db::stamp
