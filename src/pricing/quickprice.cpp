/*
 * Supplies the quick price screen with its filter choices, its listing statements and the reading
 * of typed prices. The listing functions share one column list and one order and differ only in
 * their condition, whose values are bound rather than written into the SQL. cellPrice tidies a
 * single typed price, and changeOf turns a row's two prices into the change to be written.
 */
#include "pricing/quickprice.h"

#include "core/db/database.h"

#include <QSqlQuery>

namespace pricing::quick {

namespace {

const QString kColumns = QStringLiteral(
    "SELECT no, barkod, urun, gelis, '' AS yenialis, satis, '' AS yenisatis FROM urunler");
const QString kOrder = QStringLiteral(" ORDER BY no");

}  // namespace

QStringList choices(const QSqlDatabase &database, const QString &column)
{
    QStringList found{kAll};
    // The column name goes into the SQL as text, so only these two names are let through; any
    // other gets the list with kAll alone.
    if (column != QLatin1String("grub") && column != QLatin1String("tedarikci"))
        return found;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT DISTINCT %1 FROM urunler").arg(column)))
        return found;
    while (query.next()) {
        const QString value = query.value(0).toString().trimmed();
        // DISTINCT compares the stored texts, so "A" and "A " both arrive and become equal only
        // once trimmed. The check also keeps a stored "TÜMÜ" from appearing twice.
        if (!value.isEmpty() && !found.contains(value))
            found.append(value);
    }
    return found;
}

Listing byGroup(const QString &group)
{
    if (group.trimmed() == kAll)
        return {kColumns + kOrder, {}};
    return {kColumns + QStringLiteral(" WHERE grub = ?") + kOrder, {group.trimmed()}};
}

Listing bySupplier(const QString &supplier)
{
    if (supplier.trimmed() == kAll)
        return {kColumns + kOrder, {}};
    return {kColumns + QStringLiteral(" WHERE tedarikci = ?") + kOrder, {supplier.trimmed()}};
}

Listing byGroupAndSupplier(const QString &group, const QString &supplier)
{
    return {kColumns + QStringLiteral(" WHERE grub = ? AND tedarikci = ?") + kOrder, {group.trimmed(), supplier.trimmed()}};
}

Listing search(const QString &text, bool byName)
{
    return {kColumns + (byName ? QStringLiteral(" WHERE urun = ?") : QStringLiteral(" WHERE barkod = ?")) + kOrder,
            {text.trimmed()}};
}

std::optional<QString> cellPrice(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return QString();
    // ",5" becomes "0,5" before it is parsed.
    if (text.startsWith(QLatin1Char(',')))
        text.prepend(QLatin1Char('0'));
    const std::optional<Money> price = Money::parse(text);
    if (!price || price->isNegative())
        return std::nullopt;
    return price->text();
}

std::optional<PriceChange> changeOf(qint64 no, const QString &newCost, const QString &newSale)
{
    PriceChange change;
    change.no = no;
    // A price without a readable amount stays unset, so a row may change its cost alone, its sale
    // price alone or both.
    const auto repricing = [](const QString &typed) -> std::optional<Repricing> {
        const std::optional<Money> amount = typed.trimmed().isEmpty() ? std::nullopt : Money::parse(typed);
        if (!amount)
            return std::nullopt;
        return Repricing::to(*amount);
    };
    change.cost = repricing(newCost);
    change.sale = repricing(newSale);
    if (!change.cost && !change.sale)
        return std::nullopt;
    return change;
}

}  // namespace pricing::quick
