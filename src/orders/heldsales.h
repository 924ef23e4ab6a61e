#pragma once

#include "checkout/saleline.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace checkout {
class SaleSession;
}

// Held sales: a sale parked under the name of the staff member who held it
// (one header in `bekleyengenel`, its lines in `bekleyensatis`) and brought
// back onto the sales screen later, which deletes it.
namespace orders::held {

// How many held sales the list shows.
inline constexpr int kListed = 9;

struct HeldSale {
    int key = 0;                   // bekleyengenel.id
    QDateTime at;                  // tarih
    QString customerId;            // musteriid
    QString staff;                 // musteriadi: who held it
    QString discountRate;          // musteriiskontosu
    Money subtotal;                // aratoplam: the total before the general discount
    Money discount;                // indirim: the general discount
    Money total;                   // toplam
    // Grid columns 1 to 8, 17 and 18 as they were held; empty for a list entry.
    QList<checkout::SaleLine> lines;
};

inline const QString kHoldFailed = QStringLiteral("SATIŞ BEKLETİLEMEDİ. Satış ekranda duruyor, yeniden deneyin.");
inline const QString kServedNotHeld = QStringLiteral(
    "Mutfağa gönderilmiş ya da servis edilmiş satırları olan satış bekletilemez: bekletilip geri alınınca yeniden "
    "hazırlanırdı. Satışı kaydedin ya da iptal edin.");

// Stores the sale under the staff name, header and lines in one transaction;
// done with the new key. A held line keeps no kitchen state: a sale with a
// line the kitchen has had (a past sale taken back to be edited) is refused
// with kServedNotHeld, so no recall cooks it again.
core::Result hold(QSqlDatabase &database, const QList<checkout::SaleLine> &lines, const checkout::SaleTotals &totals,
                  const QString &staff, const QDateTime &at);
// Why hold() refuses the lines; empty when it takes them.
QString holdRefusal(const QList<checkout::SaleLine> &lines);

// The newest held sales, newest first, without their lines.
std::optional<QList<HeldSale>> newest(const QSqlDatabase &database, int count, QString *error);

// A held sale with its lines, as the preview shows it. Empty, with no
// error, when it is no longer held.
std::optional<HeldSale> read(const QSqlDatabase &database, int key, QString *error);

// Takes the held sale out of the tables in one transaction. Of two tills
// taking the same sale at once, one gets it and the other gets nothing
// (empty, with no error).
std::optional<HeldSale> take(QSqlDatabase &database, int key, QString *error);

// Takes the oldest held sale of the staff member, the same way.
std::optional<HeldSale> takeOfStaff(QSqlDatabase &database, const QString &staff, QString *error);

// The number printed as a barcode on the held-sale slip: the key as seven
// digits (zero-padded, cut to seven) and its EAN-8 check digit. Keys below
// 1,000,000 give a code that starts with "0", which the barcode box reads
// as a ticket.
QString ticketBarcode(int key);

// "EKRANA AL": the held sale replaces the sale on the screen; each line takes
// its cost, product number, VAT, group, stock, unit, number, description,
// prices and preparation afresh from the product master, when the product
// is still there.
void putOnScreen(checkout::SaleSession &sale, const HeldSale &held, const QSqlDatabase &products);

// The ticket: the held lines go below the sale on the screen, as they were
// held, and the held discount is added to the sale's.
void addToSale(checkout::SaleSession &sale, const HeldSale &held);

// The staff recall: the held lines, as they were held, become the sale.
void replaceSale(checkout::SaleSession &sale, const HeldSale &held);

}  // namespace orders::held
