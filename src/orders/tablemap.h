#pragma once

#include "checkout/saleline.h"
#include "core/result.h"
#include "platform/money.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace checkout {
class SaleSession;
}
namespace checkout::tablerows {
struct Rows;
}

// The table map: 245 tables in five regions of 49, their names, the open
// orders shown on them, and moving, merging and loading their orders.
namespace orders::tablemap {

inline constexpr int kRegions = 5;
inline constexpr int kTablesPerRegion = 49;

// Names from settings section MASA; empty when not set.
QString tableName(int table);
// The number a table is known by: its box index + 1.
int tableNumber(int table);
// What names a table on its box, its order, its bill and its kitchen
// tickets: its name, or "MASA" and its number while it has none.
QString tableLabel(int table);
QString regionName(int region);
// A region's tab caption: its name, or the design's caption ("BAHÇE",
// "SALON", "KAT 1" …) while it has none.
QString regionLabel(int region);
// A typed name as it is stored and shown: Turkish capitals ("i" → "İ").
QString storedName(const QString &typed);
void renameTable(int table, const QString &typed);
void renameRegion(int region, const QString &typed);

// What an occupied box shows of its order.
struct OpenTable {
    QString waiter;         // garson
    QString openedAt;       // saat, "HH:mm:ss"
    bool billPrinted = false;  // every line's hesapfisi is set
    Money total;            // sum of toplam
};

// The open orders of the map's tables by table number; rows of other
// numbers (counter kitchen orders) are left out.
std::optional<QMap<int, OpenTable>> openTables(const QSqlDatabase &database, QString *error);

// Minutes from the opening time to now; an order opened before midnight
// counts on into the next day.
int minutesOpen(const QString &openedAt, const QTime &now);

// The four lines of an occupied box: name, minutes, waiter, total.
QString occupiedText(const QString &name, const OpenTable &table, const QTime &now);

// One stored line of an open order: a table's, or a waiting delivery or
// takeaway order's.
struct TableLine {
    QString barcode;
    QString name;
    std::optional<Quantity> quantity;  // miktar; empty when not stored as a number
    Money price;
    Money total;
    Money cost;
    QString productNo;
    QString vatRate;
    QString group;
    QString state;        // durum
    QString preparation;  // hazirlanis
    QString note;         // Not
    QString waiter;
    QString receiptNumber;  // fisno
    QString customer;     // musteri
    QString customerNo;   // musterino
    QString address;      // adres, of a delivery or takeaway order
};

// The order's lines as stored, oldest first; *version gets what the till
// loaded of them, for the order's save, cancel and posting
// (checkout/tablerows.h).
std::optional<QList<TableLine>> storedLines(const QSqlDatabase &database, const checkout::tablerows::Rows &rows,
                                            QString *error, QString *version = nullptr);
// A table's lines.
std::optional<QList<TableLine>> linesOf(const QSqlDatabase &database, int table, QString *error,
                                        QString *version = nullptr);

// What a touch of a table reads, in one statement: its lines, their
// version, the waiter a free table takes (the only one, when there is
// exactly one), and whether a send cut off waits for the waiter's answer.
struct TableRead {
    QList<TableLine> lines;
    QString version;
    QString onlyWaiter;
    QString openedAt;  // saat: the time the order on the table was opened; empty for a free table
    // Lines of any order a send left marked (kitchen::leftSends()): asked
    // about before the table is loaded, which then reads it again.
    bool leftSends = false;
};
std::optional<TableRead> readTable(const QSqlDatabase &database, int table, QString *error);

// A stored line as the sale shows it again: unit "ADET", stock and note "0",
// marked as one the kitchen has unless it still waits for its ticket; it is
// line `row` of the lines loaded.
checkout::SaleLine saleLineOf(const TableLine &stored, int row);

// The lines of an order as the sale loads them, and what the sale keeps of
// them to tell its own changes from the others' (OrderContext::LoadedLines).
QList<checkout::SaleLine> saleLinesOf(const QList<TableLine> &stored);

// Two lines of an order that would be stored alike: product, name,
// quantity, price, note and kitchen.
bool sameStoredLine(const checkout::SaleLine &one, const checkout::SaleLine &other);

inline const QString kTargetOccupied = QStringLiteral("AKTARMAK İSTEDİĞİNİZ MASA DOLU BOŞ MASA SEÇİNİZ");

// Moves the order of one table onto a free one, in one transaction that
// keeps other tills' writers of the tables waiting; refused with
// kTargetOccupied when the other table has lines.
core::Result moveTable(QSqlDatabase &database, int from, int to);

// Puts the lines of one table under another, in one transaction; they take
// the date, receipt number, opening time and waiter of the other table's
// first line. Onto a free table the lines keep their own.
core::Result mergeTables(QSqlDatabase &database, int from, int to);

// Marks every line of the table as billed; a step of the bill's transaction.
bool markBilled(QSqlDatabase &database, int table, QString *error);

// Puts a table's order on the sale: the lines as the kitchen has them, the
// table as the order (sale kind "MASA", reopened, customer "MASA", the time
// it was opened), and the table's waiter as the chosen staff; a free table
// takes the only waiter when there is one.
void loadTable(checkout::SaleSession &sale, int table, const TableRead &read);

// Another table of the map that holds every one of `lines` (as a till
// loaded them from `table`) still under the table's name `caption`: where
// another till moved or merged them. Empty when none does.
std::optional<int> tableHolding(const QSqlDatabase &database, const QList<checkout::SaleLine> &lines, int table,
                                const QString &caption, QString *error);

}  // namespace orders::tablemap
