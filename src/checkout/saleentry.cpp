#include "checkout/saleentry.h"

#include "checkout/salesession.h"
#include "devices/salesfeed.h"
#include "platform/turkishtext.h"

namespace checkout {

namespace {

const QString kPlainNumber = QStringLiteral("0.######");
const QString kReadyToServe = QStringLiteral("HAZIR ÜRÜN");
const QString kStockLeft = QStringLiteral(" Kalan Stok ");
constexpr qsizetype kShortestPreparation = 3;

QString numberText(double value)
{
    return trtext::formatNumber(value, kPlainNumber);
}

int lineWithCode(const SaleSession &session, const QString &code)
{
    for (int index = 0; index < session.lineCount(); ++index) {
        if (session.line(index).barcode == code)
            return index;
    }
    return -1;
}

Entry mergeInto(SaleSession &session, int index, double quantity, const QDateTime &at)
{
    SaleLine line = session.line(index);
    line.quantity = trtext::roundQuantity(line.quantity + quantity);
    session.updateLine(index, line);
    session.RecalculateTotals();

    Entry entry;
    entry.outcome = EntryOutcome::Merged;
    entry.index = index;
    entry.quantity = quantity;
    entry.feedLine = feedLineText(at, line.barcode, line.name, quantity, line.unitPriceKurus);
    session.announceEntry(index, quantity, true);
    return entry;
}

Entry addOnTop(SaleSession &session, const products::Product &product, double quantity,
               const EntryOptions &options, const QDateTime &at)
{
    session.insertLineAtTop(lineFor(product, quantity, session.header(), options));
    session.RecalculateTotals();

    Entry entry;
    entry.outcome = EntryOutcome::Added;
    entry.index = 0;
    entry.quantity = quantity;
    // The feed reports price 1 whatever the payment tab.
    entry.feedLine = feedLineText(at, product.barkod, product.urun, quantity, trtext::toKurus(product.satis));
    entry.asksPrice = options.askZeroPrice && trtext::toKurus(product.satis) == 0;
    entry.soldCaption = product.urun;
    if (options.showStock)
        entry.soldCaption += kStockLeft + numberText(product.stok);
    session.announceEntry(0, quantity, false);
    return entry;
}

}  // namespace

double entryQuantity(const QString &text)
{
    QString typed = text;
    typed.replace(QLatin1Char('.'), QLatin1Char(','));
    const std::optional<double> quantity = trtext::parseNumber(typed);
    if (!quantity || trtext::roundQuantity(*quantity) == 0)
        return 1;
    return trtext::roundQuantity(*quantity);
}

qint64 priceForTab(const products::Product &product, PaymentTab tab, ReturnMethod method)
{
    double price = product.satis;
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
    return trtext::toKurus(price);
}

SaleLine lineFor(const products::Product &product, double quantity, const SaleHeader &header,
                 const EntryOptions &options)
{
    SaleLine line;
    line.barcode = product.barkod;
    line.name = product.urun;
    line.quantity = quantity;
    line.points = trtext::roundMoney(quantity * product.kalankar.value_or(0));
    if (options.freeUnitPriceKurus)
        line.unitPriceKurus = *options.freeUnitPriceKurus;
    else if (header.discountToggle)
        line.unitPriceKurus = trtext::toKurus(product.satis3);
    else
        line.unitPriceKurus = priceForTab(product, header.paymentTab, header.returnMethod);
    // The list price stays the sale price, so goods taken in at cost show
    // the difference as a line discount.
    line.listPriceKurus = line.unitPriceKurus;
    line.costKurus = trtext::toKurus(product.gelis);
    if (options.purchaseMode)
        line.unitPriceKurus = line.costKurus;
    line.productNo = QString::number(product.no);
    line.vatRate = numberText(product.kdv);
    line.group = product.grub;
    line.stockOnHand = numberText(product.stok);
    line.variants = product.cesit;
    line.unit = product.a;
    line.number = product.numara;
    line.description = product.aciklama;
    line.price1Kurus = trtext::toKurus(product.satis);
    line.price2Kurus = trtext::toKurus(product.satis2);
    line.price3Kurus = trtext::toKurus(product.satis3);
    line.preparation = product.hazirlanisi.size() < kShortestPreparation ? kReadyToServe : product.hazirlanisi;
    return line;
}

QString feedLineText(const QDateTime &at, const QString &code, const QString &name, double quantity,
                     qint64 priceKurus)
{
    const Money price = Money::fromKurus(priceKurus);
    return devices::feed::productLine(at, code, name, plainNumber(quantity), price,
                                      Quantity::fromDouble(quantity).value_or(Quantity()) * price);
}

Entry enterCode(SaleSession &session, const QSqlDatabase &database, const QString &code, double quantity,
                const EntryOptions &options, const QDateTime &at)
{
    const QString trimmed = code.trimmed();
    if (options.mergeRepeated && !trimmed.isEmpty()) {
        const int index = lineWithCode(session, trimmed);
        if (index >= 0)
            return mergeInto(session, index, quantity, at);
    }
    const std::optional<products::Product> product = products::findByBarcode(database, trimmed);
    if (product)
        return addOnTop(session, *product, quantity, options, at);
    session.RecalculateTotals();
    Entry entry;
    entry.outcome = trimmed.isEmpty() ? EntryOutcome::NoCode : EntryOutcome::NotFound;
    return entry;
}

}  // namespace checkout
