#pragma once

#include "platform/money.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// Boxes where a sum of money is typed by hand or on a touch pad. A box
// keeps what was typed, as typed: an amount it cannot hold is refused with
// a message when it is used, never cleared or cut to what fits.
namespace amountbox {

// Thirteen digits of lira, the comma and two of kuruş are the most an
// amount holds; a few more keep a longer figure whole, to be refused.
inline constexpr int kLongest = 20;

// Digits, the thousands marks of a shown amount and the decimal comma,
// aligned right, long enough for every amount money holds and then some, so
// a figure too large stays whole to be refused. The sales screen's frames
// give a shorter `length`: whatever fits there is a number the sale holds.
QLineEdit *make(const QString &objectName, QWidget *parent, int length = kLongest);
// The same box for an amount that may be below zero, a minus before it:
// the credit limit of a new customer and a customer's balance typed over.
QLineEdit *makeSigned(const QString &objectName, QWidget *parent);

// Digits and the decimal comma alone, no thousands mark: a point, a letter
// or a blank is dropped as it is typed, so "1.23" typed stays "123", while a
// figure set in the box (a price read back with its marks) stays as it
// stands. The rule of the boxes typed on the product screens' touch keypad
// (the product editor's `gelis`, `gelis2`, `satisf`, `satis2`, `satis3`,
// `satis4` and `birim2` with its `stok`, `kritikstok`, `kar`, `Puan` and
// `numara`; quick entry's `gelis`, `urunsatisi` and `stok`, goods-in's
// `alis`, `satis` and `GELEN`, the recipe's `fiyat` and `adet`) and of the
// purchase invoice's figure cells (MİK., ALIŞ, SATIŞ), typed in the grid's
// entry box: the quantities beside the prices take the same figures.
bool takesDigitOrComma(QChar typed);
// Gives a box made with its screen that rule.
void keepDigitsAndComma(QLineEdit *box);
// A point typed there is refused with this word, never dropped silently,
// since "12.50" would stand as 1250: the box keeps what it held, and the
// digits typed after the point are held too until the comma is typed or the
// box's text changes otherwise.
inline const QString kUseDecimalComma = QStringLiteral("Ondalık için virgül (,) kullanın");
// Whether a key typed into such a box (or a grid's figure cell) is refused;
// a point says why where the box's screen tells it.
bool refusesKey(QLineEdit *box, QChar typed);
// Where the boxes of that rule inside `screen` tell a refused key (the
// product editor's notice); elsewhere a tip beside the box tells it.
void tellRefusedKeysIn(QWidget *screen, std::function<void(const QString &)> tell);

// Not made here, since they are not boxes where a sum is typed: boxes of
// figures that are not sums of money (percentages such as the bulk price
// change's `yuzde`, the product editor's margin `kar` (of the rule above)
// and VAT `kdv`;
// quantities, weights and counts; points and hours; codes and numbers),
// the read-only boxes that only show a computed sum, and the price cells
// of the quick price change's list, typed in the list's own cell editor.
// The settings screen's extra credit allowance `musterilimiti` is a
// setting of whole lira, digits only as the settings file keeps it.

// The amount in the box, held to the kuruş as typed. Otherwise empty, after
// `refusal` was told (with that title) and the cursor put back into the box.
std::optional<Money> read(QLineEdit *box, const QString &refusal, const QString &title = QStringLiteral(" "));

// A question about a sum of money, as it stands, with the amount under it;
// No is the answer Enter gives. True on Yes.
bool confirm(QWidget *parent, const QString &title, const QString &question, Money amount,
             QMessageBox::Icon icon = QMessageBox::Question);

// The amount as the confirmations show it: "1.250,50 TL".
QString shown(Money amount);

}  // namespace amountbox
