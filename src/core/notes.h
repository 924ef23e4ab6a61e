#pragma once

#include <QString>

#include <optional>

// The one free-text note kept in the note file ZELTO.mdb of the program
// folder: the first row of table `notlar`.
namespace notes {

inline const QString FileName = QStringLiteral("ZELTO.mdb");

// The note; nothing when the file is missing or unreadable or the table has
// no row.
std::optional<QString> read();

// Writes the note into the first row; a missing file is made first. False
// with the reason in Turkish when it could not be stored.
bool save(const QString &text, QString *error);

}  // namespace notes
