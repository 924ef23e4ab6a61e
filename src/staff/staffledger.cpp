/*
 * Writes, lists and corrects the payroll movements of staff members through the shared ledger and
 * statement engines. A movement is entered with post(), listed with lines(), and a listed row goes
 * back into correct() together with its new amount. The row's text decides its kind, and the kind
 * decides whether the amount belongs on the debit or the credit side. User mistakes and missing
 * rights come back as refused, database errors as failed.
 */
#include "staff/staffledger.h"

#include "books/statement.h"
#include "core/db/database.h"
#include "staff/staffrecords.h"

#include <QSqlError>
#include <QSqlQuery>

namespace staff::payroll {

namespace {

using core::Result;
using payroll::Kind;

// Keeps a NULL column apart from a stored zero, so the statement can tell a missing amount from 0.
std::optional<Money> storedAmount(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return Money::fromStored(value.toDouble());
}

// The side of its amount a correction may change, by the row's kind.
std::optional<books::statement::Side> sideOf(const QString &text)
{
    const std::optional<Kind> kind = payroll::kindOfText(text);
    if (!kind)
        return std::nullopt;
    return payroll::isEarning(*kind) ? books::statement::Side::Debit : books::statement::Side::Credit;
}

}  // namespace

bool appendHire(QSqlDatabase &database, int staffNo, const QDate &today, QString *error)
{
    // Debit and credit stay unset because a hire moves no money. No transaction is opened here, so
    // the caller's commit decides whether the row stays.
    books::ledger::Row row;
    row.at = today.startOfDay();
    row.account = QString::number(staffNo);
    row.kind = payroll::kHired;
    return books::ledger::appendRows(database, books::ledger::payroll(), {row}, error);
}

std::optional<Money> balance(const QSqlDatabase &database, int staffNo, QString *error)
{
    const std::optional<books::ledger::Sums> sums =
        books::ledger::sums(database, books::ledger::payroll(), QString::number(staffNo), error);
    // A failed reading gives nothing rather than zero, which would pass for a settled balance.
    if (!sums)
        return std::nullopt;
    return sums->balance();
}

Result post(QSqlDatabase &database, int staffNo, const Movement &movement, const QDate &today)
{
    if (!mayManageStaff())
        return Result::refused(kNoPermission);
    if (staffNo <= 0)
        return Result::refused(kNoStaffChosen);
    // Zero is let through for overtime alone, since payroll::overtime() gives zero when the hours
    // are left blank.
    if (movement.amount.isNegative() || (movement.amount.isZero() && movement.kind != Kind::Overtime))
        return Result::refused(kAmountNotPositive);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return Result::failed(transaction.error());
    books::ledger::Row row;
    row.at = today.startOfDay();
    row.kind = movement.text;
    // Accrual, overtime and bonus go to debit; pay, advance and deduction go to credit. The amount
    // itself is never negative, so the side alone carries the direction.
    if (payroll::isEarning(movement.kind))
        row.debit = movement.amount;
    else
        row.credit = movement.amount;
    QString error;
    books::ledger::Movement posting;
    posting.account = staffNo;
    posting.rows = {row};
    posting.cache = books::ledger::Cache::Keep;
    const std::optional<books::ledger::Posted> posted = books::ledger::post(database, books::ledger::payroll(), posting, &error);
    if (!posted)
        return Result::failed(error);
    // The posting ran without a database error but found no card for the member. Returning here
    // skips core::finish().
    if (!posted->accountFound)
        return Result::refused(kCardGone);
    return core::finish(database, transaction, true, error, kSaved);
}

std::optional<QList<Line>> lines(const QSqlDatabase &database, int staffNo, const QDate &first, const QDate &last,
                                 QString *error)
{
    const db::DayRange range(first, last);
    // The values must follow the order of the placeholders: the member's number first, then those
    // of the date range.
    QVariantList values{QString::number(staffNo)};
    values << range.values(db::DayRange::Column::Date);
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // The value indexes 0 to 7 below follow this column list, so a column added or moved here must
    // be moved there too. No matching row gives an empty list; only a failed query gives nothing.
    if (!db::exec(query,
                  QStringLiteral("SELECT no, musterino, tarih, islem, ilkborc, alinan, odeme, sonborc FROM personelislem"
                                 " WHERE musterino = ? AND ")
                      + range.sql(QStringLiteral("tarih")) + QStringLiteral(" ORDER BY no"),
                  values)) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<Line> found;
    while (query.next()) {
        Line line;
        line.no = query.value(0).toInt();
        line.account = query.value(1).toString();
        line.day = db::dateFromDb(query.value(2));
        line.kind = query.value(3).toString();
        line.opening = storedAmount(query.value(4));
        line.earned = storedAmount(query.value(5));
        line.paid = storedAmount(query.value(6));
        line.closing = storedAmount(query.value(7));
        found.append(line);
    }
    return found;
}

Result correct(QSqlDatabase &database, const Correction &correction)
{
    if (correction.amount.trimmed().isEmpty())
        return Result::refused(kAmountMissing);
    const std::optional<Money> amount = Money::parse(correction.amount);
    if (!amount)
        return Result::refused(Money::refusal(correction.amount, kAmountNotNumber));
    if (amount->isNegative())
        return Result::refused(kAmountNotPositive);
    const Line &shown = correction.shown;
    const std::optional<Kind> kind = payroll::kindOfText(shown.kind);
    // The hire row has no Kind either. It is recognised by the same ten-character beginning, so
    // that it gets its own message.
    if (!kind)
        return Result::refused(shown.kind.startsWith(payroll::kHired.left(10)) ? kHireNotEditable : kUnknownKind);
    const std::optional<int> account = books::ledger::accountNumber(shown.account);
    if (!account)
        return Result::refused(kMovementGone);
    // Stays unset for kinds without a description. The prefix is added here again, so the
    // description has to be the part that descriptionOf() returns, including any "3 GÜN İŞE
    // GELMEDİ".
    std::optional<QString> newText;
    if (*kind == Kind::Deduction)
        newText = payroll::kDeductionPrefix + correction.description;
    else if (*kind == Kind::Bonus)
        newText = payroll::kBonusPrefix + correction.description;
    books::statement::Rules rules;
    rules.side = sideOf;
    books::statement::EditOptions options;
    options.kind = newText;
    // The permission test travels with the edit as a function, unlike in post(), which asks for it
    // at the start.
    options.permitted = &mayManageStaff;
    options.refusal = kNoPermission;
    // The row as the user saw it, passed along so that a row changed since then can be refused.
    // Missing amounts become zero here.
    books::statement::Line listed;
    listed.no = shown.no;
    listed.kind = shown.kind;
    listed.debit = shown.earned.value_or(Money());
    listed.credit = shown.paid.value_or(Money());
    Result result = books::statement::editAmount(database, books::ledger::payroll(), *account, listed, rules, *amount,
                                                 QDateTime::currentDateTime(), options);
    // Success gets the same message as post(); a refusal or failure passes through with its own
    // text.
    return result.ok() ? Result::done(kSaved) : result;
}

}  // namespace staff::payroll
