/*
 * Checks changes to staff cards and writes them to `personel`, along with the hire row and photo
 * file that belong to a card, and reads and edits the lookup lists. Adding and editing share one
 * path: check() refuses or yields the salary, cardFields() pairs columns with values, and
 * placePhoto() runs once the row is written, all before the transaction's commit(). A broken rule
 * comes back as refused, a database error in a write as failed. Lookup edits go through
 * lookupWrite(), one statement behind the same permission check.
 */
#include "staff/staffrecords.h"

#include "core/db/database.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"
#include "staff/staffledger.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace staff {

namespace {

core::Result failed(const QString &reason)
{
    return core::Result::failed(reason, kNotSaved);
}

// Trims before cutting, so spaces at the ends do not use up the 100 characters of kTextLimit.
QString cut(const QString &text)
{
    return trtext::cutToLength(text.trimmed(), kTextLimit);
}

// The checks of the editor, and the salary read from its box.
std::optional<core::Result> check(const Card &card, Money *salary)
{
    // Asked before the boxes are looked at, so a user without the right gets this answer whatever
    // was typed.
    if (!mayManageStaff())
        return core::Result::refused(kNoPermission);
    if (card.ad.trimmed().isEmpty())
        return core::Result::refused(kNameMissing);
    if (card.salary.trimmed().isEmpty())
        return core::Result::refused(kSalaryMissing);
    // `*salary` is written only after the text has parsed; on a refusal the caller's value stays
    // untouched. parse() and refusal() get the same Sign, so the message answers for the rule that
    // was applied.
    const std::optional<Money> parsed = Money::parse(card.salary, typedfigure::Sign::NotBelowZero);
    if (!parsed)
        return core::Result::refused(Money::refusal(card.salary, kSalaryNotNumber, typedfigure::Sign::NotBelowZero));
    *salary = *parsed;
    return std::nullopt;
}

// The columns every save writes, in order, with their values.
db::Fields cardFields(const Card &card, Money salary)
{
    // The names go into the SQL text as they stand, while the values are bound. `"limit"` carries
    // its quotes because LIMIT is an SQL keyword. A `durumu` other than kPassive is stored as
    // kActive, and `notlar` alone among the text boxes is not trimmed. `tarih` and `resimyolu` are
    // missing on purpose: the callers write them on their own terms.
    return {{QStringLiteral("kartno"), cut(card.kartno)},
            {QStringLiteral("ad"), trtext::upperProductName(cut(card.ad))},
            {QStringLiteral("soyadi"), trtext::upperProductName(cut(card.soyadi))},
            {QStringLiteral("telefon"), cut(card.telefon)},
            {QStringLiteral("cep1"), cut(card.cep1)},
            {QStringLiteral("adres"), trtext::upperProductName(cut(card.adres))},
            {QStringLiteral("ilce"), cut(card.ilce)},
            {QStringLiteral("il"), cut(card.il)},
            {QStringLiteral("vergidairesi"), cut(card.vergidairesi)},
            {QStringLiteral("vergino"), cut(card.vergino)},
            {QStringLiteral("posta"), cut(card.posta)},
            {QStringLiteral("notlar"), trtext::cutToLength(card.notlar, kNoteLimit)},
            {QStringLiteral("durumu"), card.durumu == kPassive ? kPassive : kActive},
            {QStringLiteral("\"limit\""), salary.toDouble()},
            {QStringLiteral("bolum"), cut(card.bolum)},
            {QStringLiteral("gorev"), cut(card.gorev)}};
}

// The chosen photo put in the card's place; the `resimyolu` to store
// (nothing: keep the stored one) and, when the copy failed, why.
struct PhotoResult {
    std::optional<QString> resimyolu;
    QString problem;
};

// Never fails the card: a photo that cannot be copied comes back as `problem`, which the caller
// adds to its success message. With `newCard` true every branch sets `resimyolu`, because a new
// row has no earlier value to keep.
PhotoResult placePhoto(int no, const PhotoChoice &photo, bool newCard)
{
    const QString target = photoPath(no);
    switch (photo.kind) {
    case PhotoChoice::Kind::Keep:
        return {newCard ? std::optional<QString>(kNoPhoto) : std::nullopt, {}};
    case PhotoChoice::Kind::Remove:
        // Only the stored path is reset; the file in `resim/` is not touched here.
        return {kNoPhoto, {}};
    case PhotoChoice::Kind::File:
        break;
    }
    using namespace platform::shopfiles;
    const Checked source = toRead(photo.file);
    // The card's own photo chosen again: nothing to copy, and nothing may
    // be deleted.
    if (source && QFileInfo::exists(target) && source.path().path() == resolved(target))
        return {target, {}};
    const Checked copy = toWrite(target, Place::ownFile(photoName(no)));
    // Takes the first problem found: source refused, target refused, folder not made. The order
    // matters, since copy.path() is used only after `copy` has passed, and the copy below runs
    // only while `problem` is empty.
    QString problem = !source ? source.refusal() : !copy ? copy.refusal() : makeFolderFor(copy.path());
    if (problem.isEmpty())
        problem = copyFile(source.path(), copy.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!problem.isEmpty())
        return {newCard ? std::optional<QString>(kNoPhoto) : std::nullopt, kPhotoNotCopied + QStringLiteral(": ") + problem};
    return {target, {}};
}

QString withProblem(const QString &message, const QString &problem)
{
    return problem.isEmpty() ? message : message + QLatin1Char('\n') + problem;
}

// Empty when the statement ran. The error is taken from the query at once, as the callers use the
// same query again for later statements.
std::optional<QSqlError> runChecked(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!db::exec(query, sql, values))
        return query.lastError();
    return std::nullopt;
}

}  // namespace

