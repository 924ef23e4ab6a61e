#pragma once

#include <QByteArray>
#include <QHash>
#include <QFileDevice>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The gate of every path the program opens, copies or writes, and the file
// layer behind it: a path becomes a CheckedPath only here, and the layer's
// functions take nothing else.
//
// The program folder is the shop's: every file in it belongs to the shop. A
// road that writes may make its own files only in its own place there (a
// sub-folder, or one file of a name the program gives), and replace only a
// file it made itself, which the gate knows from the record it keeps of
// what it wrote there. A path a user gives (a chooser, a typed box) may not
// write into the program folder at all. Outside it a file is written where
// the user says, except the shop's own files wherever they are: the main
// database with its -wal, -shm and -journal, the lock files of long writes
// beside it, and the files of the program folder by any other name.
//
// Nothing reads the shop's databases but SQLite: on Linux a close() of any
// descriptor of a file drops the process's POSIX locks on it, so a file read
// that reaches the live database (or another database the program holds
// open) cost the till its locks. Files are compared by device and inode,
// links followed, since a hard link has a name of its own, and by their
// resolved names, for those SQLite makes and removes.
namespace platform::shopfiles {

// The main database the program has open (SQLite); empty for the server.
void setMainDatabase(const QString &path);
QString mainDatabase();
// Whether `path` reaches that database, by any name.
bool isMainDatabase(const QString &path);

// The path with every link followed, itself and the folders above it: the
// file a write reaches. A path that does not exist yet keeps its name.
QString resolved(const QString &path);

enum class Use {
    Read,      // opened to be read, or copied from
    Write,     // written, replaced or made
    Database,  // taken as the main database: the live one may be taken again
};

// Which file an entry is: device, inode, size and time of its last change.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 changedNs = 0;
    bool operator==(const Identity &) const = default;
};

// Where a road that writes may make files in the program folder.
class Place {
public:
    // A path a user gives: nothing in the program folder.
    static Place userChosen() { return {}; }
    // The road's own sub-folder of the program folder ("terazi"): files in it
    // and in folders below it.
    static Place ownFolder(const QString &folder);
    // One file of the program folder the road owns, at a name the program
    // gives ("kasa.html", "slayt/1.jpg"); a name that climbs out owns nothing.
    static Place ownFile(const QString &path);

    // Also the file the road loaded to change (an edited template), as it
    // was when loaded.
    Place replacing(const Identity &loaded) const;
    // Files of names of their own, never replaced (one per sale): kept out
    // of the record.
    Place unrecorded() const;

    // Whether the road may make `relative`, a path inside the program folder.
    bool covers(const QString &relative) const;
    bool recorded() const { return m_recorded; }
    const std::optional<Identity> &loaded() const { return m_loaded; }

private:
    enum class Kind { None, Folder, File };
    Kind m_kind = Kind::None;
    QString m_path;  // relative to the program folder, '/' separated
    std::optional<Identity> m_loaded;
    bool m_recorded = true;
};

// A path that passed the gate for one use. Only the gate makes one.
class CheckedPath {
public:
    // The file to open or write: for a read, and a write outside the
    // program folder, the file the path reaches; for a write inside it, the
    // entry itself (never a link).
    const QString &path() const { return m_path; }
    // As the user gave it, for messages.
    QString shown() const;
    Use use() const { return m_use; }
    // The file as a URL, for a player or a program the system starts.
    QUrl localUrl() const { return QUrl::fromLocalFile(m_path); }
    const QString &given() const { return m_given; }
    // A write inside the program folder: the entry as it was when checked
    // (none: there was none), and its name in the record.
    bool insideProgramFolder() const { return m_inside; }
    const std::optional<Identity> &replacing() const { return m_replacing; }
    const QString &recordedAs() const { return m_recordAs; }

private:
    friend class Gate;
    CheckedPath(QString given, QString path, Use use) : m_given(std::move(given)), m_path(std::move(path)), m_use(use) {}

    QString m_given;
    QString m_path;
    Use m_use;
    QString m_recordAs;                    // inside the program folder, recorded after a write
    bool m_inside = false;                 // a write inside the program folder
    std::optional<Identity> m_replacing;   // the entry there when checked; none when there was none
};

