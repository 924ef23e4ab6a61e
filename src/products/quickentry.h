#pragma once

#include "core/result.h"
#include "platform/money.h"
#include "products/pricechange.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Quick product entry apart from its screen: a scanned code looked up in the
// product master, then in the ready-products catalogue; a save that adds the
// product or changes its prices, group and stock, and books one purchase
// line.
namespace products::quickentry {

inline const QString kDefaultVat = QStringLiteral("8");

// The screen's boxes, as texts.
struct Boxes {
    QString code;             // bulunulamayaurun
    QString name;             // urunadi
    QString group;            // grubum
    QString vat = kDefaultVat;
    QString cost;             // gelis
    QString price;            // urunsatisi
    QString cardPrice;        // satis2
    QString discountedPrice;  // satis3
    QString stock;            // stok
    QString unit = QStringLiteral("ADET");
    // The stored stock of the product with this code when it was looked up
    // or picked: a stock typed afterwards is written as the change from it.
    std::optional<Quantity> stockShown;
    // Its prices then: a price box still holding its price leaves what is
    // stored, so a price changed elsewhere meanwhile stays.
    pricechange::Shown pricesShown;
    QString shownFor;  // the code stockShown and pricesShown belong to
};

// Enter in the code box: the name and prices of the stored product, or the
// name from the catalogue. A code found nowhere empties the name and the
// sale price and leaves the rest.
enum class Found { Product, Catalogue, Nowhere };
Found lookUp(const QSqlDatabase &database, Boxes &boxes);

// A product picked from the list by its number: its figures and its stock
// read as stored, with the stamps of its cost and sale price, so that a save
// writes the prices shown even where the list held older ones. The card and
// discounted boxes take the sale price. False where no product has the
// number any more (removed since the list read it): the boxes stay as
// they were.
bool pick(const QSqlDatabase &database, Boxes &boxes, qint64 no);

enum class Box { Code, Name, Price, Cost, CardPrice, DiscountedPrice, Stock, Vat };

inline const QString kAdded = QStringLiteral("Ürün Eklendi");
inline const QString kEdited = QStringLiteral("Ürün Düzenlendi");

struct Answer {
    core::Result result;         // done with kAdded or kEdited
    std::optional<Box> focus{};  // the box to go back to when refused
    QString moved{};             // the prices found changed elsewhere, as the user is told
};

// "KAYDET": checks the code, the name and the sale price; adds the product
// or updates the first one with the code, and appends its purchase line, in
// one transaction. The boxes receive the name in capitals and "0" in
// empty price boxes, as the screen shows them.
Answer save(QSqlDatabase database, Boxes &boxes);

}  // namespace products::quickentry
