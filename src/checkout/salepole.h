#pragma once

#include "platform/money.h"

// What the pole display shows of the sale, through the devices port, when
// a pole display port is set up.
namespace checkout::pole {

bool isOn();

// The business name, "TESEKKUR EDERIZ" and the amount: after a sale ends.
void showThanks(Money amount, int delayMs);
// "TOPLAM : " and the amount to pay: after a line changed.
void showAmountToPay(Money amount, int delayMs);
// The total and the change of the change frame.
void showChange(Money total, Money change, int delayMs);

}  // namespace checkout::pole
