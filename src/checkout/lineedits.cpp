#include "checkout/lineedits.h"

#include "checkout/auditlog.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "devices/salesfeed.h"
#include "platform/shownquantity.h"
#include "products/pricechange.h"
#include "products/productrecord.h"

#include <algorithm>
#include <optional>

namespace checkout {

namespace {

constexpr int kRemovePermission = 6;
constexpr int kPricePermission = 7;

bool validIndex(const SaleSession &sale, int index)
{
    return index >= 0 && index < sale.lineCount();
}

// The audit rows a change needs, recorded before the change is made: with
// the stored order's next write where the line is one of its lines, else
// written at once, all or none.
core::Result record(SaleSession &sale, const Editor &editor, int index, const QList<LineAudit> &rows)
{
    if (rows.isEmpty())
        return core::Result::done();
    if (sale.line(index).stored() && tablerows::loadedRows(sale.header().order)) {
        SaleHeader header = sale.header();
        header.order.LineAudits += rows;
        sale.setHeader(header);
        return core::Result::done();
    }
    QSqlDatabase database = editor.database;
    db::Transaction transaction(database);
    QString error = transaction.error();
    bool written = transaction.isActive();
    for (const LineAudit &row : rows)
        written = written && audit::logLine(database, row.line, row.context, row.reason, &error);
    return core::finish(database, transaction, written, error, {}, kAuditNotWritten);
}

LineAudit auditOf(const SaleSession &sale, const Editor &editor, const SaleLine &line, const QString &reason)
{
    return {line, reason, audit::contextOf(sale, editor.userName)};
}

// The line with the typed quantity and price, or why not.
struct TypedLine {
    std::optional<SaleLine> line;
    QString refusal;
};

TypedLine typedLine(const SaleLine &before, const QString &quantityText, const QString &priceText)
{
    const std::optional<Money> price = Money::parse(priceText, typedfigure::Sign::NotBelowZero);
    if (!price)
        return {std::nullopt, Money::refusal(priceText, kPriceNotNumber, typedfigure::Sign::NotBelowZero)};
    SaleLine after = before;
    // An empty quantity keeps the line's; one that does not read is told.
    if (!quantityText.trimmed().isEmpty()) {
        const std::optional<Quantity> quantity = Quantity::parse(quantityText, typedfigure::Sign::NotBelowZero);
        if (!quantity)
            return {std::nullopt,
                    Quantity::refusal(quantityText, kQuantityNotNumber, typedfigure::Sign::NotBelowZero)};
        after.quantity = *quantity;
    }
    after.unitPrice = *price;
    return {after, {}};
}

// More of a line the kitchen has had: a line not yet sent, routed as the
// product is now, so that the next send or posting takes it to the kitchen.
SaleLine moreOf(const SaleLine &sent, Quantity more, const QSqlDatabase &database)
{
    SaleLine line = sent;
    line.quantity = more;
    line.kitchenState.clear();
    line.storedRow = -1;
    line.stockOnHand.clear();
    if (const std::optional<products::Product> product = products::findByBarcode(database, sent.barcode.trimmed())) {
        line.preparation = preparationOf(*product);
        line.stockOnHand = shownQuantity(product->stok);
    }
    return line;
}

// Less of a line the kitchen has had: what was served is taken back.
bool takesBack(const SaleLine &before, const SaleLine &after)
{
    return before.sent() && after.quantity < before.quantity;
}

// What the kitchen was told of a line.
bool sameForTheKitchen(const SaleLine &one, const SaleLine &other)
{
    return one.barcode == other.barcode && one.name == other.name && one.kitchenNote == other.kitchenNote
           && one.preparation == other.preparation;
}

// The removal of the whole line, its row recorded first.
core::Result removeWhole(SaleSession &sale, const Editor &editor, int index, QString *feedLine)
{
    if (!mayRemoveLine())
        return core::Result::refused(kNoRemovePermission);
    const core::Result recorded = record(sale, editor, index, {auditOf(sale, editor, sale.line(index), audit::kLineRemoved)});
    if (!recorded.ok())
        return recorded;
    if (feedLine)
        *feedLine = lineRemovedFeedLine(QDateTime::currentDateTime());
    sale.removeLine(index);
    return core::Result::done();
}

// A sent line's more, onto the line that takes more of the product or a
// new line on top.
void addMore(SaleSession &sale, const SaleLine &more)
{
    const int taker = lineTakingMore(sale, more.barcode, more.unitPrice);
    if (taker < 0) {
        sale.insertLineAtTop(more);
        return;
    }
    SaleLine line = sale.line(taker);
    line.quantity += more.quantity;
    sale.updateLine(taker, line);
}

// The row of an edit of the line's figures: the price's where it changed,
// else the quantity's; none where neither did, nor for what was taken
// back of a sent line alone (its removal row tells it).
std::optional<LineAudit> editRow(const SaleSession &sale, const Editor &editor, const SaleLine &before,
                                 const SaleLine &after)
{
    const bool priceChanged = before.unitPrice != after.unitPrice;
    if ((!priceChanged && before.quantity == after.quantity) || (takesBack(before, after) && !priceChanged))
        return std::nullopt;
    return auditOf(sale, editor, after, priceChanged ? audit::kPriceChanged : audit::kQuantityChanged);
}

// changeLine() with the edit's own row recorded with its other rows.
core::Result change(SaleSession &sale, const Editor &editor, int index, SaleLine after, QString *feedLine,
                    const std::optional<LineAudit> &editAudit)
{
    const SaleLine before = sale.line(index);
    QList<LineAudit> rows;
    if (editAudit)
        rows << *editAudit;
    if (!before.sent() || after.quantity == before.quantity) {
        if (before.sent() && !sameForTheKitchen(before, after))
            return core::Result::refused(kSentLineRenamed);
        if (const core::Result recorded = record(sale, editor, index, rows); !recorded.ok())
            return recorded;
        sale.updateLine(index, after);
        return core::Result::done();
    }
    if (!sameForTheKitchen(before, after))
        return core::Result::refused(kSentLineRenamed);
    if (takesBack(before, after)) {
        if (!mayRemoveLine())
            return core::Result::refused(kNoRemovePermission);
        if (after.quantity <= Quantity()) {
            SaleLine whole = before;
            whole.unitPrice = after.unitPrice;
            rows << auditOf(sale, editor, whole, audit::kLineRemoved);
            if (const core::Result recorded = record(sale, editor, index, rows); !recorded.ok())
                return recorded;
            if (feedLine)
                *feedLine = lineRemovedFeedLine(QDateTime::currentDateTime());
            sale.removeLine(index);
            return core::Result::done();
        }
        SaleLine takenBack = before;
        takenBack.quantity = before.quantity - after.quantity;
        rows << auditOf(sale, editor, takenBack, audit::kLineRemoved);
        if (const core::Result recorded = record(sale, editor, index, rows); !recorded.ok())
            return recorded;
        if (feedLine)
            *feedLine = lineRemovedFeedLine(QDateTime::currentDateTime());
        sale.updateLine(index, after);
        return core::Result::done();
    }
    if (const core::Result recorded = record(sale, editor, index, rows); !recorded.ok())
        return recorded;
    const SaleLine more = moreOf(after, after.quantity - before.quantity, editor.database);
    after.quantity = before.quantity;
    sale.updateLine(index, after);
    addMore(sale, more);
    return core::Result::done();
}

// The first product row of the code, as posting updates it. The frame's one
// price box sets prices 1, 2 and 3 where it no longer holds the line's
// price; the line carries the prices the product had when it was read.
products::pricechange::Answer writeProductPrices(QSqlDatabase database, const SaleLine &line, Money price)
{
    namespace pricechange = products::pricechange;
    using pricechange::Price;
    const auto stamp = [&line](int place) {
        return line.priceStamps ? std::optional<qint64>((*line.priceStamps)[size_t(place)]) : std::nullopt;
    };
    pricechange::Shown shown;
    shown.show(Price::Sale, line.price1, stamp(0)).show(Price::Card, line.price2, stamp(1));
    shown.show(Price::Third, line.price3, stamp(2));
    return pricechange::write(database, line.barcode, {pricechange::Box::ofSalePrices(price, line.unitPrice)}, shown);
}

}  // namespace

bool mayChangePrice()
{
    return signin::currentUser().Yetki(kPricePermission);
}

bool mayRemoveLine()
{
    return signin::currentUser().Yetki(kRemovePermission);
}

bool mayChangePriceOf(const SaleLine &line)
{
    return line.unitPrice.isZero() || mayChangePrice();
}

core::Result changeLine(SaleSession &sale, const Editor &editor, int index, const SaleLine &after, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    return change(sale, editor, index, after, feedLine, std::nullopt);
}

core::Result editLine(SaleSession &sale, const Editor &editor, int index, SaleLine after, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    const SaleLine before = sale.line(index);
    if (after.unitPrice != before.unitPrice) {
        if (!mayChangePriceOf(before))
            return core::Result::refused(kNoPricePermission);
        after.priceTypedByHand = true;
    }
    const core::Result changed = change(sale, editor, index, after, feedLine, editRow(sale, editor, before, after));
    if (changed.ok())
        sale.RecalculateTotals();
    return changed;
}

core::Result applyLineEdit(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                           const QString &priceText, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    const TypedLine typed = typedLine(sale.line(index), quantityText, priceText);
    if (!typed.line)
        return core::Result::refused(typed.refusal);
    return editLine(sale, editor, index, *typed.line, feedLine);
}

core::Result changePriceForGood(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                                const QString &priceText)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    if (!Money::parse(priceText, typedfigure::Sign::NotBelowZero))
        return core::Result::refused(Money::refusal(priceText, kNewPriceNotNumber, typedfigure::Sign::NotBelowZero));
    if (!mayChangePrice())
        return core::Result::refused(kNoPricePermission);
    const TypedLine typed = typedLine(sale.line(index), quantityText, priceText);
    if (!typed.line)
        return core::Result::refused(typed.refusal);
    if (takesBack(sale.line(index), *typed.line) && !mayRemoveLine())
        return core::Result::refused(kNoRemovePermission);
    // A product missing from the master changes nothing there; the line
    // still takes the new price.
    const products::pricechange::Answer written =
        writeProductPrices(editor.database, sale.line(index), typed.line->unitPrice);
    if (!written.result.ok())
        return written.result;
    SaleLine after = *typed.line;
    after.price1 = after.price2 = after.price3 = after.unitPrice;
    // Its own write raised the stamps: the line no longer knows them.
    after.priceStamps.reset();
    const core::Result applied = editLine(sale, editor, index, after);
    if (!applied.ok())
        return applied;
    return core::Result::done(written.moved);
}

