#include "accounts/suppliers.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::suppliers {

namespace {

const QString kColumns =
    QStringLiteral("no, firma, yetkili, tel1, fax, adres, mail, site, borcun, aldiklarin, ödemelerin");

Supplier supplierOf(const QSqlQuery &query)
{
    Supplier supplier;
    supplier.no = query.value(0).toInt();
    supplier.firma = query.value(1).toString();
    supplier.yetkili = query.value(2).toString();
    supplier.tel1 = query.value(3).toString();
    supplier.fax = query.value(4).toString();
    supplier.adres = query.value(5).toString();
    supplier.mail = query.value(6).toString();
    supplier.site = query.value(7).toString();
    supplier.borcun = Money::fromStored(query.value(8).toDouble());
    supplier.aldiklarin = Money::fromStored(query.value(9).toDouble());
    supplier.odemelerin = Money::fromStored(query.value(10).toDouble());
    return supplier;
}

bool failed(const QSqlQuery &query, QString *error)
{
    if (error)
        *error = query.lastError().text();
    return false;
}

QVariant amount(const std::optional<Money> &value)
{
    return value ? QVariant(value->toDouble()) : QVariant(QMetaType(QMetaType::Double));
}

Outcome refusal(const QString &title, const QString &text)
{
    return {Outcome::Status::Refused, 0, title, text};
}

Outcome failure(const QString &error)
{
    return {Outcome::Status::Failed, 0, QString(), kNotStored + QLatin1Char('\n') + error};
}

}  // namespace

std::optional<int> supplierNumber(const QString &code)
{
    bool ok = false;
    const int number = code.trimmed().toInt(&ok);
    return ok && number > 0 ? std::optional<int>(number) : std::nullopt;
}

std::optional<Supplier> findSupplier(const QSqlDatabase &database, int no, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM toptanci WHERE no = ?").arg(kColumns), {no})) {
        failed(query, error);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return supplierOf(query);
}

std::optional<QList<Supplier>> allSuppliers(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM toptanci ORDER BY no").arg(kColumns))) {
        failed(query, error);
        return std::nullopt;
    }
    QList<Supplier> suppliers;
    while (query.next())
        suppliers.append(supplierOf(query));
    return suppliers;
}

bool appendRow(QSqlDatabase &database, const Row &row, QString *error)
{
    QSqlQuery query(database);
    return db::exec(query,
                    QStringLiteral("INSERT INTO toptanciislemleri"
                                   " (tarih, firmano, firmadi, islem, aldiklarin, odemelerin, borcun, faturano, fisno)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {db::toDb(row.at), row.supplierCode, row.supplierName.left(kTextLength),
                     row.kind ? QVariant(*row.kind) : QVariant(QMetaType(QMetaType::QString)), amount(row.bought),
                     amount(row.paid), amount(row.openingDebt), row.document.left(kTextLength),
                     row.reference ? QVariant(*row.reference) : QVariant(QMetaType(QMetaType::QString))})
           || failed(query, error);
}

std::optional<Sums> ledgerSums(const QSqlDatabase &database, const QString &supplierCode, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT COALESCE(SUM(aldiklarin), 0), COALESCE(SUM(odemelerin), 0)"
                                 " FROM toptanciislemleri WHERE firmano = ?"),
                  {supplierCode})
        || !query.next()) {
        failed(query, error);
        return std::nullopt;
    }
    return Sums{Money::fromStored(query.value(0).toDouble()), Money::fromStored(query.value(1).toDouble())};
}

std::optional<Sums> recomputeCache(QSqlDatabase &database, int no, QString *error)
{
    const std::optional<Sums> sums = ledgerSums(database, QString::number(no), error);
    if (!sums)
        return std::nullopt;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE toptanci SET borcun = ?, aldiklarin = ?, ödemelerin = ? WHERE no = ?"),
                  {sums->balance().toDouble(), sums->bought.toDouble(), sums->paid.toDouble(), no})) {
        failed(query, error);
        return std::nullopt;
    }
    return sums;
}

bool adjustCache(QSqlDatabase &database, int no, const CacheChange &change, bool *found, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE toptanci SET aldiklarin = COALESCE(aldiklarin, 0) + ?,"
                                 " ödemelerin = COALESCE(ödemelerin, 0) + ?, borcun = COALESCE(borcun, 0) + ?"
                                 " WHERE no = ?"),
                  {change.bought.toDouble(), change.paid.toDouble(), change.balance.toDouble(), no}))
        return failed(query, error);
    if (found)
        *found = query.numRowsAffected() > 0;
    return true;
}

std::optional<int> carryOverOpeningRows(QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE toptanciislemleri SET islem = ?, aldiklarin = borcun, borcun = 0"
                                 " WHERE islem = ?"),
                  {kind::CarriedOver, kind::Registered})) {
        failed(query, error);
        return std::nullopt;
    }
    return query.numRowsAffected();
}

Outcome addSupplier(QSqlDatabase &database, const Details &details, const QString &openingDebt, const QDateTime &at)
{
    if (details.firma.trimmed().isEmpty())
        return refusal(kEntryTitle, kNameMissing);
    const std::optional<Money> debt = openingDebt.isEmpty() ? Money() : Money::parse(openingDebt);
    if (!debt)
        return refusal(kEntryTitle, kOpeningDebtNotNumber);
    const QString contact = details.yetkili.isEmpty() ? QStringLiteral(" ") : details.yetkili;

    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failure(database.lastError().text());
    QSqlQuery insert(database);
    if (!db::exec(insert,
                  QStringLiteral("INSERT INTO toptanci (firma, yetkili, tel1, fax, adres, mail, site, borcun,"
                                 " aldiklarin, ödemelerin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0) RETURNING no"),
                  {details.firma, contact, details.tel1, details.fax, details.adres, details.mail, details.site,
                   debt->toDouble()})
        || !insert.next())
        return failure(insert.lastError().text());
    const int no = insert.value(0).toInt();
    insert.finish();

    Row opening;
    opening.at = at.date().startOfDay();
    opening.supplierCode = QString::number(no);
    opening.supplierName = details.firma;
    opening.kind = kind::Registered;
    opening.bought = Money();
    opening.paid = Money();
    opening.openingDebt = *debt;
    QString error;
    if (!appendRow(database, opening, &error))
        return failure(error);
    if (!transaction.commit())
        return failure(database.lastError().text());
    return {Outcome::Status::Done, no, kSupplierAddedTitle, kSupplierAdded};
}

Outcome updateDetails(QSqlDatabase &database, int no, const Details &details)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE toptanci SET firma = ?, yetkili = ?, tel1 = ?, fax = ?, adres = ?, mail = ?,"
                                 " site = ? WHERE no = ?"),
                  {details.firma, details.yetkili, details.tel1, details.fax, details.adres, details.mail,
                   details.site, no}))
        return failure(query.lastError().text());
    return {Outcome::Status::Done, no, QStringLiteral("  "), kDetailsStored};
}

bool mayDelete(const Supplier &supplier)
{
    return supplier.borcun.isZero();
}

Outcome deleteSupplier(QSqlDatabase &database, int no)
{
    // The balance is read again in the deleting statement: a purchase saved
    // meanwhile keeps its supplier.
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("DELETE FROM toptanci WHERE no = ? AND ABS(COALESCE(borcun, 0)) < 0.005"),
                  {no}))
        return failure(query.lastError().text());
    if (query.numRowsAffected() == 0)
        return refusal(QStringLiteral(" "), kHasBalance);
    return {Outcome::Status::Done, no, QStringLiteral("   "), kDeleted};
}

}  // namespace accounts::suppliers
