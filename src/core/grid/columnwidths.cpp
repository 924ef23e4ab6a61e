/*
 * Turns a grid's column widths into one comma-separated settings value and back, so that a read
 * yields a width for each column or an empty list, never a partial one.
 */
#include "core/grid/columnwidths.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QStringList>

namespace grid {

namespace {
constexpr int kWidestColumn = 4000;
constexpr int kLongestValue = 254;
}  // namespace

QList<int> storedWidths(const QString &gridName, int columnCount)
{
    const QString stored =
        ayarmodul::ReadSetting(settings::section::ColumnWidths, gridName, ayarmodul::SettingsFile());
    const QStringList parts = stored.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() != columnCount)
        return {};
    QList<int> widths;
    for (const QString &part : parts) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        // One bad width discards the whole record: "40,x,300" gives an empty list, not two widths
        // that would land on the wrong columns.
        if (!ok || width < 1 || width > kWidestColumn)
            return {};
        widths.append(width);
    }
    return widths;
}

void storeWidths(const QString &gridName, const QList<int> &widths)
{
    QStringList parts;
    // Clamped to the range storedWidths accepts, so a width of 0 is written as 1 and can be read
    // back.
    for (int width : widths)
        parts.append(QString::number(qBound(1, width, kWidestColumn)));
    const QString value = parts.join(QLatin1Char(','));
    // A value the settings file cannot hold whole is not stored at all.
    if (value.size() > kLongestValue)
        return;
    ayarmodul::WriteSetting(settings::section::ColumnWidths, gridName, value, ayarmodul::SettingsFile());
}

}  // namespace grid