bool mayManageStaff()
{
    return screenrights::mayOpen(kStaffScreen);
}

QString photoName(int no)
{
    // Card 12 gives `resim/personel-12.jpg`; the name depends on the number alone, so a new photo
    // takes the place of the old one whatever the chosen file was called.
    return QStringLiteral("resim/personel-%1.jpg").arg(no);
}

QString photoPath(int no)
{
    return platform::programFolder().filePath(photoName(no));
}

core::Result addCard(QSqlDatabase &database, const Card &card, const PhotoChoice &photo, const QDate &today)
{
    Money salary;
    if (const std::optional<core::Result> refusal = check(card, &salary))
        return *refusal;
    // From here on, each return before commit() leaves the transaction uncommitted.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    db::Fields fields = cardFields(card, salary);
    fields.append({QStringLiteral("tarih"), db::toDb(today)});
    // A placeholder: the photo's name needs the card number, which exists only after the INSERT.
    fields.append({QStringLiteral("resimyolu"), kNoPhoto});
    QStringList columns;
    QVariantList values;
    for (const auto &field : fields) {
        columns << field.first;
        values << field.second;
    }
    QSqlQuery query(database);
    // One `?` is made per column, so the 16 fields of cardFields() plus `tarih` and `resimyolu`
    // give 18 of each. RETURNING hands back the new number from the same statement.
    if (const auto problem = runChecked(query,
                                        QStringLiteral("INSERT INTO personel (%1) VALUES (%2) RETURNING no")
                                            .arg(columns.join(QStringLiteral(", ")),
                                                 QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                                        values))
        return failed(problem->text());
    const int no = query.next() ? query.value(0).toInt() : 0;
    // Releases the INSERT's result before other statements run and the query is used again.
    query.finish();
    QString error;
    // The hire row is written in the card's own transaction, so the two are committed together.
    if (no <= 0 || !payroll::appendHire(database, no, today, &error))
        return failed(error);
    // Comes after the hire row, so a card that failed earlier copies no file.
    const PhotoResult placed = placePhoto(no, photo, true);
    if (const auto problem = runChecked(query, QStringLiteral("UPDATE personel SET resimyolu = ? WHERE no = ?"),
                                        {placed.resimyolu.value_or(kNoPhoto), no}))
        return failed(problem->text());
    if (!transaction.commit())
        return failed(transaction.error());
    return core::Result::done(withProblem(kAdded, placed.problem)).withKey(no);
}

core::Result editCard(QSqlDatabase &database, int no, const Card &card, const PhotoChoice &photo)
{
    Money salary;
    if (const std::optional<core::Result> refusal = check(card, &salary))
        return *refusal;
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    const db::Fields fields = cardFields(card, salary);
    QStringList assignments;
    QVariantList values;
    for (const auto &field : fields) {
        assignments << field.first + QStringLiteral(" = ?");
        values << field.second;
    }
    // Bound last, because the WHERE placeholder follows all the assignments.
    values << no;
    QSqlQuery query(database);
    if (const auto problem = runChecked(
            query, QStringLiteral("UPDATE personel SET %1 WHERE no = ?").arg(assignments.join(QStringLiteral(", "))),
            values))
        return failed(problem->text());
    // No row changed means no card has this number. It has to be read before the query is reused,
    // and stands before placePhoto() so that no file is copied for a card that is gone.
    if (query.numRowsAffected() <= 0)
        return core::Result::refused(kCardGone);
    const PhotoResult placed = placePhoto(no, photo, false);
    // Without a value the stored path stays as it is, which is what Keep and a failed copy ask
    // for.
    if (placed.resimyolu) {
        if (const auto problem = runChecked(query, QStringLiteral("UPDATE personel SET resimyolu = ? WHERE no = ?"),
                                            {*placed.resimyolu, no}))
            return failed(problem->text());
    }
    if (!transaction.commit())
        return failed(transaction.error());
    return core::Result::done(withProblem(kEdited, placed.problem)).withKey(no);
}

core::Result deleteCard(QSqlDatabase &database, int no)
{
    if (!mayManageStaff())
        return core::Result::refused(kNoPermission);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    // The account is taken before its balance is read, and the balance before the DELETE, all
    // within one write transaction.
    const std::optional<books::ledger::Held> held = books::ledger::lockAccount(database, books::ledger::payroll(), no, &error);
    if (!held)
        return failed(error);
    if (!held->found)
        return core::Result::refused(kCardGone);
    // No value means the balance could not be read; it must not be taken for zero, or a card with
    // money open could be deleted.
    const std::optional<Money> balance = payroll::balance(database, no, &error);
    if (!balance)
        return failed(error);
    // A balance on either side of zero blocks the deletion.
    if (!balance->isZero())
        return core::Result::refused(kHasBalance);
    QSqlQuery query(database);
    if (const auto problem = runChecked(query, QStringLiteral("DELETE FROM personel WHERE no = ?"), {no}))
        return failed(problem->text());
    if (!transaction.commit())
        return failed(transaction.error());
    return core::Result::done(kDeleted).withKey(no);
}

// --------------------------------------------------------------- lookups

namespace {

// A failed query gives an empty list, just as a table without rows does; callers cannot tell them
// apart. Blank names are skipped, the others are returned untrimmed.
QStringList column(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(database);
    QStringList found;
    if (!db::exec(query, sql, values))
        return found;
    while (query.next()) {
        const QString text = query.value(0).toString();
        if (!text.trimmed().isEmpty())
            found << text;
    }
    return found;
}

// Holds the permission check for adding, renaming and deleting a name, so a new kind of lookup
// edit should pass through here too.
core::Result lookupWrite(QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    if (!mayManageStaff())
        return core::Result::refused(kNoPermission);
    QSqlQuery query(database);
    if (const auto problem = runChecked(query, sql, values))
        return failed(problem->text());
    return core::Result::done();
}

}  // namespace

QStringList provinces(const QSqlDatabase &database)
{
    return column(database, QStringLiteral("SELECT sehiradi FROM il ORDER BY no"));
}

std::optional<int> provinceNumber(const QSqlDatabase &database, const QString &name)
{
    QSqlQuery query(database);
    // Matches the whole name, trimmed. No match and a failed query both give no value.
    if (!db::exec(query, QStringLiteral("SELECT no FROM il WHERE sehiradi = ?"), {name.trimmed()}) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

QStringList districts(const QSqlDatabase &database, int province)
{
    // `no` in table `ilce` is the province's number as provinceNumber() returns it, not a key of
    // the district.
    return column(database, QStringLiteral("SELECT ilce FROM ilce WHERE no = ? ORDER BY ilce"), {province});
}

QString tableOf(Lookup lookup)
{
    // A table name cannot be bound as a value, so the callers put this into the SQL text; it comes
    // from the enum, never from typed text.
    return lookup == Lookup::Departments ? QStringLiteral("bolum") : QStringLiteral("gorev");
}

QStringList lookupNames(const QSqlDatabase &database, Lookup lookup)
{
    return column(database, QStringLiteral("SELECT birim FROM %1 ORDER BY no").arg(tableOf(lookup)));
}

core::Result addLookup(QSqlDatabase &database, Lookup lookup, const QString &name)
{
    if (name.trimmed().isEmpty())
        return core::Result::refused(QStringLiteral("Ad boş olamaz."));
    return lookupWrite(database, QStringLiteral("INSERT INTO %1 (birim) VALUES (?)").arg(tableOf(lookup)),
                       {cut(name)});
}

core::Result renameLookup(QSqlDatabase &database, Lookup lookup, int no, const QString &name)
{
    if (name.trimmed().isEmpty())
        return core::Result::refused(QStringLiteral("Ad boş olamaz."));
    // Changes the lookup row only. Cards hold the department or job title as text, so this
    // statement leaves the old name on them.
    return lookupWrite(database, QStringLiteral("UPDATE %1 SET birim = ? WHERE no = ?").arg(tableOf(lookup)),
                       {cut(name), no});
}

core::Result deleteLookup(QSqlDatabase &database, Lookup lookup, int no)
{
    return lookupWrite(database, QStringLiteral("DELETE FROM %1 WHERE no = ?").arg(tableOf(lookup)), {no});
}

}  // namespace staff
