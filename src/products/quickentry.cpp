/*
 * Fills the entry boxes for a code or a picked product, and saves them as a product row plus one
 * purchase line. lookUp and pick also leave in the boxes the stock and prices they showed and the
 * code these belong to; updateProduct later works from them, so that what was stored elsewhere in
 * between is not overwritten. save checks the boxes before it opens its transaction, then finds
 * the product again inside it and chooses between adding and updating. The helpers below rely on
 * those checks: a figure that does not parse is left out of the row without a message.
 */
#include "products/quickentry.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/readycatalogue.h"
#include "products/writerules.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <tuple>

namespace products::quickentry {

namespace {

// Put into price and stock boxes as text and parsed again afterwards, so it has to read both as
// Money and as Quantity.
const QString kZero = QStringLiteral("0");

// With no box given, as for a missing permission, the answer names none to go back to.
Answer refused(std::optional<Box> box, const QString &message)
{
    return {core::Result::refused(message), box};
}

Answer failed(const QString &reason)
{
    return {core::Result::failed(reason, kNotSaved)};
}

void putMoney(db::Fields &fields, const QString &column, const QString &text)
{
    // A text that does not parse adds no field, so the column is not named in the INSERT at all.
    // From save this does not arise: it has already refused bad prices and turned empty ones into
    // "0".
    if (const std::optional<Money> amount = Money::parse(text))
        fields.append({column, amount->toDouble()});
}

void putVat(db::Fields &fields, const QString &text)
{
    // An empty VAT box is allowed by save and adds no field: an update then keeps the stored rate.
    if (const std::optional<Quantity> vat = typedfigure::percent(text))
        fields.append({QStringLiteral("kdv"), vat->toDouble()});
}

// What both saves write of the product but its prices.
db::Fields productFields(const Boxes &boxes)
{
    db::Fields fields{{QStringLiteral("urun"), trtext::cutToLength(boxes.name, kNameLength)},
                      {QStringLiteral("grub"), boxes.group}};
    putVat(fields, boxes.vat);
    return fields;
}

bool addProduct(QSqlDatabase &database, const QString &code, Boxes &boxes, QString *error)
{
    // The "0" goes into the boxes themselves, not a local copy: the next line dereferences the
    // parsed value, and bookPurchaseLine, called afterwards with the same boxes, then finds a
    // stock and writes a total of 0.
    if (!Quantity::parse(boxes.stock))
        boxes.stock = kZero;
    const double stock = Quantity::parse(boxes.stock)->toDouble();
    const QVariant today = db::toDb(QDate::currentDate());
    db::Fields fields = productFields(boxes);
    fields.prepend({QStringLiteral("barkod"), code});
    putMoney(fields, QStringLiteral("gelis"), boxes.cost);
    putMoney(fields, QStringLiteral("satis"), boxes.price);
    putMoney(fields, QStringLiteral("satis2"), boxes.cardPrice);
    putMoney(fields, QStringLiteral("satis3"), boxes.discountedPrice);
    // Both stock columns start from the same figure; updateProduct later adds one and the same
    // change to both.
    fields << db::Fields{{QStringLiteral("stok"), stock},
                         {QStringLiteral("STOK2"), stock},
                         {QStringLiteral("a"), boxes.unit},
                         {QStringLiteral("satistoplami"), 0.0},
                         {QStringLiteral("gelistoplami"), 0.0},
                         {QStringLiteral("kalankar"), 0.0},
                         {QStringLiteral("kayittarih"), today},
                         {QStringLiteral("sontarih"), today},
                         {QStringLiteral("resimyolu"), kNoPicture},
                         {QStringLiteral("kritikstok"), 0.0}};
    return db::appendRow(database, QStringLiteral("urunler"), fields, error);
}

// A stock typed for a stored product is written as the change from the
// stock shown for it, so a sale posted meanwhile is kept; its prices follow
// the price rule with the prices shown for it.
bool updateProduct(QSqlDatabase &database, const Product &stored, const Boxes &boxes, QStringList *moved,
                   QString *error)
{
    // The code may have been retyped since the look-up. The figures shown then belong to another
    // product, so the prices are settled with an empty Shown and the stock is measured from the
    // stored one.
    const bool shownForThis = boxes.shownFor.trimmed() == stored.barkod;
    const pricechange::Shown shown = shownForThis ? boxes.pricesShown : pricechange::Shown{};
    using pricechange::Price;
    const QList<pricechange::Box> prices{pricechange::Box::of(Price::Cost, Money::parse(boxes.cost), shown),
                                         pricechange::Box::of(Price::Sale, Money::parse(boxes.price), shown),
                                         pricechange::Box::of(Price::Card, Money::parse(boxes.cardPrice), shown),
                                         pricechange::Box::of(Price::Third, Money::parse(boxes.discountedPrice), shown)};
    // The UPDATE below names no price column; prices go through this call alone. When it gives
    // nothing, the function stops before the UPDATE and save does not commit.
    const std::optional<pricechange::Settled> settled = pricechange::settle(database, stored.no, prices, shown, error);
    if (!settled)
        return false;
    *moved = settled->moved;
    QStringList assignments;
    QVariantList values;
    // Each placeholder gets its value in the same pass, as the values are bound by position.
    for (const auto &[column, value] : productFields(boxes)) {
        assignments << column + QStringLiteral(" = ?");
        values << value;
    }
    // An empty stock box adds no assignment, so the stored stock stays.
    if (const std::optional<Quantity> typed = Quantity::parse(boxes.stock)) {
        const bool stockShown = boxes.stockShown && shownForThis;
        // Shown 10, typed 12, sold down to 7 meanwhile: the change is +2 and the stock becomes 9.
        // With nothing shown for this code it is 12 - 7 = +5, giving the 12 typed.
        const double change = (*typed - (stockShown ? *boxes.stockShown : stored.stok)).toDouble();
        // A NULL stock counts as 0, since NULL plus a number would stay NULL in SQL.
        assignments << QStringLiteral("stok = COALESCE(stok, 0) + ?") << QStringLiteral("STOK2 = COALESCE(STOK2, 0) + ?");
        values << change << change;
    }
    // Bound last, for the WHERE placeholder that follows all the assignments.
    values << stored.no;
    QSqlQuery query(database);
    if (db::exec(query, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                            + QStringLiteral(" WHERE no = ?"), values))
        return true;
    *error = query.lastError().text();
    return false;
}

// One line of quantity 1 at the cost, belonging to no invoice; its total is
// the cost times the stock typed, none when no stock was typed.
bool bookPurchaseLine(QSqlDatabase &database, const QString &code, const Boxes &boxes, QString *error)
{
    const double cost = Money::parse(boxes.cost).value_or(Money()).toDouble();
    db::Fields fields{{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                      {QStringLiteral("fiyat"), cost},
                      {QStringLiteral("adet"), 1.0},
                      {QStringLiteral("alisfiyati"), cost},
                      {QStringLiteral("gelenstok"), 1.0},
                      {QStringLiteral("barkod"), code},
                      {QStringLiteral("urun"), trtext::cutToLength(boxes.name, kNameLength)},
                      {QStringLiteral("toptanciadi"), QString()},
                      {QStringLiteral("toptancikodu"), QString()},
                      {QStringLiteral("grub"), QStringLiteral(" ")}};
    const std::optional<Money> amount = Money::parse(boxes.cost);
    const std::optional<Quantity> stock = Quantity::parse(boxes.stock);
    // Cost 2.50 and stock 4 give a total of 10, while the quantity on the line stays 1.
    if (amount && stock)
        fields.append({QStringLiteral("toplam"), (*stock * *amount).toDouble()});
    return db::appendRow(database, QStringLiteral("alislar"), fields, error);
}

}  // namespace

namespace {

// The boxes of a stored product, its prices `shown` read with their stamps.
void showProduct(Boxes &boxes, const Product &product, std::initializer_list<pricechange::Price> shown)
{
    boxes.name = product.urun;
    boxes.price = product.satis.plainText();
    boxes.cost = product.gelis.plainText();
    boxes.group = product.grub;
    boxes.vat = trtext::formatNumber(product.kdv, QStringLiteral("0.##"));
    boxes.cardPrice = product.satis2.plainText();
    boxes.discountedPrice = product.satis3.plainText();
    boxes.stockShown = product.stok;
    boxes.pricesShown = pricechange::Shown::of(product, shown);
    // Copies the code box, so the caller must have the product's code in it before calling.
    boxes.shownFor = boxes.code;
}

}  // namespace

Found lookUp(const QSqlDatabase &database, Boxes &boxes)
{
    // Emptied first so that nothing of the previous code is taken for this one. Cost, group, VAT
    // and stock keep what they held unless a stored product replaces them; the stock box is not
    // touched even then.
    boxes.name.clear();
    boxes.price.clear();
    boxes.cardPrice.clear();
    boxes.discountedPrice.clear();
    boxes.stockShown.reset();
    boxes.pricesShown = {};
    boxes.shownFor.clear();
    using pricechange::Price;
    if (const std::optional<Product> product = findByBarcode(database, boxes.code))
        showProduct(boxes, *product, {Price::Cost, Price::Sale, Price::Card, Price::Third});
    // Decided by the name, not by the row: a stored product without a name keeps its figures in
    // the boxes and still goes to the catalogue for one.
    if (!boxes.name.isEmpty())
        return Found::Product;
    boxes.name = lookUpReadyProduct(boxes.code).value_or(QString());
    return boxes.name.isEmpty() ? Found::Nowhere : Found::Catalogue;
}

bool pick(const QSqlDatabase &database, Boxes &boxes, qint64 no)
{
    const std::optional<Product> product = findByNo(database, no);
    if (!product)
        return false;
    // Set before showProduct, which records this code as the one the figures belong to.
    boxes.code = product->barkod;
    // The card and discounted boxes show the sale price, not prices of their
    // own: a save writes it into both, as a pick always did.
    using pricechange::Price;
    showProduct(boxes, *product, {Price::Cost, Price::Sale});
    // Has to follow showProduct, which fills these two boxes with the product's own card and
    // discounted prices.
    boxes.cardPrice = boxes.discountedPrice = boxes.price;
    boxes.stock = product->stok.text();
    return true;
}

Answer save(QSqlDatabase database, Boxes &boxes)
{
    if (!mayChangeProducts())
        return refused(std::nullopt, kNoProductPermission);
    const QString code = boxes.code.trimmed();
    if (code.isEmpty())
        return refused(Box::Code, QStringLiteral("Ürün barkodu giriniz"));
    if (boxes.name.trimmed().isEmpty())
        return refused(Box::Name, QStringLiteral("Ürün adı giriniz"));
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    // Unlike the price boxes below, this one is not turned into "0" when empty.
    if (!Money::parse(boxes.price, kNotBelowZero))
        return refused(Box::Price,
                       Money::refusal(boxes.price, QStringLiteral("Satış fiyatı girlimelidir"), kNotBelowZero));
    // An empty box counts as none; what is typed there must read as its
    // figure, never rounded or dropped without a word.
    for (const auto &[price, box, caption] :
         {std::tuple{&boxes.cost, Box::Cost, "Alış fiyatı"}, std::tuple{&boxes.cardPrice, Box::CardPrice, "POS fiyatı"},
          std::tuple{&boxes.discountedPrice, Box::DiscountedPrice, "İndirimli fiyat"}}) {
        // Written into the box at once, so it stays there even if a later check refuses the save.
        if (price->trimmed().isEmpty())
            *price = kZero;
        else if (!Money::parse(*price, kNotBelowZero))
            return refused(box, Money::refusal(*price, notANumber(QString::fromUtf8(caption)), kNotBelowZero));
    }
    if (!boxes.stock.trimmed().isEmpty() && !Quantity::parse(boxes.stock, kNotBelowZero))
        return refused(Box::Stock, Quantity::refusal(boxes.stock, notANumber(QStringLiteral("Stok")), kNotBelowZero));
    if (!boxes.vat.trimmed().isEmpty() && !typedfigure::percent(boxes.vat, kNotBelowZero))
        return refused(Box::Vat, typedfigure::refusal(typedfigure::Kind::Percent, boxes.vat,
                                                      notANumber(QStringLiteral("KDV")), kNotBelowZero));
    // Done after the last check, so a refused save leaves the name as it was typed.
    boxes.name = trtext::upperProductName(boxes.name);

    // Looked up, then added or changed: two tills typing one new code queue
    // here, so the second finds the first's product and changes it.
    db::Transaction transaction(database, QStringLiteral("urunler"));
    if (!transaction.isActive())
        return failed(transaction.error());
    const std::optional<Product> stored = findByBarcode(database, code);
    QString error;
    QStringList moved;
    // Only an update can fill `moved`; for a new product it stays empty.
    const bool written = stored ? updateProduct(database, *stored, boxes, &moved, &error)
                                : addProduct(database, code, boxes, &error);
    // The purchase line is tried only once the product is written, and a failure of either returns
    // before the commit, so neither is kept without the other.
    if (!written || !bookPurchaseLine(database, code, boxes, &error))
        return failed(error);
    if (!transaction.commit())
        return failed(transaction.error());
    return {core::Result::done(stored ? kEdited : kAdded), std::nullopt, pricechange::notice(moved)};
}

}  // namespace products::quickentry
