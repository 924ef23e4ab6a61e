/*
 * Keeps the table map on the rows of masalar. A table is open while rows carry its number in masa,
 * so moving and merging only rewrite columns of those rows, under a lock and in one transaction.
 * readTable collects a table's lines, version and opening time in one query, and loadTable puts
 * them on the sale and into its order context, where a later reload finds what this till had
 * loaded. Tables are numbered from 0 in the code and the rows, and from 1 on the screen.
 */
#include "orders/tablemap.h"

#include "checkout/salesession.h"
#include "checkout/salesscreenrules.h"
#include "checkout/tablerows.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/db/statements.h"
#include "orders/kitchen.h"
#include "orders/tableorders.h"
#include "platform/money.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace orders::tablemap {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
const QString kLineBreak = QStringLiteral("\r\n");
const QString kTableCustomer = QStringLiteral("MASA");
const QString kLoadedUnit = QStringLiteral("ADET");
// The regions' captions until the shop names them: a tab with no caption
// cannot be told from the next.
const QStringList kRegionCaptions{QStringLiteral("BAHÇE"), QStringLiteral("SALON"), QStringLiteral("KAT 1"),
                                  QStringLiteral("KAT 2"), QStringLiteral("KAT 3")};
// Given to each loaded line as stock and as kitchen note. The stored note is not carried to the
// sale line, so a note other than this one counts as an edit in sameStoredLine.
const QString kLoadedNote = QStringLiteral("0");

QString readName(const QString &key)
{
    return ayarmodul::ReadSetting(settings::section::Tables, key, ayarmodul::SettingsFile());
}

void writeName(const QString &key, const QString &typed)
{
    ayarmodul::WriteSetting(settings::section::Tables, key, storedName(typed), ayarmodul::SettingsFile());
}

// masa is read as text and then as a number: " 7 " gives 7, while a word, a blank or a number
// outside 0 to kTableCount - 1 gives nothing and the callers skip the row.
std::optional<int> tableNumberOf(const QVariant &masa)
{
    bool ok = false;
    const int table = masa.toString().trimmed().toInt(&ok);
    if (!ok || table < 0 || table >= kTableCount)
        return std::nullopt;
    return table;
}

QString tableKey(int table)
{
    return QString::number(table);
}

}  // namespace

QString tableName(int table)
{
    return readName(settings::key::TableName(table));
}

int tableNumber(int table)
{
    return table + 1;
}

// Table 4 without a name of its own becomes "MASA 5"; a name of blanks counts as none.
QString tableLabel(int table)
{
    const QString name = tableName(table).trimmed();
    return name.isEmpty() ? QStringLiteral("%1 %2").arg(kTableCustomer).arg(tableNumber(table)) : name;
}

QString regionName(int region)
{
    return readName(settings::key::TableArea(region));
}

QString regionLabel(int region)
{
    const QString name = regionName(region).trimmed();
    return name.isEmpty() ? kRegionCaptions.value(region) : name;
}

QString storedName(const QString &typed)
{
    return trtext::upperProductName(typed);
}

void renameTable(int table, const QString &typed)
{
    writeName(settings::key::TableName(table), typed);
}

void renameRegion(int region, const QString &typed)
{
    writeName(settings::key::TableArea(region), typed);
}

std::optional<QMap<int, OpenTable>> openTables(const QSqlDatabase &database, QString *error)
{
    QSqlQuery query(database);
    // One row per table. MIN over hesapfisi makes a table billed only when each of its lines is
    // marked: marks of 1, 1 and 0 give 0, so an unmarked line added after the bill clears the
    // sign. NULL counts as 0. The earliest saat is the opening time.
    if (!db::exec(query, QStringLiteral("SELECT masa, MAX(garson), MIN(saat), MIN(COALESCE(hesapfisi, 0)), SUM(toplam)"
                                        " FROM masalar GROUP BY masa"), {}, error))
        return std::nullopt;
    QMap<int, OpenTable> tables;
    while (query.next()) {
        const std::optional<int> table = tableNumberOf(query.value(0));
        if (!table)
            continue;
        OpenTable open;
        open.waiter = query.value(1).toString().trimmed();
        open.openedAt = query.value(2).toString().trimmed();
        open.billPrinted = query.value(3).toInt() != 0;
        open.total = Money::fromStored(query.value(4).toDouble());
        tables.insert(*table, open);
    }
    return tables;
}

