/*
 * Books expenses and incomes, and takes them back when they are edited or deleted. An entry is a
 * ledger row plus what it booked elsewhere: a journal row, a row in a cash book and, for an
 * expense a customer paid, a credit to that customer. The writes of one change share a
 * transaction. An edit or delete first reads the stored row, checks it against what the list
 * showed, and then appends reversing rows instead of removing the old ones. The second namespace
 * keeps the list of expense groups with single statements.
 */
#include "cash/ledgers.h"

#include "books/ledger.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::ledgers {

namespace {

const QString kTransferGroup = QStringLiteral("KASA ÇIKIŞ");
// Put before the note in the journal and book rows of a reversal, so these can be told from the
// rows they cancel.
const QString kReversed = QStringLiteral("İPTAL ");

struct Wording {
    // Goes into the SQL as text, since a table name cannot be bound; it must stay a fixed word and
    // not come from input.
    QString table;
    QString bookKind;
    QString journalPrefix;
    QString added;
    QString edited;
};

const Wording &wordingOf(Ledger ledger)
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const Wording expense{QStringLiteral("gider"), books::kind::Expense, QStringLiteral("KASA GİDER "),
                                 QStringLiteral("Gider eklendi "), QStringLiteral(" DÜZENLENDİ ")};
    static const Wording income{QStringLiteral("gelir"), books::kind::Income, QStringLiteral("KASA GELİR "),
                                QStringLiteral("EK GELİR eklendi "), QStringLiteral("EK GELİR DÜZENLENDİ ")};
    return ledger == Ledger::Expense ? expense : income;
}

// Blanks around the number are allowed: " 12 " gives 12, while an empty text or "12a" gives
// nothing.
std::optional<int> keyOf(const QString &no)
{
    bool ok = false;
    const int key = no.trimmed().toInt(&ok);
    return ok ? std::optional<int>(key) : std::nullopt;
}

// What an entry booked, read back from its ledger row.
struct Booked {
    Money amount;
    QString note;
    // Empty when the row names no book, or a position that bookAt() does not know; no book row is
    // then written or reversed.
    std::optional<books::Book> book;
    // Whether the entry has a journal row to take back. An expense stores this in defter; an
    // income is always taken to have one.
    bool journal = false;
    // Expense only: the customer who paid it, credited with it.
    QString group;
    QString customerNo;
    QString customerName;
    // As stored, for what the list showed of it.
    std::optional<int> position;  // kasa
    Money carriedIn;              // eskibakiye
};

// Guards against changing an entry that another till altered after the list was read: listed with
// 50 but stored with 70, it no longer matches. The raw position is compared, not the book found
// from it, because the list holds the position too.
bool isAsListed(Ledger ledger, const Booked &stored, const Listed &listed)
{
    const bool same = stored.amount == listed.amount && stored.note == listed.note && stored.position == listed.book;
    // The income query does not read the customer, group and carried-in columns, so they are not
    // compared.
    if (ledger == Ledger::Income)
        return same;
    return same && stored.carriedIn == listed.carriedIn && stored.group == listed.group
           && stored.customerNo == listed.customerNo && stored.customerName == listed.customerName;
}

// Has three outcomes: nothing, with *error set, when the query failed; an empty Booked with *found
// false when there is no such row; otherwise the stored entry. Callers must look at *found before
// using the result.
std::optional<Booked> readBooked(QSqlDatabase &database, Ledger ledger, int key, QString *error, bool *found)
{
    const bool expense = ledger == Ledger::Expense;
    QSqlQuery query(database);
    // The values are read by position below: 0 to 2 are the shared columns, 3 is defter or a
    // constant 1 for an income, and 4 to 7 exist for an expense alone. A column added in between
    // shifts the ones after it.
    const QString sql =
        QStringLiteral("SELECT gelen, aciklama, kasa, %1 FROM %2 WHERE no = ?")
            .arg(expense ? QStringLiteral("defter, grub, musno, musadi, eskibakiye") : QStringLiteral("1"),
                 wordingOf(ledger).table)
        + db::Dialect::of(database).forUpdate();
    if (!db::exec(query, sql, {key})) {
        *error = query.lastError().text();
        return std::nullopt;
    }
    *found = query.next();
    if (!*found)
        return Booked{};
    Booked booked;
    booked.amount = Money::fromStored(query.value(0).toDouble());
    booked.note = query.value(1).toString();
    booked.journal = query.value(3).toInt() == 1;
    // NULL has to be caught here, since toInt() would turn it into 0 and make a missing book look
    // like position 0.
    if (!query.value(2).isNull()) {
        booked.position = query.value(2).toInt();
        booked.book = books::bookAt(*booked.position);
    }
    if (expense) {
        booked.group = query.value(4).toString();
        booked.customerNo = query.value(5).toString();
        booked.customerName = query.value(6).toString();
        booked.carriedIn = Money::fromStored(query.value(7).toDouble());
    }
    return booked;
}

