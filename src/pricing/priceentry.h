#pragma once

#include "platform/money.h"

#include <QString>

#include <optional>

// What the bulk price screens share: the price mode and the new price given
// as an amount or as a percentage of the product's price.
namespace pricing {

// The list `faturatipi`: which price the screen changes.
enum class PriceMode { Sale, Purchase };
inline const QString kSaleModeText = QStringLiteral("SATIŞ FİYATI  DEĞİŞTİRME");
inline const QString kPurchaseModeText = QStringLiteral("ALIŞ  FİYATI DEĞİŞTİRME");
// Any text but the sale text is the purchase mode.
PriceMode modeOf(const QString &text);
QString modeText(PriceMode mode);
// The product column the mode shows and changes: `satis` or `gelis`.
QString priceColumn(PriceMode mode);
// The heading of the list's price column: "SATIŞ FİYATI" or "ALIŞ FİYATI".
QString priceHeading(PriceMode mode);

// The price frame: a new price, or a percentage raising ("Ekle") or
// lowering ("Çıkar") the product's price.
struct PriceEntry {
    QString newPrice;  // odemeyap
    QString percent;   // yuzde
    bool raise = true; // oran: "Ekle" or "Çıkar"
};

inline const QString kRaise = QStringLiteral("Ekle");
inline const QString kLower = QStringLiteral("Çıkar");
inline const QString kNoListItems = QStringLiteral("Listede ürün yok");
inline const QString kNoEntry = QStringLiteral("Yeni fiyatı ve yüzde miktarını girin yazın");
inline const QString kPercentTooMuch =
    QStringLiteral("İskonto miktarı 100 veya 100 den düşük olmalıdır   ÖRNEK : 20");
inline const QString kNotANumber = QStringLiteral("Fiyat ve yüzde yalnız rakam ve virgül olabilir");
inline const QString kNegativePrice = QStringLiteral("Yeni fiyat eksi olamaz");
// A percentage raises or lowers a price by 100 % at most.
constexpr int kMostChanged = 100;

// Why the entry cannot be applied, or nothing when it can: an empty frame,
// a text that is no number, a percentage beyond its bounds.
std::optional<QString> checkEntry(const PriceEntry &entry);
// The percentage alone, as its box is left.
std::optional<QString> checkPercent(const QString &percent);

// How a product gets its new price: an amount, or its price raised or
// lowered by a percentage. A price write works it out from the price stored
// when it writes, so that a price changed elsewhere meanwhile is changed
// from where it stands.
class Repricing {
public:
    static Repricing to(Money amount);
    static Repricing by(Quantity percent, bool raise);
    // The amount, or base ± base × percent / 100 rounded to the kuruş;
    // nothing when that is below zero.
    std::optional<Money> of(Money base) const;

private:
    std::optional<Money> m_amount;
    Quantity m_percent;
    bool m_raise = true;
};

// What the frame asks for; nothing, with the reason in *message, when the
// entry is refused.
std::optional<Repricing> repricingOf(const PriceEntry &entry, QString *message);

// The new price of a product whose price is `base`: the amount typed, or
// base ± base × percent / 100, rounded to the kuruş. A message instead when
// the entry is refused or the price would be negative.
struct NewPrice {
    std::optional<Money> price;
    QString message;
};
NewPrice newPriceFor(Money base, const PriceEntry &entry);

}  // namespace pricing