// Counts minutes on the clock without a date, so the result lies between 0 and 1439. Opened at
// 23:50 and asked at 00:10 it gets 10 - 1430 = -1420, and a day added makes 20. A time that cannot
// be read gives 0.
int minutesOpen(const QString &openedAt, const QTime &now)
{
    const QTime opened = QTime::fromString(openedAt.left(8), QStringLiteral("HH:mm:ss"));
    if (!opened.isValid())
        return 0;
    int minutes = (now.hour() * 60 + now.minute()) - (opened.hour() * 60 + opened.minute());
    if (minutes < 0)
        minutes += kMinutesPerDay;
    return minutes;
}

QString occupiedText(const QString &name, const OpenTable &table, const QTime &now)
{
    return trtext::isolated(name) + kLineBreak + QString::number(minutesOpen(table.openedAt, now)) + QStringLiteral("  Dakika")
           + kLineBreak + trtext::isolated(table.waiter) + kLineBreak + table.total.text(QStringLiteral("##0.00"))
           + QStringLiteral(" TL");
}

namespace {

// The columns of a stored line after the version's, in TableLine's order.
const QString kLineColumns = QStringLiteral("barkod, urun, miktar, fiyat, toplam, gelis, urunno, kdv, grub, durum,"
                                            " hazirlanis, \"Not\", garson, fisno, musteri, musterino, %1");

// NULL fills the address place for a table, so the column count and lineAt's index 16 hold for
// each kind of order.
QString lineColumns(const checkout::tablerows::Rows &rows)
{
    // Only the waiting delivery and takeaway orders keep an address.
    return kLineColumns.arg(rows.isTable() ? QStringLiteral("NULL") : QStringLiteral("adres"));
}

// The stored line whose version columns start at `first`.
TableLine lineAt(const QSqlQuery &query, int first)
{
    // Columns are numbered from the first one after the version's. `first` is 0 in storedLines, 1
    // in tableHolding, where masa comes before, and 4 in readTable.
    const auto value = [&query, first](int column) {
        return query.value(first + checkout::tablerows::kVersionColumns + column);
    };
    TableLine line;
    line.barcode = value(0).toString().trimmed();
    line.name = value(1).toString().trimmed();
    if (!value(2).isNull())
        line.quantity = Quantity::fromStored(value(2).toDouble());
    line.price = Money::fromStored(value(3).toDouble());
    line.total = Money::fromStored(value(4).toDouble());
    line.cost = Money::fromStored(value(5).toDouble());
    // A NULL number can turn into "0" as text, so it is tested first and gives an empty text.
    line.productNo = value(6).isNull() ? QString() : value(6).toString();
    line.vatRate = value(7).toString();
    line.group = value(8).toString();
    line.state = value(9).toString().trimmed();
    line.preparation = value(10).toString();
    line.note = value(11).toString();
    line.waiter = value(12).toString().trimmed();
    line.receiptNumber = value(13).toString();
    line.customer = value(14).toString();
    line.customerNo = value(15).toString();
    line.address = value(16).toString();
    return line;
}

}  // namespace

// The lines come in insertion order, and their position becomes storedRow in saleLinesOf. The
// version is built from the same rows in the same pass, so the two cannot disagree; it is skipped
// when `version` is null. An order with no rows gives an empty list, a failed read gives nothing.
std::optional<QList<TableLine>> storedLines(const QSqlDatabase &database, const checkout::tablerows::Rows &rows,
                                            QString *error, QString *version)
{
    // The table comes from the program (masalar, paket, gelal), never from input.
    db::Statement read(database, QStringLiteral("SELECT ") + checkout::tablerows::versionColumns() + QStringLiteral(", ")
                                     + lineColumns(rows) + QStringLiteral(" FROM ") + rows.table
                                     + QStringLiteral(" WHERE masa = ? ORDER BY ")
                                     + db::Dialect::of(database).insertionOrder());
    if (!read.exec({rows.key}, error))
        return std::nullopt;
    QList<TableLine> lines;
    checkout::tablerows::Version loaded;
    while (read.query().next()) {
        loaded.add(read.query());
        lines.append(lineAt(read.query(), 0));
    }
    if (version)
        *version = loaded.text();
    return lines;
}

