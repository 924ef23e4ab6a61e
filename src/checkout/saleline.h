#pragma once

#include "accounts/pickerchoices.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// One sale in progress, as the sales screen and the other subsystems share it.
// Money and quantities are exact (platform/money.h); text formatting happens
// only where a value is shown.
namespace checkout {

// The payment tab of the sale (`satisturu`).
enum class PaymentTab { Cash = 0, Card = 1, Account = 2, Return = 3, DiscountedList = 4 };

// The refund method of a return (`iadeturu`), in the order of its items.
enum class ReturnMethod { CashRefund = 0, CardRefund = 1, DiscountedRefund = 2, ToAccount = 3, StockOnly = 4 };

inline const QString kWalkInCustomerName = QStringLiteral("PEŞİN MÜŞTERİ");
inline const QString kWalkInCustomerCode = QStringLiteral("0");
// Sale kinds (`satisturu` of the sale lines).
inline const QString kWalkInSaleKind = QStringLiteral("PERAKENDE");
inline const QString kDeliverySaleKind = QStringLiteral("PAKET");
inline const QString kTakeawaySaleKind = QStringLiteral("GEL AL");
inline const QString kTableSaleKind = QStringLiteral("MASA");
// Preparation of a product served as it is (column 20), and the kitchen mark
// of a line that the kitchen already has (column 21).
inline const QString kReadyToServe = QStringLiteral("HAZIR ÜRÜN");
inline const QString kKitchenHasIt = QStringLiteral("HAZIR");

// One line of the sale grid; each field is the grid column named beside it.
// Column 0 is the grid's row-header column and carries no data.
struct SaleLine {
    QString barcode;            // 1  urunler.barkod
    QString name;               // 2  urunler.urun, with " -" and a chosen variant
    Quantity quantity;          // 3  kilograms for weighed goods
    Money unitPrice;            // 4  price used for the sale
    Money lineTotal;            // 5  quantity × unit price, set by RecalculateTotals
    Money cost;                 // 6  urunler.gelis
    QString productNo;          // 7  urunler.no
    QString vatRate;            // 8  urunler.kdv
    QString group;              // 9  urunler.grub
    QString stockOnHand;        // 10 urunler.stok when the line was added
    QString kitchenNote;        // 11 note of an order line
    double points = 0;          // 12 quantity × urunler.kalankar
    QString unit;               // 13 urunler.a: "ADET", "KİLOGRAM", ...
    QString number;             // 14 urunler.numara
    QString description;        // 15 urunler.aciklama
    Money listPrice;            // 16 the unit price as first written
    Money price1;               // 17 urunler.satis
    Money price2;               // 18 urunler.satis2 (card)
    Money price3;               // 19 urunler.satis3 (discounted list)
    QString preparation;        // 20 "HAZIR ÜRÜN" or "MUTFAK 1" .. "MUTFAK 5"
    QString kitchenState;       // 21 "HAZIR" once prepared
    QString variants;           // 22 urunler.cesit, comma-separated
    // The cashier typed the unit price on the line: a change of payment
    // type keeps it, so what is posted is what the audit row recorded.
    bool priceTypedByHand = false;
    // The write stamps price1 to price3 were read with (db::stamp::of): a
    // change of the product's prices from the line tells by them what
    // another write changed since. None on a line not read from the master.
    std::optional<std::array<qint64, 3>> priceStamps;
    // Loaded from the stored rows of a table or a waiting order: its place
    // among the lines loaded (OrderContext::LoadedLines). The order has it
    // already, where a line typed on this till (-1) is not yet sent.
    int storedRow = -1;

