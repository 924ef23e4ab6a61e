/*
 * Builds the query for browsing `satislar` and carries out changes to its rows. The table in
 * fields() ties each Field to its label, column and value kind, and listSql turns the chosen
 * fields into SQL text with the typed value bound apart. The three changes share one course: check
 * the role, open a write transaction, read what the audit needs, change the rows, write the audit
 * row, and hand the outcome to core::finish. Reading comes before changing because the old values
 * are gone afterwards.
 */
#include "checkout/saleslist.h"

#include "books/moneybooks.h"
#include "checkout/auditlog.h"
#include "core/backup.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

namespace checkout::saleslist {

namespace {

struct FieldInfo {
    QString choice;
    QString column;
    enum class Kind { Text, Number, Date } kind;
};

const std::array<FieldInfo, 8> &fields()
{
    using Kind = FieldInfo::Kind;
    // The order must match enum Field, whose value is the index here: Field::Customer is 4 and
    // finds `musteriadi`. An entry moved in only one of the two would sort and filter by another
    // column.
    static const std::array<FieldInfo, 8> known{{
        {QStringLiteral("Satış no göre"), QStringLiteral("no"), Kind::Number},
        {QStringLiteral("Tarih göre"), QStringLiteral("tarih"), Kind::Date},
        {QStringLiteral("Barkoda göre"), QStringLiteral("barkod2"), Kind::Text},
        {QStringLiteral("Ürüne göre"), QStringLiteral("urun2"), Kind::Text},
        {QStringLiteral("Müşteriye göre"), QStringLiteral("musteriadi"), Kind::Text},
        {QStringLiteral("Adete göre"), QStringLiteral("adet"), Kind::Number},
        {QStringLiteral("fiyata göre"), QStringLiteral("fiyat"), Kind::Number},
        {QStringLiteral("Toplama göre"), QStringLiteral("toplam"), Kind::Number},
    }};
    return known;
}

const FieldInfo &infoOf(Field field)
{
    return fields().at(static_cast<size_t>(field));
}

const QString kColumns = QStringLiteral("no, tarih, musterikod, barkod2, urun2, musteriadi, adet, fiyat, toplam");

// A row as read before a change. The total is kept apart from the line because it is the stored
// `toplam`, not quantity times price worked out again.
struct StoredLine {
    SaleLine line;
    QString customerCode;
    QString customerName;
    QString receiptNumber;
    Money total;
};

// The line as it is now, locked until the transaction ends: another till
// editing or deleting it waits, then finds it changed or gone (refused).
std::optional<StoredLine> readLine(const QSqlDatabase &database, qint64 no, core::Result *whyNot)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT barkod2, urun2, adet, fiyat, toplam, musterikod, musteriadi, fisno,"
                                 " urunlernosu, grub2 FROM satislar WHERE no = ?")
                      + db::Dialect::of(database).forUpdate(),
                  {no})) {
        *whyNot = core::Result::failed(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) {
        *whyNot = core::Result::refused(kLineGone);
        return std::nullopt;
    }
    StoredLine stored;
    stored.line.barcode = query.value(0).toString();
    stored.line.name = query.value(1).toString();
    stored.line.quantity = Quantity::fromStored(query.value(2).toDouble());
    stored.line.unitPrice = Money::fromStored(query.value(3).toDouble());
    stored.total = Money::fromStored(query.value(4).toDouble());
    stored.customerCode = query.value(5).toString();
    stored.customerName = query.value(6).toString();
    stored.receiptNumber = query.value(7).toString();
    stored.line.productNo = query.value(8).toString();
    stored.line.group = query.value(9).toString();
    return stored;
}

audit::Context contextOf(const StoredLine &stored, const QString &user, const QDateTime &at)
{
    audit::Context context;
    context.customerCode = stored.customerCode;
    context.customerName = stored.customerName;
    context.userName = user;
    context.receiptNumber = stored.receiptNumber;
    context.at = at;
    return context;
}

// Asks about the signed-in user; the `user` text passed to the changes plays no part here and only
// names who acted in the records.
bool isManager()
{
    return signin::currentUser().IsManager();
}

}  // namespace

QStringList fieldChoices()
{
    QStringList choices;
    for (const FieldInfo &info : fields())
        choices << info.choice;
    return choices;
}

QString columnOf(Field field)
{
    return infoOf(field).column;
}

QString listSql(const Query &query, QVariantList *values)
{
    QString sql = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM satislar");
    if (query.filterBy) {
        const FieldInfo &info = infoOf(*query.filterBy);
        const QString value = query.filterValue.trimmed();
        // Stays invalid when a number or date can't be parsed, which is how the code below tells
        // such input from a usable value. Text always makes it valid.
        QVariant bound;
        switch (info.kind) {
        case FieldInfo::Kind::Text:
            bound = value;
            break;
        case FieldInfo::Kind::Number:
            if (const std::optional<double> number = trtext::parseNumber(value))
                bound = *number;
            break;
        case FieldInfo::Kind::Date:
            if (const std::optional<QDate> date = trtext::parseDate(value))
                bound = db::toDb(*date);
            break;
        }
        if (bound.isValid()) {
            // Only the value is bound, since a column name can't be a placeholder; the name comes
            // from fields(), never from what was typed. A price filter of 12,5 gives `WHERE fiyat
            // = ?` with 12.5 in the values.
            sql += QStringLiteral(" WHERE ") + info.column + QStringLiteral(" = ?");
            values->append(bound);
        } else {
            // A condition no row meets keeps the statement valid and adds no placeholder, so
            // `values` still matches it.
            sql += QStringLiteral(" WHERE 1 = 0");
        }
    }
    const QString direction = query.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The line number settles ties in the same direction: by total descending, rows 7 and 9 with
    // equal totals come as 9, 7.
    return sql + QStringLiteral(" ORDER BY ") + infoOf(query.sortBy).column + direction + QStringLiteral(", no")
         + direction;
}

