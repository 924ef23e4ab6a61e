/*
 * Keeps the path of the process's data folder and turns text from the command line, the
 * environment or data into paths. resolveProgramFolder only chooses a path; setProgramFolder has
 * to store it before programFolder is first used, since an unset path makes QDir stand for the
 * current directory. The path is the only state shared here, and the other functions work from
 * their arguments and the file system.
 */
#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
QString &currentFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

QDir programFolder()
{
    return QDir(currentFolder());
}

void setProgramFolder(const QString &path)
{
    // Made absolute when it is set, so a later change of the current directory does not move the
    // folder.
    currentFolder() = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool makePrivateFolder(const QString &path)
{
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // Climbs until something exists; the second test stops at the root, which is its own parent.
    // Prepending puts the highest folder first, as mkdir makes one level at a time: with only /a
    // there, /a/b/c gives /a/b, then /a/b/c.
    for (QString at = folder; !QFileInfo::exists(at) && at != QFileInfo(at).absolutePath(); at = QFileInfo(at).absolutePath())
        missing.prepend(at);
    // Each made with the owner's rights from the start: never open to
    // others for a moment.
    for (const QString &made : std::as_const(missing))
        QDir().mkdir(made, kOwnerOnly);
    // The results of mkdir are not looked at; what is there now decides, so a plain file at the
    // path gives false.
    if (!QFileInfo(folder).isDir())
        return false;
    if (missing.isEmpty())
        QFile::setPermissions(folder, kOwnerOnly);
    return true;
}

QString resolveProgramFolder(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--dir"));
    // A --dir that comes last has no value and falls through to the environment.
    if (at >= 0 && at + 1 < arguments.size())
        return arguments.at(at + 1);
    const QString fromEnvironment = qEnvironmentVariable("DALVEX_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::home().filePath(QStringLiteral("DALVEXPOS"));
}

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QDir().mkpath(desktop))
        return desktop;
    return QDir::homePath();
}

QString exportMessage(const QString &message, const QString &writtenPath)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString folder = QFileInfo(writtenPath).absolutePath();
    const bool onDesktop = !desktop.isEmpty() && QFileInfo(desktop).isDir() && QDir(desktop).absolutePath() == folder;
    if (onDesktop || !message.contains(QStringLiteral("masaüstü"), Qt::CaseInsensitive))
        return message;
    return message
           + QStringLiteral("\n\nMasaüstü klasörü yok: dosya şu klasöre yazıldı:\n%1").arg(QDir::toNativeSeparators(folder));
}

QString driveCFolder(const QString &folder, const QString &driveC)
{
    const QString trimmed = folder.trimmed();
#ifdef Q_OS_WIN
    return trimmed;
#else
    // "C:", "C:\x" and "c:/x" match; "C:x" does not, as it names no path from the root of the
    // drive.
    const bool onDriveC = trimmed.size() >= 2 && trimmed.at(1) == QLatin1Char(':')
                          && trimmed.at(0).toUpper() == QLatin1Char('C')
                          && (trimmed.size() == 2 || trimmed.at(2) == QLatin1Char('\\') || trimmed.at(2) == QLatin1Char('/'));
    if (!onDriveC)
        return trimmed;
    // With driveC "/srv/c", "C:\aktar\" leaves "\aktar\", turns into "/srv/c//aktar/" and is
    // cleaned to "/srv/c/aktar".
    QString rest = trimmed.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(driveC + QLatin1Char('/') + rest);
#endif
}

QString fileNameFrom(const QString &text)
{
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar ch : text) {
        if (!kRefused.contains(ch) && ch.category() != QChar::Other_Control)
            name.append(ch);
    }
    qsizetype first = 0;
    qsizetype last = name.size();
    const auto trimmed = [](QChar ch) { return ch == QLatin1Char('.') || ch.isSpace(); };
    // Trimmed after the refused characters are gone, as that can bring a dot to the edge: "../Ali.
    // " becomes "..Ali. " and then "Ali".
    while (first < last && trimmed(name.at(first)))
        ++first;
    while (last > first && trimmed(name.at(last - 1)))
        --last;
    return name.mid(first, last - first);
}

QString pathInside(const QString &folder, const QString &name)
{
    if (name.trimmed().isEmpty() || QDir::isAbsolutePath(name) || name.contains(QLatin1Char(':')))
        return {};
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // Compared after cleaning, when ".." is already resolved, and with the slash, so that for base
    // "/data" the name "../data2/x" is refused. A name such as "." that gives the base itself is
    // refused too.
    if (!joined.startsWith(base + QLatin1Char('/')))
        return {};
    return joined;
}

}  // namespace platform
