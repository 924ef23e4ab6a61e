#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Report templates by file name ("fis.fr3"): the program folder's
// `templates` folder first, then the copy shipped inside the program.
namespace report::templates {

// A bare file name: not empty, no folder part, no "." or "..".
bool isPlainName(const QString &fileName);

// The template's text; nothing, with a Turkish reason in *error, for a
// refused or missing name.
std::optional<QString> read(const QString &fileName, QString *error);

// Where the template editor saves a template; empty for a refused name.
QString userPath(const QString &fileName);

// The names of the report-engine templates (".fr3"), shipped and the program
// folder's own, sorted.
QStringList names();

}  // namespace report::templates