core::Result updateLine(QSqlDatabase database, qint64 no, const LineEdit &edit, const QString &user,
                        const QDateTime &at)
{
    if (!isManager())
        return core::Result::refused(kManagerOnly);
    if (edit.barcode.trimmed().isEmpty() || edit.product.trimmed().isEmpty() || edit.customer.trimmed().isEmpty())
        return core::Result::refused(kEmptyBoxRefusal);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    core::Result whyNot = core::Result::done();
    const std::optional<StoredLine> stored = readLine(database, no, &whyNot);
    if (!stored)
        return whyNot;
    // Starts from the stored line so that product number and group, which the form doesn't edit,
    // reach the audit row.
    SaleLine after = stored->line;
    after.barcode = edit.barcode.trimmed();
    after.name = edit.product.trimmed();
    after.quantity = edit.quantity;
    after.unitPrice = edit.price;
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("UPDATE satislar SET barkod2 = ?, urun2 = ?, musteriadi = ?, adet = ?, fiyat = ?,"
                                 " toplam = ? WHERE no = ?"),
                  {after.barcode, after.name, edit.customer.trimmed(), edit.quantity.toDouble(), edit.price.toDouble(),
                   (edit.quantity * edit.price).toDouble(), no}))
        return core::Result::failed(query.lastError().text());
    if (query.numRowsAffected() != 1)
        return core::Result::refused(kLineGone);
    // A changed name or code alone leaves no audit row of its own kind;
    // the row of the line is logged whole then.
    const audit::Context context = contextOf(*stored, user, at);
    QString error;
    // An edit from 2 × 10 to 3 × 10 goes to logLineEdit with both states; a new name with the same
    // figures goes to logLine with the new state alone.
    const bool figuresChanged = after.quantity != stored->line.quantity || after.unitPrice != stored->line.unitPrice;
    const bool logged = figuresChanged ? audit::logLineEdit(database, stored->line, after, context, kAuditEdited, &error)
                                       : audit::logLine(database, after, context, kAuditEdited, &error);
    return core::finish(database, transaction, logged, error, {});
}

core::Result deleteLine(QSqlDatabase database, qint64 no, const QString &user, const QDateTime &at)
{
    if (!isManager())
        return core::Result::refused(kManagerOnly);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    core::Result whyNot = core::Result::done();
    const std::optional<StoredLine> stored = readLine(database, no, &whyNot);
    if (!stored)
        return whyNot;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("DELETE FROM satislar WHERE no = ?"), {no}))
        return core::Result::failed(query.lastError().text());
    if (query.numRowsAffected() != 1)
        return core::Result::refused(kLineGone);
    // The amount booked out is the total read under the lock, as the row itself is already
    // deleted.
    books::JournalRow journal;
    journal.at = at;
    journal.text = kDeletedJournalText;
    journal.out = stored->total;
    journal.user = user;
    QString error;
    // The audit row is tried only if the journal row was written, so `error` is left to the step
    // that failed.
    const bool written = books::appendJournalRow(database, journal, &error)
                         && audit::logLine(database, stored->line, contextOf(*stored, user, at), kAuditDeleted, &error);
    return core::finish(database, transaction, written, error, {});
}

core::Result deleteAll(QSqlDatabase database, const QString &user, const QDateTime &at)
{
    if (!isManager())
        return core::Result::refused(kManagerOnly);
    // The copy comes before the transaction, and a failed one ends here, before any row is
    // touched.
    const core::Result copied = backup::copyBeforeDeletion(at);
    if (!copied.ok())
        return core::Result::failedAs(copied.message() + QStringLiteral("\n\nSatışlar silinmedi."));
    // The lines summed are the lines deleted: no till posts in between.
    db::Transaction transaction(database, db::Begin::ForWriting);
    QString lockError;
    // The table lock is tried only on an active transaction, so the same test picks which of the
    // two error texts applies.
    if (!transaction.isActive() || !db::Dialect::of(database).lockTable(database, QStringLiteral("satislar"), &lockError))
        return core::Result::failed(transaction.isActive() ? lockError : transaction.error());
    // Counted before the delete, which leaves nothing to sum. COALESCE turns the NULL sum of an
    // empty table into 0.
    QSqlQuery sums(database);
    if (!db::exec(sums, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(toplam), 0) FROM satislar")) || !sums.next())
        return core::Result::failed(sums.lastError().text());
    // One audit row stands for every line deleted.
    SaleLine summary;
    summary.name = QStringLiteral("%1 satır").arg(sums.value(0).toLongLong());
    // One unit at the summed price makes the row's amount the whole sum: lines of 10, 20 and 5,50
    // are logged as "3 satır", 1 × 35,50.
    summary.quantity = Quantity::units(1);
    summary.unitPrice = Money::fromStored(sums.value(1).toDouble());
    audit::Context context;
    context.userName = user;
    context.at = at;
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, QStringLiteral("DELETE FROM satislar")))
        return core::Result::failed(query.lastError().text());
    const bool logged = audit::logLine(database, summary, context, kAuditAllDeleted, &error);
    return core::finish(database, transaction, logged, error, {});
}

}  // namespace checkout::saleslist
