#pragma once

#include "core/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// First start: turns an empty or missing program folder into a working one.
namespace programsetup {

struct Setup {
    core::Result result;            // failed with the path when it could not be set up
    bool created = false;           // false when the folder was already set up
    QString firstManagerPassword;   // shown once when created
    // In a folder set up before: what was missing and was made (the print
    // database, the catalogue, media folders), said once.
    QStringList made;
};

// The main database file that `ip` points at in a new folder.
QString mainDatabaseName();

// Creates the settings file, the databases and the media folders when the
// folder has no settings file yet. The settings file is written last, so an
// interrupted first start is simply repeated. A folder with its settings
// file (one made by hand, or one a file was taken from) gets what a first
// start would have made besides the settings and the main database.
Setup ensureProgramFolder(const QString &folder);

// A database without any table (a new server database, typically) gets the
// shipped tables and a first manager; any other database is left alone.
Setup prepareEmptyDatabase(QSqlDatabase &database);

}  // namespace programsetup
