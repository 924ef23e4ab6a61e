/*
 * Turns movements of an account into SQL for whichever ledger a Shape describes, and moves the
 * balance cached on the account's row along with them. A Shape and a Row become columns and values
 * in fieldsOf(), and small builders make each statement as a db::Bound without running it. post()
 * runs the statements itself, while movementReads() and movementWrites() hand them to a caller
 * that batches; both ways meet in writesOf(), so the balances are worked out in one place. The
 * order matters: hold the account's row, read the sums, insert the rows, then write the cache.
 */
#include "books/ledger.h"

#include "core/db/database.h"
#include "core/db/statements.h"

#include <QSqlError>
#include <QSqlQuery>

namespace books::ledger {

namespace {

QString cut(const QString &text, int limit)
{
    return limit > 0 ? text.left(limit) : text;
}

// A row's columns in the order bound, each with its value.
db::Fields fieldsOf(const Shape &shape, const Row &row)
{
    // An unset amount still yields a value, 0 or a typed null, so a row gives the same number of
    // values whatever it leaves out.
    const auto amount = [&shape](const std::optional<Money> &value) {
        if (value)
            return QVariant(value->toDouble());
        return shape.unsetAmountsAsZero ? QVariant(0.0) : QVariant(QMetaType(QMetaType::Double));
    };
    const auto text = [](const std::optional<QString> &value) {
        return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QString));
    };
    // Which columns appear, and in what order, depends on the shape alone and never on the row;
    // appendStatements() relies on this.
    db::Fields fields{{shape.dateColumn, shape.daysOnly ? db::toDb(row.at.date()) : db::toDb(row.at)},
                      {shape.accountColumn, row.account},
                      {shape.kindColumn, text(row.kind)},
                      {shape.debitColumn, amount(row.debit)},
                      {shape.creditColumn, amount(row.credit)}};
    if (!shape.signedColumn.isEmpty()) {
        // A row with neither side gets null here, not 0. Debit 100 with credit 30 gives 70; credit
        // 30 alone gives -30.
        const bool moves = row.debit || row.credit;
        fields.append({shape.signedColumn, moves ? QVariant((row.debit.value_or(Money()) - row.credit.value_or(Money()))
                                                                .toDouble())
                                                 : QVariant(QMetaType(QMetaType::Double))});
    }
    if (!shape.nameColumn.isEmpty())
        fields.append({shape.nameColumn, cut(row.name, shape.nameLimit)});
    if (!shape.documentColumn.isEmpty())
        fields.append({shape.documentColumn, cut(row.document, shape.documentLimit)});
    if (!shape.referenceColumn.isEmpty())
        fields.append({shape.referenceColumn, text(row.reference)});
    if (!shape.openingColumn.isEmpty())
        fields.append({shape.openingColumn, amount(row.opening)});
    return fields;
}

// What the rows add to the ledger's sums.
Sums sumsOf(const QList<Row> &rows)
{
    // An unset side counts as 0, whatever the shape stores for it.
    Sums added;
    for (const Row &row : rows) {
        added.debits += row.debit.value_or(Money());
        added.credits += row.credit.value_or(Money());
    }
    return added;
}

// Overwrites the cache with absolute figures, so the sums must have been read while the account's
// row was held; otherwise another till's movement could be lost.
db::Bound cacheWrite(const Shape &shape, int account, const Sums &sums)
{
    return {QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                .arg(shape.accountTable, shape.cachedDebits, shape.cachedCredits, shape.cachedBalance,
                     shape.accountKey),
            {sums.debits.toDouble(), sums.credits.toDouble(), sums.balance().toDouble(), account}};
}

// Adds to what the row holds when the UPDATE runs, a null counting as 0. The balance comes first
// here, unlike in cacheWrite(), and the bound values follow that order.
db::Bound cacheAdjustment(const Shape &shape, int account, const CacheChange &change)
{
    return {QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + ?, %3 = COALESCE(%3, 0) + ?,"
                           " %4 = COALESCE(%4, 0) + ? WHERE %5 = ?")
                .arg(shape.accountTable, shape.cachedBalance, shape.cachedDebits, shape.cachedCredits,
                     shape.accountKey),
            {change.balance.toDouble(), change.debits.toDouble(), change.credits.toDouble(), account}};
}

