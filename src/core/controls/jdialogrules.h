#pragma once

#include <QString>
#include <QStringList>

// Conversions of the dialog wrapper that need no window.
namespace jdialog {

// Qt name filters from "description|pattern|description|pattern"; a ":"
// separates parts as "|" does, patterns within one part are split by ";".
QStringList NameFilters(const QString &filter);

// " txt " -> ".txt"; ".txt" stays; blanks alone give empty text.
QString NormalizeDefExt(const QString &extension);

// The path up to and including its last separator; empty without one.
QString GetFolderFromPath(const QString &filePath);

// The folder with a separator at its end.
QString WithTrailingSeparator(const QString &folder);

}  // namespace jdialog
