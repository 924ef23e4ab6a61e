#pragma once

#include "core/result.h"
#include "platform/programfolder.h"

#include <QString>

#include <optional>

// The one free-text note kept in the note file ZELTO.mdb of the program
// folder: the first row of table `notlar`.
namespace notes {

inline const QString FileName = platform::NotesFileName;

// The note; nothing when the file is missing or unreadable or the table has
// no row.
std::optional<QString> read();

// Writes the note into the first row; a missing file is made first. Failed
// with the reason in Turkish when it could not be stored.
core::Result save(const QString &text);

}  // namespace notes
