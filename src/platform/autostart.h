#pragma once

#include <QString>

// Start with the computer, as an XDG autostart entry of the user.
namespace platform::autostart {

QString entryPath(const QString &name);
bool enable(const QString &programPath, const QString &name);
bool disable(const QString &name);
bool isEnabled(const QString &name);

}  // namespace platform::autostart
