#pragma once

#include "checkout/lineedits.h"
#include "checkout/saleline.h"
#include "core/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Returns (payment tab 3): the refund method and the day of the returned
// sale; and the cancellation of the whole sale in progress.
namespace checkout {

class SaleSession;

inline const QString kReturnNeedsSale = QStringLiteral("Önce satış yapın.Sonra müşteriyi seçin");
inline const QString kCancelSaleQuestion = QStringLiteral("  SATIŞ İPTAL EDİLSİNMİ  ?  ");
inline const QString kCancelPurchaseQuestion = QStringLiteral("  ALIŞ İPTAL EDİLSİNMİ  ?  ");

enum class ReturnMethodChoice {
    Kept,            // read later by new lines and by posting
    SaleFirst,       // an account refund with no line: refused, back to the first item
    CustomerPicker,  // an account refund: choose the customer whose account takes it
};

// Sets the refund method. Lines already in the sale keep their prices.
ReturnMethodChoice chooseReturnMethod(SaleSession &sale, ReturnMethod method);

// The day the returned goods were sold.
void setSoldOn(SaleSession &sale, const QDate &day);

inline const QString kCancelNotWritten =
    QStringLiteral("Satış iptal edilemedi: iptal kaydı yazılamadı, satış ekranda duruyor.");

struct Cancellation {
    core::Result result;
    QString feedLine;  // for the sales-event feed, when done
};

// Cancels the sale: one audit row "Satış iptali" per line (none for an
// empty sale), then the sale is reset. The lines it drops that the kitchen
// has had (a past sale taken back) are removals (mayDrop): refused without
// flag 6, and each has its removal row too; a stored order loaded on the
// sale stays stored with its lines. A cancellation leaves its trace or
// does not happen: when the rows cannot be written (a full disk) none is,
// the sale stays as it was and the cancellation failed.
Cancellation cancelSale(SaleSession &sale, const Editor &editor, const QDateTime &at = QDateTime::currentDateTime());

}  // namespace checkout