std::optional<QList<TableLine>> linesOf(const QSqlDatabase &database, int table, QString *error, QString *version)
{
    return storedLines(database, checkout::tablerows::tableRows(tableKey(table)), error, version);
}

// One statement brings the waiter count, left_sends and the lines, so they come from the same read
// even while other tills write.
std::optional<TableRead> readTable(const QSqlDatabase &database, int table, QString *error)
{
    // One row of the waiters' count joined to the table's lines: a free
    // table gives that row alone, its line columns empty.
    const checkout::tablerows::Rows rows = checkout::tablerows::tableRows(tableKey(table));
    // Its values are bound first, because its SQL stands inside the staff query ahead of the two
    // other placeholders.
    const db::Bound left = checkout::tablerows::leftSendsCount(database);
    db::Statement read(database,
                       QStringLiteral("SELECT staff.waiters, staff.waiter, staff.left_sends, line.masa, ")
                           + checkout::tablerows::versionColumns() + QStringLiteral(", ") + lineColumns(rows)
                           + QStringLiteral(" FROM (SELECT COUNT(*) AS waiters, MAX(ad) AS waiter, (%1) AS left_sends"
                                            " FROM yetki WHERE yetki = ?) staff LEFT JOIN masalar line ON line.masa = ?"
                                            " ORDER BY line.")
                                 .arg(left.sql)
                           + db::Dialect::of(database).insertionOrder());
    if (!read.exec(left.values + QVariantList{checkout::kWaiterRole, rows.key}, error))
        return std::nullopt;
    constexpr int kFirstLineColumn = 4;
    TableRead result;
    checkout::tablerows::Version loaded;
    while (read.query().next()) {
        // The staff columns repeat on each row. onlyWaiter is set just for a count of 1, since
        // among several waiters MAX(ad) would merely name the last in sort order.
        if (read.query().value(0).toInt() == 1)
            result.onlyWaiter = read.query().value(1).toString();
        result.leftSends = read.query().value(2).toInt() > 0;
        if (read.query().value(3).isNull())
            continue;
        QVariantList version;
        for (int column = 0; column < checkout::tablerows::kVersionColumns; ++column)
            version << read.query().value(kFirstLineColumn + column);
        loaded.add(version);
        // Overwritten by each row, so the last line's time stands for the table; mergeTables gives
        // the moved lines the target's time, which keeps the table on one opening time.
        result.openedAt = version.value(checkout::tablerows::kOpenedAtColumn).toString().trimmed();
        result.lines.append(lineAt(read.query(), kFirstLineColumn));
    }
    result.version = loaded.text();
    return result;
}

// `row` is the line's index in LoadedLines, or -1 for a line built just to be compared. The one
// stored price serves as both unit and list price, and an unset quantity becomes a default
// Quantity.
checkout::SaleLine saleLineOf(const TableLine &stored, int row)
{
    checkout::SaleLine line;
    line.barcode = stored.barcode;
    line.name = stored.name;
    line.quantity = stored.quantity.value_or(Quantity());
    line.unitPrice = stored.price;
    line.listPrice = stored.price;
    line.lineTotal = stored.total;
    line.cost = stored.cost;
    line.productNo = stored.productNo;
    line.vatRate = stored.vatRate;
    line.group = stored.group;
    line.stockOnHand = kLoadedNote;
    line.kitchenNote = kLoadedNote;
    line.unit = kLoadedUnit;
    line.preparation = stored.preparation;
    // A line whose ticket did not print still waits, and prints at the next send.
    line.kitchenState = stored.state == kitchen::kWaiting ? QString() : checkout::kKitchenHasIt;
    line.storedRow = row;
    return line;
}

QList<checkout::SaleLine> saleLinesOf(const QList<TableLine> &stored)
{
    QList<checkout::SaleLine> lines;
    lines.reserve(stored.size());
    for (qsizetype row = 0; row < stored.size(); ++row)
        lines.append(saleLineOf(stored[row], int(row)));
    return lines;
}

