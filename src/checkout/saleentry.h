#pragma once

#include "checkout/saleline.h"
#include "products/productrecord.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Adding a product to the sale by its code: a repeated code merged into its
// line, or a new line on top priced by the payment tab.
namespace checkout {

class SaleSession;

// What decides a line besides the product and the sale's header.
struct EntryOptions {
    bool mergeRepeated = true;   // satisislemi "TOPLAYARAK"
    bool askZeroPrice = false;   // sifirliurun "FİYAT GİR"
    bool purchaseMode = false;   // goods taken in at cost
    std::optional<Money> freeUnitPrice;  // serbest: the scale panel's unit price
    QString userName;            // who enters it, for the audit row of what it takes back
};

// Refused: a negative quantity that a line the kitchen has had cannot take
// (Entry::refusal says why); nothing changed. Unread: the product table
// could not be read (Entry::refusal holds the driver's text); nothing
// changed, and nothing says the product is missing.
enum class EntryOutcome { Merged, Added, NotFound, NoCode, Refused, Unread };

struct Entry {
    EntryOutcome outcome = EntryOutcome::NoCode;
    int index = -1;       // the line merged into or added
    Quantity quantity;    // the quantity entered
    QString feedLine;     // for the sales-event feed; empty when nothing was entered
    bool asksPrice = false;  // a zero-priced product whose price the cashier must give
    QString refusal;
};

// What the caption over a line's panel shows after its name: for managers
// the stock there was when it was scanned (a loaded line has none to show).
QString stockCaption(const SaleLine &line, bool showStock);

// The quantity box read: nothing or zero mean 1. None for text that is no
// quantity (a point for the comma, letters, a figure finer than a
// thousandth): it is refused, never guessed or rounded, and
// entryQuantityRefusal says why.
std::optional<Quantity> entryQuantity(const QString &text);
QString entryQuantityRefusal(const QString &text);

// The product's price for the payment tab and the return method.
Money priceForTab(const products::Product &product, PaymentTab tab, ReturnMethod method);

// Where a product's line goes: its kitchen, or served as it is when the
// product names none.
QString preparationOf(const products::Product &product);

// The line that takes more of a product entered again: the first line of
// the code at that unit price (any, when none is given) that was typed on
// this till and not yet sent; -1 when none does. A line the order stores,
// or one the kitchen has had, takes no more: what is added goes to the
// kitchen, and is billed, as a line of its own.
int lineTakingMore(const SaleSession &session, const QString &code, const std::optional<Money> &unitPrice);

// The line a product makes.
SaleLine lineFor(const products::Product &product, Quantity quantity, const SaleHeader &header,
                 const EntryOptions &options);

// "TARİH=…=SAAT=…=BARKOD=…=ÜRÜN=…=ADET=…=FİYAT=…=TOPLAM=…=".
QString feedLineText(const QDateTime &at, const QString &code, const QString &name, Quantity quantity,
                     Money price);

// Merges the code into the first line of the same product at the unit price
// a new line would have (with merging on; never a line priced by the scale
// panel), or puts a new line on top. A negative quantity of a product the
// sale holds as a line the kitchen has had goes through changeLine()
// (checkout/lineedits.h) as every lowering of such a line does, unless a
// line of it typed here takes it whole: it is taken back from a sent line
// that holds that much, or refused. The sale is re-totalled in every case
// and an entered product is announced by the session.
Entry enterCode(SaleSession &session, const QSqlDatabase &database, const QString &code, Quantity quantity,
                const EntryOptions &options, const QDateTime &at = QDateTime::currentDateTime());

}  // namespace checkout
