/*
 * Decides whether a sale belongs on a customer's account, puts the picker's customer on it or
 * takes the customer off, and handles the part-payment question. The free functions hold the
 * rules; those that change the sale copy its header, edit the copy and hand it back through
 * setHeader, without which the edits would be lost. PickedSale offers the same functions to the
 * customer picker through its SaleTarget interface, while the posting itself is a callback
 * supplied by the caller. prepareAccountPosting sets the very tab or return method that
 * postsToAccount tests.
 */
#include "checkout/accountsale.h"

#include "books/ledger.h"
#include "checkout/payment.h"
#include "checkout/salesession.h"
#include "core/settingschoices.h"

namespace checkout {

namespace {

const QString kSecondPriceList = QStringLiteral("2");

}  // namespace

bool hasCustomer(const SaleHeader &header)
{
    // The test is whether the ledger can read an account number from the code, so the customer
    // name in the header plays no part.
    return books::ledger::accountNumber(header.customerCode).has_value();
}

bool postsToAccount(const SaleHeader &header)
{
    if (!hasCustomer(header))
        return false;
    return header.paymentTab == PaymentTab::Account
        || (header.paymentTab == PaymentTab::Return && header.returnMethod == ReturnMethod::ToAccount);
}

// The payment tab and return method stay as they are here; prepareAccountPosting settles them.
void attachCustomer(SaleSession &sale, const accounts::Customer &customer, const accounts::PickerChoices &choices,
                    bool cardAsPhone)
{
    SaleHeader header = sale.header();
    header.customerName = customer.caption();
    header.customerCode = customer.code();
    header.customerCode2 = customer.code();
    header.previousBalance = customer.balance;
    header.customerAddress = customer.address;
    header.customerPhone = cardAsPhone ? customer.cardNumber : customer.phone;
    header.PriceGroup = customer.priceGroup;
    header.BuyBackMode = choices.buyBack;
    header.CustomerPaysNow = choices.paysNow;
    sale.setHeader(header);
}

void putBackWalkIn(SaleSession &sale)
{
    SaleHeader header = sale.header();
    // A default-built header supplies the walk-in name, code and choices, so those defaults need
    // no second copy here.
    const SaleHeader walkIn;
    header.customerName = walkIn.customerName;
    header.customerCode = walkIn.customerCode;
    header.customerCode2 = kWalkInCustomerCode;
    header.previousBalance = Money();
    header.paymentTab = PaymentTab::Cash;
    header.BuyBackMode = walkIn.BuyBackMode;
    header.CustomerPaysNow = walkIn.CustomerPaysNow;
    sale.setHeader(header);
}

void dropPickerChoices(SaleSession &sale)
{
    SaleHeader header = sale.header();
    header.BuyBackMode = BuyBack::None;
    header.CustomerPaysNow = false;
    sale.setHeader(header);
}

void prepareAccountPosting(SaleSession &sale)
{
    SaleHeader header = sale.header();
    // A return must stay on its tab, or it would turn into a sale on the account; only its refund
    // method changes.
    if (header.paymentTab == PaymentTab::Return)
        header.returnMethod = ReturnMethod::ToAccount;
    else
        header.paymentTab = PaymentTab::Account;
    sale.setHeader(header);
    // The header is stored first, so the repricing works on a sale that already has its new tab or
    // return method. Trimming lets a group stored as "2 " match too.
    if (header.BuyBackMode == BuyBack::None && header.PriceGroup.trimmed() == kSecondPriceList)
        RepriceAtPrice3(sale);
}

std::optional<QString> partPaymentDefault(const SaleSession &sale)
{
    const SaleHeader &header = sale.header();
    // No value means no question at all, while the text "0" below is a question with zero filled
    // in, so a caller must keep the two apart.
    if (header.paymentTab != PaymentTab::Account || !hasCustomer(header) || header.CustomerPaysNow
        || header.BuyBackMode != BuyBack::None || !settings::isYes(settings::key::AskAccountPayment))
        return std::nullopt;
    if (!settings::isYes(settings::key::AccountPaymentFullAmount))
        return QStringLiteral("0");
    return sale.totals().net.text();
}

PartPaymentAnswer readPartPayment(const QString &answer, bool cancelled)
{
    // Cancelling is treated like a blank box. A typed 0 is different: it passes the NotBelowZero
    // rule and means that nothing was paid.
    if (cancelled || answer.trimmed().isEmpty())
        return {std::nullopt, kPartPaymentEmpty};
    const std::optional<Money> amount = Money::parse(answer, typedfigure::Sign::NotBelowZero);
    if (!amount)
        return {std::nullopt, Money::refusal(answer, kPartPaymentNotAmount, typedfigure::Sign::NotBelowZero)};
    return {amount, QString()};
}

bool asksToPrintAccountReceipt()
{
    return settings::isYes(settings::key::AskPrintAccountReceipt);
}

// ---------------------------------------------------------------- PickedSale

PickedSale::PickedSale(SaleSession &sale, std::function<void()> startAccountPosting)
    : m_sale(sale), m_startAccountPosting(std::move(startAccountPosting))
{
}

bool PickedSale::refundsToAccount() const
{
    // Looks at the return method alone, so it can be true while the sale is not on the return tab.
    return m_sale.header().returnMethod == ReturnMethod::ToAccount;
}

void PickedSale::attachCustomer(const accounts::Customer &customer, const accounts::PickerChoices &choices,
                                bool cardAsPhone)
{
    // The namespace is needed because the member of the same name hides the free function.
    checkout::attachCustomer(m_sale, customer, choices, cardAsPhone);
}

void PickedSale::startAccountPosting()
{
    // Calling an empty std::function throws, so a sale built without a callback does nothing here.
    if (m_startAccountPosting)
        m_startAccountPosting();
}

void PickedSale::putBackWalkIn()
{
    checkout::putBackWalkIn(m_sale);
}

void PickedSale::dropChoices()
{
    dropPickerChoices(m_sale);
}

}  // namespace checkout
