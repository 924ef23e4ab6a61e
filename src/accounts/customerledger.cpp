#include "accounts/customerledger.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::ledger {

namespace {

bool failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

bool run(QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(database);
    return db::exec(query, sql, values) || failed(query, error);
}

}  // namespace

bool appendRows(QSqlDatabase &database, const QList<Row> &rows, QString *error)
{
    if (rows.isEmpty())
        return true;
    // One statement for all rows: on the server engine every prepare costs
    // a round trip of its own.
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral("INSERT INTO musteriislemler"
                                      " (tarih, musterikod, musteriadi, islem, urunaldi, odemesi, fisno, ilkborcu)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, 0)")))
        return failed(query, error);
    for (const Row &row : rows) {
        query.addBindValue(db::toDb(row.at));
        query.addBindValue(row.customerCode);
        query.addBindValue(row.customerName);
        query.addBindValue(row.kind);
        query.addBindValue(row.debit.toDouble());
        query.addBindValue(row.credit.toDouble());
        query.addBindValue(row.reference ? QVariant(*row.reference) : QVariant(QMetaType(QMetaType::QString)));
        if (!query.exec())
            return failed(query, error);
    }
    return true;
}

std::optional<Money> balance(const QSqlDatabase &database, const QString &customerCode, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT COALESCE(SUM(urunaldi), 0) - COALESCE(SUM(odemesi), 0)"
                                 " FROM musteriislemler WHERE musterikod = ?"),
                  {customerCode})
        || !query.next()) {
        failed(query, error);
        return std::nullopt;
    }
    return Money::fromStored(query.value(0).toDouble());
}

bool lockCustomer(QSqlDatabase &database, int customerNo, bool *found, QString *error)
{
    // A write that changes nothing: it takes the row's lock on the server
    // engine and the database's write lock on the embedded one.
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE musteriler SET toplamborcu = toplamborcu WHERE no = ?"),
                  {customerNo}))
        return failed(query, error);
    if (found)
        *found = query.numRowsAffected() > 0;
    return true;
}

bool setBalance(QSqlDatabase &database, int customerNo, Money balance, QString *error)
{
    return run(database, QStringLiteral("UPDATE musteriler SET toplamborcu = ? WHERE no = ?"),
               {balance.toDouble(), customerNo}, error);
}

bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error)
{
    return run(database, QStringLiteral("UPDATE musteriler SET kar = COALESCE(kar, 0) + ? WHERE no = ?"),
               {points, customerNo}, error);
}

bool recomputeCache(QSqlDatabase &database, int customerNo, QString *error)
{
    QSqlQuery sums(database);
    if (!db::exec(sums,
                  QStringLiteral("SELECT COALESCE(SUM(urunaldi), 0), COALESCE(SUM(odemesi), 0)"
                                 " FROM musteriislemler WHERE musterikod = ?"),
                  {QString::number(customerNo)})
        || !sums.next())
        return failed(sums, error);
    const Money bought = Money::fromStored(sums.value(0).toDouble());
    const Money paid = Money::fromStored(sums.value(1).toDouble());
    return run(database,
               QStringLiteral("UPDATE musteriler SET tumaldiklari = ?, tumodemeleri = ?, toplamborcu = ? WHERE no = ?"),
               {bought.toDouble(), paid.toDouble(), (bought - paid).toDouble(), customerNo}, error);
}

bool adjustCache(QSqlDatabase &database, int customerNo, const CacheChange &change, QString *error)
{
    return run(database,
               QStringLiteral("UPDATE musteriler SET toplamborcu = COALESCE(toplamborcu, 0) + ?,"
                              " tumaldiklari = COALESCE(tumaldiklari, 0) + ?,"
                              " tumodemeleri = COALESCE(tumodemeleri, 0) + ? WHERE no = ?"),
               {change.balance.toDouble(), change.bought.toDouble(), change.paid.toDouble(), customerNo}, error);
}

std::optional<Posted> post(QSqlDatabase &database, const Movement &movement, QString *error)
{
    Posted posted;
    const QString code = QString::number(movement.customerNo);
    if (!lockCustomer(database, movement.customerNo, &posted.customerFound, error))
        return std::nullopt;
    QList<Row> rows = movement.rows;
    for (Row &row : rows)
        row.customerCode = code;
    const std::optional<Money> before = balance(database, code, error);
    if (!before || !appendRows(database, rows, error))
        return std::nullopt;
    posted.balanceBefore = *before;
    posted.balanceAfter = *before;
    for (const Row &row : rows)
        posted.balanceAfter += row.debit - row.credit;
    if (!posted.customerFound)
        return posted;
    if (movement.movesBalance && !setBalance(database, movement.customerNo, posted.balanceAfter, error))
        return std::nullopt;
    if (movement.points != 0 && !addPoints(database, movement.customerNo, movement.points, error))
        return std::nullopt;
    return posted;
}

}  // namespace accounts::ledger
