/*
 * Keeps the product groups in `grub` and moves products in `urunler` from one group to another.
 * Lookups by name share firstNamedSql; rename and remove find the row's key with it and then write
 * by that key. add and rename also pass name and VAT through check before they write. regroup
 * instead stages the products to move and lets the bulk change run RegroupWriter over them range
 * by range, while finishers hands out the same writer for changes that an earlier run staged but
 * did not complete.
 */
#include "products/productgroups.h"

#include "core/db/bulkchange.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/statements.h"
#include "platform/money.h"
#include "platform/turkishtext.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::groups {

namespace {

constexpr int kHighestVat = 100;

// The first group row with the name, as every lookup by name takes it.
QString firstNamedSql(const QSqlDatabase &database)
{
    // firstNamed and vatOf read this by position: 0 is the key, 1 the name, 2 the VAT.
    return db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no, grubu, kdv FROM grub WHERE grubu = ?"),
                                                QStringLiteral("no"));
}

QString vatText(const QVariant &stored)
{
    // A NULL rate becomes an empty text, not "0": list leaves such a row out, while a stored rate
    // of zero still shows.
    return stored.isNull() ? QString() : trtext::formatNumber(stored.toDouble(), QStringLiteral("0.##"));
}

core::Result failed(const QString &reason)
{
    return core::Result::failed(reason, kNotSaved);
}

core::Result failed(const QSqlQuery &query)
{
    return failed(query.lastError().text());
}

std::optional<core::Result> refusedByPermission()
{
    if (mayChangeProducts())
        return std::nullopt;
    return core::Result::refused(kNoProductPermission);
}

// The key of the first group with exactly that name. Equality, not a
// pattern: a name holding "%" or "_" still finds only itself.
std::optional<qint64> firstNamed(const QSqlDatabase &database, const QString &name, QSqlQuery &query)
{
    if (!db::exec(query, firstNamedSql(database), {name}) || !query.next())
        return std::nullopt;
    // The database's equality follows its collation and may accept another spelling, so the name
    // that came back is compared once more, letter for letter. Only the first row is looked at.
    if (query.value(1).toString() != name)
        return std::nullopt;
    return query.value(0).toLongLong();
}

// Moves a range of staged products (key, group, VAT, old group) that are
// still in the old group, in one statement, their rows locked in the order
// of their keys.
class RegroupWriter {
public:
    // Keeps a reference, so the database object must outlive the writer. Apart from the tally it
    // holds nothing about the change: target, VAT and old group travel in the staged rows, which
    // are what a finisher has to go by.
    explicit RegroupWriter(QSqlDatabase &database) : m_database(database) {}

    db::bulk::Tally<int> changed;

    bool operator()(QSqlDatabase &, const db::bulk::StagedRange &range, QString *error)
    {
        // These types belong to c1 to c4 in the order regroup fills each row: key, target, VAT,
        // old group. Changing one side alone would make the statement below read the wrong
        // columns.
        const db::Bound staged =
            db::bulk::stagedRows(m_database, range,
                                 {QStringLiteral("INTEGER"), QStringLiteral("TEXT"), QStringLiteral("DOUBLE PRECISION"),
                                  QStringLiteral("TEXT")});
        // The old group is asked again as each row is written: a product
        // moved meanwhile stays where it was put. It is one for the whole
        // change, read from the first row: a value to the server, not a
        // column it could join the products on.
        const QString old = QStringLiteral("(SELECT o.c4 FROM s o ORDER BY o.id%1)")
                                .arg(db::Dialect::of(m_database).limit(1));
        // s holds the staged rows of this range; t joins them to the products still in the old
        // group and fixes the key order before the UPDATE writes. A product staged from "A" that
        // is in "B" by now drops out of t and is not counted. One arg call puts in all three
        // texts, so a place marker inside an inserted text is not replaced in turn.
        db::Statement update(
            m_database,
            QStringLiteral("WITH s AS (%1), t AS (SELECT u.no, s.c2 AS target, s.c3 AS vat FROM s"
                           " JOIN urunler u ON u.no = s.c1 WHERE u.grub = %2 ORDER BY u.no%3)"
                           " UPDATE urunler SET grub = t.target, kdv = t.vat FROM t"
                           " WHERE urunler.no = t.no AND urunler.grub = %2")
                .arg(staged.sql, old, db::bulk::lockedInKeyOrder(m_database, range, QStringLiteral("u"))));
        if (!update.exec(staged.values, error))
            return false;
        // Qt reports -1 when the number of rows cannot be told; that must not lower the tally.
        changed.now() += std::max(0, update.query().numRowsAffected());
        return true;
    }

private:
    QSqlDatabase &m_database;
};

}  // namespace

