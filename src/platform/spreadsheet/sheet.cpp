/*
 * Looks up cells in rows of uneven length and turns their values into text; a position outside the
 * sheet gives an invalid QVariant, which becomes an empty string.
 */
#include "platform/spreadsheet/sheet.h"

#include "platform/turkishtext.h"

#include <cmath>

namespace spreadsheet {

QVariant Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return {};
    return rows.at(row).at(column);
}

QString Sheet::cellText(const QVariant &cell)
{
    switch (cell.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double value = cell.toDouble();
        // Whole numbers up to 15 digits (barcodes typed as numbers) in full.
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
            return QString::number(qint64(value));
        // Fractions keep at most ten decimals, so 12.5 gives "12,5"; whole numbers from 1e15 up
        // and non-finite values also end here.
        return trtext::formatNumber(value, QStringLiteral("0.##########"));
    }
    default:
        return cell.toString();
    }
}

}  // namespace spreadsheet
