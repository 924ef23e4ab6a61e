/*
 * Makes a program start at login by writing a desktop entry into the user's autostart folder, and
 * undoes it by deleting that entry. The file's presence is the only state kept, so enable(),
 * disable() and isEnabled() must be given the same name to meet the same file through entryPath().
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::autostart {

namespace {
// Exec= quoting of the desktop entry format.
QString quoteExec(const QString &path)
{
    QString quoted = path;
    // The backslash goes first: later in the list it would double the backslashes added for the
    // other marks.
    for (const QChar special : {QLatin1Char('\\'), QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$')})
        quoted.replace(special, QStringLiteral("\\") + special);
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
}  // namespace

QString entryPath(const QString &name)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("autostart/") + name + QStringLiteral(".desktop"));
}

bool enable(const QString &programPath, const QString &name)
{
    const QString path = entryPath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + name
                          + QStringLiteral("\nExec=") + quoteExec(programPath)
                          + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    file.write(entry.toUtf8());
    // Until commit() succeeds an earlier entry stays as it was; a failed write makes it return
    // false.
    return file.commit();
}

bool disable(const QString &name)
{
    const QString path = entryPath(name);
    // An entry that is already absent counts as disabled.
    return !QFile::exists(path) || QFile::remove(path);
}

bool isEnabled(const QString &name)
{
    return QFile::exists(entryPath(name));
}

}  // namespace platform::autostart
