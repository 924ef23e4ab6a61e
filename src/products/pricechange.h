#pragma once

#include "core/result.h"

#include <QSqlDatabase>
#include <QString>

// The price write of the price-change frame: a product's cost, sale price
// and card price from three boxes.
namespace products::pricechange {

struct Answer {
    core::Result result = core::Result::done();
    // False when no product has the code: nothing is written, and the
    // screens close as after a write.
    bool productFound = true;
};

// Writes, to the first product with the trimmed code, `gelis` from the cost
// box, `satis` from the price box and `satis2` from the card-price box; a
// box left empty leaves its field as it is; so does `thirdPrice` for
// `satis3`. A box that does not read as an amount (more decimals than
// kuruş included) is refused and nothing is written. Nothing else of the
// product changes.
Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice = {});

}  // namespace products::pricechange
