/*
 * Keeps production recipes and the stock they use up. On the sale side, ingredientsUsedBy turns
 * sold products into ingredient amounts and applyIngredients books these on the stock, in either
 * direction. On the editing side, a recipe is loaded, checked and saved as one product row plus
 * its ingredient lines, which are tied to the product by its code. saveRecipe owns the transaction
 * in which addRecipe or rewriteRecipe do their writing, so these two rely on its checks and must
 * not be called without it.
 */
#include "products/recipes.h"

#include "core/db/database.h"
#include "core/result.h"
#include "platform/turkishtext.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::recipes {

// Only reads: the uses returned change no stock until they are passed to applyIngredients. An
// ingredient that occurs in two sold lines is listed twice, not summed.
std::optional<QList<IngredientUse>> ingredientsUsedBy(const QSqlDatabase &database,
                                                      const QList<SoldQuantity> &sold, QString *error)
{
    // Returns nullopt itself, so a failing step can report its reason and leave in one statement.
    const auto failed = [error](const QSqlQuery &query) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    };
    // The unit is that of the oldest row with the code, as every lookup by
    // code reads it.
    QSqlQuery query(database);
    // Prepared once and run again for each sold line. The EXISTS part lets recipe lines through
    // only if the product is of the recipe unit, so lines left under the code of an ordinary
    // product use nothing.
    if (!query.prepare(QStringLiteral(
            "SELECT r.barkod, r.miktar FROM uretimrecetesi r"
            " WHERE r.uretimkodu = ? AND EXISTS (SELECT 1 FROM urunler u"
            " WHERE u.no = (SELECT MIN(no) FROM urunler WHERE barkod = ?) AND u.a = ?)"
            " ORDER BY r.no")))
        return failed(query);
    QList<IngredientUse> uses;
    for (const SoldQuantity &line : sold) {
        const QString code = line.barcode.trimmed();
        // The code is bound twice, for the recipe lines and for the product lookup; the order of
        // the three values must follow the placeholders.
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

// Opens no transaction. If a later use fails, the earlier ones have already been updated, so the
// caller needs a transaction to apply all of them or none.
bool applyIngredients(QSqlDatabase &database, const QList<IngredientUse> &uses, Direction direction,
                      QString *error)
{
    if (uses.isEmpty())
        return true;
    // SET reads the old stok on both sides, so STOK2 gets the new stok.
    QSqlQuery query(database);
    // A missing stock counts as 0, so deducting 2 from it leaves -2. An update that matches no
    // product is still a success, which is how a deleted ingredient gets skipped.
    bool ok = query.prepare(QStringLiteral(
        "UPDATE urunler SET stok = COALESCE(stok, 0) - ?, STOK2 = COALESCE(stok, 0) - ?"
        " WHERE no = (SELECT MIN(no) FROM urunler WHERE barkod = ?)"));
    const bool deduct = direction == Direction::Deduct;
    for (qsizetype i = 0; ok && i < uses.size(); ++i) {
        // The statement always subtracts, so giving back passes a negative change. With a stock of
        // 10 and an amount of 3, Deduct leaves 10 - 3 = 7 and GiveBack leaves 10 - (-3) = 13.
        const double change = (deduct ? uses[i].amount : -uses[i].amount).toDouble();
        query.addBindValue(change);
        query.addBindValue(change);
        query.addBindValue(uses[i].barcode.trimmed());
        ok = db::exec(query, error);
    }
    // Covers a failed prepare, where the loop never ran and db::exec had no chance to set the
    // reason.
    if (!ok && error && error->isEmpty())
        *error = query.lastError().text();
    return ok;
}

}  // namespace products::recipes

namespace products::recipes {

namespace {

// Always returns false, so that a bool function can set its reason and leave in one statement.
bool failed(const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    return false;
}

}  // namespace

// A failed query gives nullopt too, the same as an unknown code. Where several products share the
// code, the one with the lowest `no` is taken.
std::optional<RecipeLine> ingredient(const QSqlDatabase &database, const QString &code, Quantity quantity)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  db::Dialect::of(database).firstByKey(
                      QStringLiteral("SELECT barkod, urun, gelis FROM urunler WHERE barkod = ?"), QStringLiteral("no")),
                  {code.trimmed()})
        || !query.next())
        return std::nullopt;
    return RecipeLine{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(), quantity,
                      query.value(2).toDouble()};
}

