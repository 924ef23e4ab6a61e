#include "platform/shopfiles.h"

#include "platform/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform::shopfiles {

namespace {

QString &liveDatabase()
{
    static QString path;
    return path;
}

// What a name in a folder is, not following a link at its end.
struct Entry {
    bool exists = false;
    bool isLink = false;
    bool isFile = false;  // an ordinary file (for a link: what it reaches)
    quint64 links = 1;    // hard links of the file
    Identity identity;
};

#ifdef Q_OS_UNIX
Identity identityFrom(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec)};
}
#endif

// `follow`: what the name reaches through links.
Entry entryAt(const QString &path, bool follow)
{
    Entry entry;
#ifdef Q_OS_UNIX
    struct stat status {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &status) != 0)
        return entry;
    entry.exists = true;
    entry.isLink = S_ISLNK(status.st_mode);
    if (follow && entry.isLink && ::stat(name.constData(), &status) != 0)
        return entry;  // a dangling link: there, reaching nothing
    entry.isFile = S_ISREG(status.st_mode);
    entry.links = quint64(status.st_nlink);
    entry.identity = identityFrom(status);
#else
    const QFileInfo info(path);
    entry.exists = info.exists() || info.isSymLink();
    entry.isLink = info.isSymLink();
    entry.isFile = info.isFile();
    entry.identity.size = info.size();
    entry.identity.changedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    Q_UNUSED(follow);
#endif
    return entry;
}