QList<Group> list(const QSqlDatabase &database, const QString &nameFilter, const QString &vatFilter)
{
    QList<Group> groups;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT grubu, kdv FROM grub ORDER BY no")))
        return groups;
    while (query.next()) {
        const Group group{query.value(0).toString(), vatText(query.value(1))};
        if (group.grubu.isEmpty() || group.kdv.isEmpty())
            continue;
        // The VAT is matched as a piece of its text: the filter "8" finds "18" and "8,5" as well
        // as "8".
        if (trtext::containsFolded(group.grubu, nameFilter) && group.kdv.contains(vatFilter))
            groups << group;
    }
    return groups;
}

QStringList names(const QSqlDatabase &database)
{
    QStringList result;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (db::exec(query, QStringLiteral("SELECT grubu FROM grub ORDER BY no"))) {
        while (query.next())
            result << query.value(0).toString();
    }
    return result;
}

QString vatOf(const QSqlDatabase &database, const QString &name)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, firstNamedSql(database), {name}) || !query.next() || query.value(1).toString() != name
        || query.value(2).isNull())
        return kDefaultVat;
    return vatText(query.value(2));
}

QString upperName(const QString &name)
{
    return trtext::upperProductName(name);
}

Check check(const QString &name, const QString &vatText)
{
    if (name.trimmed().isEmpty())
        return {Field::Name, QStringLiteral("Grup adı boş olamaz"), {}};
    if (vatText.isEmpty())
        return {Field::Vat, QStringLiteral("KDV oranı girin"), {}};
    // What does not read stays to be mended; a rate out of range is told
    // and replaced.
    const std::optional<Quantity> vat = typedfigure::percent(vatText, typedfigure::Sign::NotBelowZero);
    if (!vat)
        return {Field::Vat,
                typedfigure::refusal(typedfigure::Kind::Percent, vatText, QStringLiteral("KDV oranı girin"),
                                     typedfigure::Sign::NotBelowZero),
                {}};
    // Exactly 100 passes. With "150" no field is refused: the caller gets the warning together
    // with "8" as the VAT, and add and rename go on to write 8.
    if (*vat > Quantity::units(kHighestVat))
        return {std::nullopt, QStringLiteral("KDV miktarını yanlış girdiniz.  ÖRNEK : 8 "), kDefaultVat};
    return {std::nullopt, {}, vatText};
}

core::Result add(QSqlDatabase database, const QString &name, const QString &vatText)
{
    if (const auto refused = refusedByPermission())
        return *refused;
    const Check checked = check(name, vatText);
    if (checked.refused)
        return core::Result::refused(checked.message);
    QString error;
    // The dereference relies on check having read the text as a percentage or replaced it, so it
    // must stay behind the refusal test.
    if (!db::appendRow(database, QStringLiteral("grub"),
                       {{QStringLiteral("grubu"), upperName(name)},
                        {QStringLiteral("kdv"), typedfigure::percent(checked.vat)->toDouble()}},
                       &error))
        return failed(error);
    return core::Result::done(QStringLiteral("Grup eklendi"));
}

