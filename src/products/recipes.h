#pragma once

#include "platform/money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Production recipes as a sale uses them: a sold recipe product uses up its
// ingredients (table `uretimrecetesi`), a returned one gives them back.
namespace products::recipes {

inline const QString kUnitRecipe = QStringLiteral("REÇETE");

struct SoldQuantity {
    QString barcode;
    Quantity quantity;
};

struct IngredientUse {
    QString barcode;  // the ingredient's urunler.barkod
    Quantity amount;  // miktar × the sold quantity
};

// One use per recipe line of every sold recipe product, in the order of the
// sold lines and then of the recipe lines; products whose unit is not
// "REÇETE" use nothing. Empty and *error when a query fails.
std::optional<QList<IngredientUse>> ingredientsUsedBy(const QSqlDatabase &database,
                                                      const QList<SoldQuantity> &sold, QString *error = nullptr);

enum class Direction { Deduct, GiveBack };

// Changes `stok` of the first product with each ingredient's code by the
// amount, once per use, and sets `STOK2` to the new `stok`. An ingredient
// that is no longer in the product master is skipped. False and *error on
// a failed statement.
bool applyIngredients(QSqlDatabase &database, const QList<IngredientUse> &uses, Direction direction,
                      QString *error = nullptr);

}  // namespace products::recipes
