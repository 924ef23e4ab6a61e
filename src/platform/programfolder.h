#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace platform {

// Files and folders of the program folder.
inline const QString SettingsFileName = QStringLiteral("ZELTO.dll");
inline const QString PrintDatabaseFileName = QStringLiteral("ZELTO.ocx");
inline const QString CatalogueFileName = QStringLiteral("barcode.data");
// The note database, and the outboxes of the payment terminal and the
// e-archive program: SQLite files the program holds open while it uses them.
inline const QString NotesFileName = QStringLiteral("ZELTO.mdb");
inline const QString TerminalOutboxFileName = QStringLiteral("Paycell.mdb");
inline const QString EArchiveOutboxFileName = QStringLiteral("fatura.mdb");
inline const QString TemplatesFolderName = QStringLiteral("templates");

// The writable data folder of the program: settings, databases, templates,
// media.
QDir programFolder();
void setProgramFolder(const QString &path);

// Makes the folder, and those above it that are missing, for the program's
// user alone (read, write, enter: 0700) whatever the umask; a folder there
// already becomes the user's alone too where the user may change it. The
// program folder and the folders in it: nobody else may swap templates,
// pictures or slides, nor remove the lock of a running write. False when
// the folder is not there afterwards.
bool makePrivateFolder(const QString &path);

// --dir PATH on the command line, else DALVEX_DIR, else ~/DALVEXPOS.
QString resolveProgramFolder(const QStringList &arguments);

// Where exports go: the user's Desktop, made when it is missing; home when
// it cannot be made.
QString desktopFolder();
// The message of an export; where it speaks of the Desktop ("MASAÜSTÜNE",
// "masaüstüne") and the file is not there (the till has no Desktop folder),
// it goes on to say where the file went.
QString exportMessage(const QString &message, const QString &writtenPath);

// A folder written the Windows way ("C:\\aktar\\", "c:\\Program Files\\Orvesk"):
// on Windows as it stands; elsewhere the root of drive C: is `driveC`, so it
// is that folder's subfolder of the same names. Any other text is a path of
// this system and stays as it is.
QString driveCFolder(const QString &folder, const QString &driveC);

// A file name made from data (a person's name): only the name's own
// characters, with those that part or climb folders or that file systems
// refuse (/ \ : * ? " < > | and control characters) left out, and no dot or
// blank at either end. Empty when nothing is left.
QString fileNameFrom(const QString &text);

// Joins a name taken from data onto a folder; empty when the result would
// leave the folder (absolute names, drive letters, climbing out with "..").
QString pathInside(const QString &folder, const QString &name);

}  // namespace platform
