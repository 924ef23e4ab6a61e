#include "checkout/lineedits.h"

#include "checkout/auditlog.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "devices/salesfeed.h"
#include "products/pricechange.h"
#include "products/productrecord.h"

#include <optional>

namespace checkout {

namespace {

constexpr int kRemovePermission = 6;
constexpr int kPricePermission = 7;

bool validIndex(const SaleSession &sale, int index)
{
    return index >= 0 && index < sale.lineCount();
}

void logEdit(const SaleSession &sale, const Editor &editor, const SaleLine &before, const SaleLine &after)
{
    const QString reason = before.unitPrice != after.unitPrice ? audit::kPriceChanged : audit::kQuantityChanged;
    QSqlDatabase database = editor.database;
    audit::logLineEdit(database, before, after, audit::contextOf(sale, editor.userName), reason);
}

// The line with the typed quantity and price, or why not.
struct TypedLine {
    std::optional<SaleLine> line;
    QString refusal;
};

TypedLine typedLine(const SaleLine &before, const QString &quantityText, const QString &priceText)
{
    const std::optional<Money> price = Money::parse(priceText);
    if (!price)
        return {std::nullopt, Money::refusal(priceText, kPriceNotNumber)};
    SaleLine after = before;
    if (const std::optional<Quantity> quantity = Quantity::parse(quantityText))
        after.quantity = *quantity;
    after.unitPrice = *price;
    if (after.unitPrice != before.unitPrice) {
        if (!mayChangePriceOf(before))
            return {std::nullopt, kNoPricePermission};
        after.priceTypedByHand = true;
    }
    return {after, {}};
}

// More of a line the kitchen has had: a line not yet sent, routed as the
// product is now, so that the next send or posting takes it to the kitchen.
SaleLine moreOf(const SaleLine &sent, Quantity more, const QSqlDatabase &database)
{
    SaleLine line = sent;
    line.quantity = more;
    line.kitchenState.clear();
    line.sendMark.clear();
    line.storedRow = -1;
    line.stockOnHand.clear();
    if (const std::optional<products::Product> product = products::findByBarcode(database, sent.barcode.trimmed())) {
        line.preparation = preparationOf(*product);
        line.stockOnHand = product->stok.text();
    }
    return line;
}

// Less of a line the kitchen has had: what was served is taken back.
bool takesBack(const SaleLine &before, const SaleLine &after)
{
    return before.sent() && after.quantity < before.quantity;
}

// The one door for a line's new quantity, with whatever else changed on
// it. A line not yet sent takes it as it is. A sent line keeps what was
// cooked: more of it goes to the line that takes more of the product, or
// to a new line on top; less of it takes back what was served, a removal
// of that part with the permission and the audit row of a removal; with
// nothing left the line is removed. No re-total.
core::Result changeLine(SaleSession &sale, const Editor &editor, int index, SaleLine after, QString *feedLine)
{
    const SaleLine before = sale.line(index);
    if (!before.sent() || after.quantity == before.quantity) {
        sale.updateLine(index, after);
        return core::Result::done();
    }
    if (takesBack(before, after)) {
        if (!mayRemoveLine())
            return core::Result::refused(kNoRemovePermission);
        if (after.quantity <= Quantity())
            return removeLine(sale, editor, index, feedLine);
        SaleLine takenBack = before;
        takenBack.quantity = before.quantity - after.quantity;
        QSqlDatabase database = editor.database;
        audit::logLine(database, takenBack, audit::contextOf(sale, editor.userName), audit::kLineRemoved);
        if (feedLine)
            *feedLine = lineRemovedFeedLine(QDateTime::currentDateTime());
        sale.updateLine(index, after);
        return core::Result::done();
    }
    const SaleLine more = moreOf(after, after.quantity - before.quantity, editor.database);
    after.quantity = before.quantity;
    sale.updateLine(index, after);
    const int taker = lineTakingMore(sale, more.barcode, more.unitPrice);
    if (taker < 0) {
        sale.insertLineAtTop(more);
        return core::Result::done();
    }
    SaleLine line = sale.line(taker);
    line.quantity += more.quantity;
    sale.updateLine(taker, line);
    return core::Result::done();
}

core::Result applyTyped(SaleSession &sale, const Editor &editor, int index, const SaleLine &after,
                        QString *feedLine = nullptr)
{
    const SaleLine before = sale.line(index);
    const core::Result changed = changeLine(sale, editor, index, after, feedLine);
    if (!changed.ok())
        return changed;
    // What was taken back of a sent line has its removal row; a price
    // typed with it still has its own.
    if (!takesBack(before, after) || before.unitPrice != after.unitPrice)
        logEdit(sale, editor, before, after);
    sale.RecalculateTotals();
    return core::Result::done();
}

// The first product row of the code, as posting updates it. The frame's one
// price box sets prices 1, 2 and 3 where it no longer holds the line's
// price; the line carries the prices the product had when it was read.
products::pricechange::Answer writeProductPrices(QSqlDatabase database, const SaleLine &line, Money price)
{
    namespace pricechange = products::pricechange;
    const pricechange::Shown shown{.price = line.price1, .cardPrice = line.price2, .thirdPrice = line.price3};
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

core::Result applyLineEdit(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                           const QString &priceText, QString *feedLine)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    const TypedLine typed = typedLine(sale.line(index), quantityText, priceText);
    if (!typed.line)
        return core::Result::refused(typed.refusal);
    return applyTyped(sale, editor, index, *typed.line, feedLine);
}

core::Result changePriceForGood(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                                const QString &priceText)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    if (!Money::parse(priceText))
        return core::Result::refused(Money::refusal(priceText, kNewPriceNotNumber));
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
    const core::Result applied = applyTyped(sale, editor, index, after);
    if (!applied.ok())
        return applied;
    return core::Result::done(written.moved);
}

void addVariant(SaleSession &sale, int index, const QString &variant)
{
    if (!validIndex(sale, index))
        return;
    SaleLine line = sale.line(index);
    line.name += QStringLiteral(" -") + variant;
    sale.updateLine(index, line);
}

core::Result removeLine(SaleSession &sale, const Editor &editor, int index, QString *feedLine)
{
    if (!mayRemoveLine())
        return core::Result::refused(kNoRemovePermission);
    if (!validIndex(sale, index))
        return core::Result::refused({});
    QSqlDatabase database = editor.database;
    audit::logLine(database, sale.line(index), audit::contextOf(sale, editor.userName), audit::kLineRemoved);
    if (feedLine)
        *feedLine = lineRemovedFeedLine(QDateTime::currentDateTime());
    sale.removeLine(index);
    sale.RecalculateTotals();
    return core::Result::done();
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

QString lineRemovedFeedLine(const QDateTime &at)
{
    return devices::feed::eventLine(at, devices::feed::kLineRemoved);
}

}  // namespace checkout
