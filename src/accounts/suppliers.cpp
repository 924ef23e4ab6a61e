/*
 * Reads and writes supplier rows in `toptanci`, and touches the ledger when a supplier is added or
 * opening rows are carried over. Both readers select one shared column list and build a Supplier
 * through one positional mapper. The writers answer with a core::Result: unusable input, or a
 * statement that matched no row, is refused, while a database error is a failure. Nothing is kept
 * between calls, so the tables are the only state.
 */
#include "accounts/suppliers.h"

#include "books/ledger.h"
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::suppliers {

namespace {

// supplierOf reads these by position, so a column added, removed or moved here has to change there
// as well.
const QString kColumns =
    QStringLiteral("no, firma, yetkili, tel1, fax, adres, mail, site, borcun, aldiklarin, ödemelerin");

Supplier supplierOf(const QSqlQuery &query)
{
    // The query must already stand on a row. A NULL text becomes an empty string and a NULL amount
    // is read as 0.0.
    const auto text = [&query](int column) { return query.value(column).toString(); };
    const auto money = [&query](int column) { return Money::fromStored(query.value(column).toDouble()); };
    // In the order of kColumns.
    return {query.value(0).toInt(), text(1), text(2), text(3), text(4), text(5), text(6), text(7), money(8), money(9),
            money(10)};
}

core::Result failure(const QString &error)
{
    return core::Result::failed(error, kNotStored);
}

}  // namespace

std::optional<Supplier> findSupplier(const QSqlDatabase &database, int no, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM toptanci WHERE no = ?").arg(kColumns), {no}, error))
        return std::nullopt;
    // An unknown number returns empty just as a failed query does, but this branch writes nothing
    // to *error.
    if (!query.next())
        return std::nullopt;
    return supplierOf(query);
}

std::optional<QList<Supplier>> allSuppliers(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // Qt needs this set before the query runs. The rows are read once from first to last, so none
    // has to be cached for going back.
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM toptanci ORDER BY no").arg(kColumns), {}, error))
        return std::nullopt;
    QList<Supplier> suppliers;
    while (query.next())
        suppliers.append(supplierOf(query));
    return suppliers;
}

std::optional<int> carryOverOpeningRows(QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // Standard SQL takes both right-hand sides from the row as it was: an opening row with borcun
    // 250 ends with aldiklarin 250 and borcun 0. A second run matches none of the rewritten rows,
    // so repeating it does not move a debt twice.
    if (!db::exec(query,
                  QStringLiteral("UPDATE toptanciislemleri SET islem = ?, aldiklarin = borcun, borcun = 0"
                                 " WHERE islem = ?"),
                  {kind::CarriedOver, kind::Registered}, error))
        return std::nullopt;
    return query.numRowsAffected();
}

core::Result addSupplier(QSqlDatabase &database, const Details &details, const QString &openingDebt, const QDateTime &at)
{
    if (details.firma.trimmed().isEmpty())
        return core::Result::refused(kNameMissing, kEntryTitle);
    // Only a text of length 0 counts as no debt; blanks go to parse like other input. Both
    // branches become an optional, so the one test below covers a rejected amount.
    const std::optional<Money> debt =
        openingDebt.isEmpty() ? Money() : Money::parse(openingDebt, typedfigure::Sign::NotBelowZero);
    if (!debt)
        return core::Result::refused(
            Money::refusal(openingDebt, kOpeningDebtNotNumber, typedfigure::Sign::NotBelowZero), kEntryTitle);
    const QString contact = details.yetkili.isEmpty() ? QStringLiteral(" ") : details.yetkili;

    books::ledger::Row opening;
    // The time of day in `at` is dropped: the opening row is dated at the start of that day.
    opening.at = at.date().startOfDay();
    opening.name = details.firma;
    opening.kind = kind::Registered;
    opening.debit = Money();
    opening.credit = Money();
    opening.opening = *debt;
    QString error;
    const std::optional<int> no =
        books::ledger::openAccount(database, books::ledger::suppliers(),
                                   {{QStringLiteral("firma"), details.firma},
                                    {QStringLiteral("yetkili"), contact},
                                    {QStringLiteral("tel1"), details.tel1},
                                    {QStringLiteral("fax"), details.fax},
                                    {QStringLiteral("adres"), details.adres},
                                    {QStringLiteral("mail"), details.mail},
                                    {QStringLiteral("site"), details.site},
                                    {QStringLiteral("borcun"), debt->toDouble()},
                                    {QStringLiteral("aldiklarin"), 0.0},
                                    {QStringLiteral("ödemelerin"), 0.0}},
                                   opening, &error);
    if (!no)
        return failure(error);
    return core::Result::done(kSupplierAdded, kSupplierAddedTitle).withKey(*no);
}

core::Result updateDetails(QSqlDatabase &database, int no, const Details &details)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE toptanci SET firma = ?, yetkili = ?, tel1 = ?, fax = ?, adres = ?, mail = ?,"
                                 " site = ? WHERE no = ?"),
                  {details.firma, details.yetkili, details.tel1, details.fax, details.adres, details.mail,
                   details.site, no}))
        return failure(query.lastError().text());
    // An UPDATE that matches no row is still a successful statement, so the row count is what
    // reveals a deleted supplier.
    if (query.numRowsAffected() == 0)
        return core::Result::refused(kSupplierGone);
    return core::Result::done(kDetailsStored, QStringLiteral("  ")).withKey(no);
}

bool mayDelete(const Supplier &supplier)
{
    return supplier.borcun.isZero();
}

core::Result deleteSupplier(QSqlDatabase &database, int no)
{
    // The balance is read again in the deleting statement: a purchase saved
    // meanwhile keeps its supplier.
    QSqlQuery query(database);
    // A NULL balance counts as 0, and the margin absorbs floating-point residue: 0.004 still
    // deletes, 0.01 does not.
    if (!db::exec(query, QStringLiteral("DELETE FROM toptanci WHERE no = ? AND ABS(COALESCE(borcun, 0)) < 0.005"),
                  {no}))
        return failure(query.lastError().text());
    // No row deleted means that a balance is left or that the number no longer exists; both get
    // this refusal.
    if (query.numRowsAffected() == 0)
        return core::Result::refused(kHasBalance, QStringLiteral(" "));
    return core::Result::done(kDeleted, QStringLiteral("   ")).withKey(no);
}

}  // namespace accounts::suppliers
