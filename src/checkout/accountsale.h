#pragma once

#include "accounts/customerpicker.h"
#include "checkout/saleline.h"
#include "platform/money.h"

#include <QString>

#include <functional>
#include <optional>

// A sale on a customer's account: the customer the picker puts on the
// sale, and the questions asked around the account posting.
namespace checkout {

class SaleSession;

inline const QString kPartPaymentPrompt = QStringLiteral("Yaptığı ödeme");
inline const QString kPartPaymentTitle = QStringLiteral("SATIŞIN BİR KISMINI ÖDEMİŞSE ÖDEDİĞİ TUTARI GİRİN");
inline const QString kPartPaymentEmpty = QStringLiteral("boş geçmeyin.Yada 0 yazın");
inline const QString kPartPaymentNotAmount = QStringLiteral("Ödenen tutar 0 ya da daha büyük bir sayı olmalıdır.");
inline const QString kPrintQuestion = QStringLiteral("  FİŞ YAZDIRILSINMI  ?  ");

// A customer is on the sale: not the walk-in customer "0".
bool hasCustomer(const SaleHeader &header);

// The sale goes onto the customer's account: a sale on the account tab or
// a return refunded to the account, with a customer on it.
bool postsToAccount(const SaleHeader &header);

// The picker's choice: the customer's name, number, previous balance,
// address and telephone (the card number in its place when `cardAsPhone`),
// price group and the picker's choices.
void attachCustomer(SaleSession &sale, const accounts::Customer &customer, const accounts::PickerChoices &choices,
                    bool cardAsPhone);
// The picker's "KAPAT": the walk-in customer, the cash tab, no choices.
void putBackWalkIn(SaleSession &sale);
// The picker closed without starting a posting: its choices are gone.
void dropPickerChoices(SaleSession &sale);

// The picker confirmed the customer: a return is refunded to the account,
// anything else goes on it; a customer of price group "2" gets price 3 on
// every line (a buy-back keeps its prices).
void prepareAccountPosting(SaleSession &sale);

// The default answer of the part-payment question of an account sale: the
// total when `cariodemetamami` is yes, else 0. Empty when it is not asked:
// `cariodeme` is not yes, or the customer pays the whole sale now.
std::optional<QString> partPaymentDefault(const SaleSession &sale);

// An answer to it: the amount paid, or why the question comes again.
struct PartPaymentAnswer {
    std::optional<Money> amount;
    QString refusal;
};
PartPaymentAnswer readPartPayment(const QString &answer, bool cancelled);

// Whether an account posting asks "FİŞ YAZDIRILSINMI" (`cariyazdirma`).
bool asksToPrintAccountReceipt();

// The sale of the sales screen as the customer picker's sale modes serve
// it; the account posting is the screen's to run.
class PickedSale : public accounts::picker::SaleTarget {
public:
    PickedSale(SaleSession &sale, std::function<void()> startAccountPosting);

    bool refundsToAccount() const override;
    void attachCustomer(const accounts::Customer &customer, const accounts::PickerChoices &choices,
                        bool cardAsPhone) override;
    void startAccountPosting() override;
    void putBackWalkIn() override;
    void dropChoices() override;

private:
    SaleSession &m_sale;
    std::function<void()> m_startAccountPosting;
};

}  // namespace checkout
