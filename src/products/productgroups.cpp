#include "products/productgroups.h"

#include "core/db/bulkchange.h"
#include "core/db/database.h"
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
    return db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no, grubu, kdv FROM grub WHERE grubu = ?"),
                                                QStringLiteral("no"));
}

QString vatText(const QVariant &stored)
{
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
    if (query.value(1).toString() != name)
        return std::nullopt;
    return query.value(0).toLongLong();
}

const QString kRegroupKind = QStringLiteral("toplu-grup");

// Products moved by one statement: a short step on either engine.
constexpr int kProductsPerRange = 500;

// Moves the products of one staged range of keys (first, last, group, VAT,
// old group) that are in the old group; the statement is prepared once for
// the connection.
class RegroupWriter {
public:
    explicit RegroupWriter(QSqlDatabase &database) : m_update(database) {}

    db::bulk::Tally<int> changed;

    bool operator()(QSqlDatabase &, const db::bulk::Row &row, QString *error)
    {
        if (!m_prepared)
            m_prepared = m_update.prepare(
                QStringLiteral("UPDATE urunler SET grub = ?, kdv = ? WHERE grub = ? AND no >= ? AND no <= ?"));
        if (m_prepared) {
            for (const QVariant &value : {QVariant(row.value(2).toString()), QVariant(row.value(3).toDouble()),
                                          QVariant(row.value(4).toString()), QVariant(row.value(0).toLongLong()),
                                          QVariant(row.value(1).toLongLong())})
                m_update.addBindValue(value);
            if (m_update.exec()) {
                changed.now() += std::max(0, m_update.numRowsAffected());
                return true;
            }
        }
        *error = m_update.lastError().text();
        return false;
    }

private:
    QSqlQuery m_update;
    bool m_prepared = false;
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
    const std::optional<double> vat = trtext::parseNumber(vatText);
    if (!vat || *vat < 0 || *vat > kHighestVat)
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
    if (!db::appendRow(database, QStringLiteral("grub"),
                       {{QStringLiteral("grubu"), upperName(name)},
                        {QStringLiteral("kdv"), *trtext::parseNumber(checked.vat)}},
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
    if (!db::exec(query, QStringLiteral("UPDATE grub SET grubu = ?, kdv = ? WHERE no = ?"),
                  {name, *trtext::parseNumber(checked.vat), *no}))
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
    if (!db::exec(query, QStringLiteral("DELETE FROM grub WHERE no = ?"), {*no}))
        return failed(query);
    return core::Result::done(QStringLiteral("Grup silindi"));
}

Regrouped regroup(QSqlDatabase database, const QString &oldName, const QString &target, const QString &vatText)
{
    Regrouped result;
    const auto answer = [&result](const core::Result &ended) {
        result.result = ended;
        return result;
    };
    if (!mayChangeProducts())
        return answer(core::Result::refused(kNoProductPermission));
    const std::optional<double> vat = trtext::parseNumber(vatText);
    if (!vat)
        return answer(core::Result::refused(QStringLiteral("KDV oranı girin")));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM urunler")) || !query.next())
        return answer(core::Result::failed(query.lastError().text(), kNotSaved));
    result.examined = query.value(0).toInt();
    if (!db::exec(query, QStringLiteral("SELECT no FROM urunler WHERE grub = ? ORDER BY no"), {oldName}))
        return answer(core::Result::failed(query.lastError().text(), kNotSaved));
    QList<db::bulk::Row> ranges;
    for (int inRange = 0; query.next(); inRange = (inRange + 1) % kProductsPerRange) {
        const qint64 no = query.value(0).toLongLong();
        if (inRange == 0)
            ranges.append({no, no, target, *vat, oldName});
        else
            ranges.last()[1] = no;
    }
    query.finish();

    RegroupWriter writer(database);
    QString error;
    const db::bulk::Outcome outcome = db::bulk::run(
        database, kRegroupKind, ranges,
        [&writer](QSqlDatabase &db, const db::bulk::Row &row, QString *why) { return writer(db, row, why); }, {},
        &error, writer.changed.stepEnded());
    result.changed = writer.changed.committed();
    return answer(db::bulk::resultOf(outcome, error, {}, kNotSaved, kRegroupUnfinished));
}

QList<db::bulk::Finisher> finishers()
{
    return {db::bulk::finisherOf<RegroupWriter>(kRegroupKind)};
}

bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop)
{
    return db::bulk::finishPending(database, finishers(), error, stop);
}

}  // namespace products::groups