// Device and inode only: one file by any name.
bool sameFile(const Entry &one, const Entry &other)
{
#ifdef Q_OS_UNIX
    return one.exists && other.exists && one.identity.device == other.identity.device
           && one.identity.inode == other.identity.inode;
#else
    Q_UNUSED(one);
    Q_UNUSED(other);
    return false;  // no inode here: the resolved names are compared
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

// Whether `path` is `folder` or lies below it (both resolved).
bool within(const QString &folder, const QString &path)
{
    if (folder.isEmpty())
        return false;
    const QString root = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
#ifdef Q_OS_WIN
    return sameName(path, folder) || path.startsWith(root, Qt::CaseInsensitive);
#else
    return path == folder || path.startsWith(root);
#endif
}

// The program folder with every link followed; empty when none is set.
QString programRoot()
{
    const QString folder = programFolder().path();
    if (folder.isEmpty() || folder == QLatin1String("."))
        return {};
    return resolved(programFolder().absolutePath());
}

// A file of the shop that roads may not use, and what it is in a reason.
struct ShopFile {
    QString path;
    QString what;       // "programın veritabanı" …
    bool live = false;  // the main database itself
    bool settings = false;
};

// An SQLite file of the shop with the files SQLite keeps beside it.
// `whose` is `what` as the owner of the others: "programın veritabanının".
void addWithJournals(QList<ShopFile> &files, const QString &path, const QString &what, const QString &whose,
                     bool live = false)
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

// The program folder's databases: what they are in a reason.
struct FolderDatabase {
    QString name;
    QString what;
    QString whose;
};

const QList<FolderDatabase> &folderDatabases()
{
    static const QList<FolderDatabase> all{
        {PrintDatabaseFileName, QStringLiteral("programın yazdırma veritabanı"),
         QStringLiteral("programın yazdırma veritabanının")},
        {CatalogueFileName, QStringLiteral("programın hazır ürün kataloğu"),
         QStringLiteral("programın hazır ürün kataloğunun")},
        {NotesFileName, QStringLiteral("programın not veritabanı"), QStringLiteral("programın not veritabanının")},
        {TerminalOutboxFileName, QStringLiteral("programın ödeme cihazına giden satışları"),
         QStringLiteral("programın ödeme cihazı kutusunun")},
        {EArchiveOutboxFileName, QStringLiteral("programın e-arşive giden faturaları"),
         QStringLiteral("programın e-arşiv kutusunun")},
    };
    return all;
}

// The shop's files known by name: its databases with their journals and
// the settings file; the lock files beside the database when asked (they
// are listed from the folder, which costs a listing).
QList<ShopFile> shopFiles(bool withLockFiles)
{
    QList<ShopFile> files;
    const QString database = liveDatabase();
    if (!database.isEmpty()) {
        addWithJournals(files, database, QStringLiteral("programın veritabanı"), QStringLiteral("programın veritabanının"),
                        true);
        if (withLockFiles) {
            const QDir beside = QFileInfo(database).absoluteDir();
            const QRegularExpression lock = lockFileName(database);
            for (const QString &name : beside.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
                if (lock.match(name).hasMatch())
                    files.append({beside.filePath(name), kLockFile});
            }
        }
    }
    const QString root = programRoot();
    if (!root.isEmpty()) {
        const QDir folder(root);
        for (const FolderDatabase &base : folderDatabases())
            addWithJournals(files, folder.filePath(base.name), base.what, base.whose);
        files.append({folder.filePath(SettingsFileName), QStringLiteral("programın ayar dosyası"), false, true});
    }
    return files;
}

// A lock file that is not there yet has the name of one.
bool namesALockFile(const QString &target)
{
    const QString database = liveDatabase();
    return !database.isEmpty() && sameName(QFileInfo(target).absolutePath(), QFileInfo(database).absolutePath())
           && lockFileName(database).match(QFileInfo(target).fileName()).hasMatch();
}

// The path as given, and the file it reaches where that has another name.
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

// Why `target` (what `given` reaches) is one of the shop's files by name or
// identity; empty when it is none. The live database may be taken again;
// the settings file may be copied by its own backup.
QString shopFileReason(const QString &given, const QString &target, const Entry &reached, Use use,
                       bool settingsFileToo = true)
{
    // The lock files are listed only for a file of more than one name.
    const bool linked = reached.exists && reached.links > 1;
    for (const ShopFile &file : shopFiles(linked)) {
        if (!settingsFileToo && file.settings)
            continue;
        // By name (the list's are resolved), and by identity: a link of
        // its own at the shop file's name, or another name of it.
        if (!sameName(target, file.path) && !sameFile(reached, entryAt(file.path, true)))
            continue;
        if (use == Use::Database && file.live)
            return {};
        return reason(given, file.path, file.what, use);
    }
    if (namesALockFile(target))
        return reason(given, target, kLockFile, use);
    return {};
}

// A file outside the program folder that is another name (a hard link) of a
// file in it: that file, or empty.
QString folderFileLinkedAs(const Entry &reached)
{
    const QString root = programRoot();
    if (root.isEmpty() || !reached.exists || reached.links < 2)
        return {};
    for (QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                            QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString path = files.next();
        if (sameFile(reached, entryAt(path, false)))
            return path;
    }
    return {};
}

// The folder of `path` resolved, with its own name kept: the entry a write
// makes or replaces.
QString entryOf(const QString &path)
{
    const QFileInfo absolute(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return QDir(resolved(absolute.absolutePath())).filePath(absolute.fileName());
}

QString relativeTo(const QString &root, const QString &path)
{
    return path.mid(root.size() + 1);
}

// --- The record of what roads wrote in the program folder ------------------

QMutex &recordLock()
{
    static QMutex lock;
    return lock;
}

constexpr qint64 kLargestRecord = 4 * 1024 * 1024;

QHash<QString, Identity> readRecord(const QString &root)
{
    QHash<QString, Identity> made;
    const QString path = QDir(root).filePath(kRecordName);
    const Entry entry = entryAt(path, false);
    // Only the file the gate wrote: one name, no link.
    if (!entry.exists || entry.isLink || !entry.isFile || entry.links != 1 || entry.identity.size > kLargestRecord)
        return made;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return made;
    return identitiesFrom(file.readAll());
}

// The system's reason for a failed file call, in Turkish; its own words go
// to the log.
QString systemReason(int code)
{
    qWarning("%s", std::strerror(code));
    switch (code) {
    case EISDIR:
        return QStringLiteral("bu adda bir klasör var");
    case EACCES:
    case EPERM:
        return QStringLiteral("yazma izni yok");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("diskte yer yok");
    case EROFS:
        return QStringLiteral("disk salt okunur");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("klasör yok");
    case EEXIST:
        return QStringLiteral("bu adda bir dosya var");
    case ENAMETOOLONG:
        return QStringLiteral("ad çok uzun");
    case EIO:
        return QStringLiteral("disk okunamıyor ya da yazılamıyor");
    default:
        return QStringLiteral("sistem hatası %1").arg(code);
    }
}

// Puts `fresh` in the place of the entry `target` in one step; with
// `noReplace` it fails where something is there.
bool putInPlace(const QString &fresh, const QString &target, bool noReplace, QString *error)
{
#ifdef Q_OS_UNIX
    const QByteArray from = QFile::encodeName(fresh);
    const QByteArray to = QFile::encodeName(target);
    int moved = -1;
    if (!noReplace) {
        moved = ::rename(from.constData(), to.constData());
    } else {
#ifdef Q_OS_LINUX
        moved = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
#endif
        {
            // A second name fails where one is there; then the first goes.
            moved = ::link(from.constData(), to.constData());
            if (moved == 0)
                ::unlink(from.constData());
        }
    }
    if (moved == 0)
        return true;
    *error = systemReason(errno);
    return false;
#else
    if (noReplace && QFileInfo::exists(target)) {
        *error = QStringLiteral("aynı adda bir dosya var");
        return false;
    }
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(fresh.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), code);
    if (!code)
        return true;
    *error = QString::fromLocal8Bit(code.message().c_str());
    return false;
#endif
}

void writeRecord(const QString &root, const QHash<QString, Identity> &made)
{
    const QString path = QDir(root).filePath(kRecordName);
    const Entry entry = entryAt(path, false);
    // Something else by its name is not replaced: roads then replace nothing.
    if (entry.exists && (entry.isLink || !entry.isFile || entry.links != 1))
        return;
    const QByteArray text = identitiesText(made);
    QTemporaryFile fresh(QDir(root).filePath(kRecordName + QStringLiteral(".XXXXXX")));
    QString ignored;
    if (fresh.open() && fresh.write(text) == text.size() && fresh.flush() && putInPlace(fresh.fileName(), path, false, &ignored))
        fresh.setAutoRemove(false);
}

// Notes what the entry now is; files no longer as recorded are let go.
void record(const QString &root, const QString &relative, const Entry &written)
{
    const QMutexLocker locked(&recordLock());
    QHash<QString, Identity> made = readRecord(root);
    for (auto it = made.begin(); it != made.end();) {
        const Entry now = entryAt(QDir(root).filePath(it.key()), false);
        if (!now.exists || now.isLink || now.identity != *it)
            it = made.erase(it);
        else
            ++it;
    }
    made.insert(relative, written.identity);
    writeRecord(root, made);
}

bool wasMade(const QString &root, const QString &relative, const Identity &now)
{
    const QMutexLocker locked(&recordLock());
    const QHash<QString, Identity> made = readRecord(root);
    const auto found = made.constFind(relative);
    return found != made.cend() && *found == now;
}

QString notWritten(const QString &path, const QString &why)
{
    return QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), why);
}

