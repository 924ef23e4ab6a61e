#include "platform/shopfiles.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform::shopfiles {

namespace {

QString &liveDatabase()
{
    static QString path;
    return path;
}

struct ShopFile {
    QString path;
    QString what;       // in the reason: "programın veritabanı" …
    bool live = false;  // the main database itself
};

// Device and inode, links followed; none for a file that is not there.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity &) const = default;
};

// A pipe, a device or a folder read as a picture or a sheet would wait for
// ever or fail half-way: only ordinary files are read.
bool isOrdinaryFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode);
#else
    return !QFileInfo(path).isDir();
#endif
}

std::optional<Identity> identityOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return Identity{quint64(status.st_dev), quint64(status.st_ino)};
#else
    // No inode here: the resolved names are compared.
    Q_UNUSED(path);
    return std::nullopt;
#endif
}

bool sameName(const QString &one, const QString &other)
{
#ifdef Q_OS_WIN
    return one.compare(other, Qt::CaseInsensitive) == 0;
#else
    return one == other;
#endif
}

// An SQLite file of the shop with the files SQLite keeps beside it.
// `whose` is `what` as the owner of the others: "programın veritabanının".
void addWithJournals(QList<ShopFile> &files, const QString &path, const QString &what, const QString &whose,
                     bool live)
{
    files.append({path, what, live});
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        files.append({path + suffix, QStringLiteral("%1 %2 dosyası").arg(whose, suffix)});
}

// The lock files of long writes beside the database: "<name>.<kind>-<number>.lock".
QRegularExpression lockFileName(const QString &database)
{
    return QRegularExpression(QStringLiteral("^%1\\.[a-z]+-\\d+\\.lock$")
                                  .arg(QRegularExpression::escape(QFileInfo(database).fileName())));
}

const QString kLockFile = QStringLiteral("programın uzun bir yazımının kilit dosyası");

QList<ShopFile> shopFiles()
{
    QList<ShopFile> files;
    const QString database = liveDatabase();
    if (!database.isEmpty()) {
        addWithJournals(files, database, QStringLiteral("programın veritabanı"), QStringLiteral("programın veritabanının"),
                        true);
        const QDir beside = QFileInfo(database).absoluteDir();
        const QRegularExpression lock = lockFileName(database);
        for (const QString &name : beside.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (lock.match(name).hasMatch())
                files.append({beside.filePath(name), kLockFile});
        }
    }
    const QDir folder = programFolder();
    if (!folder.path().isEmpty() && folder.path() != QLatin1String(".")) {
        addWithJournals(files, folder.filePath(PrintDatabaseFileName), QStringLiteral("programın yazdırma veritabanı"),
                        QStringLiteral("programın yazdırma veritabanının"), false);
        addWithJournals(files, folder.filePath(CatalogueFileName), QStringLiteral("programın hazır ürün kataloğu"),
                        QStringLiteral("programın hazır ürün kataloğunun"), false);
        files.append({folder.filePath(SettingsFileName), QStringLiteral("programın ayar dosyası")});
    }
    return files;
}

// A lock file that is not there yet has the name of one.
bool namesALockFile(const QString &target)
{
    const QString database = liveDatabase();
    return !database.isEmpty()
           && sameName(QFileInfo(target).absolutePath(), QFileInfo(resolved(database)).absolutePath())
           && lockFileName(database).match(QFileInfo(target).fileName()).hasMatch();
}

// The path as given, and the shop's file it reaches where that has
// another name (a link).
QString shownPath(const QString &given, const QString &target)
{
    const QString shown = QDir::toNativeSeparators(given);
    if (sameName(QDir::cleanPath(QFileInfo(given).absoluteFilePath()), target))
        return shown;
    return QStringLiteral("%1 (%2)").arg(shown, QDir::toNativeSeparators(target));
}