bool writeCache(QSqlDatabase &database, const Shape &shape, int account, const Sums &sums, QString *error)
{
    return db::run(database, cacheWrite(shape, account, sums), error);
}

// The account's cached balance, its row held until the transaction ends.
db::Bound holdRead(const db::Dialect &dialect, const Shape &shape, int account)
{
    // Without a cache the constant 0 is selected, so a returned row still proves that the account
    // exists.
    const QString cached = shape.keepsCache() ? QStringLiteral("COALESCE(%1, 0)").arg(shape.cachedBalance)
                                              : QStringLiteral("0");
    return {QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cached, shape.accountTable, shape.accountKey)
                + dialect.forUpdate(),
            {account}};
}

db::Bound sumsRead(const Shape &shape, const QString &account)
{
    // An aggregate without GROUP BY returns one row even when nothing matches, so an account
    // without movements reads as 0 and 0 rather than as no row.
    return {QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0) FROM %3 WHERE %4 = ?")
                .arg(shape.debitColumn, shape.creditColumn, shape.table, shape.accountColumn),
            {account}};
}

Sums storedSums(const QVariantList &row)
{
    // The column order is that of sumsRead(): debits, then credits.
    return {Money::fromStored(row.value(0).toDouble()), Money::fromStored(row.value(1).toDouble())};
}

QList<db::Bound> appendStatements(const db::Dialect &dialect, const Shape &shape, const QList<Row> &rows)
{
    // No rows means no INSERT; rows.first() below needs at least one.
    if (rows.isEmpty())
        return {};
    QStringList columns;
    // The first row's columns serve for all rows, since fieldsOf() names the same ones for each
    // row of a shape.
    for (const auto &field : fieldsOf(shape, rows.first()))
        columns << field.first;
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const Row &row : rows) {
        QVariantList rowValues;
        for (const auto &field : fieldsOf(shape, row))
            rowValues << field.second;
        values << rowValues;
    }
    // One statement for all rows: one round trip on the server engine.
    return db::insertRowsStatements(dialect, {}, {}, shape.table, columns, values);
}

// The statements of a movement on the account as it was held, with the
// ledger's sums before it where the cache follows them.
MovementWrites writesOf(const db::Dialect &dialect, const Shape &shape, const Movement &movement, const Held &held,
                        const std::optional<Sums> &before)
{
    // The movement's account number replaces whatever account the caller put in the rows.
    const QString account = QString::number(movement.account);
    QList<Row> rows = movement.rows;
    for (Row &row : rows)
        row.account = account;
    MovementWrites writes;
    Posted &posted = writes.posted;
    posted.accountFound = held.found;
    // With the ledger's sums at hand the balance starts from them, otherwise from the cache, and
    // the two can differ if the cache has drifted.
    posted.balanceBefore = before ? before->balance() : held.cachedBalance;
    writes.statements = appendStatements(dialect, shape, rows);
    const Sums added = sumsOf(rows);
    // From 200, a row with debit 100 and credit 30 leaves 270. For Cache::Recompute this is
    // provisional: post() replaces it with the recomputed balance when the account was found.
    posted.balanceAfter =
        movement.cache == Cache::Keep ? posted.balanceBefore : posted.balanceBefore + added.balance();
    // The INSERT is already in the list, so the rows are written even when there is no cache to
    // move.
    if (!held.found || !shape.keepsCache())
        return writes;
    // Recompute adds nothing here because its sums can be taken only once the rows are in the
    // table.
    switch (movement.cache) {
    case Cache::Keep:
    case Cache::Recompute:
        break;
    case Cache::FollowLedger:
        // Writes absolute figures and so corrects a drifted cache: with ledger debits 300 and
        // credits 100, a new debit of 50 stores 350, 100 and 250, even if the cached balance was
        // 500.
        writes.statements.append(cacheWrite(
            shape, movement.account, {before.value_or(Sums{}).debits + added.debits,
                                      before.value_or(Sums{}).credits + added.credits}));
        break;
    case Cache::Adjust:
        // Carries a drift along: a cached balance of 500 becomes 550 after a debit of 50, whatever
        // the ledger sums to.
        writes.statements.append(
            cacheAdjustment(shape, movement.account, {added.balance(), added.debits, added.credits}));
        break;
    }
    return writes;
}

}  // namespace