// The place a new file is made in before it takes the target's place.
QString newFilePattern(const QString &target)
{
    const QFileInfo file(target);
    return file.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(file.fileName()));
}

QByteArray sha256Of(const QString &path, const std::function<bool()> &stopped = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        if (stopped && stopped())
            return {};
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return {};
        hash.addData(chunk);
    }
    return hash.result();
}

QString copyBytes(const QString &source, const QString &copy, const std::function<bool()> &stopped)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Kaynak dosya açılamadı: ") + systemReason(errno);
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("Kopya açılamadı: ") + systemReason(errno);
    while (!in.atEnd()) {
        if (stopped && stopped())
            return QStringLiteral("Kopyalama yarıda bırakıldı.");
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("Kaynak dosya okunamadı: ") + systemReason(errno);
        if (out.write(chunk) != chunk.size())
            return QStringLiteral("Kopya yazılamadı: ") + systemReason(errno);
    }
    if (!out.flush())
        return QStringLiteral("Kopya yazılamadı: ") + systemReason(errno);
    return {};
}

}  // namespace

// The only maker of checked paths.
class Gate {
public:
    static Checked refused(const QString &why)
    {
        Checked checked;
        checked.m_refusal = why;
        return checked;
    }

    static Checked passed(CheckedPath path)
    {
        Checked checked;
        checked.m_path = std::move(path);
        return checked;
    }

    static Checked shipped(const QString &resource) { return passed(CheckedPath(resource, resource, Use::Read)); }

    static Checked read(const QString &given, Use use, bool settingsFileToo = true)
    {
        if (given.trimmed().isEmpty())
            return refused(QStringLiteral("Dosya seçilmedi."));
        const QString target = resolved(given);
        const Entry reached = entryAt(target, true);
        if (const QString why = shopFileReason(given, target, reached, use, settingsFileToo); !why.isEmpty())
            return refused(why);
        if (use == Use::Read && reached.exists && !reached.isFile)
            return refused(reason(given, target, QStringLiteral("bir dosya değil: bir klasör, aygıt ya da boru"), use));
        return passed(CheckedPath(given, target, use));
    }

