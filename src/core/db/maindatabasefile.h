#pragma once

#include <QString>

// Whether a file chosen as the main database is one: a file that holds none
// of its tables would open, be given empty tables and lock every user out.
namespace maindatabase {

// Why the file at `path` cannot be the main database, in Turkish, or empty
// when it can. The file is read through SQLite, read-only: nothing is
// written to it or created beside it.
QString refusal(const QString &path);

}  // namespace maindatabase
