#pragma once

#include "products/productsearch.h"

#include <QString>

#include <functional>

// Where a pick of the product picker goes. A caller writes a mode into the
// picker; the screen behind that mode registers, once, what a pick does to
// it (write the code or the product's data into its boxes, start its timer).
// Modes of screens that do not exist yet simply have no target.
namespace products {

namespace pickmode {
inline const QString Sale = QStringLiteral("satisa");
inline const QString QuickKey = QStringLiteral("hizlisatis");
inline const QString Purchase = QStringLiteral("alisa");
inline const QString Label = QStringLiteral("etikete");
inline const QString StockCount = QStringLiteral("sayim");
inline const QString Recipe = QStringLiteral("receteye");
inline const QString QuickEntry = QStringLiteral("hizligiris");
inline const QString GoodsIn = QStringLiteral("stokekle");
}  // namespace pickmode

// The picked product; an empty row (no barcode) when the list was empty.
using PickTarget = std::function<void(const ProductRow &picked)>;

// Registers, or with an empty target removes, what a pick does in a mode.
void registerPickTarget(const QString &mode, PickTarget target);

// Hands the pick to the mode's target; false when the mode has none.
bool handOverPick(const QString &mode, const ProductRow &picked);

}  // namespace products