    static Checked write(const QString &given, const Place &place)
    {
        if (given.trimmed().isEmpty())
            return refused(QStringLiteral("Dosyanın adı yok."));
        const QString entry = entryOf(given);
        const Entry at = entryAt(entry, false);
        const QString target = at.isLink ? resolved(entry) : entry;
        const Entry reached = at.isLink ? entryAt(target, true) : at;
        if (const QString why = shopFileReason(given, target, reached, Use::Write); !why.isEmpty())
            return refused(why);
        const QString root = programRoot();
        if (within(root, entry) || within(root, target))
            return inside(given, root, entry, at, target, place);
        if (reached.exists && QFileInfo(target).isDir())
            return refused(notWritten(given, QStringLiteral("bu adda bir klasör var")));
        if (const QString linked = folderFileLinkedAs(reached); !linked.isEmpty())
            return refused(QStringLiteral("Bu dosyanın üzerine yazılamaz:\n%1\n\nBu, programın klasöründeki %2 "
                                          "dosyasının bir başka adı. Başka bir ad ya da klasör seçin.")
                               .arg(shownPath(given, target), QDir::toNativeSeparators(linked)));
        return passed(CheckedPath(given, target, Use::Write));
    }

    static Owned own(const QString &given, OwnLink link)
    {
        const auto refuse = [&given](const QString &why) {
            Owned owned;
            owned.m_refusal = QStringLiteral("Programın kendi dosyası kullanılamadı:\n%1\n\n%2")
                                  .arg(QDir::toNativeSeparators(given), why);
            return owned;
        };
        const auto pass = [&](const QString &path) {
            Owned owned;
            owned.m_file = OwnFile(given, path, link);
            return owned;
        };
        if (given.trimmed().isEmpty())
            return refuse(QStringLiteral("Dosyanın adı yok."));
        const QString name = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        const Entry at = entryAt(name, false);
        if (!at.exists)
            return pass(name);
        if (at.isLink) {
            const QString target = resolved(name);
            const Entry reached = entryAt(target, true);
            if (link == OwnLink::OutsideFolder && !within(programRoot(), target) && reached.isFile && reached.links == 1)
                return pass(target);
            return refuse(QStringLiteral("Bu ad bir bağlantı (%1): üzerinden yazılırsa başka bir dosya bozulurdu. "
                                         "Bağlantıyı kaldırın ya da yerine dosyanın kendisini koyun.")
                              .arg(QDir::toNativeSeparators(target)));
        }
        if (!at.isFile)
            return refuse(QStringLiteral("Bu ad bir dosya değil: bir klasör, aygıt ya da boru."));
        if (at.links > 1)
            return refuse(QStringLiteral("Dosyanın başka adları da var (%1 ad): ona yazılırsa başka bir dosya da "
                                         "değişirdi. Öteki adları kaldırın.")
                              .arg(at.links));
        return pass(name);
    }

private:
    // A write in the program folder: only in the road's place, never
    // through a link, and over a file only where the road made it.
    static Checked inside(const QString &given, const QString &root, const QString &entry, const Entry &at,
                          const QString &target, const Place &place)
    {
        const QString shown = shownPath(given, target);
        if (at.isLink)
            return refused(QStringLiteral("Bu dosyanın üzerine yazılamaz:\n%1\n\nBu bir bağlantı ve programın "
                                          "klasöründeki bir yere gidiyor: oradaki her dosya dükkânın.")
                               .arg(shown));
        const QString relative = within(root, entry) && entry != root ? relativeTo(root, entry) : QString();
        if (relative.isEmpty() || !place.covers(relative))
            return refused(QStringLiteral("Buraya yazılamaz:\n%1\n\nBurası programın klasörü (%2): içindeki her "
                                          "dosya dükkânın. Başka bir klasör seçin.")
                               .arg(shown, QDir::toNativeSeparators(root)));
        if (at.exists) {
            const bool ownWork = at.isFile && at.links == 1
                                 && ((place.loaded() && *place.loaded() == at.identity)
                                     || wasMade(root, relative, at.identity));
            if (!ownWork)
                return refused(QStringLiteral("Bu dosyanın üzerine yazılamaz:\n%1\n\nDosya programın klasöründe "
                                              "ve bu iş tarafından yazılmadı: dükkânın bir dosyası. Onu başka bir "
                                              "yere taşıyın ya da silin, sonra yeniden deneyin.")
                                   .arg(shown));
        }
        CheckedPath path(given, entry, Use::Write);
        path.m_inside = true;
        path.m_recordAs = place.recorded() ? relative : QString();
        if (at.exists)
            path.m_replacing = at.identity;
        return passed(std::move(path));
    }
};

// --- Place ---------------------------------------------------------------------

