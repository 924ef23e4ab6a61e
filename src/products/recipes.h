#pragma once

#include "core/result.h"
#include "platform/money.h"
#include "products/pricechange.h"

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

// The recipe screen's side: recipes composed from ingredient lines, saved
// as a product of unit "REÇETE" with the lines in `uretimrecetesi`, edited
// in place, deleted.

inline const QString kNoGroupChosen = QStringLiteral("Ürün grubu seçiniz");
inline const QString kDefaultVat = QStringLiteral("8");
inline const QString kRecipeSaved = QStringLiteral("ÜRETİM REÇETESİ EKLENDİ");
inline const QString kRecipeEdited = QStringLiteral("ÜRETİM REÇETESİ GÜNCELLENDİ");
inline const QString kRecipeGone = QStringLiteral("Bu reçete artık kayıtlı değil: hiçbir değişiklik yazılmadı.");
inline const QString kCodeInUse = QStringLiteral("Bu ürün listenizde mevcuttur.Ürün reçetesine başka bir rakam girin");
inline const QString kNoQuantity = QStringLiteral("Kullanılan miktarı girin");
inline const QString kNoQuantityPicked = QStringLiteral("Ürün kullanılan miktarı girin");
inline const QString kBadQuantity = QStringLiteral("Lütfen miftarı doğru yazın ");
inline const QString kNotAProduct = QStringLiteral("Ürün kayıtlı değil ");
inline const QString kWarningTitle = QStringLiteral("Dikkat");

// One ingredient line; the unit cost keeps every place the product's cost has.
struct RecipeLine {
    QString barkod;
    QString urun;
    Quantity miktar;
    double gelis = 0;
};

// The ingredient with the trimmed code, for that quantity; none when no
// product has the code.
std::optional<RecipeLine> ingredient(const QSqlDatabase &database, const QString &code, Quantity quantity);

// The running total of quantity × unit cost, rounded to kuruş after each line.
Money productionCost(const QList<RecipeLine> &lines);

// True when a product already has exactly this code.
bool codeInUse(const QSqlDatabase &database, const QString &code);

// The preparation area as typed.
struct Recipe {
    qint64 no = 0;  // the recipe product being edited; 0 for a new recipe
    QString code;
    QString name;
    QString group;  // the group box's text, its prompt included
    QString vat;
    QString price;
    QList<RecipeLine> lines;
    // The sale prices a stored recipe was loaded with, and their stamps: its
    // one price box stands for the three (pricechange).
    pricechange::Shown shownPrices{};
};

// The first check a save fails, with its message; none when it may be saved.
enum class RecipeField { Code, Name, Price, Vat };
struct RecipeProblem {
    RecipeField field;
    QString message;
    QString title;  // empty: none
};
std::optional<RecipeProblem> checkRecipe(const Recipe &recipe);

// A new recipe: appends its lines and its product, refusing a code another
// product has. An edited one: replaces its lines and rewrites its
// product's name, prices, cost, group and VAT in place, so its stock and
// every other field stay. One transaction: done with kRecipeSaved or
// kRecipeEdited; refused by a check, for a code in use (kCodeInUse) or a
// recipe deleted meanwhile (kRecipeGone); failed with nothing written.
// `moved` receives what the user is told of the sale prices found changed
// elsewhere since the recipe was loaded (empty when none).
core::Result saveRecipe(QSqlDatabase database, const Recipe &recipe, QString *moved = nullptr);

// A recipe product as the list shows it.
struct RecipeProduct {
    QString barkod;
    QString urun;
    Money satis;
};
QList<RecipeProduct> recipeProducts(const QSqlDatabase &database);
QList<RecipeLine> recipeLines(const QSqlDatabase &database, const QString &code);

// Deletes the lines and the product of the recipe, in one transaction.
core::Result deleteRecipe(QSqlDatabase database, const QString &code);

// The stored recipe with that code, for editing: its product's key, code,
// name, group, VAT and sale price, and its lines. Nothing is deleted: until
// it is saved again the recipe stays as it was. None when no product has
// the code.
std::optional<Recipe> loadForEditing(const QSqlDatabase &database, const QString &code);

}  // namespace products::recipes
