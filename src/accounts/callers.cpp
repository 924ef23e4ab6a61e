/*
 * Finds customers by telephone number and writes them to the musteriler table: a new row, changed
 * names and addresses, or a number given to an existing row. Each function runs one statement with
 * bound values and keeps nothing between calls. A number shared by several customers is settled by
 * the key no, both in the lookup and in the edit. The two updates tell a statement that failed
 * from one that ran but matched no row, and answer with failed or refused accordingly.
 */
#include "accounts/callers.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::callers {

namespace {

// Stored for a new caller's surname, tax office and tax number, which the registration boxes do
// not ask for.
const QString kBlank = QStringLiteral(" ");
const QString kCallerLimit = QStringLiteral("500");
const QString kNothing = QStringLiteral("0");

}  // namespace

std::optional<Caller> findByPhone(const QSqlDatabase &database, const QString &phone, QString *error)
{
    QSqlQuery query(database);
    const db::Dialect dialect = db::Dialect::of(database);
    if (!db::exec(query,
                  dialect.firstByKey(QStringLiteral("SELECT no, ad, soyad, telefon, adres, adres2, adres3, toplamborcu"
                                                    " FROM musteriler WHERE telefon = ?"),
                                     QStringLiteral("no")),
                  {phone}, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    Caller caller;
    // The columns are read by position, so this order must follow the SELECT list above; a column
    // added in the middle shifts every index after it.
    caller.no = query.value(0).toInt();
    caller.firstName = query.value(1).toString();
    caller.surname = query.value(2).toString();
    caller.phone = query.value(3).toString();
    caller.address = query.value(4).toString();
    caller.address2 = query.value(5).toString();
    caller.address3 = query.value(6).toString();
    caller.balance = Money::fromStored(query.value(7).toDouble());
    return caller;
}

core::Result registerCaller(QSqlDatabase &database, const Entry &entry, const QDate &today)
{
    QSqlQuery insert(database);
    QString error;
    // Columns, placeholders and values are matched by position, fourteen of each, so a change to
    // one list needs the same change in the other two. A name of 60 characters is stored as its
    // first 50. The column limit is quoted because the word is reserved in several SQL dialects.
    if (!db::exec(insert,
                  QStringLiteral("INSERT INTO musteriler (ad, soyad, telefon, adres, adres2, adres3, tarih, \"limit\","
                                 " ilkborcu, toplamborcu, kartno, stopaj, vergidairesi, vergino)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {trtext::cutToLength(entry.name, kNameLength), kBlank, trtext::cutToLength(entry.phone, kPhoneLength),
                   trtext::cutToLength(entry.address, kAddressLength),
                   trtext::cutToLength(entry.address2, kAddressLength),
                   trtext::cutToLength(entry.address3, kAddressLength), db::toDb(today), kCallerLimit.toDouble(), 0.0,
                   0.0, kNothing, kNothing, kBlank, kBlank},
                  &error))
        return core::Result::failed(error, QStringLiteral("Müşteri kaydedilemedi. Hiçbir kayıt yazılmadı."));
    return core::Result::done(kCustomerRegistered);
}

core::Result editCaller(QSqlDatabase &database, const Entry &entry)
{
    QSqlQuery update(database);
    QString error;
    // The telephone only selects the row; it is not changed, and neither is the surname. When no
    // customer has the number, MIN(no) is NULL, the comparison matches nothing and the update
    // touches no row.
    if (!db::exec(update,
                  QStringLiteral("UPDATE musteriler SET ad = ?, adres = ?, adres2 = ?, adres3 = ?"
                                 " WHERE no = (SELECT MIN(no) FROM musteriler WHERE telefon = ?)"),
                  {trtext::cutToLength(entry.name, kNameLength), trtext::cutToLength(entry.address, kAddressLength),
                   trtext::cutToLength(entry.address2, kAddressLength),
                   trtext::cutToLength(entry.address3, kAddressLength), entry.phone.trimmed()},
                  &error))
        return core::Result::failed(error, QStringLiteral("Müşteri bilgileri kaydedilemedi."));
    // The statement succeeds even when it matches nothing, so the row count is what reveals an
    // unknown number.
    if (update.numRowsAffected() == 0)
        return core::Result::refused(kNoCustomerWithPhone + QStringLiteral(" Hiçbir değişiklik yapılmadı."));
    return core::Result::done(kCustomerEdited);
}

core::Result assignPhone(QSqlDatabase &database, int customerNo, const QString &phone)
{
    // Shared by both unhappy endings below, so the user reads the same first sentence whether the
    // statement failed or the customer is gone.
    const QString lead = QStringLiteral("Telefon numarası müşteriye eklenemedi.");
    QSqlQuery update(database);
    QString error;
    if (!db::exec(update, QStringLiteral("UPDATE musteriler SET telefon = ? WHERE no = ?"),
                  {trtext::cutToLength(phone, kPhoneLength), customerNo}, &error))
        return core::Result::failed(error, lead);
    if (update.numRowsAffected() == 0)
        return core::Result::refused(lead + QStringLiteral("\nMüşteri bulunamadı; başka bir kasada silinmiş olabilir."));
    return core::Result::done();
}

}  // namespace accounts::callers