// The customer who paid the expense is credited with it, as if paying that
// much of the debt; `sign` −1 takes the credit back. No customer (empty, or
// the "0" of a transfer's expense) is credited nothing.
bool creditCustomer(QSqlDatabase &database, const Booked &booked, int sign, const QDateTime &at, QString *error)
{
    namespace ledger = books::ledger;
    // No account number counts as success, so an entry without a customer does not stop the change
    // it belongs to.
    const std::optional<int> customerNo = ledger::accountNumber(booked.customerNo);
    if (!customerNo)
        return true;
    const Money amount = booked.amount;
    const bool reversal = sign < 0;
    ledger::Row row;
    row.at = at;
    row.name = booked.customerName;
    row.kind = booked.group + (reversal ? QStringLiteral(" Gideri karşılama iptal") : QStringLiteral(" Gideri karşıladı"));
    // The credit is taken back by a debit of the same positive amount: 100 credited is cancelled
    // by a row with debit 100 and credit 0.
    row.debit = reversal ? amount : Money();
    row.credit = reversal ? Money() : amount;
    // The cached balance and sums follow the ledger.
    return ledger::post(database, ledger::customers(), {*customerNo, {row}, ledger::Cache::FollowLedger}, error)
        .has_value();
}

// The journal and book rows of an entry; `sign` −1 writes their reversal.
bool bookRows(QSqlDatabase &database, Ledger ledger, const Booked &booked, int sign, const QString &user,
              const QDateTime &at, QString *error)
{
    const Wording &wording = wordingOf(ledger);
    const bool expense = ledger == Ledger::Expense;
    // A reversal keeps its column and turns the sign. An expense of 100 is written with out 100
    // and reversed with out -100; an income does the same in the in column. The sums of both
    // columns therefore return to where they were.
    const Money amount = booked.amount * sign;
    const Money in = expense ? Money() : amount;
    const Money out = expense ? amount : Money();
    const QString reversed = sign < 0 ? kReversed : QString();
    // An expense that was stored with defter 0 has no journal row, so its reversal must not write
    // one either.
    if (booked.journal
        && !books::appendJournalRow(database, {at, wording.journalPrefix + reversed + booked.note, in, out, user}, error))
        return false;
    if (booked.book
        && !books::appendBookRow(database, *booked.book,
                          {at, wording.bookKind, in, out, user, books::reference::Manual, reversed + booked.note}, error))
        return false;
    // The entry is passed with its unsigned amount, because creditCustomer() picks the side from
    // sign itself; passing the signed one would turn it twice.
    return !expense || creditCustomer(database, booked, sign, at, error);
}

// The amount counts only when refusal is empty.
struct Checked {
    Money amount;
    std::optional<core::Result> refusal;
};

// Tests the note, then the amount, then the customer number, and returns the first refusal. It
// touches no database, so callers run it before opening a transaction.
Checked check(const Input &input)
{
    if (input.note.isEmpty())
        return {{}, core::Result::refused(QStringLiteral("Lütfen açıklama kısmına işlem hakkında bilgi yazın"))};
    if (input.amountText.trimmed().isEmpty())
        return {{}, core::Result::refused(kAmountEmpty)};
    // The same sign rule goes to parse() and refusal(), so that the message fits the rule that
    // turned the text down.
    const std::optional<Money> amount = Money::parse(input.amountText, typedfigure::Sign::NotBelowZero);
    if (!amount)
        return {{}, core::Result::refused(
                        Money::refusal(input.amountText, kAmountNotANumber, typedfigure::Sign::NotBelowZero))};
    const QString customer = input.customerNo.trimmed();
    // Empty and "0" both mean no customer. Other text without an account number is refused here,
    // since creditCustomer() would pass over it and the expense would be booked with no credit.
    if (!customer.isEmpty() && customer != QLatin1String("0") && !books::ledger::accountNumber(customer))
        return {{}, core::Result::refused(QStringLiteral("Müşteri numarası rakam olmalı."))};
    return {*amount, std::nullopt};
}

