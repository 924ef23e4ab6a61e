/*
 * Reads an account's ledger as a statement with a running balance, and lets a manager correct or
 * delete a single row. The LedgerShape passed in names the table and columns, so the same code
 * works on ledgers laid out differently. `read` starts from what carriedOver sums before the
 * period and adds the rows of the period to it. editAmount and deleteRow supply just their own
 * change; `correct` runs it in a transaction together with the audit row and the cache, and
 * commits when they have all succeeded.
 */
#include "accounts/statement.h"

#include "core/currentuser.h"
#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::statement {

namespace {

// Copies the query's error for callers that asked for one. It has to run before the query is used
// again, which would replace the error.
bool failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

Outcome failure(const QString &error)
{
    return {Outcome::Status::Failed, error};
}

// Needs the very query that was executed, since the error text is taken from it.
Outcome applied(bool ok, const QSqlQuery &query)
{
    return ok ? Outcome{Outcome::Status::Done, QString()} : failure(query.lastError().text());
}

// The row's amounts, read inside the correction's transaction.
struct Stored {
    // The ledger's `islem` text, from which editAmount learns which side may be changed.
    QString kind;
    Money debit;
    Money credit;
};

// An empty result has two meanings, told apart by `error`: with a text the query failed, without
// one there is no such row. A row that belongs to another account counts as missing, which is why
// the later statements can go by `no` alone.
std::optional<Stored> readRow(const QSqlDatabase &database, const LedgerShape &shape, const QString &account,
                              int rowNo, QString *error)
{
    QSqlQuery query(database);
    // Table and column names are put into the text because a placeholder can stand only for a
    // value; the row number and the account are bound.
    if (!db::exec(query,
                  QStringLiteral("SELECT islem, %1, %2 FROM %3 WHERE no = ? AND %4 = ?")
                      .arg(shape.debitColumn, shape.creditColumn, shape.table, shape.accountColumn),
                  {rowNo, account})) {
        failed(query, error);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return Stored{query.value(0).toString(), Money::fromStored(query.value(1).toDouble()),
                  Money::fromStored(query.value(2).toDouble())};
}

// The shared frame of both corrections: the role, the transaction, the row,
// the change, the audit row and the cache.
Outcome correct(QSqlDatabase &database, const LedgerShape &shape, const QString &account, int rowNo,
                const AuditWriter &audit, const CacheWriter &cache, const QDateTime &at,
                const std::function<Outcome(const Stored &, Correction &)> &change)
{
    // The role is checked before a transaction is opened or anything is read.
    if (!signin::currentUser().IsManager())
        return {Outcome::Status::Refused, kManagerOnly};
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failure(database.lastError().text());
    QString error;
    const std::optional<Stored> stored = readRow(database, shape, account, rowNo, &error);
    if (!stored)
        return error.isEmpty() ? Outcome{Outcome::Status::Refused, kRowMissing} : failure(error);
    // Filled with what both corrections share; the change adds the amounts before and after, and
    // so has to run before the audit row is written.
    Correction correction;
    correction.table = shape.table;
    correction.rowNo = rowNo;
    correction.account = account;
    correction.kind = stored->kind;
    correction.userName = signin::currentUser().CurrentUserName();
    correction.at = at;
    // A refusal or failure of the change returns here uncommitted, with its own status and
    // message.
    const Outcome changed = change(*stored, correction);
    if (!changed.done())
        return changed;
    // The audit row comes first, and the cache is not touched if it fails. The cache writer runs
    // after the change, in the same transaction, so it works on the corrected ledger.
    if (!audit(database, correction, &error) || !cache(database, &error))
        return failure(error);
    if (!transaction.commit())
        return failure(database.lastError().text());
    return {Outcome::Status::Done, QString()};
}

}  // namespace

std::optional<Money> carriedOver(const QSqlDatabase &database, const LedgerShape &shape, const QString &account,
                                 const QDate &first, QString *error)
{
    // The range serves only for its lower edge: rows before `first` are summed, and that day
    // itself belongs to the statement.
    const db::DayRange range(first, first);
    QSqlQuery query(database);
    // A sum without rows is NULL, so COALESCE lets an account with no earlier rows start at 0. The
    // query yields one row in any case, and getting none is therefore treated as a failure.
    if (!db::exec(query,
                  QStringLiteral("SELECT COALESCE(SUM(%1), 0) - COALESCE(SUM(%2), 0) FROM %3 WHERE %4 = ? AND %5")
                      .arg(shape.debitColumn, shape.creditColumn, shape.table, shape.accountColumn,
                           db::DayRange::beforeSql(QStringLiteral("tarih"))),
                  {account, range.beforeValue()})
        || !query.next()) {
        failed(query, error);
        return std::nullopt;
    }
    return Money::fromStored(query.value(0).toDouble());
}

std::optional<Statement> read(const QSqlDatabase &database, const LedgerShape &shape, const QString &account,
                              const Period &period, QString *error)
{
    Statement statement;
    const std::optional<Money> before = carriedOver(database, shape, account, period.first, error);
    if (!before)
        return std::nullopt;
    statement.carriedOver = *before;
    const db::DayRange range(period.first, period.last);
    // The row number settles the order of rows booked at the same moment and turns with the date.
    const QString direction = period.newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QSqlQuery query(database);
    // Has to be set before the query is executed; the loop only moves ahead, so the driver need
    // not keep rows it has passed.
    query.setForwardOnly(true);
    // The account comes first and the range's values after it, as their conditions stand in the
    // statement.
    QVariantList values{account};
    values << range.values();
    if (!db::exec(query,
                  QStringLiteral("SELECT no, tarih, islem, %1, %2, %3 FROM %4 WHERE %5 = ? AND %6"
                                 " ORDER BY tarih %7, no %7")
                      .arg(shape.debitColumn, shape.creditColumn, shape.documentColumn, shape.table,
                           shape.accountColumn, range.sql(QStringLiteral("tarih")), direction),
                  values)) {
        failed(query, error);
        return std::nullopt;
    }
    // With 100.00 carried over, a debit of 50.00 brings the balance to 150.00 and a credit of
    // 20.00 then to 130.00.
    Money balance = statement.carriedOver;
    while (query.next()) {
        Line line;
        line.no = query.value(0).toInt();
        // Day and time of day are both taken from the one `tarih` value.
        line.day = db::dateFromDb(query.value(1));
        line.time = db::timeOfDayFromDb(query.value(1));
        line.kind = query.value(2).toString();
        line.debit = Money::fromStored(query.value(3).toDouble());
        line.credit = Money::fromStored(query.value(4).toDouble());
        balance += line.debit - line.credit;
        line.balance = balance;
        line.document = query.value(5).toString();
        statement.lines.append(line);
    }
    // In a period without rows this is the amount carried over.
    statement.closing = balance;
    return statement;
}

Outcome editAmount(QSqlDatabase &database, const LedgerShape &shape, const QString &account, int rowNo,
                   const SideOfKind &sideOf, Money amount, const AuditWriter &audit, const CacheWriter &cache,
                   const QDateTime &at)
{
    return correct(database, shape, account, rowNo, audit, cache, at,
                   [&](const Stored &stored, Correction &correction) {
                       // The stored kind decides, not the caller: a kind without an editable side
                       // is refused before anything is written.
                       const std::optional<Side> chosen = sideOf(stored.kind);
                       if (!chosen)
                           return Outcome{Outcome::Status::Refused, kNotEditable};
                       const Side side = *chosen;
                       const QString column = side == Side::Debit ? shape.debitColumn : shape.creditColumn;
                       // Taken from the row as read before the UPDATE. In a row with debit 500.00
                       // and credit 200.00, setting the credit side to 250.00 records 200.00
                       // before and 250.00 after, and the debit stays at 500.00.
                       correction.before = side == Side::Debit ? stored.debit : stored.credit;
                       correction.after = amount;
                       QSqlQuery query(database);
                       return applied(db::exec(query,
                                               QStringLiteral("UPDATE %1 SET %2 = ? WHERE no = ?")
                                                   .arg(shape.table, column),
                                               {amount.toDouble(), rowNo}),
                                      query);
                   });
}

Outcome deleteRow(QSqlDatabase &database, const LedgerShape &shape, const QString &account, int rowNo,
                  const AuditWriter &audit, const CacheWriter &cache, const QDateTime &at)
{
    return correct(database, shape, account, rowNo, audit, cache, at,
                   [&](const Stored &stored, Correction &correction) {
                       // The audit keeps the row's net effect on the balance: debit 1000.00 and
                       // credit 300.00 are recorded as 700.00. The amount after is not set here,
                       // as no row remains.
                       correction.before = stored.debit - stored.credit;
                       QSqlQuery query(database);
                       return applied(
                           db::exec(query, QStringLiteral("DELETE FROM %1 WHERE no = ?").arg(shape.table), {rowNo}),
                           query);
                   });
}

}  // namespace accounts::statement
