#pragma once

#include "checkout/ports.h"
#include "checkout/saleline.h"
#include "checkout/splitpayment.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

namespace checkout {

class SaleSession;

// The scale is tared this long after a posting committed.
constexpr int kTareDelayMs = 200;

// The after-sale tare: after the delay the scale is tared, when the settings
// ask for it (`dara` "EVET" at sign-in) and its port is open.
void tareScaleAfter(int delayMs, QObject *context);

inline const QString kEmptySaleRefusal = QStringLiteral("Önce satış yapın");
inline const QString kCardAboveTotalRefusal = QStringLiteral("POS TUTARI GENEL TOPLAMDAN BÜYÜK OLAMAZ");
inline const QString kNoSaleRoleRefusal = QStringLiteral("Bu kullanıcı satış kaydedemez.");
inline const QString kOverCreditRefusal = QStringLiteral("MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ");
inline const QString kAccountNeedsCustomer =
    QStringLiteral("CARİ SATIŞ VE CARİYE İADE İÇİN ÖNCE MÜŞTERİ SEÇİN. PEŞİN MÜŞTERİYE CARİ FİŞ YAZILMAZ.");
inline const QString kOrderGone = QStringLiteral(
    "BU SİPARİŞ BAŞKA BİR KASADA ÖDENDİ YA DA İPTAL EDİLDİ. Satış kaydedilmedi; ekrandaki satıştan vazgeçin.");
// A return, a stock-only return or a buy-back never closes a table or an
// order: only a sale of it does.
inline const QString kOrderNotReturned = QStringLiteral(
    "Ekrandaki masa ya da sipariş iade ya da geri alım olarak kaydedilemez: yalnızca satışı onu kapatır. "
    "Hiçbir kayıt yazılmadı. İade için önce siparişten vazgeçin, iadeyi ayrı bir satış olarak yapın.");
inline const QString kSaleBeyondLimit = QStringLiteral(
    "SATIŞ KAYDEDİLEMEDİ: satışın bir tutarı tutulabilecek en büyük rakamı (10.000.000.000.000,00) aşıyor. "
    "Hiçbir kayıt yazılmadı; satış ekranda duruyor. Miktarı ya da satırları azaltın.");
inline const QString kSaleNotSaved =
    QStringLiteral("SATIŞ KAYDEDİLEMEDİ. Hiçbir kayıt yazılmadı; satış ekranda duruyor, yeniden deneyin.");
inline const QString kSaleMayBeSaved = QStringLiteral(
    "SATIŞ KAYDEDİLMİŞ OLABİLİR: veritabanı bağlantısı satış onaylanırken koptu. Yeniden kaydetmeden önce son "
    "fişlere bakın; satış oradaysa ekrandaki satıştan vazgeçin.");

// Everything one posting writes, taken when posting starts.
struct PostingRequest {
    QList<SaleLine> lines;
    SaleHeader header;          // with the loaded order, the meal card and the customer's choices
    SaleTotals totals;          // net is the grand total T
    QString userName;           // kullanici
    int mealCardIndex = 0;      // 0..4: the yemekkarti column the meal card is booked in
    bool recipesOn = false;     // BAYİMAİL = "E"
    Money paidNow;              // part of an account sale paid at once
    Money extraCreditLimit;     // musterilimiti
    // A split payment: the parts, which add up to the total; the customer
    // on the header is then the account part's, or the walk-in customer.
    std::optional<split::Parts> split;
    QDateTime at;
};

// What a posting that was done stored.
enum class PostingKind {
    Receipt,    // a receipt was stored
    StockOnly,  // a "GAZETE İADE" return: stock only, no receipt
    BoughtBack, // goods bought from the customer: ledger, stock and cash, no receipt
};

// Done, refused (nothing written; says why) or failed (rolled back).
struct PostingAnswer {
    core::Result result = core::Result::failedAs(kSaleNotSaved);
    PostingKind kind = PostingKind::Receipt;
    PostedSale sale;          // as committed; receiptNumber 0 without a receipt
    bool toKitchen = false;   // a line goes to a kitchen
    // Its lines stored marked as being printed with the receipt, printed by
    // afterCommit(); none without an order subsystem.
    std::shared_ptr<PostingKitchenSend> kitchen;
    bool onAccount = false;   // an account sale, account return or buy-back
    // Refused because another till changed the loaded table or order since
    // this till loaded it: the sale must be loaded afresh.
    bool changedElsewhere = false;
    // A kitchen send that another program left cut off waits for the
    // waiter's answer: found by a posting with kitchen lines or a loaded
    // order on its way, and asked about once it is done.
    bool leftSends = false;
    int receiptsThatDay = 0;  // the receipts of the sale's day with this one
    // Failed at the commit: whether it was stored cannot be told, so the
    // posting must not simply be repeated.
    bool mayHaveCommitted = false;
    // Failed before its commit: nothing was written, and the same posting
    // may run again (on a connection opened again).
    bool mayRepeat() const { return result.hasFailed() && !mayHaveCommitted; }
};

// What the sales screen adds to the sale when it posts.
struct PostingOptions {
    QString userName;           // kullanici
    int mealCardIndex = 0;      // the chosen meal-card button
    bool print = false;         // "KAYDET YAZDIR": print the receipt after the commit
    ::devices::SalesFeed *feed = nullptr;  // the sales screen's feed, when there is one
    Money given;                // the change frame's amount given and change, for the print
    Money change;
    Money paidNow;              // the answer to the part-payment question of an account sale
    // The customer picker started the posting: its buy-back and pays-now
    // choices count. Any other posting leaves them out.
    bool pickerChoices = false;
    // The split-payment screen's parts and the customer of its account part.
    std::optional<split::Parts> split;
    split::Customer splitCustomer;
};

inline const QString kSplitPartsRefusal =
    QStringLiteral("Parçalı ödemenin parçaları toplamı tutmuyor ya da iade satışı parçalı ödenemez.");
inline const QString kSplitAccountNeedsCustomer = QStringLiteral("CARİ PARÇASI İÇİN ÖNCE MÜŞTERİ SEÇİN.");

// Posting a sale: every record of the receipt (order removal, money books,
// stock and recipe ingredients, sale lines, customer ledger and balance,
// receipt header, return audit) is written in one transaction or none is.
// A sale on the customer's account, or a return refunded to it, books no
// money and touches no drawer; a buy-back from the customer writes no
// receipt. Every sale's lines that the kitchen has not had go to it after
// the commit, the account's as the till's. The receipt number is the
// highest stored + 1, taken inside the transaction by the header insert
// that the unique index guards; a till that lost the race to another one
// tries again with the next number.
class SalePosting {
public:
    explicit SalePosting(QSqlDatabase database);

    // Posts the sale in progress; after the commit writes FİŞNO, opens the
    // drawer, hands the receipt to the print, feeds the kitchen, resets the
    // sale and tells the pole display, the feed and the scale. An account
    // posting only writes FİŞNO, thanks the customer with the sale's total
    // on the pole display, prints when asked, feeds the kitchen and resets;
    // a buy-back only resets. On refusal or failure the sale stays as it is.
    PostingAnswer post(SaleSession &sale, const PostingOptions &options);

    // Only the transaction.
    PostingAnswer write(const PostingRequest &request);

    // The request of the sale in progress with the recipe switch.
    static PostingRequest requestFor(const SaleSession &sale, const PostingOptions &options);

private:
    void afterCommit(SaleSession &sale, const PostingAnswer &result, const PostingOptions &options);

    QSqlDatabase m_database;
};

}  // namespace checkout
