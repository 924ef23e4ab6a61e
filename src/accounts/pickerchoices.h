#pragma once

// What the customer picker lets the cashier choose besides the customer,
// handed to the sale with the customer; each choice holds for the one
// posting it was made for.
namespace accounts {

// The picker's buy-back boxes (`BuyBackMode`): the shop buys the sale's
// goods from the customer.
enum class BuyBack {
    None = 0,       // an account sale or return
    ForCash = 1,    // "NAKİT ÜRÜN ALIMI": the shop pays cash
    OnAccount = 2,  // "ÜRÜN ALIMI": the customer's balance goes down
};

struct PickerChoices {
    BuyBack buyBack = BuyBack::None;
    bool paysNow = false;  // "NAKİT ALINDI": the customer pays the account sale at once
};

}  // namespace accounts
