#pragma once

#include <QFileDevice>
#include <QString>

#include <functional>

// The shop's own files: the main database with its -wal, -shm and
// -journal, the print database and the catalogue with theirs, the settings
// file, the lock files of long writes beside the database, and the program
// folder itself as a place to write into. Every path a user gives (a
// chooser's result, a typed box, a settings key, a save target) passes
// refusal() before any code opens, copies or writes it: on Linux a close()
// of any descriptor of the database drops the till's locks, and a file
// written over one of them loses the shop's data. A file is compared by
// device and inode with links followed, since a hard link has a name of its
// own, and by its resolved name, for those SQLite makes and removes.
namespace platform::shopfiles {

// The main database the program has open (SQLite); empty for the server.
void setMainDatabase(const QString &path);
QString mainDatabase();
// Whether `path` reaches that database, by any name.
bool isMainDatabase(const QString &path);

enum class Use {
    Read,      // opened to be read, or copied from
    Write,     // written, replaced or made
    Database,  // taken as the main database: the live one may be taken again
};

// Why `path` may not be used so, in Turkish, naming the file and what it
// is; empty when it may. Looks at the files' names and identities only:
// nothing is opened.
QString refusal(const QString &path, Use use);

// Why a backup may not be written into `folder`: it is the program folder.
QString folderRefusal(const QString &folder);

// The path with every link followed, itself and the folders above it: the
// file a write reaches. A path that does not exist yet keeps its name.
QString resolved(const QString &path);

// Puts `newFile`, written in the target's folder, in the place of the file
// at `target` in one step, once the target passed refusal() for writing.
// Empty on success, else why in Turkish; `newFile` is left where it is on
// failure.
QString replaceWith(const QString &newFile, const QString &target);

// Writes a file for the user: refused as above; else `write` fills a new
// file in the target's folder (readable by the owner only until it is
// done), which gets `permissions` and then takes the target's place. A
// file is never truncated in place. `write` returns why it failed, or
// empty. Empty on success, else why in Turkish.
QString writeReplacing(const QString &path, const std::function<QString(const QString &newFile)> &write,
                       QFileDevice::Permissions permissions);

}  // namespace platform::shopfiles