namespace {
// A relative path that stays where it is put: no root, no drive, no "..".
QString cleanRelative(const QString &path)
{
    QString text = path.trimmed();
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (text.isEmpty() || QDir::isAbsolutePath(text) || text.contains(QLatin1Char(':'))
        || text.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    const QString clean = QDir::cleanPath(text);
    return clean == QLatin1String(".") ? QString() : clean;
}
}  // namespace

Place Place::ownFolder(const QString &folder)
{
    Place place;
    place.m_path = cleanRelative(folder);
    place.m_kind = place.m_path.isEmpty() ? Kind::None : Kind::Folder;
    return place;
}

Place Place::ownFile(const QString &path)
{
    Place place;
    place.m_path = cleanRelative(path);
    place.m_kind = place.m_path.isEmpty() ? Kind::None : Kind::File;
    return place;
}

Place Place::replacing(const Identity &loaded) const
{
    Place place = *this;
    place.m_loaded = loaded;
    return place;
}

Place Place::unrecorded() const
{
    Place place = *this;
    place.m_recorded = false;
    return place;
}

bool Place::covers(const QString &relative) const
{
    switch (m_kind) {
    case Kind::None:
        return false;
    case Kind::File:
        return sameName(relative, m_path);
    case Kind::Folder:
        return within(m_path, relative) && !sameName(relative, m_path);
    }
    return false;
}

// --- Checked paths -------------------------------------------------------------

QString CheckedPath::shown() const
{
    return shownPath(m_given, m_path);
}

void setMainDatabase(const QString &path)
{
    liveDatabase() = path.isEmpty() ? QString() : resolved(path);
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
    return sameName(target, liveDatabase()) || sameFile(entryAt(target, true), entryAt(liveDatabase(), true));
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
    // A folder that is not there yet: the nearest one that is, then the rest.
    QString missing = file.fileName();
    for (QFileInfo above(file.absolutePath());; above = QFileInfo(above.absolutePath())) {
        const QString folder = above.canonicalFilePath();
        if (!folder.isEmpty())
            return QDir::cleanPath(folder + QLatin1Char('/') + missing);
        if (above.absoluteFilePath() == above.absolutePath())
            return at;
        missing = above.fileName() + QLatin1Char('/') + missing;
    }
}

Checked toRead(const QString &path)
{
    return Gate::read(path, Use::Read);
}

Checked programFileToRead(const QString &relative)
{
    const QString path = pathInside(programFolder().absolutePath(), relative);
    if (path.isEmpty())
        return Gate::refused(QStringLiteral("Programın klasörü dışında bir dosya: %1").arg(relative));
    return toRead(path);
}

Checked toCopyOwn(const QString &path)
{
    return Gate::read(path, Use::Read, false);
}

Checked shipped(const QString &resource)
{
    if (!resource.startsWith(QLatin1String(":/")))
        return Gate::refused(QStringLiteral("Programın içinde olmayan bir dosya: %1").arg(resource));
    return Gate::shipped(resource);
}

Checked toWrite(const QString &path, const Place &place)
{
    return Gate::write(path, place);
}

Checked asDatabase(const QString &path)
{
    return Gate::read(path, Use::Database);
}

QString folderRefusal(const QString &folder)
{
    const QString root = programRoot();
    if (folder.trimmed().isEmpty() || root.isEmpty())
        return {};
    const QString target = resolved(folder);
    if (within(root, target) || within(target, root))
        return QStringLiteral("Buraya yedek alınamaz:\n%1\n\nBurası programın klasörü ya da onu içeren bir klasör: "
                              "yedek, dükkânın dosyalarının yanına ya da üzerine yazılırdı. Başka bir yer seçin.")
            .arg(shownPath(folder, target));
    return {};
}

// --- The file layer --------------------------------------------------------

QString makeFolderFor(const CheckedPath &target)
{
    const QString folder = QFileInfo(target.path()).absolutePath();
    if (QFileInfo(folder).isDir())
        return {};
    if (target.use() != Use::Write || !makePrivateFolder(folder))
        return notWritten(target.given(), QStringLiteral("klasör oluşturulamadı"));
    return {};
}

namespace {

// Every file of the program folder is its owner's alone.
QFileDevice::Permissions rightsFor(const CheckedPath &target, QFileDevice::Permissions permissions)
{
    constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    return target.insideProgramFolder() ? permissions & kOwner : permissions;
}

QString readOnlyRefusal(const CheckedPath &target)
{
    return QStringLiteral("Bu dosyanın üzerine yazılamaz:\n%1\n\nDosya salt okunur yapılmış: üzerine yazılmadı. "
                          "Başka bir ad seçin ya da dosyanın salt okunurluğunu kaldırıp yeniden deneyin.")
        .arg(target.shown());
}

#ifdef Q_OS_UNIX
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR}, {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
        {QFileDevice::ReadUser, S_IRUSR},  {QFileDevice::WriteUser, S_IWUSR},  {QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP}, {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH}, {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto &[permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

bool sameInode(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// The folder a write goes into, opened once as the write begins: the new
// file is made, filled and put in place through it, so a folder swapped for
// a link after the check takes nothing of the write elsewhere.
class TargetFolder {
public:
    explicit TargetFolder(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
          m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~TargetFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TargetFolder(const TargetFolder &) = delete;
    TargetFolder &operator=(const TargetFolder &) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }

    // Where the opened folder is now, as the system names it; empty where
    // the system does not tell.
    QString whereNow() const { return QFileInfo(throughFd()).symLinkTarget(); }

    // The name a filler opens an entry of the folder by: through the opened
    // folder where the system allows it (a program the filler starts reads
    // it too), else by the folder's path.
    QString nameOf(const QString &folder, const QString &entry) const
    {
        return whereNow().isEmpty() ? QDir(folder).filePath(entry) : throughFd() + QLatin1Char('/') + entry;
    }

    std::optional<struct stat> statusOf(const QString &entry) const
    {
        struct stat status {};
        if (::fstatat(m_fd, QFile::encodeName(entry).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return status;
    }

    // Removes the new files of earlier writes to `name` that were cut off (a
    // kill, a power cut): of this user, one name, and no write holds them.
    void removeLeftNewFiles(const QString &name) const
    {
        const QRegularExpression leftOver(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(name)));
        const int listing = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
        DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
        if (!entries) {
            if (listing >= 0)
                ::close(listing);
            return;
        }
        ::rewinddir(entries);
        while (const dirent *entry = ::readdir(entries)) {
            if (!leftOver.match(QFile::decodeName(entry->d_name)).hasMatch())
                continue;
            const int file = ::openat(m_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (file < 0)
                continue;
            struct stat status {};
            const std::optional<struct stat> there = statusOf(QFile::decodeName(entry->d_name));
            if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1
                && status.st_uid == ::geteuid() && ::flock(file, LOCK_EX | LOCK_NB) == 0 && there
                && sameInode(*there, status))
                ::unlinkat(m_fd, entry->d_name, 0);
            ::close(file);
        }
        ::closedir(entries);
    }

private:
    QString throughFd() const
    {
        return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_fd);
    }

    int m_fd;
    int m_error;
};

// A new file of its own in the folder, held (flock) while it is written so
// that no other write takes it for one left over.
struct NewFile {
    QString name;
    int fd = -1;
};

NewFile makeNewFile(const TargetFolder &folder, const QString &target)
{
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        QString suffix;
        for (int letter = 0; letter < 6; ++letter)
            suffix += kLetters.at(QRandomGenerator::global()->bounded(int(kLetters.size())));
        const QString name = QStringLiteral(".%1.%2").arg(target, suffix);
        const int fd = ::openat(folder.fd(), QFile::encodeName(name).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return {name, fd};
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

QString writeThroughFolder(const CheckedPath &target, const std::function<QString(const QString &newFile)> &fill,
                           QFileDevice::Permissions permissions)
{
    const QString &path = target.path();
    const QString folderPath = QFileInfo(path).absolutePath();
    const QString name = QFileInfo(path).fileName();
    const QString changed = notWritten(target.given(), QStringLiteral("klasör bu arada değişti"));
    const TargetFolder folder(folderPath);
    if (folder.fd() < 0)
        return folder.error() == ELOOP || folder.error() == ENOTDIR ? changed
                                                                     : notWritten(target.given(), systemReason(folder.error()));
    // The folder opened is the one checked, not a link put in its place.
    const QString now = folder.whereNow();
    if (!now.isEmpty() && !sameName(now, folderPath))
        return changed;
    folder.removeLeftNewFiles(name);
    if (const std::optional<struct stat> there = folder.statusOf(name)) {
        if (S_ISDIR(there->st_mode))
            return notWritten(target.given(), QStringLiteral("bu adda bir klasör var"));
        if (!S_ISREG(there->st_mode))
            return notWritten(target.given(), QStringLiteral("dosya bu arada değişti"));
        if (!(there->st_mode & S_IWUSR))
            return readOnlyRefusal(target);
    }
    const NewFile fresh = makeNewFile(folder, name);
    if (fresh.fd < 0)
        return notWritten(target.given(), systemReason(errno));
    struct stat made {};
    ::fstat(fresh.fd, &made);
    const auto drop = [&](const QString &why) {
        const std::optional<struct stat> there = folder.statusOf(fresh.name);
        if (there && sameInode(*there, made))
            ::unlinkat(folder.fd(), QFile::encodeName(fresh.name).constData(), 0);
        ::close(fresh.fd);
        return why;
    };
    if (const QString failed = fill(folder.nameOf(folderPath, fresh.name)); !failed.isEmpty())
        return drop(failed);
    if (::fchmod(fresh.fd, modeOf(rightsFor(target, permissions))) != 0)
        return drop(notWritten(target.given(), QStringLiteral("dosya izinleri ayarlanamadı")));
    // The filler wrote the new file the write made, not one in its place.
    const std::optional<struct stat> filled = folder.statusOf(fresh.name);
    if (!filled || !sameInode(*filled, made))
        return drop(changed);
    const std::optional<struct stat> there = folder.statusOf(name);
    if (target.insideProgramFolder()) {
        // What was there when checked is still there, or still nothing.
        const bool same = there ? target.replacing() && identityFrom(*there) == *target.replacing() : !target.replacing();
        if (!same)
            return drop(notWritten(target.given(), QStringLiteral("dosya bu arada değişti")));
    } else if (there && !S_ISREG(there->st_mode)) {
        return drop(notWritten(target.given(), QStringLiteral("dosya bu arada değişti")));
    }
    const QByteArray from = QFile::encodeName(fresh.name);
    const QByteArray to = QFile::encodeName(name);
    int moved = -1;
    if (target.insideProgramFolder() && !target.replacing()) {
#ifdef Q_OS_LINUX
        moved = ::renameat2(folder.fd(), from.constData(), folder.fd(), to.constData(), RENAME_NOREPLACE);
        if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
#endif
        {
            // A second name fails where one is there; then the first goes.
            moved = ::linkat(folder.fd(), from.constData(), folder.fd(), to.constData(), 0);
            if (moved == 0)
                ::unlinkat(folder.fd(), from.constData(), 0);
        }
    } else {
        moved = ::renameat(folder.fd(), from.constData(), folder.fd(), to.constData());
    }
    if (moved != 0)
        return drop(notWritten(target.given(), systemReason(errno)));
    ::close(fresh.fd);
    if (!target.recordedAs().isEmpty())
        record(programRoot(), target.recordedAs(), entryAt(path, false));
    return {};
}
#endif

}  // namespace

// On Unix the write goes through the folder opened once; elsewhere by the
// folder's path, which a folder swapped meanwhile can still mislead.
QString writeWith(const CheckedPath &target, const std::function<QString(const QString &newFile)> &fill,
                  QFileDevice::Permissions permissions)
{
    if (target.use() != Use::Write)
        return notWritten(target.given(), QStringLiteral("yazmak için denetlenmedi"));
#ifdef Q_OS_UNIX
    return writeThroughFolder(target, fill, permissions);
#else
    const QString &path = target.path();
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return notWritten(target.given(), QStringLiteral("klasör yok"));
    if (QFileInfo(path).isFile() && !QFileInfo(path).isWritable())
        return readOnlyRefusal(target);
    QTemporaryFile file(newFilePattern(path));
    if (!file.open())
        return notWritten(target.given(), systemReason(errno));
    file.close();
    if (const QString failed = fill(file.fileName()); !failed.isEmpty())
        return failed;
    if (!QFile::setPermissions(file.fileName(), rightsFor(target, permissions)))
        return notWritten(target.given(), QStringLiteral("dosya izinleri ayarlanamadı"));
    QString why;
    if (target.insideProgramFolder()) {
        // What was there when checked is still there, or still nothing.
        const Entry now = entryAt(path, false);
        if (now.exists != target.replacing().has_value() || (now.exists && now.identity != *target.replacing()))
            return notWritten(target.given(), QStringLiteral("dosya bu arada değişti"));
    }
    if (!putInPlace(file.fileName(), path, target.insideProgramFolder() && !target.replacing(), &why))
        return notWritten(target.given(), why);
    file.setAutoRemove(false);
    if (!target.recordedAs().isEmpty())
        record(programRoot(), target.recordedAs(), entryAt(path, false));
    return {};
#endif
}

QString writeFile(const CheckedPath &target, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    return writeWith(
        target,
        [&](const QString &newFile) {
            QFile file(newFile);
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
                return QString();
            return notWritten(target.given(), systemReason(errno));
        },
        permissions);
}

QString copyFile(const CheckedPath &source, const CheckedPath &target, QFileDevice::Permissions permissions,
                 const std::function<bool()> &stopped)
{
    if (source.use() != Use::Read)
        return QStringLiteral("Kaynak dosya okumak için denetlenmedi.");
    if (!QFileInfo(source.path()).isFile())
        return QStringLiteral("Dosya bulunamadı.");
    return writeWith(
        target,
        [&](const QString &copy) {
            QString error = copyBytes(source.path(), copy, stopped);
            if (error.isEmpty() && sha256Of(copy) != sha256Of(source.path(), stopped))
                error = QStringLiteral("Kopya kaynakla aynı değil.");
            return error;
        },
        permissions);
}

std::unique_ptr<QFileDevice> openFile(const CheckedPath &source)
{
    if (source.use() != Use::Read)
        return nullptr;
    auto file = std::make_unique<QFile>(source.path());
    return file->open(QIODevice::ReadOnly) ? std::move(file) : nullptr;
}

std::optional<QByteArray> readFile(const CheckedPath &source, qint64 largest, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("Dosya okunamadı: %1 (%2)").arg(source.shown(), why);
        return std::nullopt;
    };
    if (source.use() != Use::Read)
        return fail(QStringLiteral("okumak için denetlenmedi"));
    QFile file(source.path());
    if (!file.open(QIODevice::ReadOnly))
        return fail(QFileInfo::exists(source.path()) ? QStringLiteral("açılamadı") : QStringLiteral("bulunamadı"));
    const QByteArray bytes = file.read(largest + 1);
    if (bytes.size() > largest)
        return fail(QStringLiteral("çok büyük"));
    return bytes;
}

std::optional<Identity> identityOf(const CheckedPath &path)
{
    const Entry entry = entryAt(path.path(), false);
    return entry.exists ? std::optional(entry.identity) : std::nullopt;
}

bool removeWritten(const CheckedPath &written)
{
    if (written.use() != Use::Write)
        return false;
    const Entry entry = entryAt(written.path(), false);
    if (!entry.exists)
        return true;
    if (entry.isLink || !entry.isFile)
        return false;
    if (written.insideProgramFolder() && !written.recordedAs().isEmpty() && !wasMade(programRoot(), written.recordedAs(), entry.identity))
        return false;
    return QFile::remove(written.path());
}

QByteArray identitiesText(const QHash<QString, Identity> &files)
{
    QByteArray text;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        text += it.key().toUtf8() + '\t' + QByteArray::number(it->device) + '\t' + QByteArray::number(it->inode) + '\t'
                + QByteArray::number(it->size) + '\t' + QByteArray::number(it->changedNs) + '\n';
    }
    return text;
}

QHash<QString, Identity> identitiesFrom(const QByteArray &text)
{
    QHash<QString, Identity> files;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 5)
            files.insert(QString::fromUtf8(fields.at(0)), {fields.at(1).toULongLong(), fields.at(2).toULongLong(),
                                                           fields.at(3).toLongLong(), fields.at(4).toLongLong()});
    }
    return files;
}

// --- The program's own files ---------------------------------------------

Owned ownFile(const QString &path, OwnLink link)
{
    return Gate::own(path, link);
}

QString writeOwn(const OwnFile &file, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    const auto fail = [&file](const QString &why) {
        qWarning("%s", qPrintable(why));
        return why;
    };
    // What is at the name now, not when the file was first named.
    const Owned now = ownFile(file.name(), file.link());
    if (!now)
        return fail(now.refusal());
    const QString &path = now.file().path();
    const bool existed = entryAt(path, false).exists;
    QTemporaryFile fresh(newFilePattern(path));
    if (!fresh.open() || fresh.write(bytes) != bytes.size() || !fresh.flush())
        return fail(notWritten(file.name(), systemReason(errno)));
    if (!fresh.setPermissions(existed ? QFile::permissions(path) : permissions))
        return fail(notWritten(file.name(), QStringLiteral("dosya izinleri ayarlanamadı")));
    QString why;
    // The new file takes the name's place: a link put there meanwhile is
    // replaced, not followed.
    if (!putInPlace(fresh.fileName(), path, false, &why))
        return fail(notWritten(file.name(), why));
    fresh.setAutoRemove(false);
    return {};
}

std::optional<QByteArray> readOwn(const OwnFile &file, qint64 largest)
{
    const Owned now = ownFile(file.name(), file.link());
    if (!now) {
        qWarning("%s", qPrintable(now.refusal()));
        return std::nullopt;
    }
    QFile in(now.file().path());
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = in.read(largest + 1);
    if (bytes.size() > largest)
        return std::nullopt;
    return bytes;
}

}  // namespace platform::shopfiles
