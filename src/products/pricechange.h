#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The price write of the price-change frame: a product's cost, sale price
// and card price from three boxes.
namespace products::pricechange {

// What the screen showed in each box when it read the product, where it
// showed it.
struct Shown {
    std::optional<Money> cost;
    std::optional<Money> price;
    std::optional<Money> cardPrice;
};

struct Answer {
    core::Result result = core::Result::done();
    // False when no product has the code: nothing is written, and the
    // screens close as after a write.
    bool productFound = true;
    // The prices found stored other than the screen showed them (changed
    // elsewhere since), as the user is told of them; empty when none.
    QString moved{};
};

// Writes, to the first product with the trimmed code, `gelis` from the cost
// box, `satis` from the price box and `satis2` from the card-price box; a
// box left empty leaves its field as it is; so does `thirdPrice` for
// `satis3`. A box still holding the price `shown` says it held leaves its
// field as stored too, so that a price changed elsewhere since the screen
// read it is not put back. A box that does not read as an amount (more
// decimals than kuruş included) is refused and nothing is written. Nothing
// else of the product changes.
Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice = {}, const Shown &shown = {});

}  // namespace products::pricechange
