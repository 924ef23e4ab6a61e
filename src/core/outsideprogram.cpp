#include "core/outsideprogram.h"

#include "core/ayarmodul.h"
#include "core/settingschoices.h"
#include "core/settingskeys.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace outsideprogram {

bool start(const QString &key, const QStringList &arguments, QString *error)
{
    const QString path = ayarmodul::ReadProgramSetting(key);
    const QFileInfo program(path);
    if (path.isEmpty())
        *error = QStringLiteral("Programın yolu ayarlanmamış (ayar: %1).").arg(key);
    else if (!program.isAbsolute())
        *error = QStringLiteral("Programın tam yolu yazılmalı (ayar: %1): %2").arg(key, path);
    else if (!program.isFile() || !program.isExecutable())
        *error = QStringLiteral("Program bulunamadı: %1").arg(path);
    else if (!QProcess::startDetached(path, arguments, program.absolutePath()))
        *error = QStringLiteral("Program başlatılamadı: %1").arg(path);
    else
        return true;
    return false;
}

void startTransferProgram()
{
    if (!settings::pocketTillTransferOn())
        return;
    QString ignored;
    start(settings::key::TransferProgram, {}, &ignored);
}

void closeTransferProgram()
{
    if (!settings::pocketTillTransferOn())
        return;
    QString ignored;
    start(settings::key::TransferProgram, {QStringLiteral("kapan")}, &ignored);
}

bool openPage(const QString &key)
{
    const QString stored = ayarmodul::ReadProgramSetting(key);
    const QUrl page(stored, QUrl::StrictMode);
    if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
        return false;
    return QDesktopServices::openUrl(page);
}

}  // namespace outsideprogram
