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
inline const QString kQuantityNotNumber = QStringLiteral("ADET KISMINA RAKAM GİRİNİZ");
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

inline const QString kSentLineRenamed = QStringLiteral(
    "Mutfağa gönderilmiş satırın adı ya da notu değiştirilemez: mutfak onu böyle hazırladı. Değişikliği yeni bir "
    "satır olarak ekleyin.");
inline const QString kAuditNotWritten =
    QStringLiteral("Değişiklik yapılmadı: denetim kaydı yazılamadı. Yeniden deneyin.");

// The one rule for every change of a line, whatever the road (the keypad,
// the line-edit frame, a variant, a negative quantity entered, an edit made
// again after a reload): a line the kitchen has had (sent) keeps what was
// cooked. More of it becomes a line not yet sent (added to one of the
// product typed here, or a new line on top), which the next send or
// posting takes to the kitchen; less of it takes back what was served, a
// removal of that part that needs flag 6 and has the removal's audit row
// ("Listeden çıkarma" with the quantity taken back, and the feed's removal
// line); nothing left of it removes the line; its name, note or kitchen it
// keeps (kSentLineRenamed). A line not yet sent takes the change as it is.
//
// An audit row of a line the stored order on the sale holds goes with the
// order's next write (OrderContext::LineAudits), which stores the change;
// any other is written at once. Where it cannot be written the change is
// not made (kAuditNotWritten). No re-total, no row of the edit itself.
core::Result changeLine(SaleSession &sale, const Editor &editor, int index, const SaleLine &after,
                        QString *feedLine = nullptr);

// A line changed as a whole, through changeLine(): its price needs flag 7
// where it changed, except for the first price of a line priced 0; the line
// gets one audit row ("Fiyat değişti" when its price changed, else "Adet
// değişti"; a sent line taken back has its removal row instead, and a
// price typed with it its own); the sale is re-totalled.
core::Result editLine(SaleSession &sale, const Editor &editor, int index, SaleLine after,
                      QString *feedLine = nullptr);

// The quantity and unit price typed in the line-edit frame for the line at
// `index`, through editLine(). A quantity that is not a number keeps the
// line's quantity; the price must be a number. Each edit here is done, or
// refused with why (an empty message says nothing) and changed nothing.
core::Result applyLineEdit(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                           const QString &priceText, QString *feedLine = nullptr);

// Writes the typed price as the product's prices 1, 2 and 3 for good
// (flag 7), then applies the edit as above, the new prices on the line too.
// A price box still holding the line's price leaves the product's prices
// as stored; done with what the user is told of the product's prices found
// changed elsewhere since the line was read (empty when none).
core::Result changePriceForGood(SaleSession &sale, const Editor &editor, int index, const QString &quantityText,
                                const QString &priceText);

// Adds " -" and the variant to the line's name, through changeLine(); no
// re-total, no audit row.
core::Result addVariant(SaleSession &sale, const Editor &editor, int index, const QString &variant);

// Removes the line (flag 6) with its audit row "Listeden çıkarma";
// re-totals. `feedLine` gets the line for the sales-event feed.
core::Result removeLine(SaleSession &sale, const Editor &editor, int index, QString *feedLine = nullptr);

// The keypad's + and − on the line, through changeLine(): + adds 1; − takes
// 1 off but never goes below 1, and on a line of 1 or less removes it as
// removeLine does. `feedLine` gets the removal's line when something was
// taken off.
core::Result stepQuantity(SaleSession &sale, const Editor &editor, int index, int step, QString *feedLine = nullptr);

// A cancel (of the sale, a table's bill, a waiting order) drops lines; each
// of them the kitchen has had is a removal of what was served, so the
// cancel needs flag 6 (kNoRemovePermission) and writes their removal rows
// with its own (audit::cancelRowInserts). Done where it may drop them.
core::Result mayDrop(const QList<SaleLine> &dropped);

// "TARİH=…=SAAT=… ÜRÜN LİSTEDEN ÇIKARILDI ".
QString lineRemovedFeedLine(const QDateTime &at);

}  // namespace checkout
