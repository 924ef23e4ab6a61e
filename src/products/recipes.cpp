#include "products/recipes.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::recipes {

std::optional<QList<IngredientUse>> ingredientsUsedBy(const QSqlDatabase &database,
                                                      const QList<SoldQuantity> &sold, QString *error)
{
    const auto failed = [error](const QSqlQuery &query) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    };
    // The unit is that of the oldest row with the code, as every lookup by
    // code reads it.
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral(
            "SELECT r.barkod, r.miktar FROM uretimrecetesi r"
            " WHERE r.uretimkodu = ? AND EXISTS (SELECT 1 FROM urunler u"
            " WHERE u.no = (SELECT MIN(no) FROM urunler WHERE barkod = ?) AND u.a = ?)"
            " ORDER BY r.no")))
        return failed(query);
    QList<IngredientUse> uses;
    for (const SoldQuantity &line : sold) {
        const QString code = line.barcode.trimmed();
        query.addBindValue(code);
        query.addBindValue(code);
        query.addBindValue(kUnitRecipe);
        if (!query.exec())
            return failed(query);
        // The amount per unit may have more places than a quantity holds:
        // only the product is rounded.
        while (query.next())
            uses.append({query.value(0).toString(),
                         Quantity::fromStored(query.value(1).toDouble() * line.quantity.toDouble())});
    }
    return uses;
}

bool applyIngredients(QSqlDatabase &database, const QList<IngredientUse> &uses, Direction direction,
                      QString *error)
{
    if (uses.isEmpty())
        return true;
    // SET reads the old stok on both sides, so STOK2 gets the new stok.
    QSqlQuery query(database);
    bool ok = query.prepare(QStringLiteral(
        "UPDATE urunler SET stok = COALESCE(stok, 0) - ?, STOK2 = COALESCE(stok, 0) - ?"
        " WHERE no = (SELECT MIN(no) FROM urunler WHERE barkod = ?)"));
    const bool deduct = direction == Direction::Deduct;
    for (qsizetype i = 0; ok && i < uses.size(); ++i) {
        const double change = (deduct ? uses[i].amount : -uses[i].amount).toDouble();
        query.addBindValue(change);
        query.addBindValue(change);
        query.addBindValue(uses[i].barcode.trimmed());
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

}  // namespace products::recipes
