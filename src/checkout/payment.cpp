#include "checkout/payment.h"

#include "checkout/salesession.h"
#include "platform/turkishtext.h"

#include <QDate>

#include <algorithm>

namespace checkout {

namespace {

const QString kChangePattern = QStringLiteral("###,###,###.00");
const QString kPlainAmount = QStringLiteral("0.##");

// Sets every line's unit price to the chosen price; a price of 0 leaves
// the line as it is.
template <typename PriceOf>
void repriceLines(SaleSession &sale, PriceOf priceOf)
{
    for (int index = 0; index < sale.lineCount(); ++index) {
        SaleLine line = sale.line(index);
        const qint64 price = priceOf(line);
        if (price == 0 || price == line.unitPriceKurus)
            continue;
        line.unitPriceKurus = price;
        sale.updateLine(index, line);
    }
    sale.RecalculateTotals();
}

void settleParts(SaleSession &sale)
{
    const PaymentParts parts = settledParts(sale.header(), sale.totals().netKurus);
    if (parts.cashKurus == sale.header().cashPartKurus && parts.cardKurus == sale.header().cardPartKurus)
        return;
    SaleHeader header = sale.header();
    header.cashPartKurus = parts.cashKurus;
    header.cardPartKurus = parts.cardKurus;
    sale.setHeader(header);
}

}  // namespace

QString paymentKindOf(PaymentTab tab)
{
    switch (tab) {
    case PaymentTab::Cash:
        return QStringLiteral("PEŞİN");
    case PaymentTab::Card:
        return QStringLiteral("POS");
    case PaymentTab::Account:
        return QStringLiteral("VERESİYE");
    case PaymentTab::Return:
        return QStringLiteral("İADE");
    case PaymentTab::DiscountedList:
        break;
    }
    return QString();
}

void RepriceForPaymentType(SaleSession &sale)
{
    switch (sale.header().paymentTab) {
    case PaymentTab::Cash:
        repriceLines(sale, [](const SaleLine &line) { return line.price1Kurus; });
        return;
    case PaymentTab::Card:
        repriceLines(sale, [](const SaleLine &line) { return line.price2Kurus; });
        return;
    case PaymentTab::Account:
    case PaymentTab::Return:
    case PaymentTab::DiscountedList:
        sale.RecalculateTotals();
        return;
    }
}

void RepriceAtPrice3(SaleSession &sale)
{
    for (int index = 0; index < sale.lineCount(); ++index) {
        SaleLine line = sale.line(index);
        line.unitPriceKurus = line.price3Kurus;
        sale.updateLine(index, line);
    }
    sale.RecalculateTotals();
}

std::optional<PaymentParts> partsForKey(PaymentTab tab, std::optional<qint64> typedKurus, qint64 totalKurus)
{
    if (typedKurus && (*typedKurus > totalKurus || *typedKurus < 0))
        return std::nullopt;
    const qint64 own = typedKurus.value_or(totalKurus);
    const qint64 other = totalKurus - own;
    if (tab == PaymentTab::Card)
        return PaymentParts{other, own};
    return PaymentParts{own, other};
}

PaymentParts settledParts(const SaleHeader &header, qint64 totalKurus)
{
    const bool card = header.paymentTab == PaymentTab::Card;
    if (totalKurus <= 0)
        return card ? PaymentParts{0, totalKurus} : PaymentParts{totalKurus, 0};
    if (card) {
        qint64 cash = std::clamp<qint64>(header.cashPartKurus, 0, totalKurus);
        // Posting books a card sale without a card part wholly on the card.
        if (cash == totalKurus)
            cash = 0;
        return {cash, totalKurus - cash};
    }
    const qint64 cardPart = std::clamp<qint64>(header.cardPartKurus, 0, totalKurus);
    return {totalKurus - cardPart, cardPart};
}

void keepPartsSettled(SaleSession &sale)
{
    QObject::connect(&sale, &SaleSession::totalsChanged, &sale, [&sale] { settleParts(sale); });
    QObject::connect(&sale, &SaleSession::headerChanged, &sale, [&sale] { settleParts(sale); });
}

PaymentChoice choosePaymentType(SaleSession &sale, PaymentTab tab, const QString &typedAmount)
{
    if (tab == PaymentTab::Account)
        return sale.isEmpty() ? PaymentChoice::CustomerList : PaymentChoice::CustomerPicker;

    SaleHeader header = sale.header();
    header.paymentTab = tab;
    header.returnMethod = ReturnMethod::CashRefund;
    if (tab == PaymentTab::Return)
        header.soldOn = QDate::currentDate();
    sale.setHeader(header);
    if (tab == PaymentTab::Return)
        return PaymentChoice::ReturnFrame;
    if (tab != PaymentTab::Cash && tab != PaymentTab::Card)
        return PaymentChoice::Done;

    const std::optional<double> typed = trtext::parseNumber(typedAmount);
    RepriceForPaymentType(sale);
    const std::optional<PaymentParts> parts =
        partsForKey(tab, typed ? std::optional<qint64>(trtext::toKurus(*typed)) : std::nullopt,
                    sale.totals().netKurus);
    if (!parts)
        return PaymentChoice::AmountKept;
    header = sale.header();
    header.cashPartKurus = parts->cashKurus;
    header.cardPartKurus = parts->cardKurus;
    const PaymentParts settled = settledParts(header, sale.totals().netKurus);
    header.cashPartKurus = settled.cashKurus;
    header.cardPartKurus = settled.cardKurus;
    sale.setHeader(header);
    return PaymentChoice::Done;
}

ChangeFigures changeFigures(const QString &givenText, qint64 totalKurus)
{
    ChangeFigures figures;
    if (givenText.trimmed().isEmpty())
        return figures;
    const std::optional<double> given = trtext::parseNumber(givenText);
    if (!given) {
        figures.givenIsNumber = false;
        return figures;
    }
    figures.givenKurus = trtext::toKurus(*given);
    figures.changeKurus = figures.givenKurus - totalKurus;
    return figures;
}

std::optional<QString> changeRefusal(const ChangeFigures &figures)
{
    if (!figures.givenIsNumber)
        return kGivenNotNumber;
    if (figures.changeKurus < 0)
        return kTooLittleGiven;
    return std::nullopt;
}

QString changeText(qint64 changeKurus)
{
    return trtext::formatNumber(kurusToAmount(changeKurus), kChangePattern);
}

QString addMoney(const QString &givenText, qint64 valueKurus)
{
    const qint64 given = trtext::toKurus(trtext::parseNumber(givenText).value_or(0));
    return trtext::formatNumber(kurusToAmount(given + valueKurus), kPlainAmount);
}

bool isAmountKey(const QString &typed)
{
    if (typed.isEmpty() || typed.at(0).unicode() < 0x20)
        return true;
    const QChar ch = typed.at(0);
    return ch == QLatin1Char(',') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
}

void chooseMealCard(SaleSession &sale, const QString &caption)
{
    SaleHeader header = sale.header();
    header.MealCardName = caption;
    sale.setHeader(header);
}

}  // namespace checkout
