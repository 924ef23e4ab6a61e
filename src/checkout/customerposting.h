#pragma once

#include "books/ledger.h"
#include "checkout/saleline.h"

#include <QList>

#include <optional>

// What a posting writes into the customer's ledger: one row per line, and
// the rows of the general discount, of a part paid at once and of an
// immediate payment, with how the movement moves the balance cache and the
// loyalty points. The rows of one posting always add up to what the posting
// moves the balance by.
namespace checkout {

// How a posting with a customer treats the customer's account.
enum class CustomerEffect {
    Invoice,           // a cash or card sale: rows without amounts, points added
    ReturnNotOnAccount,// a return refunded in cash or by card: rows without amounts, points taken back
    AccountSale,       // the sale goes on the account
    AccountReturn,     // the return is refunded to the account
    BuyBackForCash,    // the shop buys the goods and pays cash: the balance stays
    BuyBackOnAccount,  // the shop buys the goods on the account: the balance goes down
    SplitAccountPart,  // the account part of a split payment: one row of that amount
};

struct CustomerPostingInput {
    CustomerEffect effect = CustomerEffect::Invoice;
    QList<SaleLine> lines;
    QString customerName;      // as the sale shows it
    Money total;               // T, after every discount; the account part of a split payment
    double points = 0;         // the sale's loyalty points
    Money paidNow;             // paid at once on an account sale
    bool paysNow = false;      // the customer pays the whole account sale now
    QDateTime at;
    QString receiptNumber;
};

// The ledger movement of a posting and the loyalty points it moves.
struct CustomerPosting {
    books::ledger::Movement movement;
    double points = 0;
};

// How a posting of the effect moves the balance cache.
books::ledger::Cache customerCache(CustomerEffect effect);

// The posting for the customer; empty for a walk-in customer.
std::optional<CustomerPosting> customerMovement(int customerNo, const CustomerPostingInput &input);

}  // namespace checkout