core::Result rename(QSqlDatabase database, const QString &chosen, const QString &name, const QString &vatText)
{
    if (const auto refused = refusedByPermission())
        return *refused;
    const Check checked = check(name, vatText);
    if (checked.refused)
        return core::Result::refused(checked.message);
    QSqlQuery query(database);
    const std::optional<qint64> no = firstNamed(database, chosen, query);
    if (!no)
        return core::Result::refused({});
    // Only the group row changes. Products hold their own copy of the name and VAT in `urunler`,
    // so they stay under the old name until regroup moves them.
    if (!db::exec(query, QStringLiteral("UPDATE grub SET grubu = ?, kdv = ? WHERE no = ?"),
                  {name, typedfigure::percent(checked.vat)->toDouble(), *no}))
        return failed(query);
    return core::Result::done(QStringLiteral("Grup düzenlendi"));
}

core::Result remove(QSqlDatabase database, const QString &chosen)
{
    if (const auto refused = refusedByPermission())
        return *refused;
    QSqlQuery query(database);
    const std::optional<qint64> no = firstNamed(database, chosen, query);
    if (!no)
        return core::Result::refused({});
    // Deleted by key, so a second group of the same name stays and becomes the one found by name.
    if (!db::exec(query, QStringLiteral("DELETE FROM grub WHERE no = ?"), {*no}))
        return failed(query);
    return core::Result::done(QStringLiteral("Grup silindi"));
}

Regrouped regroup(QSqlDatabase database, const QString &oldName, const QString &target, const QString &vatText,
                  const db::bulk::Progress &progress)
{
    Regrouped result;
    const auto answer = [&result](const core::Result &ended) {
        result.result = ended;
        return result;
    };
    if (!mayChangeProducts())
        return answer(core::Result::refused(kNoProductPermission));
    const std::optional<Quantity> vat = typedfigure::percent(vatText, typedfigure::Sign::NotBelowZero);
    if (!vat)
        return answer(core::Result::refused(typedfigure::refusal(typedfigure::Kind::Percent, vatText,
                                                                 QStringLiteral("KDV oranı girin"),
                                                                 typedfigure::Sign::NotBelowZero)));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM urunler")) || !query.next())
        return answer(core::Result::failed(query.lastError().text(), kNotSaved));
    result.examined = query.value(0).toInt();
    if (!db::exec(query, QStringLiteral("SELECT no FROM urunler WHERE grub = ? ORDER BY no"), {oldName}))
        return answer(core::Result::failed(query.lastError().text(), kNotSaved));
    QList<db::bulk::Row> moved;
    while (query.next())
        moved.append({query.value(0).toLongLong(), target, vat->toDouble(), oldName});
    // Ends the SELECT before the bulk change starts writing over the same connection.
    query.finish();

    RegroupWriter writer(database);
    QString error;
    // The label's three values go in by one arg call, so a group name holding "%2" is shown as it
    // is. The lambda captures `writer` by reference because its tally is read below.
    const db::bulk::Outcome outcome = db::bulk::run(
        database,
        {kRegroupKind, signin::currentUser().CurrentUserName(),
         QStringLiteral("«%1» grubundaki %2 ürünü «%3» grubuna taşıma")
             .arg(oldName, trtext::formatNumber(moved.size(), QStringLiteral("#,##0")), target)},
        moved,
        [&writer](QSqlDatabase &db, const db::bulk::StagedRange &range, QString *why) {
            return writer(db, range, why);
        },
        progress, &error, writer.changed.stepEnded());
    // Taken before the outcome is looked at: a run cut short still reports the products its
    // committed steps moved.
    result.changed = writer.changed.committed();
    return answer(db::bulk::resultOf(outcome, error, {}, kNotSaved, kRegroupUnfinished));
}

QList<db::bulk::Finisher> finishers()
{
    // The kind ties staged changes to their writer, so it has to be the one regroup passes to the
    // run.
    return {db::bulk::finisherOf<RegroupWriter>(kRegroupKind)};
}

bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop)
{
    return db::bulk::finishPending(database, finishers(), error, stop);
}

}  // namespace products::groups
