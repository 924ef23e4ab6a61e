/*
 * Reads an account's statement from whichever ledger table the shape describes, and corrects or
 * deletes single rows of it. Reading sums everything before the period, then adds each listed row
 * to that balance. Both corrections go through correct(), which checks permission, locks the
 * account, compares the stored row with the one shown, and hands over to a callback that changes
 * the ledger row. Only after that are the money books reversed and rebooked, the audit row written
 * and the account's cache recomputed, all in one transaction.
 */
#include "books/statement.h"

#include "books/audit.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace books::statement {

namespace {

// Cuts the user name written to the books; the audit row gets the name uncut.
constexpr int kTextLimit = 50;

// The row of the account, read inside the correction's transaction and
// held until it ends.
std::optional<StoredRow> readRow(QSqlDatabase &database, const ledger::Shape &shape, const QString &account,
                                 int rowNo, QString *error)
{
    // A ledger without a name or reference column selects NULL in its place, so the five result
    // positions stay the same for each shape.
    const auto column = [](const QString &name) { return name.isEmpty() ? QStringLiteral("NULL") : name; };
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE no = ? AND %7 = ?")
                          .arg(shape.kindColumn, shape.debitColumn, shape.creditColumn, column(shape.nameColumn),
                               column(shape.referenceColumn), shape.table, shape.accountColumn)
                      + db::Dialect::of(database).forUpdate(),
                  {rowNo, account}, error))
        return std::nullopt;
    // Leaves *error empty, which is how correct() tells a missing row from a failed query.
    if (!query.next())
        return std::nullopt;
    return StoredRow{query.value(0).toString(), query.value(3).toString(), query.value(4).toString(),
                     Money::fromStored(query.value(1).toDouble()), Money::fromStored(query.value(2).toDouble())};
}

// Nothing to book for nothing.
bool rebook(QSqlDatabase &database, const Booking &booking, Money amount, const QString &user, const QDateTime &at,
            QString *error)
{
    // Zero counts as success without a row. deleteRow leaves bookedAfter at zero, so a deletion
    // writes the reversal alone.
    return amount.isZero() || book(database, booking, amount, user, at, error);
}

// What one correction changes of the row it read.
struct Change {
    // correct() fills in the row's identity, the user and the time; the callback adds the amounts
    // before and after.
    audit::Correction correction;
    Money bookedBefore;  // the amount the row booked, taken back
    Money bookedAfter;   // and the amount booked in its place
};

using Changer = std::function<std::optional<core::Result>(QSqlDatabase &, const StoredRow &, Change &)>;

