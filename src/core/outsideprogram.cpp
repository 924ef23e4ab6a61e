/*
 * Launches programs whose path comes from the settings, and opens web pages named there. A program
 * goes through checkedProgram() first; start() then launches it detached and keeps no hold on it,
 * while restart() keeps a QProcess per settings key so that endStarted() can find and end that
 * copy later. The transfer program functions build on start(), so they can't end what they
 * launched, only launch it again with a closing argument.
 */
#include "core/outsideprogram.h"

#include "core/ayarmodul.h"
#include "core/settingschoices.h"
#include "core/settingskeys.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QUrl>

namespace outsideprogram {

namespace {

// The program of the key when it can be started; empty with the reason.
QString checkedProgram(const QString &key, QString *error)
{
    const QString path = ayarmodul::ReadProgramSetting(key);
    const QFileInfo program(path);
    if (path.isEmpty())
        *error = QStringLiteral("Programın yolu ayarlanmamış (ayar: %1).").arg(key);
    else if (!program.isAbsolute())
        *error = QStringLiteral("Programın tam yolu yazılmalı (ayar: %1): %2").arg(key, path);
    else if (!program.isFile() || !program.isExecutable())
        *error = QStringLiteral("Program bulunamadı: %1").arg(path);
    else
        return path;
    return {};
}

// The programs this run started by restart(), by key. They are never
// deleted: deleting a QProcess ends its program, and these outlive the run.
QHash<QString, QProcess *> &startedPrograms()
{
    // Only the hash is destroyed at exit; the QProcess objects it points to are left alone.
    static QHash<QString, QProcess *> started;
    return started;
}

constexpr int kEndWaitMs = 2000;

}  // namespace

bool start(const QString &key, const QStringList &arguments, QString *error)
{
    // An empty path means refused, and the reason is already in *error.
    const QString path = checkedProgram(key, error);
    if (path.isEmpty())
        return false;
    if (QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath()))
        return true;
    *error = QStringLiteral("Program başlatılamadı: %1").arg(path);
    return false;
}

bool restart(const QString &key, const QStringList &arguments, QString *error)
{
    // Checked before anything is ended: with a bad path in the settings, the running copy stays
    // up.
    const QString path = checkedProgram(key, error);
    if (path.isEmpty())
        return false;
    // A QProcess that is still running can't be started again, so the old copy has to be gone
    // before the same object is reused below.
    endStarted(key);
    // A reference into the hash: a new key gets a null entry, and the assignment below fills that
    // entry itself.
    QProcess *&process = startedPrograms()[key];
    if (!process)
        process = new QProcess;
    process->setProgram(path);
    process->setArguments(arguments);
    process->setWorkingDirectory(QFileInfo(path).absolutePath());
    // Without pipes to this process, the program doesn't depend on this run reading its output or
    // staying alive.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (process->waitForStarted())
        return true;
    *error = QStringLiteral("Program başlatılamadı: %1").arg(path);
    return false;
}

bool endStarted(const QString &key)
{
    QProcess *process = startedPrograms().value(key);
    if (!process || process->state() == QProcess::NotRunning)
        return false;
    // Asks first and forces after 2 seconds; with the second wait, the caller can be blocked for
    // about 4 seconds.
    process->terminate();
    if (!process->waitForFinished(kEndWaitMs)) {
        process->kill();
        process->waitForFinished(kEndWaitMs);
    }
    return true;
}

void startTransferProgram()
{
    if (!settings::pocketTillTransferOn())
        return;
    // checkedProgram() and start() write through the pointer unchecked, so a real string is passed
    // even though nobody reads it.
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

bool openPage(const QString &key, QString *error)
{
    const QString stored = ayarmodul::ReadProgramSetting(key);
    const QUrl page(stored, QUrl::StrictMode);
    QString reason;
    if (stored.trimmed().isEmpty())
        reason = QStringLiteral("Sayfanın adresi ayarlanmamış (ayar: %1).").arg(key);
    else if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty())
        reason = QStringLiteral("Sayfanın adresi https:// ile başlayan tam bir adres olmalı (ayar: %1): %2")
                     .arg(key, stored);
    else if (!QDesktopServices::openUrl(page))
        reason = QStringLiteral("Sayfa açılamadı: %1").arg(stored);
    // On success this clears the caller's text, as the reason is then empty.
    if (error)
        *error = reason;
    return reason.isEmpty();
}

}  // namespace outsideprogram
