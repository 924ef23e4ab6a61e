#pragma once

#include "platform/shopfiles.h"

#include <QString>
#include <QStringList>

#include <optional>

// Report templates by file name ("fis.fr3"): the program folder's
// `templates` folder first, then the copy shipped inside the program.
namespace report::templates {

// A bare file name: not empty, no folder part, no "." or "..".
bool isPlainName(const QString &fileName);

// The template's text; nothing, with a Turkish reason in *error, for a
// refused or missing name, or a file the gate refuses. `userFile` gets
// which file of the program folder was read, none for the shipped copy.
std::optional<QString> read(const QString &fileName, QString *error,
                            std::optional<platform::shopfiles::Identity> *userFile = nullptr);

// Where the template editor saves a template, as the gate passes it: the
// editor's own file of that name, or the one it loaded (`loaded`) to change.
platform::shopfiles::Checked toSave(const QString &fileName,
                                    const std::optional<platform::shopfiles::Identity> &loaded);

// The names of the report-engine templates (".fr3"), shipped and the program
// folder's own, sorted.
QStringList names();

}  // namespace report::templates
