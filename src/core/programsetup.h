#pragma once

#include "core/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Setting up the program folder at a start: a new folder becomes a working
// one; in a folder that holds any of the shop's files only what is missing
// is made. No start removes or replaces a file that is there.
namespace programsetup {

struct Setup {
    core::Result result = core::Result::done();  // failed with the path when it could not be set up
    bool created = false;           // false when the folder was already set up
    QString firstManagerPassword;   // shown once when created
    // In a folder set up before: what was missing and was made (the print
    // database, the catalogue, media folders), said once.
    QStringList made;
    // What became of a settings file that was missing or cannot serve, said
    // once; empty when it is as it was.
    QString settingsNote;
};

// The main database file that `ip` points at in a new folder.
QString mainDatabaseName();

// A folder that is missing or holds nothing but what a start makes (empty
// media folders, the print database, the catalogue, the shipped files) is
// new: it gets the settings file, the main database with a first manager,
// and the rest; the settings file is written last, so an interrupted first
// start is simply repeated. Any other folder is the shop's: the parts it
// lacks are made, each a new file, and nothing there is changed. There a
// missing settings file is made anew with the defaults (the main database
// DALVEXPOS.db of the folder); one that cannot serve (empty, a folder, a
// link to nothing) is left as it is and the run uses a stand-in with the
// defaults. Either is told in `settingsNote`.
Setup ensureProgramFolder(const QString &folder);

// A database without any table (a new server database, typically) gets the
// shipped tables and a first manager; any other database is left alone.
Setup prepareEmptyDatabase(QSqlDatabase &database);

}  // namespace programsetup
