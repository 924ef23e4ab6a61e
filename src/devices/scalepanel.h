#pragma once

#include "core/weighing.h"
#include "devices/scalemodels.h"
#include "devices/scalestate.h"
#include "platform/money.h"

#include <QObject>
#include <QString>

#include <optional>

// The scale panel of the sales screen without its widgets: the net weight,
// unit price, price total and fixed tare displays, the boxes that hold the
// last scale reply, the weighing modes, and the rules that turn a weighing
// into a sale line. The screen shows its captions and forwards its buttons.
namespace devices {

class ScaleLink;

inline const QString kZeroWeight = QStringLiteral("0,000");
inline const QString kNothingWeighed = QStringLiteral("yok");
inline const QString kFreePriceCode = QStringLiteral("0");
// The keypad key that empties the box it types into.
inline const QString kClearKey = QStringLiteral("C");

// Why a weighing was not added.
inline const QString kWeightUnreadable = QStringLiteral("Terazideki ağırlık okunamadı. Ürün eklenmedi.");
inline const QString kNothingOnScale = QStringLiteral("Ağırlık sıfırdan büyük olmalıdır. Ürün eklenmedi.");
inline const QString kWeightTooHeavy = weighing::kTooHeavy + QStringLiteral(" Ürün eklenmedi.");
inline const QString kTareNotBelowWeight =
    QStringLiteral("Sabit dara tartılan ağırlıktan küçük olmalıdır. Ürün eklenmedi.");
inline const QString kUnitPriceUnreadable =
    QStringLiteral("Birim fiyat sıfırdan büyük bir sayı olmalıdır. Ürün eklenmedi.");
inline const QString kNotSold = QStringLiteral("\nÜrün eklenmedi.");
inline const QString kUnitPriceTooLong = QStringLiteral("Birim fiyat en çok 12 haneli olabilir.");
// Counting by weight: the product has no weight of one piece, or less than
// one piece lies on the scale.
inline const QString kNoPieceWeight = QStringLiteral(
    "Ürünün bir adet ağırlığı tanımlı değil: ÜRÜN TANITIM ekranında örnekleme yapın. Ürün eklenmedi.");
inline const QString kLessThanAPiece = QStringLiteral("Terazideki ağırlık bir adetten az. Ürün eklenmedi.");
// Why a container weight typed before DARA is not the fixed tare.
inline const QString kTareNotTaken = QStringLiteral("\nDara alınmadı.");

// A line the panel asks the sale for: the code goes into the code box, the
// quantity (kilograms) into the quantity box; a unit price, when given,
// replaces the product's price.
struct ScaleSaleLine {
    QString code;
    Quantity quantity;
    std::optional<Money> unitPrice;
    bool operator==(const ScaleSaleLine &) const = default;
};

// The figure of the unit-price display: the price of a kilogram or,
// counting pieces by weight, the weight of one piece; neither while the
// display is empty.
struct UnitFigure {
    std::optional<Money> price;
    std::optional<weighing::PieceWeight> pieceWeight;
    bool operator==(const UnitFigure &) const = default;
};
// "12,50", "0,025"; empty for neither.
QString caption(const UnitFigure &figure);

// The price-total display: weight × unit price, computed exactly and
// rounded once, or, counting by weight, the whole pieces on the scale.
struct PriceTotal {
    Money amount;
    std::optional<qint64> pieces;
    bool operator==(const PriceTotal &) const = default;
};
// "12,50" without thousands marks, or the pieces: "10".
QString caption(const PriceTotal &total);

// A product picked on a quick key or in the picker to be weighed.
struct WeighedProduct {
    QString name;
    QString code;
    UnitFigure unitPrice;    // the price for the payment tab, or the piece weight
    bool countMode = false;  // unit "Sayim": count pieces by weight
};

// What the last reply of the scale said (model-0 layout).
struct ReplyBoxes {
    QString reply;                      // terazidengelen
    QString state;                      // terazidurumu: "ST" or "NS"
    QString plu;                        // treaziplu
    std::optional<Quantity> weight;     // teraziagirlik
    QString tareFlag;                   // terazidara
    Money unitPrice;                    // terazibirimfiyat
    QString unitPriceRefusal;           // the price sent is finer than a kuruş: why it sells nothing
    std::optional<Quantity> liveWeight; // teraziagirlikhareketli
    Money liveUnitPrice;                // terazibirimfiyathareketli
};

enum class PanelPicture { Empty, Product, FreePrice };

// What the tare button did with the quantity typed before it.
struct TarePress {
    bool fixedTareTaken = false;  // the quantity box is to be emptied
    QString refusal;              // a number that is no container weight: why
    bool operator==(const TarePress &) const = default;
};

class ScalePanel : public QObject {
    Q_OBJECT
public:
    explicit ScalePanel(QObject *parent = nullptr);

    // Readings of the link go to the panel, its commands to the link; the
    // link's state and problems are told on by the panel.
    void attach(ScaleLink &link);

