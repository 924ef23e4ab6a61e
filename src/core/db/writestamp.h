#pragma once

#include "core/db/database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// The write stamps of the products (db/schema/32-stamps.sql). Every write to
// a row of `urunler` raises the row's stamp, and a write of a price column
// the stamp of that price: the database does it, so no writer can forget
// it. A reader notes a mark before it reads, and later asks for what was
// written or removed from that mark on, instead of reading every product
// again; a long write puts a price back only where the price's stamp is
// still the one the write left.
namespace db::stamp {

// The stamp of the row, written by every write of it.
inline const QString kRow = QStringLiteral("damga");

// The stamp of a price column ("satis" → "satisdamga").
QString of(const QString &column);

// Gives a main database made before the stamps its columns, tables and
// triggers, in one transaction, keeping every row; true where it has them
// (or holds no products table yet: it is made with them). A login that may
// not change the tables leaves the database as it is: false with *error.
bool ensure(QSqlDatabase &database, QString *error = nullptr);

// Taken before a read: every row written or removed after it, or by a
// write the read could not yet see, has a stamp at or above the mark.
std::optional<qint64> mark(const QSqlDatabase &database, QString *error = nullptr);

// The statement that reads `columns` (a SELECT's list) of the products of
// `urunler` written from the mark on, each once, in any order; found
// through an index, not by reading every product.
Bound selectWritten(const QSqlDatabase &database, const QString &columns, qint64 mark);

// The numbers of the products written, and of those removed, from the mark
// on. A number in both was removed and added again: the larger stamp came
// last (each with its stamp).
struct Stamped {
    qint64 no;
    qint64 stamp;
};
std::optional<QList<Stamped>> written(const QSqlDatabase &database, qint64 mark, QString *error = nullptr);
std::optional<QList<Stamped>> removed(const QSqlDatabase &database, qint64 mark, QString *error = nullptr);

// For a writer that stamps the rows it writes in its own statements (a long
// write: no trigger runs for its rows): the stamp to set, as an SQL
// expression with its bound values, taken inside the write's transaction
// for its next statement that writes products. A statement that sets the
// row stamp is trusted with the stamps of the prices it writes: it must set
// them too, and only to this stamp (or, taking a write back, to the stamp a
// price had). On the server it is the transaction's own, the same for all
// its statements (one that writes a row the transaction wrote already is
// stamped by the database, to the same stamp); on SQLite a new one for each
// statement.
std::optional<Bound> own(QSqlDatabase &database, QString *error = nullptr);

// On the server: forgets the transactions that stamped their own rows but
// the newest one, which answers alone for every reader whose mark is at or
// below any of them. Run at each open of the database; nothing to do on
// SQLite. False with *error when the database refused.
bool sweepOwn(QSqlDatabase &database, QString *error = nullptr);

}  // namespace db::stamp