// Built on the first call and shared by reference afterwards, as are the other two shapes. With no
// document column, shownDocument() falls back to `fisno`.
const Shape &customers()
{
    static const Shape shape = [] {
        Shape s;
        s.table = QStringLiteral("musteriislemler");
        s.accountColumn = QStringLiteral("musterikod");
        s.dateColumn = QStringLiteral("tarih");
        s.kindColumn = QStringLiteral("islem");
        s.debitColumn = QStringLiteral("urunaldi");
        s.creditColumn = QStringLiteral("odemesi");
        s.nameColumn = QStringLiteral("musteriadi");
        s.referenceColumn = QStringLiteral("fisno");
        // Kept 0 by every writer of the ledger; the payment report uses it.
        s.openingColumn = QStringLiteral("ilkborcu");
        s.unsetAmountsAsZero = true;
        s.accountTable = QStringLiteral("musteriler");
        s.accountKey = QStringLiteral("no");
        s.accountNameColumns = {QStringLiteral("ad"), QStringLiteral("soyad")};
        s.accountNameJoin = QStringLiteral("  ");
        s.cachedBalance = QStringLiteral("toplamborcu");
        s.cachedDebits = QStringLiteral("tumaldiklari");
        s.cachedCredits = QStringLiteral("tumodemeleri");
        return s;
    }();
    return shape;
}

// `borcun` and `aldiklarin` are columns of both tables: the opening debt and the debit in the
// ledger, the cached balance and debits on the account. Unset amounts are stored as null.
const Shape &suppliers()
{
    static const Shape shape = [] {
        Shape s;
        s.table = QStringLiteral("toptanciislemleri");
        s.accountColumn = QStringLiteral("firmano");
        s.dateColumn = QStringLiteral("tarih");
        s.kindColumn = QStringLiteral("islem");
        s.debitColumn = QStringLiteral("aldiklarin");
        s.creditColumn = QStringLiteral("odemelerin");
        s.nameColumn = QStringLiteral("firmadi");
        s.documentColumn = QStringLiteral("faturano");
        s.referenceColumn = QStringLiteral("fisno");
        s.openingColumn = QStringLiteral("borcun");
        s.nameLimit = 50;
        s.documentLimit = 50;
        s.accountTable = QStringLiteral("toptanci");
        s.accountKey = QStringLiteral("no");
        s.accountNameColumns = {QStringLiteral("firma")};
        s.cachedBalance = QStringLiteral("borcun");
        s.cachedDebits = QStringLiteral("aldiklarin");
        // Written with "ö", unlike the ledger's own credit column; the name goes into the SQL as
        // it stands.
        s.cachedCredits = QStringLiteral("ödemelerin");
        return s;
    }();
    return shape;
}

// Names no cache columns, so keepsCache() is false: lockAccount() reports a balance of 0 and a
// posting writes only its rows. A row's name, document, reference and opening are dropped, as the
// shape has no column for them.
const Shape &payroll()
{
    static const Shape shape = [] {
        Shape s;
        s.table = QStringLiteral("personelislem");
        s.accountColumn = QStringLiteral("musterino");
        s.dateColumn = QStringLiteral("tarih");
        s.daysOnly = true;
        s.kindColumn = QStringLiteral("islem");
        s.debitColumn = QStringLiteral("alinan");
        s.creditColumn = QStringLiteral("odeme");
        s.signedColumn = QStringLiteral("fark");
        s.accountTable = QStringLiteral("personel");
        s.accountKey = QStringLiteral("no");
        s.accountNameColumns = {QStringLiteral("ad"), QStringLiteral("soyadi")};
        s.accountNameJoin = QStringLiteral(" ");
        return s;
    }();
    return shape;
}

std::optional<int> accountNumber(const QString &text)
{
    bool ok = false;
    // Text such as "12a", or a number too large for an int, fails to parse; "-4" parses but is
    // refused by the test for a positive number. "007" gives 7.
    const int number = text.trimmed().toInt(&ok);
    return ok && number > 0 ? std::optional<int>(number) : std::nullopt;
}