QString reason(const QString &given, const QString &target, const QString &what, Use use)
{
    const QString shown = shownPath(given, target);
    switch (use) {
    case Use::Read:
        return QStringLiteral("Bu dosya açılamaz:\n%1\n\nBu, %2. Başka bir dosya seçin.").arg(shown, what);
    case Use::Write:
        return QStringLiteral("Bu dosyanın üzerine yazılamaz:\n%1\n\nBu, %2. Başka bir ad ya da klasör seçin.")
            .arg(shown, what);
    case Use::Database:
        return QStringLiteral("Bu dosya veritabanı olarak seçilemez:\n%1\n\nBu, %2.").arg(shown, what);
    }
    return {};
}

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString notWritten(const QString &path, const QString &why)
{
    return QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), why);
}

}  // namespace

void setMainDatabase(const QString &path)
{
    liveDatabase() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QString mainDatabase()
{
    return liveDatabase();
}

bool isMainDatabase(const QString &path)
{
    if (liveDatabase().isEmpty() || path.trimmed().isEmpty())
        return false;
    const QString target = resolved(path);
    const std::optional<Identity> identity = identityOf(target);
    return (identity && identity == identityOf(liveDatabase())) || sameName(target, resolved(liveDatabase()));
}

QString resolved(const QString &path)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // A link to a link: as far as the system follows them.
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop < kMostLinks && QFileInfo(at).isSymLink(); ++hop) {
        const QString target = QFileInfo(at).symLinkTarget();
        if (target.isEmpty())
            break;
        at = QDir::cleanPath(target);
    }
    const QFileInfo file(at);
    const QString whole = file.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? at : QDir(folder).filePath(file.fileName());
}

QString refusal(const QString &path, Use use)
{
    if (path.trimmed().isEmpty())
        return {};
    const QString target = resolved(path);
    const std::optional<Identity> identity = identityOf(target);
    for (const ShopFile &file : shopFiles()) {
        const bool same = (identity && identity == identityOf(file.path)) || sameName(target, resolved(file.path));
        if (!same)
            continue;
        if (use == Use::Database && file.live)
            return {};
        return reason(path, resolved(file.path), file.what, use);
    }
    if (namesALockFile(target))
        return reason(path, target, kLockFile, use);
    if (use == Use::Read && !isOrdinaryFile(target))
        return reason(path, target, QStringLiteral("bir dosya değil: bir klasör, aygıt ya da boru"), use);
    return {};
}

QString folderRefusal(const QString &folder)
{
    const QString program = programFolder().path();
    if (folder.trimmed().isEmpty() || program.isEmpty())
        return {};
    const QString target = resolved(folder);
    const std::optional<Identity> identity = identityOf(target);
    if ((identity && identity == identityOf(program)) || sameName(target, resolved(program)))
        return QStringLiteral("Buraya yedek alınamaz:\n%1\n\nBu, programın kendi klasörü: yedek, programın "
                              "dosyalarının üzerine yazılırdı. Başka bir yer seçin.")
            .arg(shownPath(folder, target));
    return {};
}

QString replaceWith(const QString &newFile, const QString &target)
{
    if (const QString refused = refusal(target, Use::Write); !refused.isEmpty())
        return refused;
    std::error_code code;
    std::filesystem::rename(fileSystemPath(newFile), fileSystemPath(resolved(target)), code);
    if (code)
        return notWritten(target, QString::fromLocal8Bit(code.message().c_str()));
    return {};
}

QString writeReplacing(const QString &path, const std::function<QString(const QString &newFile)> &write,
                       QFileDevice::Permissions permissions)
{
    if (const QString refused = refusal(path, Use::Write); !refused.isEmpty())
        return refused;
    const QFileInfo target(resolved(path));
    if (!QFileInfo(target.absolutePath()).isDir())
        return notWritten(path, QStringLiteral("klasör yok"));
    QTemporaryFile file(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!file.open())
        return notWritten(path, file.errorString());
    file.close();
    if (const QString failed = write(file.fileName()); !failed.isEmpty())
        return failed;
    if (!QFile::setPermissions(file.fileName(), permissions))
        return notWritten(path, QStringLiteral("dosya izinleri ayarlanamadı"));
    if (const QString failed = replaceWith(file.fileName(), path); !failed.isEmpty())
        return failed;
    file.setAutoRemove(false);
    return {};
}

}  // namespace platform::shopfiles
