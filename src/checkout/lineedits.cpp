#include "checkout/lineedits.h"

#include "checkout/auditlog.h"
#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "devices/salesfeed.h"
#include "products/pricechange.h"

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

core::Result applyTyped(SaleSession &sale, const Editor &editor, int index, const SaleLine &after)
{
    const SaleLine before = sale.line(index);
    sale.updateLine(index, after);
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
                           const QString &priceText)
{
    if (!validIndex(sale, index))
        return core::Result::refused({});
    const TypedLine typed = typedLine(sale.line(index), quantityText, priceText);
    if (!typed.line)
        return core::Result::refused(typed.refusal);
    return applyTyped(sale, editor, index, *typed.line);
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
    // A product missing from the master changes nothing there; the line
    // still takes the new price.
    const products::pricechange::Answer written =
        writeProductPrices(editor.database, sale.line(index), typed.line->unitPrice);
    if (!written.result.ok())
        return written.result;
    SaleLine after = *typed.line;
    after.price1 = after.price2 = after.price3 = after.unitPrice;
    applyTyped(sale, editor, index, after);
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
    sale.updateLine(index, line);
    sale.RecalculateTotals();
    return core::Result::done();
}

QString lineRemovedFeedLine(const QDateTime &at)
{
    return devices::feed::eventLine(at, devices::feed::kLineRemoved);
}

}  // namespace checkout