// The shared frame of both corrections: the role, the transaction, the
// account and the row held, the change, the books, the audit row and the
// cache.
core::Result correct(QSqlDatabase &database, const ledger::Shape &shape, int account, const Line &shown,
               const Rules &rules, const QDateTime &at, const Changer &changer,
               const std::function<bool()> &permitted = {}, const QString &refusal = {})
{
    const signin::CurrentUser &user = signin::currentUser();
    // Checked before the transaction starts, so a refused user takes no lock. A permitted callback
    // replaces the manager check rather than adding to it.
    if (permitted ? !permitted() : !user.IsManager())
        return core::Result::refused(permitted ? refusal : kManagerOnly);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(database.lastError().text());
    QString error;
    // Another till's correction of this account waits here until this one
    // has committed, then reads what it left.
    if (!ledger::lockAccount(database, shape, account, &error))
        return core::Result::failed(error);
    const QString code = QString::number(account);
    const std::optional<StoredRow> stored = readRow(database, shape, code, shown.no, &error);
    if (!stored)
        return error.isEmpty() ? core::Result::refused(kRowMissing) : core::Result::failed(error);
    // Must come before the change: the user decided on the figures listed, and a row altered since
    // then would be overwritten unseen. The running balance is not compared, as it depends on the
    // listing.
    if (stored->kind != shown.kind || stored->debit != shown.debit || stored->credit != shown.credit)
        return core::Result::refused(core::kChangedElsewhere);
    Change change;
    change.correction.table = shape.table;
    change.correction.rowNo = shown.no;
    change.correction.account = code;
    change.correction.kind = stored->kind;
    change.correction.userName = user.CurrentUserName();
    change.correction.at = at;
    if (const std::optional<core::Result> stopped = changer(database, *stored, change))
        return *stopped;
    // Worked out from the row as it was read, so a kind text rewritten by the edit does not alter
    // which booking is reversed.
    const std::optional<Booking> booking = rules.booking ? rules.booking(*stored) : std::nullopt;
    const QString userName = trtext::cutToLength(user.CurrentUserName().trimmed(), kTextLimit);
    // Each step runs only if the one before succeeded. Correcting 100 to 80 books -100 and then
    // 80, a net change of -20, instead of touching the old book rows. The cache comes last, when
    // the ledger row already holds its new state.
    const bool written =
        (!booking || (rebook(database, *booking, -change.bookedBefore, userName, at, &error)
                      && rebook(database, *booking, change.bookedAfter, userName, at, &error)))
        && audit::logLedgerCorrection(database, change.correction, &error)
        && ledger::recomputeCache(database, shape, account, &error);
    return core::finish(database, transaction, written, error, QString());
}

// Runs the statement that changes the row; none when it did, else why not
// (another till deleted the row in between: the late one is refused).
std::optional<core::Result> changeRow(QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database);
    if (!db::exec(query, sql, values))
        return core::Result::failed(query.lastError().text());
    // Also catches -1, which Qt returns when the number of affected rows cannot be determined.
    if (query.numRowsAffected() <= 0)
        return core::Result::refused(kRowMissing);
    return std::nullopt;
}

}  // namespace

std::optional<Money> carriedOver(const QSqlDatabase &database, const ledger::Shape &shape, const QString &account,
                                 const QDate &first, QString *error)
{
    // Only the lower bound is used, so the same day serves as both ends.
    const db::DayRange range(first, first);
    const db::DayRange::Column kind = shape.daysOnly ? db::DayRange::Column::Date : db::DayRange::Column::DateTime;
    QSqlQuery query(database);
    // COALESCE makes an account without earlier rows start at 0 instead of NULL.
    if (!db::exec(query,
                  QStringLiteral("SELECT COALESCE(SUM(%1), 0) - COALESCE(SUM(%2), 0) FROM %3 WHERE %4 = ? AND %5")
                      .arg(shape.debitColumn, shape.creditColumn, shape.table, shape.accountColumn,
                           db::DayRange::beforeSql(shape.dateColumn)),
                  {account, range.beforeValue(kind)}, error)
        || !query.next())
        return std::nullopt;
    return Money::fromStored(query.value(0).toDouble());
}

