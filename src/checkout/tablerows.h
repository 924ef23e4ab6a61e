#pragma once

#include "core/db/database.h"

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
// The kitchen state of a line whose ticket a send is printing starts so
// (and names the send). A version reads it as sent: the send settling it
// as sent changes nothing another till loaded, where putting it back to
// wait does.
inline const QString kBeingPrinted = QStringLiteral("YAZDIRILIYOR");
bool isBeingPrinted(const QString &state);

inline const QString kSendPrinting =
    QStringLiteral("Bu masanın mutfak fişi başka kasada yazdırılıyor; fiş çıkınca yeniden deneyin.");
inline const QString kSendLeft = QStringLiteral(
    "Bu masanın mutfağa gönderilirken yarıda kalmış satırları var; yeniden deneyin: önce bu satırların mutfağa "
    "yeniden gönderilip gönderilmeyeceği sorulacak.");
// Why a table's rows cannot be billed, cancelled, moved or merged now: a
// send of a running program is printing some of them (kSendPrinting), or
// one cut off left them marked and the waiter has not been asked about them
// yet (kSendLeft), so they may not have reached their kitchen. Empty when
// no send has them; nothing, with *error, when the database did not
// answer. Read inside the road's transaction, once its rows are locked.
std::optional<QString> sendsInTheWay(const QSqlDatabase &database, const Rows &rows, QString *error);

// The version of the rows read with versionColumns() in front, in any order;
// empty for an order without rows.
class Version {
public:
    void add(const QSqlQuery &query);
    void add(const QVariantList &row);
    QString text() const;

private:
    QStringList m_rows;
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

// A loaded order's rows in a write batch: held against other tills'
// writers and read, then checked against the version loaded, then removed.
class LoadedRows {
public:
    LoadedRows(Rows rows, QString loaded);

    // Queues the lock of the rows' table and the read of the order's rows.
    bool read(db::WriteBatch &batch);
    // Once the batch has sent the read.
    Check check() const;
    // The opening time of the last row read.
    QString openedAt() const;
    // The kitchen states of the rows read that a send is printing.
    QStringList beingPrinted() const;
    // Queues the removal of the order's rows.
    bool remove(db::WriteBatch &batch) const;
    const Rows &rows() const { return m_rows; }

private:
    Rows m_rows;
    QString m_loaded;
    QList<QVariantList> m_stored;
};

}  // namespace checkout::tablerows
