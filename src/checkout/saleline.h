#pragma once

#include "platform/turkishtext.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

// One sale in progress, as the sales screen and the other subsystems share it.
// Money is held in whole kuruş, quantities rounded to 3 decimals; text
// formatting happens only where a value is shown.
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

// One line of the sale grid; each field is the grid column named beside it.
// Column 0 is the grid's row-header column and carries no data.
struct SaleLine {
    QString barcode;            // 1  urunler.barkod
    QString name;               // 2  urunler.urun, with " -" and a chosen variant
    double quantity = 0;        // 3  kilograms for weighed goods
    qint64 unitPriceKurus = 0;  // 4  price used for the sale
    qint64 lineTotalKurus = 0;  // 5  quantity × unit price, set by RecalculateTotals
    qint64 costKurus = 0;       // 6  urunler.gelis
    QString productNo;          // 7  urunler.no
    QString vatRate;            // 8  urunler.kdv
    QString group;              // 9  urunler.grub
    QString stockOnHand;        // 10 urunler.stok when the line was added
    QString kitchenNote;        // 11 note of an order line
    double points = 0;          // 12 quantity × urunler.kalankar
    QString unit;               // 13 urunler.a: "ADET", "KİLOGRAM", ...
    QString number;             // 14 urunler.numara
    QString description;        // 15 urunler.aciklama
    qint64 listPriceKurus = 0;  // 16 the unit price as first written
    qint64 price1Kurus = 0;     // 17 urunler.satis
    qint64 price2Kurus = 0;     // 18 urunler.satis2 (card)
    qint64 price3Kurus = 0;     // 19 urunler.satis3 (discounted list)
    QString preparation;        // 20 "HAZIR ÜRÜN" or "MUTFAK 1" .. "MUTFAK 5"
    QString kitchenState;       // 21 "HAZIR" once prepared
    QString variants;           // 22 urunler.cesit, comma-separated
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
};

// The customer picker's buy-back boxes (BuyBackMode).
enum class BuyBack { None = 0, ForCash = 1, OnAccount = 2 };

// Payment, customer, discount and order of the sale; a default header is a
// walk-in cash sale. Everything here applies to the one posting it was made
// for: the reset after it starts a default header.
struct SaleHeader {
    PaymentTab paymentTab = PaymentTab::Cash;
    ReturnMethod returnMethod = ReturnMethod::CashRefund;
    QDate soldOn;                     // iadetarihi: day a returned sale was made; invalid = today
    qint64 cashPartKurus = 0;         // nakitmiktari
    qint64 cardPartKurus = 0;         // posmiktari
    QString customerName = kWalkInCustomerName;  // musteriadi
    QString customerCode = kWalkInCustomerCode;  // musterikodu
    QString customerCode2;            // musterikodu2
    qint64 previousBalanceKurus = 0;  // eskiborcu
    QString customerAddress;          // musadresi
    QString customerPhone;            // mustelefonu
    qint64 generalDiscountKurus = 0;  // geneliskoto
    bool discountToggle = false;      // new lines take price 3
    bool mixedMode = false;           // scale panel's mixed mode
    bool freePrice = false;           // serbest: next line takes the scale panel's unit price
    bool countCode = false;           // sayim
    bool noRounding = false;          // yuvarlmama
    OrderContext order;
    // The customer picker's choices.
    BuyBack BuyBackMode = BuyBack::None;
    bool CustomerPaysNow = false;     // the customer pays the account sale at once
    QString PriceGroup;               // musteriler.fiyatgrubu; "2" prices the account sale at price 3
    // The meal card chosen for the sale; a name of one character or less is none.
    QString MealCardName;
};

// What RecalculateTotals derives from the lines and the general discount.
struct SaleTotals {
    qint64 listPriceTotalKurus = 0;   // toplamnedir
    qint64 lineSumKurus = 0;          // sum of the line totals
    qint64 lineDiscountKurus = 0;     // uruniskontotoplami
    qint64 generalDiscountKurus = 0;  // geneliskoto
    qint64 netKurus = 0;              // netim, the amount to pay
    double points = 0;                // loyalty points of the sale
};

inline double kurusToAmount(qint64 kurus) { return static_cast<double>(kurus) / 100.0; }

// An amount as the screens show it: "1.234,50".
inline QString kurusText(qint64 kurus) { return trtext::formatAmount(kurusToAmount(kurus)); }

// A quantity or a printed figure without grouping, to 3 decimals: "1,5".
inline QString plainNumber(double value) { return trtext::formatNumber(value, QStringLiteral("0.###")); }

}  // namespace checkout