// Gives a NULL of integer type when the position names no book, which readBooked() later reads
// back as no book.
QVariant bookColumn(const Input &input)
{
    const std::optional<books::Book> book = books::bookAt(input.bookPosition);
    return book ? QVariant(books::positionOf(*book)) : QVariant(QMetaType(QMetaType::Int));
}

// Builds the columns for both a new row and an edit. What is stored here must agree with
// bookedBy(), because a later edit or delete learns from the row alone what has to be reversed.
db::Fields ledgerFields(Ledger ledger, const Input &input, Money amount, bool withDate)
{
    db::Fields fields;
    if (ledger == Ledger::Expense) {
        // An edit leaves the date out, so an expense keeps the day it was first entered on.
        if (withDate)
            fields << qMakePair(QStringLiteral("tarih"), db::toDb(input.at.date().startOfDay()));
        // The closing balance is derived: 200 carried in and an amount of 50 give 250. The defter
        // value of 1 matches the journal row that bookedBy() asks for, also when a transfer's
        // expense stored with 0 is edited.
        fields << qMakePair(QStringLiteral("eskibakiye"), QVariant(input.carriedIn.toDouble()))
               << qMakePair(QStringLiteral("gelen"), QVariant(amount.toDouble()))
               << qMakePair(QStringLiteral("sonbakiye"), QVariant((input.carriedIn + amount).toDouble()))
               << qMakePair(QStringLiteral("aciklama"), QVariant(input.note))
               << qMakePair(QStringLiteral("grub"), QVariant(input.group))
               << qMakePair(QStringLiteral("musno"), QVariant(input.customerNo))
               << qMakePair(QStringLiteral("musadi"), QVariant(input.customerName))
               << qMakePair(QStringLiteral("kasa"), bookColumn(input))
               << qMakePair(QStringLiteral("defter"), QVariant(1));
    } else {
        // An income is dated by its last entry, edits included.
        fields << qMakePair(QStringLiteral("tarih"), db::toDb(input.at.date()))
               << qMakePair(QStringLiteral("eskibakiye"), QVariant(0.0))
               << qMakePair(QStringLiteral("gelen"), QVariant(amount.toDouble()))
               << qMakePair(QStringLiteral("sonbakiye"), QVariant(0.0))
               << qMakePair(QStringLiteral("aciklama"), QVariant(input.note))
               << qMakePair(QStringLiteral("kasa"), bookColumn(input));
    }
    return fields;
}

// Position and carried-in amount stay at their defaults; they serve the comparison with the list
// and bookRows() does not use them.
Booked bookedBy(const Input &input, Money amount)
{
    return {amount, input.note, books::bookAt(input.bookPosition), true, input.group, input.customerNo, input.customerName};
}

// Changes the entry read; a row no longer there (*gone) changes nothing.
bool updateRow(QSqlDatabase &database, const QString &table, int key, const db::Fields &fields, bool *gone,
               QString *error)
{
    QStringList assignments;
    QVariantList values;
    // Placeholders and values are gathered in one pass so that their order matches. Two fields
    // give "SET a = ?, b = ? WHERE no = ?" with three values.
    for (const auto &[column, value] : fields) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    // The key comes last, as its placeholder does.
    values << key;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE %1 SET %2 WHERE no = ?").arg(table, assignments.join(QStringLiteral(", "))),
                  values)) {
        *error = query.lastError().text();
        return false;
    }
    *gone = query.numRowsAffected() != 1;
    // False has two meanings: with *gone set the row was missing and *error is untouched;
    // otherwise the statement failed and *error says why.
    return !*gone;
}

// Reports a missing row and a failed statement apart, in the same way as updateRow().
bool deleteRow(QSqlDatabase &database, const QString &table, int key, bool *gone, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("DELETE FROM %1 WHERE no = ?").arg(table), {key})) {
        *error = query.lastError().text();
        return false;
    }
    *gone = query.numRowsAffected() != 1;
    return !*gone;
}

// The entry of that number as it was booked, read and held inside the
// transaction (another till changing it waits until this one ends); an
// outcome instead when it is gone or cannot be read.
struct Existing {
    int key = 0;
    Booked booked;
    std::optional<core::Result> outcome;
};

// Must run inside the caller's writing transaction, so that the row compared here is still the
// same when it is changed. An empty outcome means the caller may go on.
Existing readExisting(QSqlDatabase &database, Ledger ledger, const Listed &listed)
{
    // A number that cannot be read is refused with an empty message and without a query.
    const std::optional<int> key = keyOf(listed.no);
    if (!key)
        return {0, {}, core::Result::refused({})};
    QString error;
    bool found = false;
    const std::optional<Booked> booked = readBooked(database, ledger, *key, &error, &found);
    if (!booked)
        return {*key, {}, core::Result::failed(error)};
    if (!found)
        return {*key, {}, core::Result::refused(kEntryGone)};
    if (!isAsListed(ledger, *booked, listed))
        return {*key, {}, core::Result::refused(core::kChangedElsewhere)};
    return {*key, *booked, std::nullopt};
}