// Kitchen state, totals, cost and stored row are left out, so a line whose kitchen state alone
// changed in the meantime is still the same line and an edit of it can be repeated.
bool sameStoredLine(const checkout::SaleLine &one, const checkout::SaleLine &other)
{
    return one.barcode == other.barcode && one.name == other.name && one.quantity == other.quantity
           && one.unitPrice == other.unitPrice && one.kitchenNote == other.kitchenNote
           && one.preparation == other.preparation;
}

namespace {

// A table whose lines a kitchen send still has is not moved away from under
// it: the send settles them where it marked them.
core::Result sendsInTheWay(const QSqlDatabase &database, int table, const QString &failure)
{
    QString error;
    const std::optional<QString> inTheWay =
        checkout::tablerows::sendsInTheWay(database, checkout::tablerows::tableRows(tableKey(table)), &error);
    // Nothing means the check itself failed; an empty text lets the change go ahead, and any other
    // text is the reason for a refusal.
    if (!inTheWay)
        return core::Result::failed(error, failure);
    return inTheWay->isEmpty() ? core::Result::done() : core::Result::refused(*inTheWay);
}

}  // namespace

// Rewrites masa on the rows of `from`. The lock is taken before the count, so no other till can
// put an order on `to` between the count and the update. An occupied target is refused, which also
// covers `from` and `to` being the same open table.
core::Result moveTable(QSqlDatabase &database, int from, int to)
{
    const auto failed = [](const QString &error) { return core::Result::failed(error, QStringLiteral("Masa aktarılamadı.")); };
    // The target is read free and stays free until the move is in.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    if (!db::Dialect::of(database).lockTable(database, QStringLiteral("masalar"), &error))
        return failed(error);
    QSqlQuery target(database);
    if (!db::exec(target, QStringLiteral("SELECT COUNT(*) FROM masalar WHERE masa = ?"), {tableKey(to)}, &error)
        || !target.next())
        return failed(error);
    if (target.value(0).toInt() > 0)
        return core::Result::refused(kTargetOccupied);
    target.finish();
    if (const core::Result inTheWay = sendsInTheWay(database, from, QStringLiteral("Masa aktarılamadı.")); !inTheWay.ok())
        return inTheWay;
    QSqlQuery move(database);
    // masa2 stays as it was, and tableHolding finds moved lines by it.
    if (!db::exec(move, QStringLiteral("UPDATE masalar SET masa = ? WHERE masa = ?"), {tableKey(to), tableKey(from)},
                  &error)
        || !transaction.commit(&error))
        return failed(error);
    return core::Result::done();
}

// Puts the lines of `from` on `to` and gives them the date, fisno, time and waiter of the first
// line there, so both sets read as one order. Lines opened at 18:00 and merged into a table opened
// at 19:30 read 19:30 afterwards.
core::Result mergeTables(QSqlDatabase &database, int from, int to)
{
    const auto failed = [](const QString &error) {
        return core::Result::failed(error, QStringLiteral("Masalar birleştirilemedi."));
    };
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    const db::Dialect dialect = db::Dialect::of(database);
    if (!dialect.lockTable(database, QStringLiteral("masalar"), &error))
        return failed(error);
    if (const core::Result inTheWay = sendsInTheWay(database, from, QStringLiteral("Masalar birleştirilemedi."));
        !inTheWay.ok())
        return inTheWay;
    QSqlQuery first(database);
    if (!db::exec(first, dialect.firstByKey(QStringLiteral("SELECT tarih, fisno, saat, garson FROM masalar WHERE masa = ?"),
                                            dialect.insertionOrder()),
                  {tableKey(to)}, &error))
        return failed(error);
    QSqlQuery merge(database);
    bool merged = false;
    if (first.next()) {
        // Read out before finish() below, after which the query has no current row. The order
        // follows the placeholders of the update, target before source.
        const QVariantList values{db::toDb(db::dateTimeFromDb(first.value(0))), first.value(1),
                                  first.value(2).toString().trimmed(), first.value(3).toString().trimmed(),
                                  tableKey(to), tableKey(from)};
        first.finish();
        merged = db::exec(merge,
                          QStringLiteral("UPDATE masalar SET tarih = ?, fisno = ?, saat = ?, garson = ?, masa = ?"
                                         " WHERE masa = ?"),
                          values, &error);
    } else {
        // A free target has no line to copy from, so the merge comes down to a move.
        merged = db::exec(merge, QStringLiteral("UPDATE masalar SET masa = ? WHERE masa = ?"),
                          {tableKey(to), tableKey(from)}, &error);
    }
    if (!merged || !transaction.commit(&error))
        return failed(error);
    return core::Result::done();
}

