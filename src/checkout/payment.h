#pragma once

#include "checkout/saleline.h"

#include <QString>

#include <optional>

// How the sale is paid: the payment keys, re-pricing by payment type, the
// split into a cash and a card part, the change and the meal cards.
namespace checkout {

class SaleSession;

inline const QString kTooLittleGiven = QStringLiteral("PARAYI EKSİK ALDINIZ");
inline const QString kGivenNotNumber = QStringLiteral("VERİLEN TUTAR SAYI OLMALIDIR");
inline const QString kGivenTooLarge = QStringLiteral("VERİLEN TUTAR KUTUYA SIĞMIYOR");
inline const QString kPartNotAmount = QStringLiteral("ÖDEME TUTARI ALINMADI.");
inline const QString kPartAboveTotal = QStringLiteral("ÖDEME TUTARI ALINMADI: %1 TL, satışın toplamından (%2 TL) büyük.");

// The payment kind of the tab as receipts name it: "PEŞİN", "POS",
// "VERESİYE", "İADE"; empty for the discounted-list tab, which has none.
QString paymentKindOf(PaymentTab tab);

// Tab 0: every line takes its price 1; tab 1: its price 2. A line whose
// price for the tab is 0, or whose price the cashier typed, keeps its
// price. Other tabs change nothing. Re-totals.
void RepriceForPaymentType(SaleSession &sale);
// Every line takes its price 3, except a line whose price 3 is 0 (a
// product priced by hand), which keeps its price; re-totals. The account
// posting of a customer of price group 2 uses it.
void RepriceAtPrice3(SaleSession &sale);

struct PaymentParts {
    Money cash;
    Money card;
};

// The parts a cash or card key sets on the total, with the amount typed in
// the quantity box; empty when that amount is above the total and the parts
// stay as they were.
std::optional<PaymentParts> partsForKey(PaymentTab tab, std::optional<Money> typed, Money total);

// The parts brought to the total as posting books them: they always add up
// to the total; the part of the card tab, or of the cash part on every other
// tab, takes up the difference. On the card tab the card part is never 0.
PaymentParts settledParts(const SaleHeader &header, Money total);

// Keeps the sale's parts settled after every re-total and header change.
void keepPartsSettled(SaleSession &sale);

// What pressing a payment-type button asks of the screen besides the sale.
enum class PaymentChoice {
    Done,               // tab set
    AmountKept,         // cash or card: the typed amount is above the total; parts and box stay
    CustomerList,       // account with no line: the customer list, nothing else changes
    CustomerPicker,     // account with lines: the account tab set, choose the customer
    ReturnFrame,        // return: the return frame, method item 0, sold today
};

// Presses the button of the tab. `typedAmount` is the quantity box's text,
// taken as the amount paid in that payment type when it is a number.
// Choosing a tab puts the return method back to its first item.
PaymentChoice choosePaymentType(SaleSession &sale, PaymentTab tab, const QString &typedAmount);
// Why the typed amount was kept (PaymentChoice::AmountKept), for the word.
QString keptAmountRefusal(const QString &typedAmount, Money total);

// The change frame: the amount given read from its box (nothing typed is
// 0), and the change on the total. The change is given − total.
struct ChangeFigures {
    bool givenIsNumber = true;  // false for text that is not an amount
    QString notAnAmount;        // then why, as changeRefusal tells it
    Money given;
    Money change;
};
ChangeFigures changeFigures(const QString &givenText, Money total);

// Why the change frame refuses to post or print, or empty.
std::optional<QString> changeRefusal(const ChangeFigures &figures);

// The change as the frame shows it: "###,###,###.00" (",50", "-,50").
QString changeText(Money change);

// A money picture pressed: its value added to the given amount, or in
// place of text that is not a number, written plainly ("250", "200,5").
QString addMoney(const QString &givenText, Money value);

// A meal-card button pressed: its caption becomes the sale's meal card.
void chooseMealCard(SaleSession &sale, const QString &caption);

}  // namespace checkout