Money productionCost(const QList<RecipeLine> &lines)
{
    Money total;
    // Rounding at each step can differ from rounding the sum once: three lines of 1 × 0.004 stay
    // at 0.00 each time, while their sum of 0.012 would round to 0.01.
    for (const RecipeLine &line : lines)
        total = Money::fromStored(total.toDouble() + line.miktar.toDouble() * line.gelis);
    return total;
}

bool codeInUse(const QSqlDatabase &database, const QString &code)
{
    // A failed query reads as "not in use" here. This is only a quick answer; addRecipe asks again
    // under its lock and treats a failed query as a failure.
    return codeHeldByAnother(database, code).value_or(false);
}

// The checks need no database. Only the first problem is reported, so their order decides which
// field the user is sent to.
std::optional<RecipeProblem> checkRecipe(const Recipe &recipe)
{
    if (recipe.code.trimmed().isEmpty())
        return RecipeProblem{RecipeField::Code, QStringLiteral("Üretim recetesine barkod verin"), {}};
    if (recipe.name.trimmed().isEmpty())
        return RecipeProblem{RecipeField::Name, QStringLiteral("Üretim recetesine ad verin"), {}};
    if (recipe.price.trimmed().isEmpty())
        return RecipeProblem{RecipeField::Price, QStringLiteral("Üretimin satış fiyatını girin"), {}};
    // Zero is accepted as a price; only figures below it are turned away.
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    if (!Money::parse(recipe.price, kNotBelowZero))
        return RecipeProblem{RecipeField::Price,
                             Money::refusal(recipe.price, QStringLiteral("Lütfen Fiyatı doğru yazın "), kNotBelowZero),
                             kWarningTitle};
    // An empty VAT stores none; a typed one is stored as read.
    if (!recipe.vat.trimmed().isEmpty() && !typedfigure::percent(recipe.vat, kNotBelowZero))
        return RecipeProblem{RecipeField::Vat,
                             typedfigure::refusal(typedfigure::Kind::Percent, recipe.vat, QStringLiteral("KDV"),
                                                  kNotBelowZero),
                             kWarningTitle};
    return std::nullopt;
}