// Unlike post(), this neither holds the account nor moves the cache, and row.account must already
// be set. After a failure, statements that ran earlier remain until the caller's transaction is
// rolled back.
bool appendRows(QSqlDatabase &database, const Shape &shape, const QList<Row> &rows, QString *error)
{
    for (const db::Bound &statement : appendStatements(db::Dialect::of(database), shape, rows)) {
        if (!db::run(database, statement, error))
            return false;
    }
    return true;
}

// An empty result means that the query failed, never that the account has no rows.
std::optional<Sums> sums(const QSqlDatabase &database, const Shape &shape, const QString &account, QString *error)
{
    const db::Bound read = sumsRead(shape, account);
    db::Statement statement(database, read.sql);
    QSqlQuery &query = statement.query();
    if (!statement.exec(read.values, error) || !query.next())
        return std::nullopt;
    return storedSums(QVariantList{query.value(0), query.value(1)});
}

// Three outcomes: empty when a statement failed, Held with found false when the account has no
// row, and otherwise the cached balance. Callers must tell the first two apart.
std::optional<Held> lockAccount(QSqlDatabase &database, const Shape &shape, int account, QString *error)
{
    // No other till writes between this read and the caller's commit.
    const QString claim = db::Dialect::of(database).rowClaim(shape.accountTable, shape.accountKey);
    // An empty claim means the dialect has no such statement, and the read below does the holding
    // through forUpdate().
    if (!claim.isEmpty()) {
        db::Statement lock(database, claim);
        if (!lock.exec({account}, error))
            return std::nullopt;
        // A claim that touched no row shows that the account does not exist, so the read is
        // skipped.
        if (lock.query().numRowsAffected() <= 0)
            return Held{};
    }
    const db::Bound read = holdRead(db::Dialect::of(database), shape, account);
    db::Statement statement(database, read.sql);
    if (!statement.exec(read.values, error))
        return std::nullopt;
    if (!statement.query().next())
        return Held{};
    return Held{true, Money::fromStored(statement.query().value(0).toDouble())};
}

// Takes no hold of its own: call lockAccount() first in the same transaction, or a movement may
// land between the sums and the write. A shape without a cache gets its sums back and nothing is
// written.
std::optional<Sums> recomputeCache(QSqlDatabase &database, const Shape &shape, int account, QString *error)
{
    const std::optional<Sums> totals = sums(database, shape, QString::number(account), error);
    if (!totals || !shape.keepsCache())
        return totals;
    if (!writeCache(database, shape, account, *totals, error))
        return std::nullopt;
    return totals;
}

Maintained maintainCache(QSqlDatabase &database, const Shape &shape, int account)
{
    QString error;
    db::Transaction transaction(database, db::Begin::ForWriting);
    // If the transaction did not begin, lockAccount() never ran and `error` is empty, so the text
    // comes from the connection. Only a failed lock stops here; an account without a row goes on.
    if (!transaction.isActive() || !lockAccount(database, shape, account, &error))
        return {core::Result::failed(error.isEmpty() ? database.lastError().text() : error), {}};
    const std::optional<Sums> totals = recomputeCache(database, shape, account, &error);
    if (!totals || !transaction.commit(&error))
        return {core::Result::failed(error), {}};
    return {core::Result::done(), *totals};
}

bool adjustCache(QSqlDatabase &database, const Shape &shape, int account, const CacheChange &change, bool *found,
                 QString *error)
{
    // Nothing to move counts as success, and *found keeps the value the caller gave it.
    if (!shape.keepsCache())
        return true;
    const db::Bound adjustment = cacheAdjustment(shape, account, change);
    db::Statement statement(database, adjustment.sql);
    if (!statement.exec(adjustment.values, error))
        return false;
    // A missing account is no error: the call returns true and only *found tells.
    if (found)
        *found = statement.query().numRowsAffected() > 0;
    return true;
}