std::optional<Statement> read(const QSqlDatabase &database, const ledger::Shape &shape, const QString &account,
                              const Period &period, QString *error)
{
    Statement statement;
    const std::optional<Money> before = carriedOver(database, shape, account, period.first, error);
    if (!before)
        return std::nullopt;
    statement.carriedOver = *before;
    const db::DayRange range(period.first, period.last);
    // Applied to the date and to no alike, so rows with the same date keep a fixed order and
    // newest first is the exact reverse of oldest first.
    const QString direction = period.newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString document = shape.shownDocument().isEmpty() ? QStringLiteral("NULL") : shape.shownDocument();
    QSqlQuery query(database);
    // Rows are read once from first to last, so Qt need not cache the result for moving backwards.
    query.setForwardOnly(true);
    QVariantList values{account};
    values << range.values(shape.daysOnly ? db::DayRange::Column::Date : db::DayRange::Column::DateTime);
    if (!db::exec(query,
                  QStringLiteral("SELECT no, %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? AND %8"
                                 " ORDER BY %1 %9, no %9")
                      .arg(shape.dateColumn, shape.kindColumn, shape.debitColumn, shape.creditColumn, document,
                           shape.table, shape.accountColumn, range.sql(shape.dateColumn), direction),
                  values, error))
        return std::nullopt;
    // With 100 carried over and rows of +50 and then -20, oldest first shows 150 and 130; newest
    // first shows 80 and 130. The closing balance is 130 either way, because it is the sum of the
    // same rows.
    Money balance = statement.carriedOver;
    while (query.next()) {
        Line line;
        line.no = query.value(0).toInt();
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
    statement.closing = balance;
    return statement;
}

core::Result editAmount(QSqlDatabase &database, const ledger::Shape &shape, int account, const Line &shown,
                  const Rules &rules, Money amount, const QDateTime &at, const EditOptions &options)
{
    const int rowNo = shown.no;
    return correct(database, shape, account, shown, rules, at,
                   [&](QSqlDatabase &db, const StoredRow &stored, Change &change) -> std::optional<core::Result> {
                       // Decided by the stored kind; a ledger without a side rule, or a kind the
                       // rule gives no side for, is refused before anything is written.
                       const std::optional<Side> side = rules.side ? rules.side(stored.kind) : std::nullopt;
                       if (!side)
                           return core::Result::refused(kNotEditable);
                       const QString column = *side == Side::Debit ? shape.debitColumn : shape.creditColumn;
                       change.correction.before = *side == Side::Debit ? stored.debit : stored.credit;
                       change.correction.after = amount;
                       // The amount of the edited side alone, since that is the figure being
                       // replaced; the booking's own direction decides whether it lands in gelen
                       // or cıkan.
                       change.bookedBefore = change.correction.before;
                       change.bookedAfter = amount;
                       QStringList assignments{column + QStringLiteral(" = ?")};
                       QVariantList values{amount.toDouble()};
                       // The signed column must follow the amount: 80 is stored as 80 on the debit
                       // side and as -80 on the credit side.
                       if (!shape.signedColumn.isEmpty()) {
                           assignments << shape.signedColumn + QStringLiteral(" = ?");
                           values << (*side == Side::Debit ? amount : -amount).toDouble();
                       }
                       if (options.kind) {
                           assignments << shape.kindColumn + QStringLiteral(" = ?");
                           values << *options.kind;
                       }
                       // Bound last because WHERE no = ? is the final placeholder, after a varying
                       // number of assignments.
                       values << rowNo;
                       return changeRow(db,
                                        QStringLiteral("UPDATE %1 SET %2 WHERE no = ?")
                                            .arg(shape.table, assignments.join(QStringLiteral(", "))),
                                        values);
                   },
                   options.permitted, options.refusal);
}

core::Result deleteRow(QSqlDatabase &database, const ledger::Shape &shape, int account, const Line &shown,
                 const Rules &rules, const QDateTime &at)
{
    return correct(database, shape, account, shown, rules, at,
                   [&](QSqlDatabase &db, const StoredRow &stored, Change &change) -> std::optional<core::Result> {
                       // The audit figure is signed and the booked one is not: deleting a credit
                       // of 40 records -40 as the effect on the balance, while 40 is the amount
                       // taken back from the books.
                       change.correction.before = stored.debit - stored.credit;
                       change.bookedBefore = stored.debit.isZero() ? stored.credit : stored.debit;
                       return changeRow(db, QStringLiteral("DELETE FROM %1 WHERE no = ?").arg(shape.table),
                                        {shown.no});
                   });
}

// Recognised by message text, so both refusals must keep using these shared constants. Other
// refusals, such as a missing permission, do not make the list stale.
bool listIsStale(const core::Result &result)
{
    return result.wasRefused() && (result.message() == kRowMissing || result.message() == core::kChangedElsewhere);
}

}  // namespace books::statement