namespace {

// Adds rows without removing old ones, so rewriteRecipe deletes the stored lines first. Code and
// name are repeated on each row.
bool appendLines(QSqlDatabase &database, const Recipe &recipe, QString *error)
{
    QSqlQuery line(database);
    if (!db::prepareInsert(line, QStringLiteral("uretimrecetesi"),
                           {QStringLiteral("uretimkodu"), QStringLiteral("uretimadi"), QStringLiteral("barkod"),
                            QStringLiteral("urun"), QStringLiteral("miktar"), QStringLiteral("gelis")}))
        return failed(line.lastError().text(), error);
    for (const RecipeLine &ingredient : recipe.lines) {
        // The values are bound by position and must stay in the order of the column list above.
        for (const QVariant &value : QVariantList{recipe.code, recipe.name, ingredient.barkod, ingredient.urun,
                                                  ingredient.miktar.toDouble(), ingredient.gelis})
            line.addBindValue(value);
        QString why;
        if (!db::exec(line, &why))
            return failed(why, error);
    }
    return true;
}

// The fields of the recipe product that the recipe screen writes, on a new
// row and on an edited one alike.
// What both saves write of the recipe's product but its sale prices.
db::Fields productFields(const Recipe &recipe)
{
    // An empty VAT gives no figure and is bound as a null of type double, which is different from
    // a VAT of 0.
    const std::optional<Quantity> vat = typedfigure::percent(recipe.vat);
    // The code and the sale prices are left out on purpose of both callers: addRecipe adds them
    // itself, while rewriteRecipe keeps the stored code and leaves the prices to pricechange.
    return {{QStringLiteral("urun"), trtext::cutToLength(recipe.name, kNameLength)},
            {QStringLiteral("gelis"), productionCost(recipe.lines).toDouble()},
            {QStringLiteral("grub"), recipe.group},
            {QStringLiteral("kdv"), vat ? QVariant(vat->toDouble()) : QVariant(QMetaType(QMetaType::Double))}};
}


// Needs the open transaction of saveRecipe, since the lines and the product are separate inserts.
core::Result addRecipe(QSqlDatabase &database, const Recipe &recipe)
{
    // The check holds the table until the commit, so two tills cannot both
    // take the code.
    QString reason;
    if (!db::Dialect::of(database).lockTable(database, QStringLiteral("urunler"), &reason))
        return core::Result::failed(reason, kNotSaved);
    // Three outcomes: no value means the check itself failed, true means the code is taken, and
    // only false lets the insert go on.
    const std::optional<bool> held = codeHeldByAnother(database, recipe.code, 0, &reason);
    if (!held)
        return core::Result::failed(reason, kNotSaved);
    if (*held)
        return core::Result::refused(kCodeInUse);
    const QDate today = QDate::currentDate();
    db::Fields fields = productFields(recipe);
    fields.prepend({QStringLiteral("barkod"), recipe.code});
    // Read without a test because saveRecipe has already run checkRecipe on this price; calling
    // this with an unchecked recipe could dereference an empty value.
    const double price = Money::parse(recipe.price)->toDouble();
    // The screen has one price box, so a new recipe starts with the same figure in all three sale
    // prices.
    fields << db::Fields{{QStringLiteral("satis"), price}, {QStringLiteral("satis2"), price}, {QStringLiteral("satis3"), price}};
    // The unit written to `a` is what ingredientsUsedBy and recipeProducts look for; without it
    // the product would not count as a recipe. `sontarih` lies 100 days ahead: 1 January gives 11
    // April in a non-leap year.
    fields << db::Fields{{QStringLiteral("stok"), 0.0},
                         {QStringLiteral("STOK2"), 0.0},
                         {QStringLiteral("a"), kUnitRecipe},
                         {QStringLiteral("kayittarih"), db::toDb(today)},
                         {QStringLiteral("sontarih"), db::toDb(today.addDays(100))}};
    if (!appendLines(database, recipe, &reason) || !db::appendRow(database, QStringLiteral("urunler"), fields, &reason))
        return core::Result::failed(reason, kNotSaved);
    return core::Result::done(kRecipeSaved);
}

// Can still refuse after the old lines are deleted and the prices settled, so the caller must not
// commit unless the result is ok. `moved` is written without a test and must not be null.
core::Result rewriteRecipe(QSqlDatabase &database, const Recipe &recipe, QStringList *moved)
{
    // Looked up by `no` and not by code, and the unit is checked as well, so a row that has
    // stopped being a recipe is not overwritten.
    const std::optional<Product> stored = findByNo(database, recipe.no);
    if (!stored || stored->a != kUnitRecipe)
        return core::Result::refused(kRecipeGone);
    const pricechange::Shown &shown = recipe.shownPrices;
    QString error;
    // The typed price is passed along with the prices seen at loading, and the reply also names
    // those found changed since then.
    const std::optional<pricechange::Settled> prices = pricechange::settle(
        database, recipe.no, {pricechange::Box::ofSalePrices(Money::parse(recipe.price), shown.prices.price)}, shown,
        &error);
    if (!prices)
        return core::Result::failed(error, kNotSaved);
    if (!prices->found)
        return core::Result::refused(kRecipeGone);
    *moved = prices->moved;
    QSqlQuery query(database);
    // Deletes by the code in the database, not the one in the form, so the lines removed are the
    // ones that belong to this product.
    if (!db::exec(query, QStringLiteral("DELETE FROM uretimrecetesi WHERE uretimkodu = ?"), {stored->barkod}))
        return core::Result::failed(query.lastError().text(), kNotSaved);
    // Works on a copy carrying the stored code: the product update leaves `barkod` alone, so lines
    // saved under a newly typed code would lose their product.
    Recipe lines = recipe;
    lines.code = stored->barkod;
    QString reason;
    if (!appendLines(database, lines, &reason))
        return core::Result::failed(reason, kNotSaved);
    QStringList assignments;
    QVariantList values;
    // Column texts and values grow in the same pass, which keeps each placeholder beside its
    // value. The result reads "urun = ?, gelis = ?, grub = ?, kdv = ?", and recipe.no is added
    // last for the WHERE.
    for (const auto &[column, value] : productFields(recipe)) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    values << recipe.no;
    if (!db::exec(query, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                             + QStringLiteral(" WHERE no = ?"),
                  values))
        return core::Result::failed(query.lastError().text(), kNotSaved);
    // Deleted by another till since it was read.
    if (query.numRowsAffected() == 0)
        return core::Result::refused(kRecipeGone);
    return core::Result::done(kRecipeEdited);
}

}  // namespace

