#pragma once

#include <QString>

// Whether a file is the main database: one that holds none of its tables,
// or no user, would open, be given the program's tables and lock every user
// out. One rule for every door: the start, the problem dialog's picker, the
// settings screen's picker and its typed path.
namespace maindatabase {

// Why the file at `path` cannot be the main database, in Turkish, or empty
// when it can: it must hold the tables yetki, urunler and satislar and at
// least one user. Another of the shop's own files (the print database, a
// journal of the database) is refused by the file gate before it is opened
// at all; the file is read through SQLite, read-only: nothing is written to
// it or created beside it.
QString refusal(const QString &path);

}  // namespace maindatabase
