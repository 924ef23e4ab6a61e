#pragma once

#include "core/db/database.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class WriteBatch;
}

namespace checkout {
struct OrderContext;
}

// The stored lines of an open order: a table of the map (masalar) or a
// waiting delivery or takeaway order (paket, gelal). What a till loaded of
// them is kept as a version: a save, a cancel or a posting of the order goes
// ahead only while the rows are as that till loaded them, so two tills never
// double, drop or post one order's lines twice.
namespace checkout::tablerows {

inline const QString kTableRows = QStringLiteral("masalar");

// Where an open order keeps its lines: the table of the rows and their masa.
struct Rows {
    QString table;
    QString key;

    bool isTable() const { return table == kTableRows; }
};

// A table of the map.
Rows tableRows(const QString &table);

// The rows the sale's order was loaded from, whose version it carries: a
// table of the map, or a waiting delivery or takeaway order loaded back to
// be changed or paid; none for any other sale.
std::optional<Rows> loadedRows(const OrderContext &order);

inline const QString kChangedElsewhere = QStringLiteral("Masa başka bir kasada değişti, yeniden yükleyin");
inline const QString kOrderChangedElsewhere = QStringLiteral("Sipariş başka bir kasada değişti, yeniden yükleyin");
// The refusal of a write whose order changed since it was loaded.
const QString &changedElsewhere(const Rows &rows);

// The columns a version covers, to lead a SELECT on the rows: whatever a
// save, a move or a merge changes, and each line's kitchen state: a till
// that loaded a line as waiting never writes it back as waiting once another
// till sent it. The bill mark is left out: printing the bill does not change
// the order. Each is read as text, so a version reads the same whichever way
// its rows come.
QString versionColumns();
inline constexpr int kVersionColumns = 13;
// Where the opening time and the kitchen state stand among them.
inline constexpr int kOpenedAtColumn = 7;
inline constexpr int kKitchenStateColumn = 12;

// The kitchen state of a line sent to its kitchen.
inline const QString kSent = QStringLiteral("HAZIRLANDI");

inline const QString kSendPrinting =
    QStringLiteral("Bu masanın mutfak fişi başka kasada yazdırılıyor; fiş çıkınca yeniden deneyin.");
inline const QString kSendLeft = QStringLiteral(
    "Bu masanın mutfağa gönderilirken yarıda kalmış satırları var; yeniden deneyin: önce bu satırların mutfağa "
    "yeniden gönderilip gönderilmeyeceği sorulacak.");

// The read of the kitchen marks (checkout/kitchenmark.h) on a table's
// rows, each with whether the program of its send is gone; and why the
// rows cannot be billed, cancelled, moved, merged or sent again now, from
// what it gave: a send of a running program is printing some of them
// (kSendPrinting), or one cut off left them marked and the waiter has not
// been asked about them yet (kSendLeft), so they may not have reached
// their kitchen. Empty when no send has them, and for rows of no table.
db::Bound marksRead(const QSqlDatabase &database, const Rows &rows);
QString inTheWay(const QList<QVariantList> &marks);
// The same, read inside the road's transaction once its rows are locked;
// nothing, with *error, when the database did not answer.
std::optional<QString> sendsInTheWay(const QSqlDatabase &database, const Rows &rows, QString *error);

// The read of how many lines of any order a send that was cut off left
// marked (one row, one column): a road to the kitchen asks the waiter
// about them once it is done.
db::Bound leftSendsCount(const QSqlDatabase &database);

// The version of the rows read with versionColumns() in front, in any order;
// empty for an order without rows. A kitchen mark counts as sent: the send
// settling it as sent changes nothing another till loaded, where putting it
// back to wait does. The server computes the same text from the stored
// rows (LoadedRows::guard).
class Version {
public:
    void add(const QSqlQuery &query);
    void add(const QVariantList &row);
    QString text() const;

private:
    QList<QByteArray> m_rows;
};

// The version of the order's rows as they are stored now; *openedAt gets
// the opening time of the last row read, when asked.
std::optional<QString> storedVersion(const QSqlDatabase &database, const Rows &rows, QString *error,
                                     QString *openedAt = nullptr);

// Gone: the order had rows when it was loaded and has none now (paid,
// cancelled, or moved to another table).
enum class Check { Unchanged, Changed, Gone };

// The read of the order's rows that storedVersion() runs, for a caller that
// sends it in a batch, and the check of the rows it gave.
db::Bound versionRead(const db::Dialect &dialect, const Rows &rows);
Check checkOf(const QList<QVariantList> &rows, const QString &loaded);

// Whether a batch stopped at a guard (LoadedRows::guard, a write owner
// taken in the batch) rather than on a failure of the database: on the
// server the guard's statement failed; on SQLite it stopped the caller with
// no statement failed.
bool stoppedByGuard(const db::WriteBatch &batch);

// A loaded order's rows in a write batch: held against other tills'
// writers and read, then checked against the version loaded, then removed.
class LoadedRows {
public:
    LoadedRows(Rows rows, QString loaded);

    // Queues the lock of the rows' table, the read of the order's rows and
    // of a table's kitchen marks (marksRead()).
    bool read(db::WriteBatch &batch);
    // Lets the batch go on only while the rows are as loaded and no send
    // has lines of them marked, so that the writes that follow go in the
    // same message: on the server a statement that fails the batch
    // otherwise; on SQLite, whose statements run as they are added, the
    // answer of the reads at once (false: the caller stops). Either way
    // check() and sendsInTheWay() then tell why.
    bool guard(db::WriteBatch &batch);
    // Once the batch has sent the reads.
    Check check() const;
    QString sendsInTheWay() const;
    // The opening time of the last row read.
    QString openedAt() const;
    // Queues the removal of the order's rows.
    bool remove(db::WriteBatch &batch) const;
    const Rows &rows() const { return m_rows; }

private:
    Rows m_rows;
    QString m_loaded;
    QList<QVariantList> m_stored;
    QList<QVariantList> m_marks;
};

}  // namespace checkout::tablerows