// The write of an edit or a delete: what the entry booked taken back, its
// row changed, and the late one of two tills refused.
core::Result finishChange(QSqlDatabase &database, db::Transaction &transaction, bool written, bool gone,
                           const QString &error, const QString &message)
{
    // Asked first, because a missing row also leaves written false but gives no error text;
    // core::finish would have nothing to report.
    if (gone)
        return core::Result::refused(kEntryGone);
    return core::finish(database, transaction, written, error, message);
}

}  // namespace

// Ledger row and bookings are chained with &&, so the first failure skips the rest and its error
// reaches core::finish.
core::Result add(QSqlDatabase &database, Ledger ledger, const Input &input)
{
    const Checked checked = check(input);
    if (checked.refusal)
        return *checked.refusal;
    QString error;
    db::Transaction transaction(database);
    const bool written =
        db::appendRow(database, wordingOf(ledger).table, ledgerFields(ledger, input, checked.amount, true), &error)
        && bookRows(database, ledger, bookedBy(input, checked.amount), 1, input.user, input.at, &error);
    return core::finish(database, transaction, written, error, wordingOf(ledger).added);
}

// Takes the old entry back, changes the row and books the new one. An expense edited from 100 to
// 80 leaves 100, -100 and 80 in the journal, 80 in sum. The reversal bears the user and time of
// the edit, not those of the first booking.
core::Result edit(QSqlDatabase &database, Ledger ledger, const Listed &listed, const Input &input)
{
    const Checked checked = check(input);
    if (checked.refusal)
        return *checked.refusal;
    db::Transaction transaction(database, db::Begin::ForWriting);
    // Tested before anything is read, since without an active transaction the row could change
    // between the comparison and the write.
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    const Existing old = readExisting(database, ledger, listed);
    if (old.outcome)
        return *old.outcome;
    QString error;
    bool gone = false;
    // The reversal is built from the stored entry, not from the input. If the customer was
    // changed, the old one is debited and the new one credited.
    const bool written = bookRows(database, ledger, old.booked, -1, input.user, input.at, &error)
                         && updateRow(database, wordingOf(ledger).table, old.key,
                                      ledgerFields(ledger, input, checked.amount, false), &gone, &error)
                         && bookRows(database, ledger, bookedBy(input, checked.amount), 1, input.user, input.at,
                                     &error);
    return finishChange(database, transaction, written, gone, error, wordingOf(ledger).edited);
}

// The ledger row goes, but its earlier journal and book rows stay, balanced by the reversal
// written here.
core::Result remove(QSqlDatabase &database, Ledger ledger, const Listed &listed, const QString &user,
                     const QDateTime &at)
{
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error());
    const Existing old = readExisting(database, ledger, listed);
    if (old.outcome)
        return *old.outcome;
    QString error;
    bool gone = false;
    const bool written = bookRows(database, ledger, old.booked, -1, user, at, &error)
                         && deleteRow(database, wordingOf(ledger).table, old.key, &gone, &error);
    return finishChange(database, transaction, written, gone, error, QStringLiteral("Silindi"));
}

// Recognises the two cases by their message, so a different text returned by readExisting() or
// finishChange() must be added here too.
bool listIsStale(const core::Result &result)
{
    return result.wasRefused() && (result.message() == kEntryGone || result.message() == core::kChangedElsewhere);
}

// The column order is what readers of the result go by. An income has no grub, so no and kasa
// stand at 5 and 6 there, but at 6 and 7 for an expense. With a period, the placeholders take the
// values of listValues() for the same ledger.
QString listSql(Ledger ledger, bool withPeriod)
{
    const QString columns = ledger == Ledger::Expense
                                ? QStringLiteral("tarih, eskibakiye, gelen, sonbakiye, aciklama, grub, no, kasa,"
                                                 " musno, musadi")
                                : QStringLiteral("tarih, eskibakiye, gelen, sonbakiye, aciklama, no, kasa");
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY no DESC")
        .arg(columns, wordingOf(ledger).table,
             withPeriod ? QStringLiteral(" WHERE ") + db::DayRange({}, {}).sql(QStringLiteral("tarih")) : QString());
}