// Begins and commits nothing itself; on an empty result the caller must roll back, since some of
// the statements may already have run.
std::optional<Posted> post(QSqlDatabase &database, const Shape &shape, const Movement &movement, QString *error)
{
    const std::optional<Held> held = lockAccount(database, shape, movement.account, error);
    if (!held)
        return std::nullopt;
    // Read after the hold and before the INSERT. Taken later, the sums would include the new rows
    // and writesOf() would count them twice: 200 plus a debit of 50 would become 300 instead of
    // 250.
    std::optional<Sums> before;
    if (movement.cache == Cache::FollowLedger) {
        before = sums(database, shape, QString::number(movement.account), error);
        if (!before)
            return std::nullopt;
    }
    MovementWrites writes = writesOf(db::Dialect::of(database), shape, movement, *held, before);
    for (const db::Bound &statement : std::as_const(writes.statements)) {
        if (!db::run(database, statement, error))
            return std::nullopt;
    }
    // Runs after the INSERT so that the new rows are in the sums.
    if (held->found && movement.cache == Cache::Recompute) {
        const std::optional<Sums> after = recomputeCache(database, shape, movement.account, error);
        if (!after)
            return std::nullopt;
        writes.posted.balanceAfter = after->balance();
    }
    return writes.posted;
}

// The order is a contract with heldOf() and movementWrites(), which pick the answers by position:
// the account's row at 0, the sums at 1. Holding first also keeps the sums from going stale.
QList<db::Bound> movementReads(const db::Dialect &dialect, const Shape &shape, int account, Cache cache)
{
    QList<db::Bound> reads{holdRead(dialect, shape, account)};
    if (cache == Cache::FollowLedger)
        reads.append(sumsRead(shape, QString::number(account)));
    return reads;
}

Held heldOf(const QList<QList<QVariantList>> &answers)
{
    // value(0) gives an empty list when there is no answer at all, which then reads as an account
    // not found.
    const QList<QVariantList> account = answers.value(0);
    if (account.isEmpty())
        return Held{};
    return Held{true, Money::fromStored(account.first().value(0).toDouble())};
}

MovementWrites movementWrites(const db::Dialect &dialect, const Shape &shape, const Movement &movement,
                              const QList<QList<QVariantList>> &answers)
{
    // Give movementReads() the same Cache as the movement has: without a second answer the sums
    // would read as 0, and the cache would be overwritten with the new rows' amounts alone.
    std::optional<Sums> before;
    if (movement.cache == Cache::FollowLedger)
        before = storedSums(answers.value(1).value(0));
    return writesOf(dialect, shape, movement, heldOf(answers), before);
}

// Does not work out the cache: the cached columns of the new account hold what `fields` gives
// them, so the caller must make these agree with the opening row.
std::optional<int> openAccount(QSqlDatabase &database, const Shape &shape, const db::Fields &fields, Row opening,
                               QString *error)
{
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive()) {
        if (error)
            *error = database.lastError().text();
        return std::nullopt;
    }
    const std::optional<qint64> no = db::appendRowReturning(database, shape.accountTable, fields, shape.accountKey, error);
    if (!no)
        return std::nullopt;
    // The number exists only once the account's row is inserted, so the ledger row has to come
    // second. Each early return leaves the transaction uncommitted.
    opening.account = QString::number(*no);
    if (!appendRows(database, shape, {opening}, error))
        return std::nullopt;
    if (!transaction.commit(error))
        return std::nullopt;
    return int(*no);
}

std::optional<Account> findAccount(const QSqlDatabase &database, const Shape &shape, const QString &text,
                                   QString *error)
{
    const std::optional<int> number = accountNumber(text);
    // Text that holds no account number ends here without a query and without touching *error.
    if (!number)
        return std::nullopt;
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(shape.accountNameColumns.join(QStringLiteral(", ")), shape.accountTable, shape.accountKey),
                  {*number}, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    QStringList parts;
    // Columns are read in the order they were selected. A null part becomes an empty text but
    // still gets its joiner, so a missing surname leaves the joiner at the end of the name.
    for (int i = 0; i < shape.accountNameColumns.size(); ++i)
        parts << query.value(i).toString();
    return Account{*number, parts.join(shape.accountNameJoin)};
}

}  // namespace books::ledger