// Checks the form and the permission before opening the transaction, so a refused save does not
// hold up other writers.
core::Result saveRecipe(QSqlDatabase database, const Recipe &recipe, QString *moved)
{
    if (const std::optional<RecipeProblem> problem = checkRecipe(recipe))
        return core::Result::refused(problem->message);
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    // The code check and the edit read what they then write.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error(), kNotSaved);
    QStringList movedPrices;
    // A `no` of 0 means the recipe has no product row yet; loadForEditing sets it from the stored
    // product, which leads to the rewrite.
    const core::Result written =
        recipe.no == 0 ? addRecipe(database, recipe) : rewriteRecipe(database, recipe, &movedPrices);
    // Leaves without core::finish, so whatever was written so far is not committed.
    if (!written.ok())
        return written;
    // The success flag is fixed to true because failed writes have returned above; what can still
    // go wrong is the finishing itself.
    const core::Result finished = core::finish(database, transaction, true, {}, written.message(), kNotSaved);
    // The notice is handed over only once the save is finished; after a failure or refusal `moved`
    // keeps its old content.
    if (finished.ok() && moved)
        *moved = pricechange::notice(movedPrices);
    return finished;
}

// Oldest product first. A failed query returns the same empty list as a database without recipes.
QList<RecipeProduct> recipeProducts(const QSqlDatabase &database)
{
    QList<RecipeProduct> products;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT barkod, urun, satis FROM urunler WHERE a = ? ORDER BY no"), {kUnitRecipe}))
        return products;
    while (query.next())
        products.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                         Money::fromStored(query.value(2).toDouble())});
    return products;
}

// The code is matched as passed, without trimming. The order by `no` brings the lines back in the
// order of their numbers.
QList<RecipeLine> recipeLines(const QSqlDatabase &database, const QString &code)
{
    QList<RecipeLine> lines;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  QStringLiteral("SELECT barkod, urun, miktar, gelis FROM uretimrecetesi WHERE uretimkodu = ? ORDER BY no"),
                  {code}))
        return lines;
    while (query.next())
        lines.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                      Quantity::fromStored(query.value(2).toDouble()), query.value(3).toDouble()});
    return lines;
}

// A code without any rows still counts as a success, because only the statements are checked and
// not the number of rows deleted.
core::Result deleteRecipe(QSqlDatabase database, const QString &code)
{
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return core::Result::failed(transaction.error(), kNotSaved);
    QSqlQuery query(database);
    QString reason;
    // The second delete runs only if the first worked, and `reason` then holds the error of the
    // one that failed; core::finish receives both.
    const bool written = db::exec(query, QStringLiteral("DELETE FROM uretimrecetesi WHERE uretimkodu = ?"), {code}, &reason)
                         && db::exec(query, QStringLiteral("DELETE FROM urunler WHERE barkod = ?"), {code}, &reason);
    return core::finish(database, transaction, written, reason, {}, kNotSaved);
}

std::optional<Recipe> loadForEditing(const QSqlDatabase &database, const QString &code)
{
    const std::optional<Product> product = findByBarcode(database, code);
    if (!product)
        return std::nullopt;
    Recipe recipe;
    recipe.no = product->no;
    recipe.code = product->barkod;
    recipe.name = product->urun;
    recipe.group = product->grub;
    recipe.vat = trtext::formatNumber(product->kdv, QStringLiteral("0.##"));
    // The single box shows the first sale price, while shownPrices below keeps all three, so that
    // saving can tell which were changed elsewhere.
    recipe.price = product->satis.plainText();
    using pricechange::Price;
    recipe.shownPrices = pricechange::Shown::of(*product, {Price::Sale, Price::Card, Price::Third});
    // Uses the code of the product found instead of the argument, so the lines match the row that
    // a save will later rewrite.
    recipe.lines = recipeLines(database, product->barkod);
    return recipe;
}

}  // namespace products::recipes
