/*
 * Writes audit rows to the table "suphelisatislar" for payment repairs and ledger corrections. The
 * log functions translate their event into a Row, fieldsOf turns the Row into columns, and append
 * stores it. Since every row takes this one path, the column names and the conversion of amounts
 * and dates are kept in fieldsOf alone.
 */
#include "books/audit.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

namespace books::audit {

namespace {

constexpr int kTextLimit = 50;

// A value that is not set adds no field at all, so its column is left out of the insert and not
// sent as an empty text or a zero.
template <typename T>
void addIf(db::Fields &fields, const QString &column, const std::optional<T> &value)
{
    if (value)
        fields.append({column, QVariant(*value)});
}

}  // namespace

namespace {

db::Fields fieldsOf(const Row &row)
{
    db::Fields fields;
    addIf(fields, QStringLiteral("musterikod"), row.customerCode);
    fields << qMakePair(QStringLiteral("adet"), QVariant(row.quantity))
           << qMakePair(QStringLiteral("odemesi"), QVariant(row.reason))
           << qMakePair(QStringLiteral("tarih"), db::toDb(row.day))
           << qMakePair(QStringLiteral("fiyat"), QVariant(row.price.toDouble()))
           << qMakePair(QStringLiteral("toplam"), QVariant(row.total.toDouble()))
           << qMakePair(QStringLiteral("kar"), QVariant(row.profit.toDouble()));
    addIf(fields, QStringLiteral("urunstok"), row.stock);
    addIf(fields, QStringLiteral("musteriadi"), row.customerName);
    fields << qMakePair(QStringLiteral("urun2"), QVariant(row.item));
    addIf(fields, QStringLiteral("grub2"), row.group);
    // The user's name is trimmed before it is cut, so leading blanks do not use up the 50
    // characters. The cut is made here for every row; other texts are cut by the functions that
    // fill them in.
    fields << qMakePair(QStringLiteral("satisiyapan"), QVariant(trtext::cutToLength(row.user.trimmed(), kTextLimit)))
           << qMakePair(QStringLiteral("saat"), QVariant(trtext::formatTime(row.at.time())));
    addIf(fields, QStringLiteral("barkod2"), row.barcode);
    addIf(fields, QStringLiteral("urunlernosu"), row.productNo);
    fields << qMakePair(QStringLiteral("fisno"), QVariant(row.reference));
    if (row.stamped)
        fields << qMakePair(QStringLiteral("Tarih2"), db::toDb(row.at));
    return fields;
}

const QString kTable = QStringLiteral("suphelisatislar");

}  // namespace

bool append(QSqlDatabase &database, const Row &row, QString *error)
{
    return db::appendRow(database, kTable, fieldsOf(row), error);
}

// Builds the same insert as append without running it. It takes no connection, so carrying it out
// is up to the caller.
db::Bound rowInsert(const Row &row)
{
    return db::rowInsert(kTable, fieldsOf(row));
}

bool logPaymentRepair(QSqlDatabase &database, const PaymentRepair &repair, const QString &userName,
                      const QDateTime &at, QString *error)
{
    Row row;
    row.reason = kPaymentRepaired;
    row.day = at.date();
    // The amounts reuse the sale columns: a payment repaired from 120 to 100 is stored with 120 in
    // "fiyat" and 100 in "toplam". The cashier goes into "musteriadi", apart from the user who
    // made the repair.
    row.price = repair.before;
    row.total = repair.after;
    row.customerName = trtext::cutToLength(repair.cashier, kTextLimit);
    row.item = repair.part;
    row.user = userName;
    row.at = at;
    row.reference = repair.receiptNumber;
    row.stamped = true;
    return append(database, row, error);
}

bool logLedgerCorrection(QSqlDatabase &database, const Correction &correction, QString *error)
{
    Row row;
    row.customerCode = correction.account;
    // A missing `after` means the ledger row was deleted. Changing 50 to 30 stores the edited
    // reason with 50 and 30; deleting it stores the deleted reason with 50 and a default Money. An
    // edit down to zero still counts as an edit, as the presence of the value is tested and not
    // its amount.
    row.reason = correction.after ? kLedgerAmountEdited : kLedgerRowDeleted;
    row.day = correction.at.date();
    row.price = correction.before;
    row.total = correction.after.value_or(Money());
    row.item = trtext::cutToLength(correction.kind, kTextLimit);
    row.group = correction.table;
    row.user = correction.userName;
    row.at = correction.at;
    row.reference = QString::number(correction.rowNo);
    row.stamped = true;
    return append(database, row, error);
}

}  // namespace books::audit
