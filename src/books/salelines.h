#pragma once

#include <QString>

// How a sale line (`satislar`) and its receipt (`fisno`) count in a figure.
// A return is stored as a receipt of the payment kind "İADE": its lines keep
// their quantity positive and carry the amounts below zero, and the money
// it gave back is a negative row of the book it came from. A figure counts
// each stored row once: a sum that holds those rows has the return in it
// already, and a quantity counts against the sales where its amount does.
namespace books::salelines {

inline const QString kReturnKind = QStringLiteral("İADE");

// The quantity a line counts for in a sum: negative where its amount is
// below zero (a returned line, or a purchase line given back).
QString signedQuantity(const QString &quantityColumn = QStringLiteral("adet"),
                       const QString &amountColumn = QStringLiteral("toplam"));

}  // namespace books::salelines