    bool stored() const { return storedRow >= 0; }
    // The kitchen has had the line (or the guest was served it): what it
    // holds is what was cooked.
    bool sent() const { return kitchenState == kKitchenHasIt; }
};

// What an audit row of a line (checkout/auditlog.h) takes from the sale
// besides its line.
struct AuditContext {
    QString customerCode;
    QString customerName;
    QString userName;
    QString receiptNumber;
    bool isReturn = false;  // amounts negated, dated on the day of sale
    QDate soldOn;           // the day a returned sale was made
    QDateTime at;
};

// The audit row of a change the till made to a line that a stored order
// holds: it goes with the order's next write, which stores the change.
struct LineAudit {
    SaleLine line;   // as the row records it
    QString reason;  // odemesi
    AuditContext context;
};

// The order the order screens loaded onto the sale; posting removes its
// rows. Named as the program-wide values it stands for.
struct OrderContext {
    QString ActiveTable;                 // masa of the loaded table order's rows
    QString ActiveTableName;             // the table's caption, printed on the receipt
    bool TableLoaded = false;            // a table order is on the sale
    bool OrderLoaded = false;            // a delivery or takeaway order is on the sale
    QString ActiveOrder;                 // masa of its rows, id of its call
    QString SaleKind = kWalkInSaleKind;  // PERAKENDE, PAKET, GEL AL or MASA
    bool OrderReopened = false;          // loaded from its stored rows, which its save replaces
    QString OrderCustomerName;           // "MASA" for a table
    QString OrderCustomerBalance;        // empty for a table
    QString AssignedStaff;               // the waiter or courier chosen last; the reset keeps it
    QString LoadedVersion;               // its stored rows as this till loaded them (tablerows)
    // When the loaded table's order was opened: a later guest's order on
    // the same table was opened at another time.
    QString LoadedOpenedAt;
    QList<SaleLine> LoadedLines;         // the lines loaded from them, in their stored order
    // The audit rows of the changes this till made to those lines, for the
    // order's next write: a change and its row are stored together or not
    // at all.
    QList<LineAudit> LineAudits;

    // A table of the map loaded from its stored rows: its save replaces only
    // what was loaded, and posting it closes it.
    bool tableFromMap() const
    {
        return SaleKind == kTableSaleKind && OrderReopened && !ActiveTable.trimmed().isEmpty();
    }

    // The sale is a table or a delivery or takeaway order, chosen on the map
    // or the order screen or loaded from its stored rows: only a sale of it
    // closes it, and no road may take it off the screen as a plain sale.
    bool holdsOrder() const
    {
        return SaleKind != kWalkInSaleKind || TableLoaded || OrderLoaded || OrderReopened
            || !ActiveTable.trimmed().isEmpty() || !ActiveOrder.trimmed().isEmpty();
    }
};

// The customer picker's buy-back boxes (BuyBackMode).
using BuyBack = accounts::BuyBack;

// Payment, customer, discount and order of the sale; a default header is a
// walk-in cash sale. Everything here applies to the one posting it was made
// for: the reset after it starts a default header.
struct SaleHeader {
    PaymentTab paymentTab = PaymentTab::Cash;
    ReturnMethod returnMethod = ReturnMethod::CashRefund;
    QDate soldOn;                     // iadetarihi: day a returned sale was made; invalid = today
    Money cashPart;                   // nakitmiktari
    Money cardPart;                   // posmiktari
    QString customerName = kWalkInCustomerName;  // musteriadi
    QString customerCode = kWalkInCustomerCode;  // musterikodu
    QString customerCode2;            // musterikodu2
    Money previousBalance;            // eskiborcu
    QString customerAddress;          // musadresi
    QString customerPhone;            // mustelefonu
    Money generalDiscount;            // geneliskoto
    bool discountToggle = false;      // new lines take price 3
    bool noRounding = false;          // yuvarlmama
    OrderContext order;
    // The customer picker's choices.
    BuyBack BuyBackMode = BuyBack::None;
    bool CustomerPaysNow = false;     // the customer pays the account sale at once
    QString PriceGroup;               // musteriler.fiyatgrubu; "2" prices the account sale at price 3
    // The meal card chosen for the sale; a name of one character or less is none.
    QString MealCardName;
    // The past receipt taken back onto the sale to be edited ("SATIŞI
    // DÜZENLE"), which its audit rows name; 0 for none.
    int editedReceipt = 0;
};

// What RecalculateTotals derives from the lines and the general discount.
struct SaleTotals {
    Money listPriceTotal;             // toplamnedir
    Money lineSum;                    // sum of the line totals
    Money lineDiscount;               // uruniskontotoplami
    Money generalDiscount;            // geneliskoto
    Money net;                        // netim, the amount to pay
    double points = 0;                // loyalty points of the sale
};

}  // namespace checkout
