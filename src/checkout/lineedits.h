#pragma once

#include "checkout/saleline.h"
#include "core/result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// Changing the lines of the sale in progress: quantity and price from the
// line-edit frame, variants, the permanent price of a product, removing a
// line, and the keypad's + and −. Each guarded change checks its permission
// here, where it is made, and writes its audit row.
namespace checkout {

class SaleSession;

inline const QString kNoPricePermission = QStringLiteral("FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR");
inline const QString kNoRemovePermission = QStringLiteral("LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR");
inline const QString kPriceNotNumber = QStringLiteral("FİYAT KISMINA RAKAM GİRİNİZ ");
inline const QString kNewPriceNotNumber = QStringLiteral("Yeni fiyat sayı olmalıdır");
inline const QString kQuantityTooLong = QStringLiteral("Adet mikarı 7 haneden fazla olamaz");

// Permissions of the signed-in user.
bool mayChangePrice();  // permission 7
bool mayRemoveLine();   // permission 6
// Giving a line priced 0 its first price needs no permission.
bool mayChangePriceOf(const SaleLine &line);

// Who edits, for the audit rows.
struct Editor {
    QSqlDatabase database;
    QString userName;
};

// Every change of a line's quantity here keeps a sent line (the kitchen
// has had it) at what was cooked: more of it becomes a line not yet sent
// (added to one of the product typed here, or a new line on top), which
// the next send or posting takes to the kitchen; less of it takes back
// what was served, a removal of that part that needs flag 6 and writes
// the removal's audit row ("Listeden çıkarma" with the quantity taken
// back, and the feed's removal line); nothing left of it removes the line.

// The quantity and unit price typed in the line-edit frame for the line at
// `index`. A quantity that is not a number keeps the line's quantity. The
// price must be a number; a price other than the line's needs flag 7, except
// for the first price of a line priced 0. The changed line gets one audit
// row ("Fiyat değişti" when its price changed, else "Adet değişti"; a sent
// line taken back has its removal row instead); the sale is re-totalled.
// Each edit here is done, or refused with why (an empty message says
// nothing) and changed nothing.
core::Result applyLineEdit(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                           const QString &priceText, QString *feedLine = nullptr);

// Writes the typed price as the product's prices 1, 2 and 3 for good
// (flag 7), then applies the edit as above, the new prices on the line too.
// A price box still holding the line's price leaves the product's prices
// as stored; done with what the user is told of the product's prices found
// changed elsewhere since the line was read (empty when none).
core::Result changePriceForGood(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                                const QString &priceText);

// Adds " -" and the variant to the line's name; no re-total, no audit row.
void addVariant(SaleSession &sale, int index, const QString &variant);

// Removes the line (flag 6) with its audit row "Listeden çıkarma";
// re-totals. `feedLine` gets the line for the sales-event feed.
core::Result removeLine(SaleSession &sale, const Editor &editor, int index, QString *feedLine = nullptr);

// The keypad's + and − on the line: + adds 1; − takes 1 off but never goes
// below 1, and on a line of 1 or less removes it as removeLine does.
// `feedLine` gets the removal's line when something was taken off.
core::Result stepQuantity(SaleSession &sale, const Editor &editor, int index, int step, QString *feedLine = nullptr);

// "TARİH=…=SAAT=… ÜRÜN LİSTEDEN ÇIKARILDI ".
QString lineRemovedFeedLine(const QDateTime &at);

}  // namespace checkout
