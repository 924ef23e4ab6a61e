#pragma once

#include "core/result.h"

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

// Copies a file byte for byte under a temporary name beside the target,
// checks the copy against the source and only then puts it in the target's
// place, so a failure leaves the older file as it was. Empty on success,
// else the reason in Turkish. A copy that `stopped` ends halfway leaves
// nothing behind.
QString copyChecked(const QString &source, const QString &target, QFileDevice::Permissions permissions,
                    const std::function<bool()> &stopped = {});

// A copy that cannot be made fails, naming the file and why in Turkish.

// Copies a live SQLite database: committed rows still in its write-ahead log
// are included, a write transaction still open elsewhere is not. An older
// target is replaced only by a copy that passed its check.
core::Result copySqlite(const QString &source, const QString &target);

// Dumps the server database the settings name (veritabani = 2) with pg_dump.
core::Result dumpServer(const QString &target);

// The main database as the settings name it: the SQLite file at `ip`, or the
// server database.
core::Result copyMainDatabase(const QString &target);

// The copy made before bulk deletions, in the program folder:
// "zelto" + ddMMyyyyHHmmss + ".ocx" (".sql" for a server dump).
QString deletionCopyPath(const QDateTime &moment);

struct Item {
    enum class Kind { Database, MainDatabase, File, SettingsFile };
    Kind kind;
    QString source;  // shown to the user
    QString target;
};

// The files a backup into location copies, in order: the print database,
// the program file, the settings file, the main database.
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
