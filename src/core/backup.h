#pragma once

#include "core/result.h"
#include "platform/shopfiles.h"

#include <QDateTime>
#include <QFileDevice>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Copies of the installation's files: the backup to a chosen volume or
// folder, and the copy of the main database before bulk deletions. Every
// database copy is a consistent copy of the live database, checked after it
// was written, and readable by the program's user only.
namespace backup {

// The folder a backup writes into, at the root of the chosen volume or
// inside the chosen folder.
inline constexpr QLatin1String FolderName("DUVEVEROZ-Eraro");

// A copy that cannot be made fails, naming the file and why in Turkish; the
// target passes the gate for writing with `place` (platform/shopfiles.h), and
// an older target is replaced only by a copy that passed its check.

// Copies a live SQLite database: committed rows still in its write-ahead log
// are included, a write transaction still open elsewhere is not.
core::Result copySqlite(const QString &source, const QString &target,
                        const platform::shopfiles::Place &place = platform::shopfiles::Place::userChosen());

// Dumps the server database the settings name (veritabani = 2) with pg_dump.
core::Result dumpServer(const QString &target,
                        const platform::shopfiles::Place &place = platform::shopfiles::Place::userChosen());

// The main database as the settings name it: the SQLite file at `ip`, or the
// server database.
core::Result copyMainDatabase(const QString &target,
                              const platform::shopfiles::Place &place = platform::shopfiles::Place::userChosen());

// The copy made before bulk deletions, in the program folder:
// "zelto" + ddMMyyyyHHmmss + ".ocx" (".sql" for a server dump), a new file
// of its own there.
QString deletionCopyPath(const QDateTime &moment);
core::Result copyBeforeDeletion(const QDateTime &moment);

struct Item {
    enum class Kind { Database, MainDatabase, File, SettingsFile };
    Kind kind;
    QString source;  // shown to the user
    QString target;
};

// The files a backup into location copies, in order: the print database,
// the program file and its sheet reader, the settings file, the main
// database.
QList<Item> plan(const QString &location);

// Copies every item of the plan; progress is told each item before it is
// copied. Fails when any item failed, naming each one. A location that is
// missing (a drive taken out) or too full is refused before anything is
// copied, and told again if it happens while copying. Every message leads
// with "Yedekleme tamamlanamadı.".
core::Result run(const QString &location, const std::function<void(const Item &)> &progress = {});

// Why `needed` bytes do not fit into the `available` bytes of the backup's
// volume, in Turkish; empty when they fit.
std::optional<QString> spaceProblem(qint64 needed, qint64 available);

}  // namespace backup
