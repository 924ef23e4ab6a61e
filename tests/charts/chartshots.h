#pragma once

#include <QDir>
#include <QPixmap>
#include <QWidget>

// Pictures of the charts for a person to look at, in /tmp/dalvex-shots.
inline bool saveChartShot(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral("/tmp/dalvex-shots");
    return QDir().mkpath(folder) && widget.grab().save(folder + QLatin1Char('/') + name + QLatin1String(".png"));
}
