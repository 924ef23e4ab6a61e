#pragma once

#include "platform/money.h"

#include <QString>

// What the pole display shows of the sale, through the devices port, when
// a pole display port is set up.
namespace checkout::pole {

bool isOn();

// The business name and its owner: when the sign-in screen comes up.
void showGreeting();
// The business name and "TESEKKUR EDERIZ": after a sale ends.
void showThanks(int delayMs);
// "TOPLAM : " and the amount to pay: after a line changed.
void showAmountToPay(Money amount, int delayMs);
// A product entered with the quantity text the cashier gave, and the total.
void showLineAdded(const QString &productName, Money price, const QString &quantityText, Money total, int delayMs);
// A line removed: the first line stays, the second shows the total.
void showLineRemoved(Money total, int delayMs);
// A product's name and price from the price checker.
void showPriceCheck(const QString &productName, Money price);
// The total and the change of the change frame.
void showChange(Money total, Money change, int delayMs);

}  // namespace checkout::pole