// Marks the lines stored at this moment; openTables shows the bill as printed until an unmarked
// line joins them.
bool markBilled(QSqlDatabase &database, int table, QString *error)
{
    QSqlQuery query(database);
    return db::exec(query, QStringLiteral("UPDATE masalar SET hesapfisi = 1 WHERE masa = ?"), {tableKey(table)}, error);
}

// Resets the sale first, so whatever is unsent on it must have been taken by then. The header is
// copied after the reset, so the fields not set here keep their reset values.
void loadTable(checkout::SaleSession &sale, int table, const TableRead &read)
{
    sale.ResetSaleScreen();
    checkout::SaleHeader header = sale.header();
    header.customerCode = checkout::kWalkInCustomerCode;
    header.customerName = kTableCustomer;
    header.customerAddress.clear();
    header.customerPhone.clear();
    checkout::OrderContext &order = header.order;
    order.ActiveTable = tableKey(table);
    order.ActiveTableName = tableLabel(table);
    order.SaleKind = checkout::kTableSaleKind;
    order.OrderReopened = true;
    order.OrderCustomerName = kTableCustomer;
    order.OrderCustomerBalance.clear();
    order.LoadedVersion = read.version;
    order.LoadedOpenedAt = read.openedAt;
    order.LoadedLines = saleLinesOf(read.lines);
    // An open table keeps the waiter of its last line; a free one gets a waiter only when the shop
    // has exactly one.
    order.AssignedStaff = read.lines.isEmpty() ? read.onlyWaiter : read.lines.last().waiter;
    sale.setHeader(header);
    // The sale gets the same lines as LoadedLines, so ownChangesOf finds no change right after a
    // load.
    for (const checkout::SaleLine &line : std::as_const(order.LoadedLines))
        sale.appendLine(line);
    sale.RecalculateTotals();
}

// Finds another table that holds all of `lines`; it may hold more, as after a merge. masa2 narrows
// the rows, then they are compared line by line. With several matches the lowest table number
// wins, as QMap iterates in key order. A failed read also returns nothing, so the caller has to
// look at `error`.
std::optional<int> tableHolding(const QSqlDatabase &database, const QList<checkout::SaleLine> &lines, int table,
                                const QString &caption, QString *error)
{
    // all_of is true for an empty list, so without this the first table found would count as
    // holding it.
    if (lines.isEmpty())
        return std::nullopt;
    db::Statement read(database, QStringLiteral("SELECT masa, ") + checkout::tablerows::versionColumns()
                                     + QStringLiteral(", ") + lineColumns(checkout::tablerows::tableRows({}))
                                     + QStringLiteral(" FROM masalar WHERE masa <> ? AND masa2 = ?"));
    if (!read.exec({tableKey(table), caption.trimmed()}, error))
        return std::nullopt;
    QMap<int, QList<checkout::SaleLine>> others;
    while (read.query().next()) {
        if (const std::optional<int> other = tableNumberOf(read.query().value(0)))
            others[*other].append(saleLineOf(lineAt(read.query(), 1), -1));
    }
    for (auto other = others.begin(); other != others.end(); ++other) {
        // A copy from which each match is removed, so equal lines are counted: two loaded lines of
        // the same product and quantity need two such lines here, not one matched twice.
        QList<checkout::SaleLine> unclaimed = other.value();
        const bool holdsAll = std::all_of(lines.cbegin(), lines.cend(), [&unclaimed](const checkout::SaleLine &line) {
            const auto found = std::find_if(unclaimed.begin(), unclaimed.end(), [&line](const checkout::SaleLine &held) {
                return sameStoredLine(line, held);
            });
            if (found == unclaimed.end())
                return false;
            unclaimed.erase(found);
            return true;
        });
        if (holdsAll)
            return other.key();
    }
    return std::nullopt;
}

}  // namespace orders::tablemap