// A checked path, or why the gate refused it: in Turkish, naming the file.
class Checked {
public:
    bool ok() const { return m_path.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only for one that passed: asked of a refused one, it throws.
    const CheckedPath &path() const { return m_path.value(); }
    const QString &refusal() const { return m_refusal; }

private:
    friend class Gate;
    std::optional<CheckedPath> m_path;
    QString m_refusal;
};

// A file to be read or copied from: the shop's databases and their
// journals, and what is no ordinary file (a pipe waits for ever, a device
// never ends), are refused. A missing file passes: reading it fails.
Checked toRead(const QString &path);
// A file of the program folder that the program reads by a name it gives
// ("logo.jpg", "slayt/0.jpg"); a name that climbs out is refused.
Checked programFileToRead(const QString &relative);
// One of the program's own files a backup copies: the settings file, the
// program and its helpers; as toRead, but the settings file passes.
Checked toCopyOwn(const QString &path);
// A file shipped inside the program (a Qt resource, ":/…"); anything else
// is refused.
Checked shipped(const QString &resource);
// A file to be written by a road with its place (see Place).
Checked toWrite(const QString &path, const Place &place = Place::userChosen());
// A file taken as the main database.
Checked asDatabase(const QString &path);

// Why a backup may not be written into `folder`: it is the program folder
// or inside it, or the program folder is inside it.
QString folderRefusal(const QString &folder);

// --- The file layer --------------------------------------------------------

// Makes the folders above the target that are missing, each for the owner
// alone. Empty on success, else why in Turkish.
QString makeFolderFor(const CheckedPath &target);

// Writes a file through a new one in the target's folder: `fill` writes the
// new file at the path it is given (readable by the owner only until it is
// done) and returns why it failed, or empty; the new file then gets
// `permissions` (the owner's alone in the program folder) and takes the
// target's place in one step. A file is never truncated in place, and a
// file that appeared in the program folder since the check is not written
// over. Empty on success, else why in Turkish.
QString writeWith(const CheckedPath &target, const std::function<QString(const QString &newFile)> &fill,
                  QFileDevice::Permissions permissions);
QString writeFile(const CheckedPath &target, const QByteArray &bytes, QFileDevice::Permissions permissions);

// Copies a file byte for byte through a new file beside the target, checks
// the copy against the source, and only then puts it in place. A copy that
// `stopped` ends halfway leaves nothing behind.
QString copyFile(const CheckedPath &source, const CheckedPath &target, QFileDevice::Permissions permissions,
                 const std::function<bool()> &stopped = {});

// The file opened to be read from start to end; none when it cannot be.
std::unique_ptr<QFileDevice> openFile(const CheckedPath &source);

// The whole file, at most `largest` bytes; nothing, with why in Turkish.
std::optional<QByteArray> readFile(const CheckedPath &source, qint64 largest, QString *error = nullptr);

// Which file a checked path names now; none when nothing is there.
std::optional<Identity> identityOf(const CheckedPath &path);

// A record of files by name and identity, as text of a line each, and back.
QByteArray identitiesText(const QHash<QString, Identity> &files);
QHash<QString, Identity> identitiesFrom(const QByteArray &text);

// Removes a file the road wrote in the program folder, unless something
// else took its place since.
bool removeWritten(const CheckedPath &written);

// --- The program's own files ---------------------------------------------

// Whether a link at an own file's name may carry its writes elsewhere.
enum class OwnLink {
    Refused,        // never: the name holds the file itself
    OutsideFolder,  // to one file outside the program folder (settings kept on another disk)
};

// One of the program's own files at a name it gives (the sign-in wait, the
// settings file, the outboxes, the note database). Only the gate makes
// one, and only where that name holds no link (but one `link` allows) and
// no file of more than one name: a link or a second name planted there
// never carries a write into another file. The gate is passed again as the
// file is written or opened.
class OwnFile {
public:
    // The name the program gave.
    const QString &name() const { return m_name; }
    // The file read and written: the name, or the file an allowed link reaches.
    const QString &path() const { return m_path; }
    OwnLink link() const { return m_link; }

private:
    friend class Gate;
    OwnFile(QString name, QString path, OwnLink link) : m_name(std::move(name)), m_path(std::move(path)), m_link(link) {}

    QString m_name;
    QString m_path;
    OwnLink m_link;
};

// An own file, or why the gate refused it: in Turkish, naming the file.
class Owned {
public:
    bool ok() const { return m_file.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only for one that passed: asked of a refused one, it throws.
    const OwnFile &file() const { return m_file.value(); }
    const QString &refusal() const { return m_refusal; }

private:
    friend class Gate;
    std::optional<OwnFile> m_file;
    QString m_refusal;
};

Owned ownFile(const QString &path, OwnLink link = OwnLink::Refused);

// Writes an own file whole through a new file beside it that takes its
// place in one step (a link at the name is replaced, never followed). A new
// file gets `permissions`, one that is there keeps its own. Empty on
// success, else why in Turkish, which also goes to the log.
QString writeOwn(const OwnFile &file, const QByteArray &bytes, QFileDevice::Permissions permissions);
// The whole own file, at most `largest` bytes; nothing when it is missing,
// refused or larger.
std::optional<QByteArray> readOwn(const OwnFile &file, qint64 largest);

// The record of what roads wrote in the program folder: its file name there.
inline const QString kRecordName = QStringLiteral(".yazilanlar");

}  // namespace platform::shopfiles