core::Result addVariant(SaleSession &sale, const Editor &editor, int index, const QString &variant)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    SaleLine line = sale.line(index);
    line.name += QStringLiteral(" -") + variant;
    return changeLine(sale, editor, index, line);
}

core::Result removeLine(SaleSession &sale, const Editor &editor, int index, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused(mayRemoveLine() ? QString() : kNoRemovePermission);
    const core::Result removed = removeWhole(sale, editor, index, feedLine);
    if (removed.ok())
        sale.RecalculateTotals();
    return removed;
}

core::Result stepQuantity(SaleSession &sale, const Editor &editor, int index, int step, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    SaleLine line = sale.line(index);
    const Quantity one = Quantity::units(1);
    if (step < 0 && line.quantity <= one)
        return removeLine(sale, editor, index, feedLine);
    line.quantity += Quantity::units(step);
    if (step < 0 && line.quantity < one)
        line.quantity = one;
    const core::Result changed = changeLine(sale, editor, index, line, feedLine);
    sale.RecalculateTotals();
    return changed;
}

core::Result mayDrop(const QList<SaleLine> &dropped)
{
    const bool served = std::any_of(dropped.cbegin(), dropped.cend(), [](const SaleLine &line) { return line.sent(); });
    return served && !mayRemoveLine() ? core::Result::refused(kNoRemovePermission) : core::Result::done();
}

QString lineRemovedFeedLine(const QDateTime &at)
{
    return devices::feed::eventLine(at, devices::feed::kLineRemoved);
}

}  // namespace checkout
