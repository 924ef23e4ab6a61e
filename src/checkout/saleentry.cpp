/*
 * Turns an entered code and quantity into a change of the sale's lines. enterCode looks the
 * product up and then takes the quantity back from a line already sent, merges it into an open
 * line, adds a new line on top, or reports why nothing was entered. The three changing paths
 * recalculate the totals before they announce the entry, and every path returns an Entry with its
 * outcome. lineFor holds the pricing rules, and enterCode also uses it to learn the price a new
 * line would get before it decides whether to merge.
 */
#include "checkout/saleentry.h"

#include "checkout/lineedits.h"
#include "checkout/salesession.h"
#include "devices/salesfeed.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"

#include <algorithm>

namespace checkout {

namespace {

const QString kRateNumber = QStringLiteral("0.######");
const QString kStockLeft = QStringLiteral(" Kalan Stok ");
constexpr qsizetype kShortestPreparation = 3;

QString rateText(double value)
{
    return trtext::formatNumber(value, kRateNumber);
}

// A line typed here that the entry brings to nothing leaves the sale: no
// order stores it, no ticket prints it.
Entry mergeInto(SaleSession &session, int index, Quantity quantity, const QDateTime &at)
{
    SaleLine line = session.line(index);
    line.quantity += quantity;
    // Only an exact zero removes the line: 2 with an entry of -2 goes, while 2 with -3 stays as a
    // line of -1.
    const bool gone = line.quantity.isZero();
    if (gone)
        session.removeLine(index);
    else
        session.updateLine(index, line);
    session.RecalculateTotals();

    Entry entry;
    entry.outcome = EntryOutcome::Merged;
    // After a removal the old index may lie past the end: removing the last of three lines gives
    // min(2, 1) = 1, and removing the only line gives -1.
    entry.index = gone ? std::min(index, session.lineCount() - 1) : index;
    entry.quantity = quantity;
    entry.feedLine = feedLineText(at, line.barcode, line.name, quantity, line.unitPrice);
    // A removed line is not announced, since the index would point to another line or to none.
    if (!gone)
        session.announceEntry(index, quantity, true);
    return entry;
}

Entry addOnTop(SaleSession &session, const products::Product &product, Quantity quantity,
               const EntryOptions &options, const QDateTime &at)
{
    session.insertLineAtTop(lineFor(product, quantity, session.header(), options));
    session.RecalculateTotals();

    Entry entry;
    entry.outcome = EntryOutcome::Added;
    entry.index = 0;
    entry.quantity = quantity;
    // The feed reports price 1 whatever the payment tab.
    entry.feedLine = feedLineText(at, product.barkod, product.urun, quantity, product.satis);
    // Judged by satis, even where the line took its price from another list.
    entry.asksPrice = options.askZeroPrice && product.satis.isZero();
    session.announceEntry(0, quantity, false);
    return entry;
}

Entry refusedEntry(const QString &refusal)
{
    Entry entry;
    entry.outcome = EntryOutcome::Refused;
    entry.refusal = refusal;
    return entry;
}

bool holdsSent(const SaleSession &session, const QString &code)
{
    const QList<SaleLine> &lines = session.lines();
    return std::any_of(lines.cbegin(), lines.cend(),
                       [&code](const SaleLine &line) { return line.barcode == code && line.sent(); });
}

// A negative quantity of a product the sale holds sent, that no line typed
// here takes whole: taken back from the first sent line that holds it.
Entry takeBack(SaleSession &session, const QSqlDatabase &database, const QString &code, Quantity quantity,
               const EntryOptions &options, const QDateTime &at)
{
    Quantity held;
    for (int index = 0; index < session.lineCount(); ++index) {
        SaleLine line = session.line(index);
        if (line.barcode != code || !line.sent())
            continue;
        held += line.quantity;
        // One line has to hold the whole amount: for -3 a line of 2 is passed over, while a line
        // of 5 becomes 2.
        if (line.quantity + quantity < Quantity())
            continue;
        line.quantity += quantity;
        Entry entry;
        // The change goes through changeLine, not straight into the session, because it may be
        // refused for a line already sent; the refusal message is then handed on.
        const core::Result taken = changeLine(session, {database, options.userName}, index, line, &entry.feedLine);
        session.RecalculateTotals();
        if (!taken.ok())
            return refusedEntry(taken.message());
        entry.outcome = EntryOutcome::Merged;
        entry.index = std::min(index, session.lineCount() - 1);
        entry.quantity = quantity;
        // Used only when changeLine succeeded without supplying a feed text of its own.
        if (entry.feedLine.isEmpty())
            entry.feedLine = feedLineText(at, line.barcode, line.name, quantity, line.unitPrice);
        // If the change shortened the sale, the index can lie past the last line, and then there
        // is nothing to announce.
        if (index < session.lineCount())
            session.announceEntry(index, quantity, true);
        return entry;
    }
    return refusedEntry(QStringLiteral("Satışta bu üründen mutfağa gönderilmiş en çok %1 var; %2 düşülemez.")
                            .arg(held.text(), (Quantity() - quantity).text()));
}

}  // namespace

QString stockCaption(const SaleLine &line, bool showStock)
{
    // A line loaded from a stored order carries no stock of the product.
    if (!showStock || line.stored() || line.stockOnHand.isEmpty())
        return {};
    return kStockLeft + line.stockOnHand;
}

std::optional<Quantity> entryQuantity(const QString &text)
{
    // No text means one piece, and so does a typed zero below; only text that cannot be parsed
    // gives an empty result.
    if (text.trimmed().isEmpty())
        return Quantity::units(1);
    const std::optional<Quantity> quantity = Quantity::parse(text);
    if (!quantity)
        return std::nullopt;
    return quantity->isZero() ? Quantity::units(1) : *quantity;
}

QString entryQuantityRefusal(const QString &text)
{
    return Quantity::refusal(text, {}) + QStringLiteral("\nÜrün eklenmedi.");
}

Money priceForTab(const products::Product &product, PaymentTab tab, ReturnMethod method)
{
    // The starting price covers the cash and account tabs and the returns that match neither
    // method tested below.
    Money price = product.satis;
    switch (tab) {
    case PaymentTab::Card:
        price = product.satis2;
        break;
    case PaymentTab::DiscountedList:
        price = product.satis3;
        break;
    case PaymentTab::Return:
        if (method == ReturnMethod::CardRefund)
            price = product.satis2;
        else if (method == ReturnMethod::DiscountedRefund)
            price = product.satis3;
        break;
    case PaymentTab::Cash:
    case PaymentTab::Account:
        break;
    }
    return price;
}

QString preparationOf(const products::Product &product)
{
    // A text shorter than three characters counts as no preparation at all.
    return product.hazirlanisi.size() < kShortestPreparation ? kReadyToServe : product.hazirlanisi;
}

int lineTakingMore(const SaleSession &session, const QString &code, const std::optional<Money> &unitPrice)
{
    for (int index = 0; index < session.lineCount(); ++index) {
        const SaleLine &line = session.line(index);
        // Lines stored with an order or already sent are passed over, so an entry never changes
        // them by merging. Without a price, as for an unknown product, the code alone decides.
        if (line.barcode == code && !line.stored() && !line.sent() && (!unitPrice || line.unitPrice == *unitPrice))
            return index;
    }
    return -1;
}

SaleLine lineFor(const products::Product &product, Quantity quantity, const SaleHeader &header,
                 const EntryOptions &options)
{
    SaleLine line;
    line.barcode = product.barkod;
    line.name = product.urun;
    line.quantity = quantity;
    line.points = trtext::roundMoney(quantity.toDouble() * product.kalankar.value_or(0));
    // Order of precedence: a free price first, then the discount toggle, then the list that
    // belongs to the payment tab.
    if (options.freeUnitPrice)
        line.unitPrice = *options.freeUnitPrice;
    else if (header.discountToggle)
        line.unitPrice = product.satis3;
    else
        line.unitPrice = priceForTab(product, header.paymentTab, header.returnMethod);
    // The list price stays the sale price, so goods taken in at cost show
    // the difference as a line discount.
    line.listPrice = line.unitPrice;
    line.cost = product.gelis;
    // Must follow the list price assignment and overrides even a free price: a price of 15.00 with
    // a cost of 10.00 leaves 15.00 as list price and 10.00 as unit price.
    if (options.purchaseMode)
        line.unitPrice = line.cost;
    line.productNo = QString::number(product.no);
    line.vatRate = rateText(product.kdv);
    line.group = product.grub;
    line.stockOnHand = shownQuantity(product.stok);
    line.variants = product.cesit;
    line.unit = product.a;
    line.number = product.numara;
    line.description = product.aciklama;
    line.price1 = product.satis;
    line.price2 = product.satis2;
    line.price3 = product.satis3;
    line.priceStamps = {product.satisdamga, product.satis2damga, product.satis3damga};
    line.preparation = preparationOf(product);
    return line;
}

QString feedLineText(const QDateTime &at, const QString &code, const QString &name, Quantity quantity,
                     Money price)
{
    return devices::feed::productLine(at, code, name, quantity.text(), price, quantity * price);
}

Entry enterCode(SaleSession &session, const QSqlDatabase &database, const QString &code, Quantity quantity,
                const EntryOptions &options, const QDateTime &at)
{
    const QString trimmed = code.trimmed();
    QString unread;
    const std::optional<products::Product> product = products::findByBarcode(database, trimmed, &unread);
    // A failed read is told from an unknown code by this text, and the entry ends before the sale
    // is touched.
    if (!unread.isEmpty()) {
        Entry entry;
        entry.outcome = EntryOutcome::Unread;
        entry.refusal = unread;
        return entry;
    }
    std::optional<Money> unitPrice;
    if (product)
        unitPrice = lineFor(*product, quantity, session.header(), options).unitPrice;
    // A weighing priced by the scale or on the keypad stays a line of its own.
    const int taker = options.mergeRepeated && !options.freeUnitPrice && !trimmed.isEmpty()
                          ? lineTakingMore(session, trimmed, unitPrice)
                          : -1;
    // An open line is used up before a sent one is touched. With 1 on the open line, -1 is merged
    // into it, while -2 would bring it below zero and is taken back from a sent line instead.
    if (quantity < Quantity() && !trimmed.isEmpty() && holdsSent(session, trimmed)
        && (taker < 0 || session.line(taker).quantity + quantity < Quantity()))
        return takeBack(session, database, trimmed, quantity, options, at);
    // Comes before the product test, so a line already on the sale can still be changed when its
    // code no longer finds a product.
    if (taker >= 0)
        return mergeInto(session, taker, quantity, at);
    if (product)
        return addOnTop(session, *product, quantity, options, at);
    session.RecalculateTotals();
    Entry entry;
    entry.outcome = trimmed.isEmpty() ? EntryOutcome::NoCode : EntryOutcome::NotFound;
    return entry;
}

}  // namespace checkout
