/*
 * Rebuilds the sale from the rows stored now, repeats the cashier's unstored work on them and
 * words the outcome for the screen. reloadOrder works out the differences between the sale and its
 * LoadedLines before it loads anything, because loading replaces both. The stored table or waiting
 * order then goes on the sale, and reapply adds the typed lines and repeats the edits. What
 * happened is gathered in one Reloaded record, which reloadedMessage turns into text together with
 * the order context from before the reload.
 */
#include "orders/orderreload.h"

#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "orders/deliveryorders.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"

#include <QSet>

namespace orders {

namespace {

using checkout::SaleLine;

// What the cashier did to a stored line, in a few words.
QString describe(const OwnChanges::Edit &edit)
{
    const SaleLine &loaded = edit.loaded;
    if (!edit.now)
        return QStringLiteral("%1 (%2): satırı sildiniz").arg(loaded.name, loaded.quantity.text());
    QStringList changed;
    if (edit.now->quantity != loaded.quantity)
        changed << QStringLiteral("miktar %1 → %2").arg(loaded.quantity.text(), edit.now->quantity.text());
    if (edit.now->unitPrice != loaded.unitPrice)
        changed << QStringLiteral("fiyat %1 → %2").arg(loaded.unitPrice.text(), edit.now->unitPrice.text());
    // sameStoredLine also compares the name, barcode, kitchen note and preparation, so an edit can
    // get here with quantity and price equal; without this the text would end after the colon.
    if (changed.isEmpty())
        changed << QStringLiteral("satırı değiştirdiniz");
    return loaded.name + QStringLiteral(": ") + changed.join(QStringLiteral(", "));
}

// What the rule made of an edit of a line the kitchen has had.
QString ruleOf(const SaleLine &fresh, const std::optional<SaleLine> &now)
{
    // Only words the outcome: checkout::editLine or removeLine has made the change by now. `fresh`
    // must be the line as it was before that change, or the quantities below could compare equal.
    if (!fresh.sent())
        return {};
    if (!now)
        return QStringLiteral(" (mutfağa gönderilmişti: listeden çıkarıldı)");
    if (now->quantity > fresh.quantity)
        return QStringLiteral(" (mutfağa gönderilmişti: fazlası yeni satır olarak mutfağa gidecek)");
    if (now->quantity < fresh.quantity)
        return QStringLiteral(" (mutfağa gönderilmişti: eksiği listeden çıkarıldı)");
    return {};
}

// The typed lines on top, in their order; then the edits made again on the
// fresh lines whose stored form is the one the till loaded, each through
// the rule against the fresh line's kitchen state.
void reapply(checkout::SaleSession &sale, const checkout::Editor &editor, const OwnChanges &changes,
             Reloaded *reloaded)
{
    // Each insert lands above the one before, so the list is walked from its end: for A, B, first
    // B goes in, then A above it.
    for (auto line = changes.typed.crbegin(); line != changes.typed.crend(); ++line)
        sale.insertLineAtTop(*line);
    reloaded->typed = int(changes.typed.size());
    // Stored rows an edit has already taken. Without it two edits of equal lines could both match
    // the first of them, and a line just edited could match the loaded form of the next edit.
    QSet<int> claimed;
    for (const OwnChanges::Edit &edit : changes.edits) {
        int index = -1;
        // Searched afresh for each edit, since an earlier edit or removal can shift the places;
        // `claimed` holds storedRow and not the index for the same reason.
        for (int i = 0; i < sale.lineCount() && index < 0; ++i) {
            const SaleLine &fresh = sale.line(i);
            if (fresh.stored() && !claimed.contains(fresh.storedRow) && tablemap::sameStoredLine(fresh, edit.loaded))
                index = i;
        }
        if (index < 0) {
            reloaded->lost << describe(edit) + QStringLiteral(" (satırı diğer kasada da değişti)");
            continue;
        }
        // A copy, because the change below alters or removes the line in the sale while ruleOf
        // still needs its former quantity.
        const SaleLine fresh = sale.line(index);
        claimed.insert(fresh.storedRow);
        core::Result done = core::Result::done();
        if (edit.now) {
            // Starting from the fresh line keeps its present kitchen state and stored row; just
            // the fields carried over here come from the cashier's version.
            SaleLine after = fresh;
            after.quantity = edit.now->quantity;
            after.unitPrice = edit.now->unitPrice;
            after.priceTypedByHand = edit.now->priceTypedByHand;
            after.name = edit.now->name;
            after.kitchenNote = edit.now->kitchenNote;
            done = checkout::editLine(sale, editor, index, after);
        } else {
            done = checkout::removeLine(sale, editor, index);
        }
        if (done.ok())
            reloaded->kept << describe(edit) + ruleOf(fresh, edit.now);
        else
            reloaded->lost << describe(edit) + QStringLiteral(" (%1)").arg(done.message().trimmed());
    }
    sale.RecalculateTotals();
}

std::optional<int> tableOf(const checkout::OrderContext &order)
{
    bool ok = false;
    const int table = order.ActiveTable.trimmed().toInt(&ok);
    return ok && table >= 0 && table < kTableCount ? std::optional<int>(table) : std::nullopt;
}

// Whether the table still holds the order the till loaded: a later guest's
// order on the same table was opened at another time.
bool holdsLoadedOrder(const tablemap::TableRead &read, const checkout::OrderContext &was)
{
    // An empty table reads with an empty opening time, which could equal an empty LoadedOpenedAt,
    // so having lines is asked as well.
    return !read.lines.isEmpty() && read.openedAt == was.LoadedOpenedAt;
}

// The table as stored now. Where the order the till loaded is no longer on
// it, its lines are followed to the table another till moved or merged them
// to; where no table holds them the table is loaded only while it is free:
// another guest's order never goes on the sale under this till's lines.
bool reloadTable(checkout::SaleSession &sale, const QSqlDatabase &database, const checkout::OrderContext &was,
                 int table, Reloaded *reloaded, QString *error)
{
    std::optional<tablemap::TableRead> read = tablemap::readTable(database, table, error);
    if (!read)
        return false;
    // A table that was free when loaded has no lines to follow, so whatever stands on it now is
    // loaded below.
    if (!was.LoadedLines.isEmpty() && !holdsLoadedOrder(*read, was)) {
        // tableHolding returns nothing both when no table has the lines and when its query fails;
        // the separate error text tells the two apart, so a failed search is not reported as a
        // closed order.
        QString searchError;
        const std::optional<int> holding =
            tablemap::tableHolding(database, was.LoadedLines, table, was.ActiveTableName, &searchError);
        if (!searchError.isEmpty()) {
            *error = searchError;
            return false;
        }
        if (holding) {
            read = tablemap::readTable(database, *holding, error);
            if (!read)
                return false;
            table = *holding;
            reloaded->movedTo = tablemap::tableLabel(table);
        } else if (!read->lines.isEmpty()) {
            // Returns before loadTable, so the sale keeps its old lines and header.
            reloaded->tableTaken = true;
            return true;
        } else {
            reloaded->tableEmptied = true;
        }
    }
    tablemap::loadTable(sale, table, *read);
    return true;
}

// A waiting order as stored now, for payment when it was loaded so; the
// customer's telephone and balance and the courier as the till had them.
bool reloadWaitingOrder(checkout::SaleSession &sale, const QSqlDatabase &database, const checkout::OrderContext &was,
                        const checkout::tablerows::Rows &rows, Reloaded *reloaded, QString *error)
{
    QString version;
    // Lines and version come from one read, so the version describes exactly the lines put on the
    // sale.
    const std::optional<QList<tablemap::TableLine>> lines = tablemap::storedLines(database, rows, error, &version);
    if (!lines)
        return false;
    if (lines->isEmpty()) {
        reloaded->orderGone = true;
        return true;
    }
    delivery::WaitingOrder order;
    order.key = rows.key;
    order.customer = was.OrderCustomerName;
    order.phone = sale.header().customerPhone;
    order.balance = Money::parse(was.OrderCustomerBalance).value_or(Money());
    // kindOf has a value here, because reloadOrder turns away an order that is neither a table nor
    // of a known kind.
    delivery::loadOnSale(sale, *delivery::kindOf(was), order, *lines, version, was.AssignedStaff, was.OrderLoaded);
    return true;
}

}  // namespace

// Sorts the sale's lines by storedRow, their index in LoadedLines. With rows 0, 1 and 2 loaded and
// a sale of one typed line, row 0 at a new quantity and row 2 untouched, the result is one typed
// line, an edit of row 0 and a removal of row 1. Changed lines come first in `edits`, in the
// sale's order, then the removals in stored order.
OwnChanges ownChangesOf(const QList<SaleLine> &lines, const checkout::OrderContext &order)
{
    OwnChanges changes;
    QList<bool> kept(order.LoadedLines.size(), false);
    for (const SaleLine &line : lines) {
        if (!line.stored() || line.storedRow >= order.LoadedLines.size()) {
            changes.typed.append(line);
            continue;
        }
        kept[line.storedRow] = true;
        const SaleLine &loaded = order.LoadedLines.at(line.storedRow);
        if (!tablemap::sameStoredLine(line, loaded))
            changes.edits.append({loaded, line});
    }
    for (qsizetype row = 0; row < kept.size(); ++row) {
        if (!kept[row])
            changes.edits.append({order.LoadedLines.at(row), std::nullopt});
    }
    return changes;
}

std::optional<Reloaded> reloadOrder(checkout::SaleSession &sale, const checkout::Editor &editor, QString *error)
{
    const QSqlDatabase &database = editor.database;
    // A copy: loading writes a new order context into the sale's header, and the old one is still
    // needed to find the lines.
    const checkout::OrderContext was = sale.header().order;
    const std::optional<checkout::tablerows::Rows> rows = checkout::tablerows::loadedRows(was);
    const std::optional<int> table = rows && rows->isTable() ? tableOf(was) : std::nullopt;
    if (!rows || (rows->isTable() && !table) || (!rows->isTable() && !delivery::kindOf(was))) {
        *error = QStringLiteral("Satıştaki sipariş bir masa ya da bekleyen sipariş değil.");
        return std::nullopt;
    }
    // Must come before the reads, as loadTable resets the sale and the cashier's lines with it.
    const OwnChanges changes = ownChangesOf(sale.lines(), was);
    Reloaded reloaded;
    const bool read = table ? reloadTable(sale, database, was, *table, &reloaded, error)
                            : reloadWaitingOrder(sale, database, was, *rows, &reloaded, error);
    if (!read)
        return std::nullopt;
    // The sale still holds the old lines with the edits in them, so repeating the changes would
    // apply them twice.
    if (reloaded.orderGone || reloaded.tableTaken)
        return reloaded;
    // The empty table is already on the sale here. With typed lines the code goes on to reapply,
    // where each edit finds no stored line and ends up in `lost`.
    if (reloaded.tableEmptied && changes.typed.isEmpty()) {
        // Nothing of this till's is left to stand on the free table.
        sale.ResetSaleScreen();
        reloaded.cleared = true;
        for (const OwnChanges::Edit &edit : changes.edits)
            reloaded.lost << describe(edit) + QStringLiteral(" (sipariş kapandı)");
        return reloaded;
    }
    reapply(sale, editor, changes, &reloaded);
    return reloaded;
}

namespace {

// The table's name, or the waiting order's kind and number.
QString nameOf(const checkout::OrderContext &order)
{
    if (order.SaleKind == checkout::kTableSaleKind)
        return order.ActiveTableName.trimmed();
    if (const std::optional<OrderKind> kind = delivery::kindOf(order))
        return QStringLiteral("%1 no %2").arg(delivery::captionOf(*kind), order.ActiveOrder.trimmed());
    return QStringLiteral("Sipariş");
}

QString refusedLine(const checkout::OrderContext &order)
{
    return QStringLiteral("%1 başka bir kasada değişti; işleminiz yapılmadı.").arg(nameOf(order));
}

}  // namespace

// A failed read leaves the sale as it was, since both readers return before loading; hence the
// advice to drop what is on the screen and open the order again.
QString notReloadedMessage(const checkout::OrderContext &refused, const QString &error)
{
    return refusedLine(refused) + QStringLiteral("\nYeniden okunamadı; ekrandaki siparişten vazgeçip yeniden açın.\n")
           + error;
}

// The cases that end the message early come first: order gone, table taken, sale cleared. The text
// after them can rely on an order or a free table standing on the sale.
QString reloadedMessage(const checkout::OrderContext &refused, const Reloaded &reloaded)
{
    if (reloaded.orderGone)
        return delivery::kOrderGone;
    const bool table = refused.SaleKind == checkout::kTableSaleKind;
    const QString name = nameOf(refused);
    QStringList told{refusedLine(refused)};
    if (reloaded.tableTaken) {
        told << QStringLiteral("Yüklediğiniz sipariş başka bir kasada kapatıldı ya da başka bir masaya alındı; %1 şimdi "
                               "başka bir müşterinin siparişini taşıyor.\nEkrandaki satırlarınız hiçbir siparişe "
                               "yazılmadı: ekrandaki siparişten vazgeçin, satırları doğru masaya yeniden girin.")
                    .arg(name);
        return told.join(QLatin1Char('\n'));
    }
    const QString lost = QStringLiteral("Şu değişikliğiniz yapılamadı: %1.").arg(reloaded.lost.join(QStringLiteral("; ")));
    if (reloaded.cleared) {
        told << QStringLiteral("Masadaki sipariş başka bir kasada kapatıldı ya da başka bir masaya alındı; %1 şimdi "
                               "boş. Ekran temizlendi: okutacağınız ürün yeni bir satışa girer.")
                    .arg(name);
        if (!reloaded.lost.isEmpty())
            told << lost;
        return told.join(QLatin1Char('\n'));
    }
    if (!reloaded.movedTo.isEmpty())
        told << QStringLiteral("Masa başka bir kasada aktarıldı, şimdi %1: sipariş oradan yüklendi ve bundan sonra "
                               "%1 olarak gönderilir.")
                    .arg(reloaded.movedTo);
    else if (reloaded.tableEmptied)
        told << QStringLiteral("Masadaki sipariş başka bir kasada kapatıldı ya da başka bir masaya alındı; %1 şimdi boş. "
                               "Ekranda boş %1 ve gönderilmemiş satırlarınız duruyor: GÖNDER onları bu masaya yeni "
                               "sipariş olarak yazar, istemiyorsanız VAZGEÇ'e basın.")
                    .arg(name);
    else
        told << (table ? QStringLiteral("Masa yeniden yüklendi.") : QStringLiteral("Sipariş yeniden yüklendi."));
    // The text for an emptied table has already mentioned the unsent lines.
    if (reloaded.typed > 0 && !reloaded.tableEmptied)
        told << QStringLiteral("Gönderilmemiş %1 satırınız üstte duruyor.").arg(reloaded.typed);
    if (!reloaded.kept.isEmpty())
        told << QStringLiteral("Satırlarda yaptığınız değişiklikler yeni siparişe uygulandı: %1.")
                    .arg(reloaded.kept.join(QStringLiteral("; ")));
    if (!reloaded.lost.isEmpty())
        told << lost;
    told << QStringLiteral("Siparişi kontrol edip işleminizi yeniden yapın.");
    return told.join(QLatin1Char('\n'));
}

}  // namespace orders
