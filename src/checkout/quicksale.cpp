/*
 * Decides what a quick-sale key does when pressed, backs the editor that assigns products and
 * prices to keys, and keeps the key pictures in memory. A press goes from the layout row to the
 * product with its code, and then either sells at once or prepares the figures for the scale
 * panel. Editor changes check the user's permission first and validate their input before anything
 * is written. The picture store fills itself on first use and stays filled until it is unloaded;
 * saving a key here does not touch it, so the caller has to pass on the picture returned.
 */
#include "checkout/quicksale.h"

#include "checkout/saleentry.h"
#include "core/db/database.h"
#include "core/picturefile.h"
#include "products/productpictures.h"
#include "products/writerules.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace checkout::quicksale {

namespace quickkeys = products::quickkeys;

namespace {

constexpr int kLongestFocusPrice = 7;
constexpr Money kHighestFocusPrice = Money::fromKurus(999'999);

bool isWeighed(const products::Product &product)
{
    return product.a == products::kUnitKilogram || product.a == products::kUnitCountedByWeight;
}

// A stored price as the keypad types it: digits and a decimal comma.
QString plainPrice(Money price)
{
    return price.plainText();
}

}  // namespace

// The list comes back with exactly `count` entries: a longer page is cut, a shorter one is filled
// up with default keys.
QList<Key> pageKeys(const QSqlDatabase &database, int page, int count)
{
    QList<Key> keys = quickkeys::pageKeys(database, page);
    keys.resize(count);
    return keys;
}

// The length test applies to the text as displayed, the limits to the value behind it. A price of
// 9999,99 is seven characters and 999999 kuruş, so it just passes; zero fails for a price and for
// a piece weight alike.
bool returnsFocus(const ::devices::UnitFigure &unitPrice)
{
    const QString shown = ::devices::caption(unitPrice);
    if (shown.isEmpty() || shown.size() > kLongestFocusPrice)
        return false;
    // A piece weight that short is never above the highest price.
    if (unitPrice.pieceWeight)
        return unitPrice.pieceWeight->milligrams() > 0;
    // Without a piece weight, a caption that is not empty is taken to mean that a price is set, so
    // the empty check above must come first.
    return *unitPrice.price > Money() && *unitPrice.price <= kHighestFocusPrice;
}

::devices::WeighedProduct forWeighing(const products::Product &product, const QString &name,
                                      const checkout::SaleHeader &header, bool thirdPriceSwitch)
{
    ::devices::WeighedProduct weighed{name, product.barkod, {}, product.a == products::kUnitCountedByWeight};
    // Counted goods sell whole pieces at their own price: the display holds
    // the weight of a piece.
    if (weighed.countMode)
        weighed.unitPrice.pieceWeight = weighing::PieceWeight::parse(product.tedarikcino);
    else if (thirdPriceSwitch)
        weighed.unitPrice.price = product.satis3;
    else
        weighed.unitPrice.price = checkout::priceForTab(product, header.paymentTab, header.returnMethod);
    return weighed;
}

std::optional<Press> pressKey(const QSqlDatabase &database, int page, int key, const checkout::SaleHeader &header,
                              bool thirdPriceSwitch)
{
    // A missing row and a free key both end here, before any product lookup, so the caller can
    // tell them from a key whose code has no product.
    const Key row = quickkeys::readKey(database, page, key);
    if (!row.exists || row.isFree())
        return std::nullopt;
    Press press;
    press.code = row.code;
    press.caption = row.caption;
    press.product = products::findByBarcode(database, row.code);
    // The action is still its default, NoProduct, and the code and caption are filled in, so the
    // caller can name the key that failed.
    if (!press.product)
        return press;
    const products::Product &product = *press.product;
    // Piece goods need no scale figures; the unit price, picture path and description stay at
    // their defaults for them.
    if (!isWeighed(product)) {
        press.action = Action::Sell;
        return press;
    }
    press.action = Action::Weigh;
    // The panel's figures come from the shared helper, so a key press shows the same price or
    // piece weight as any other caller of it. In count mode the third-price switch has no effect.
    const ::devices::WeighedProduct weighed = forWeighing(product, row.caption, header, thirdPriceSwitch);
    press.countMode = weighed.countMode;
    press.unitPrice = weighed.unitPrice;
    press.picturePath = products::pictures::storedPath(product.resimyolu);
    press.description = product.urun + QLatin1Char(' ') + product.aciklama;
    press.returnsFocus = returnsFocus(press.unitPrice);
    return press;
}

// ---------------------------------------------------------------- editor

EditorView loadEditor(const QSqlDatabase &database, int page, int key)
{
    EditorView view;
    const Key row = quickkeys::readKey(database, page, key);
    if (!row.exists)
        return view;
    // A cleared key still has its row, so it is recognised by its code; code and name then stay
    // empty, as on a key without a row.
    if (row.code != quickkeys::clearedKey().code) {
        view.code = row.code;
        view.name = row.caption;
    }
    view.picture = row.picture;
    view.pictureKey = row.showPicture;
    // Without a product the price texts and the remembered prices stay empty, while the key's own
    // code, name and picture are still shown.
    if (const std::optional<products::Product> product = products::findByBarcode(database, row.code)) {
        view.salePrice = plainPrice(product->satis);
        view.purchasePrice = plainPrice(product->gelis);
        using products::pricechange::Price;
        view.prices = products::pricechange::Shown::of(*product, {Price::Cost, Price::Sale, Price::Card, Price::Third});
    }
    return view;
}

// Permission and product are checked before the layout is written, so a refusal leaves the key as
// it was. The product's picture is copied into the key's row at this moment.
SaveAnswer saveKey(QSqlDatabase database, int page, int key, const QString &code, bool pictureKey)
{
    if (!products::mayChangeProducts())
        return {core::Result::refused(products::kNoProductPermission), {}};
    const std::optional<products::Product> product = products::findByBarcode(database, code);
    if (!product)
        return {core::Result::refused(kProductNotFound, kProductNotFoundTitle), {}};
    // A blank path is stored as kNoPicture, the same value that PictureCache::load filters out.
    const QString picture = product->resimyolu.trimmed().isEmpty() ? products::kNoPicture : product->resimyolu;
    const bool showPicture = pictureKey && picture != products::kNoPicture;
    const quickkeys::KeyContent content{code, trtext::cutToLength(product->urun, kKeyCaptionLength), picture,
                                        showPicture};
    QString error;
    if (!quickkeys::writeKey(database, page, key, content, &error))
        return {core::Result::failed(error, QStringLiteral("Tuş kaydedilemedi.")), {}};
    // The key has already been written at this point, as a name key; the message only tells the
    // user why no picture appears.
    if (pictureKey && !showPicture)
        return {core::Result::done(kNoPictureYet), {}};
    return {core::Result::done(), showPicture ? picture : QString()};
}

products::pricechange::Answer savePrices(QSqlDatabase database, const QString &code, const QString &salePrice,
                                         const QString &purchasePrice, const EditorView &shown)
{
    namespace pricechange = products::pricechange;
    if (!products::mayChangeProducts())
        return {core::Result::refused(products::kNoProductPermission)};
    // Both boxes refuse negative amounts. The sale price must be a number, while the purchase
    // price may be left blank.
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    const std::optional<Money> typed = Money::parse(salePrice, kNotBelowZero);
    if (!typed)
        return {core::Result::refused(Money::refusal(salePrice, kPriceNotANumber, kNotBelowZero))};
    const std::optional<Money> cost = Money::parse(purchasePrice, kNotBelowZero);
    // A blank purchase price leaves `cost` empty and goes on; text that does not parse is refused
    // before either price is written.
    if (!cost && !purchasePrice.trimmed().isEmpty())
        return {core::Result::refused(
            Money::refusal(purchasePrice, products::notANumber(QStringLiteral("Alış fiyatı")), kNotBelowZero))};
    // The remembered prices count only for the code they were read for. If the editor was loaded
    // for 100 and the code is now 200, an empty Shown is used, so the prices of 100 are not
    // compared with those of 200. The default view has no code and never matches.
    const bool shownForThis = !shown.code.isEmpty() && shown.code.trimmed() == code.trimmed();
    const pricechange::Shown read = shownForThis ? shown.prices : pricechange::Shown{};
    return pricechange::write(database, code,
                              {pricechange::Box::ofSalePrices(typed, read[pricechange::Price::Sale]),
                               pricechange::Box::of(pricechange::Price::Cost, cost, read)},
                              read);
}

// ---------------------------------------------------------------- pictures

void PictureCache::load(const QSqlDatabase &database, const QSize &keySize)
{
    m_slots.clear();
    // Set before the query, so a query that fails leaves an empty store that counts as loaded and
    // is not tried again until unload.
    m_loaded = true;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT hizlisatisno, resimyolu FROM hizlisatis WHERE resimyolu <> ? AND gorunen = ?"),
                  {products::kNoPicture, 1}))
        return;
    while (query.next()) {
        const QImage image = read(query.value(1).toString());
        if (!image.isNull())
            m_slots.insert(query.value(0).toString(),
                           image.scaled(keySize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// The key size matters only when this call triggers the load; afterwards the pictures keep the
// size they were loaded with until unload. An unknown slot gives a null image.
QImage PictureCache::picture(const QSqlDatabase &database, const QSize &keySize, int page, int key)
{
    if (!m_loaded)
        load(database, keySize);
    return m_slots.value(quickkeys::slotKey(page, key));
}

void PictureCache::put(const QSqlDatabase &database, const QSize &keySize, int page, int key, const QString &picture)
{
    // Loading has to come first: load empties the slots, so a picture put into an unloaded store
    // would be lost at the next lookup.
    if (!m_loaded)
        load(database, keySize);
    const QImage image = read(picture);
    // An unreadable picture removes the slot, so the key does not go on showing its former one.
    if (image.isNull())
        m_slots.remove(quickkeys::slotKey(page, key));
    else
        m_slots.insert(quickkeys::slotKey(page, key), image);
}

// Only the pictures are dropped; the count of files read runs on.
void PictureCache::unload()
{
    m_slots.clear();
    m_loaded = false;
}

// By file name only, inside the picture folder.
QImage PictureCache::read(const QString &picture)
{
    const QString path = products::pictures::storedPath(picture);
    if (path.isEmpty())
        return {};
    // Counts attempts, so a file that turns out to be unreadable is included, while an empty path
    // is not.
    ++m_filesRead;
    // In full colour before it is scaled: a picture of a few palette
    // colours scaled in its own format keeps its dither dots as a checker.
    const QImage read = picturefile::read(platform::shopfiles::toRead(path));
    // The alpha format is used only where the picture has transparency. A failed read stays a null
    // image through the conversion, which is what the callers test for.
    return read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The store is created at the first call, and each caller shares that one instance.
PictureCache &pictureCache()
{
    static PictureCache cache;
    return cache;
}

}  // namespace checkout::quicksale