    weighing::ScaleWeight net() const { return m_net; }
    const UnitFigure &unitPrice() const { return m_unitPrice; }
    PriceTotal priceTotal() const { return m_priceTotal; }
    Quantity fixedTare() const { return m_fixedTare; }
    // The captions of the unit price (during free unit-price entry the keys
    // as typed), the price total and the fixed tare.
    QString unitPriceCaption() const;
    QString priceTotalCaption() const { return caption(m_priceTotal); }
    QString fixedTareCaption() const { return weighing::kilogramText(m_fixedTare); }
    QString productName() const { return m_productName; }
    PanelPicture picture() const { return m_picture; }
    const ReplyBoxes &replyBoxes() const { return m_boxes; }

    bool scaleSaleMode() const { return m_scaleSaleMode; }
    bool mixedMode() const { return m_mixedMode; }
    bool freePrice() const { return m_freePrice; }
    bool countMode() const { return m_countMode; }
    QString weighedCode() const { return m_weighedCode; }

    // Whether the sale's grand total reads 0: a negative weight then zeroes
    // the scale at the end of every poll.
    void setSaleTotalZero(bool zero) { m_saleTotalZero = zero; }

    // From the link: the last whole line a read brought. A reply of model
    // 0's layout fills the reply boxes; a weight of another model goes to
    // the net display; a line that gave no weight clears it, saying why.
    void take(const scale::Reading &reading);
    void finishPoll();
    // The scale went silent or its port closed: its last weight is no longer
    // shown.
    void clearReading();

    // The tare button: a quantity typed before it is a container weight and
    // becomes the fixed tare; a number that is no weight of 0 or more to the
    // gram is refused and changes nothing; otherwise the scale is tared.
    TarePress pressTare(const QString &typedQuantity);
    void pressZero();
    void toggleScaleSaleMode();

    // The mixed-mode button: a number typed before it is a staff quick-switch
    // code (returned, two digits); otherwise mixed mode is switched.
    std::optional<QString> pressMixedMode(const QString &typedQuantity);

    // The unit-price display switches free unit-price entry on and off.
    void pressUnitPrice();
    // A keypad key: types into the quantity box (returned) or, during free
    // unit-price entry, into the unit price, read as an amount at each key;
    // a key past what an amount box holds is refused, saying so.
    static constexpr int kLongestUnitPrice = 12;
    QString pressKey(const QString &caption, const QString &typedQuantity);

    // The product picture: asks for the weighed line. Empty when it was
    // asked for or nothing is being weighed; otherwise why not: the weight
    // (or the quantity typed while the scale shows none) is no positive
    // number or the typed one is finer than a gram, the weight is more than
    // a till scale weighs, the fixed tare is not below it, a free unit price
    // is no amount above 0, or, counting by weight, the product has no piece
    // weight or less than a piece lies on the scale. Counted goods sell the
    // whole pieces on the scale.
    QString confirmWeighing(const QString &typedQuantity);

    void pickForWeighing(const WeighedProduct &product, bool fromQuickKey);

    // Why no line may be added now: a free unit price is being typed and is
    // no amount above 0. Empty otherwise.
    QString freePriceRefusal() const;

    // The unit price any line added now takes from the panel: the typed
    // free price, or the price the scale sent for its free item (000) in
    // scale-sale mode; empty for the product's own price.
    std::optional<Money> lineUnitPrice() const;

    // After the sale has added a line: displays cleared, the scale read (or,
    // in mixed mode, tared), free price and count mode off.
    void lineAdded();

    // After the sale is reset: mixed mode off, the tare, unit price and
    // price total displays cleared.
    void resetForNewSale();
    // After the entry was cleared without a line.
    void clearFixedTare();

signals:
    void displaysChanged();
    void lineRequested(const ScaleSaleLine &line);
    // What the panel did not take, and why, in Turkish: a line the scale
    // asked for that cannot be sold, a keypad key past the longest price.
    void refused(const QString &why);
    void commandRequested(scale::Command command);
    void replyReadRequested();
    // From the attached link: its lamp, and what went wrong, in Turkish.
    void scaleStateChanged(devices::ScaleState state);
    void scaleFailed(const QString &message);

private:
    void takeReply(const scale::Reading &reading);
    void setWeight(Quantity weight);
    void setLiveWeight(Quantity weight);
    void updatePriceTotal();
    void addAutomaticLine();
    // Displays back to "0,00" and "0,000".
    void clearFigures();

    weighing::ScaleWeight m_net;
    UnitFigure m_unitPrice{Money(), std::nullopt};
    std::optional<QString> m_typedUnitPrice;  // the keys of a free unit price
    PriceTotal m_priceTotal;
    Quantity m_fixedTare;
    QString m_productName;
    PanelPicture m_picture = PanelPicture::Empty;
    ReplyBoxes m_boxes;

    bool m_scaleSaleMode = false;
    bool m_mixedMode = false;
    bool m_freePrice = false;
    bool m_countMode = false;
    bool m_freeSaleHadProduct = false;
    QString m_weighedCode = kNothingWeighed;
    bool m_saleTotalZero = true;

    // The stable weighing that already made its line: product and weight.
    std::optional<std::pair<QString, Quantity>> m_lineMadeFor;
};

}  // namespace devices