QVariantList listValues(Ledger ledger, const QDate &first, const QDate &last)
{
    // The column type follows what is stored: tarih gets a date with a time for an expense and a
    // plain date for an income.
    return db::DayRange(first, last).values(ledger == Ledger::Expense ? db::DayRange::Column::DateTime
                                                                      : db::DayRange::Column::Date);
}

// Writes the ledger row alone, with no transaction, journal row or book row of its own. With
// defter 0 and customer "0", a later delete reverses the book named by source but neither the
// journal nor a customer's account.
bool appendTransferExpense(QSqlDatabase &database, books::Book source, Money amount, const QString &note,
                           const QDateTime &at, QString *error)
{
    return db::appendRow(database, QStringLiteral("gider"),
                         {{QStringLiteral("tarih"), db::toDb(at)},
                          {QStringLiteral("eskibakiye"), 0.0},
                          {QStringLiteral("gelen"), amount.toDouble()},
                          {QStringLiteral("sonbakiye"), amount.toDouble()},
                          {QStringLiteral("aciklama"), trtext::cutToLength(note, 50)},
                          {QStringLiteral("grub"), kTransferGroup},
                          {QStringLiteral("musno"), QStringLiteral("0")},
                          {QStringLiteral("musadi"), QString()},
                          {QStringLiteral("kasa"), books::positionOf(source)},
                          {QStringLiteral("defter"), 0}},
                         error);
}

// The total is printed as given and not summed from the rows; with no rows the text holds just the
// total line.
QString expensePrintText(const QList<PrintedRow> &rows, const QString &totalText)
{
    QString text = QStringLiteral("\n\n");
    for (const PrintedRow &row : rows) {
        text += QStringLiteral(" Tarih ") + row.date + QLatin1Char('\n');
        text += QStringLiteral(" Açıklama ") + row.note + QLatin1Char(' ') + row.group + QLatin1Char('\n');
        text += QStringLiteral("Toplam ") + row.amount.plainText() + QStringLiteral("\n\n");
    }
    text += QStringLiteral("\nGENEL TOPLAM ") + totalText + QStringLiteral("\n\t");
    return text;
}

}  // namespace cash::ledgers

namespace cash::expensegroups {

// A failed query gives nothing, while a search without a match gives an empty list. The error
// pointer may be null.
std::optional<QList<Group>> list(const QSqlDatabase &database, const QString &search, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT no, gidergrub FROM gidergrub ORDER BY no"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<Group> groups;
    while (query.next()) {
        const QString name = query.value(1).toString();
        // Matching is done here and not in the SQL, so that the program's own letter folding
        // decides. An empty search keeps every group.
        if (search.isEmpty() || trtext::containsFolded(name, search))
            groups.append({query.value(0).toString(), name});
    }
    return groups;
}

core::Result add(QSqlDatabase &database, const QString &name)
{
    QString error;
    // The name is stored in the same upper-case form that rename() uses, so both ways of entering
    // a group spell it alike.
    if (!db::appendRow(database, QStringLiteral("gidergrub"),
                       {{QStringLiteral("gidergrub"), trtext::upperProductName(name)}}, &error))
        return core::Result::failed(error);
    return core::Result::done(kGroupAdded);
}

namespace {

// The statement must have its key placeholder last, because the key is appended after the given
// values.
core::Result changeGroup(QSqlDatabase &database, const QString &no, const QString &sql, QVariantList values,
                         const QString &message)
{
    bool ok = false;
    const int key = no.toInt(&ok);
    // A number that cannot be read ends as done with no message, and no statement is run.
    if (!ok)
        return core::Result::done();
    values.append(key);
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, sql, values, &error))
        return core::Result::failed(error);
    // A group that is no longer there is not a failure: the result is done, but with an empty
    // message.
    return core::Result::done(query.numRowsAffected() > 0 ? message : QString());
}

}  // namespace

// Changes the group's own row alone. Expenses hold the group as text in grub, so those already
// written keep the old name.
core::Result rename(QSqlDatabase &database, const QString &no, const QString &name)
{
    return changeGroup(database, no, QStringLiteral("UPDATE gidergrub SET gidergrub = ? WHERE no = ?"),
                       {trtext::upperProductName(name)}, kGroupRenamed);
}

// Passes no values, so the key is the statement's single one. Expenses entered under the group
// keep its name.
core::Result remove(QSqlDatabase &database, const QString &no)
{
    return changeGroup(database, no, QStringLiteral("DELETE FROM gidergrub WHERE no = ?"), {}, kGroupRemoved);
}

}  // namespace cash::expensegroups
