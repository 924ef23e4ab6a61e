#include "devices/scalepanel.h"

#include "core/weighing.h"
#include "devices/scalelink.h"
#include "devices/scalenumbers.h"
#include "platform/turkishtext.h"

#include <cmath>

namespace devices {

namespace {

using namespace scalenumbers;

constexpr int kCaptionCut = 7;
const QString kStable = QStringLiteral("ST");
const QString kMoving = QStringLiteral("NS");
const QString kFreeItemPlu = QStringLiteral("000");

// A number as the regional settings write it by default: up to 15
// significant digits, decimal comma, no grouping.
QString plainDecimal(double value)
{
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString wholePieces(double weight, double pieceWeight)
{
    return QString::number(static_cast<qint64>(std::trunc(weight / pieceWeight))).left(kCaptionCut);
}

}  // namespace

ScalePanel::ScalePanel(QObject *parent) : QObject(parent) {}

void ScalePanel::attach(ScaleLink &link)
{
    connect(&link, &ScaleLink::replyRead, this, &ScalePanel::takeReply);
    connect(&link, &ScaleLink::liveWeightRead, this, &ScalePanel::takeLiveWeight);
    connect(&link, &ScaleLink::netRead, this, &ScalePanel::takeNet);
    connect(&link, &ScaleLink::pollFinished, this, &ScalePanel::finishPoll);
    connect(this, &ScalePanel::commandRequested, &link, &ScaleLink::run);
    connect(this, &ScalePanel::replyReadRequested, &link, &ScaleLink::readReply);
    connect(&link, &ScaleLink::stateChanged, this, &ScalePanel::scaleStateChanged);
    connect(&link, &ScaleLink::stateChanged, this, [this, &link](ScaleState state) {
        if (state == ScaleState::Silent && link.streamsWeight())
            clearReading();
    });
    connect(&link, &ScaleLink::failed, this, &ScalePanel::scaleFailed);
}

void ScalePanel::takeReply(const QString &reply)
{
    // Only a text that differs from the last one is read; one that is no
    // reading changes none of the boxes.
    if (reply == m_boxes.reply)
        return;
    m_boxes.reply = reply;
    const std::optional<scale::ReplyBoxReading> reading = scale::readReplyBoxes(reply);
    if (!reading)
        return;
    if (reading->stable) {
        m_boxes.state = kStable;
        m_boxes.plu = reading->plu;
        if (m_lineMadeFor && (m_lineMadeFor->first != m_boxes.plu || m_lineMadeFor->second != reading->weight))
            m_lineMadeFor.reset();
        setWeight(reading->weight);
        m_boxes.tareFlag = reading->tareFlag;
        m_boxes.unitPrice = reading->unitPrice;
        addAutomaticLine();
    } else {
        m_boxes.state = kMoving;
        if (m_lineMadeFor && m_lineMadeFor->second != reading->weight)
            m_lineMadeFor.reset();
        setLiveWeight(reading->weight);
        m_boxes.liveUnitPrice = reading->unitPrice;
    }
}

void ScalePanel::clearReading()
{
    // The next reply is read as new even when it repeats the last one.
    m_boxes = ReplyBoxes{};
    m_net = kZeroWeight;
    updatePriceTotal();
    emit displaysChanged();
}

void ScalePanel::setWeight(const QString &weight)
{
    if (weight == m_boxes.weight)
        return;
    m_boxes.weight = weight;
    setLiveWeight(weight.trimmed());
    emit displaysChanged();
}

void ScalePanel::takeLiveWeight(const QString &weight)
{
    setLiveWeight(weight);
}

void ScalePanel::setLiveWeight(const QString &weight)
{
    if (weight == m_boxes.liveWeight)
        return;
    m_boxes.liveWeight = weight;
    m_net = weight;
    updatePriceTotal();
    emit displaysChanged();
}

void ScalePanel::takeNet(const QString &net)
{
    m_net = net;
}

void ScalePanel::addAutomaticLine()
{
    // One line per stable weighing of something on the scale: the same
    // product and weight again adds nothing until either has changed.
    const std::optional<double> weight = regionalNumber(m_boxes.weight);
    if (!m_scaleSaleMode || !weight || *weight <= 0 || m_boxes.state != kStable || m_lineMadeFor)
        return;
    m_lineMadeFor = std::make_pair(m_boxes.plu, m_boxes.weight);
    ScaleSaleLine line;
    line.code = QString::number(m_boxes.plu.toInt());
    line.quantityText = m_boxes.weight;
    line.unitPrice = lineUnitPrice();
    emit lineRequested(line);
}

void ScalePanel::finishPoll()
{
    updatePriceTotal();
    emit displaysChanged();
    const std::optional<double> weight = regionalNumber(m_net);
    if (m_saleTotalZero && weight && *weight < 0)
        emit commandRequested(scale::Command::Zero);
}

void ScalePanel::updatePriceTotal()
{
    // A display that does not read as a number leaves the total as it is.
    const std::optional<double> weight = regionalNumber(m_net);
    const std::optional<double> price = regionalNumber(m_unitPrice);
    if (!weight || !price)
        return;
    if (m_countMode) {
        if (*price != 0)
            m_priceTotal = wholePieces(*weight, *price);
        return;
    }
    if (!weighing::isWeighable(*weight))
        return;
    if (const std::optional<double> total = regionalNumber(plainDecimal(*weight * *price).left(kCaptionCut)))
        m_priceTotal = trtext::formatNumber(*total, QStringLiteral("0.00"));
}

bool ScalePanel::pressTare(const QString &typedQuantity)
{
    if (const std::optional<double> container = regionalNumber(typedQuantity)) {
        m_fixedTare = f3(*container);
        emit displaysChanged();
        return true;
    }
    emit commandRequested(scale::Command::Tare);
    return false;
}

void ScalePanel::pressZero()
{
    emit commandRequested(scale::Command::Zero);
}

void ScalePanel::toggleScaleSaleMode()
{
    m_scaleSaleMode = !m_scaleSaleMode;
    emit displaysChanged();
}

std::optional<QString> ScalePanel::pressMixedMode(const QString &typedQuantity)
{
    if (regionalNumber(typedQuantity)) {
        const QString code = typedQuantity.trimmed();
        return code.size() == 1 ? QLatin1Char('0') + code : code;
    }
    m_mixedMode = !m_mixedMode;
    if (!m_mixedMode)
        emit commandRequested(scale::Command::LeaveMixedMode);
    emit displaysChanged();
    return std::nullopt;
}

void ScalePanel::pressUnitPrice()
{
    m_freeSaleHadProduct = m_weighedCode != kNothingWeighed;
    if (m_freePrice) {
        m_freePrice = false;
    } else {
        m_freePrice = true;
        // A picked product keeps its code and is sold at the typed price.
        if (!m_freeSaleHadProduct)
            m_weighedCode = kFreePriceCode;
        m_unitPrice.clear();
        m_picture = PanelPicture::FreePrice;
    }
    emit displaysChanged();
}

QString ScalePanel::pressKey(const QString &caption, const QString &typedQuantity)
{
    if (!m_freePrice)
        return caption == kClearKey ? QString() : typedQuantity + caption;
    if (caption == kClearKey) {
        m_unitPrice.clear();
    } else {
        m_unitPrice += caption;
        const std::optional<double> price = regionalNumber(m_unitPrice);
        const std::optional<double> weight = regionalNumber(m_net);
        if (!price)
            m_priceTotal = kZeroAmount;
        else if (weight && !m_countMode)
            m_priceTotal = f3(*weight * *price).left(kCaptionCut);
        else if (weight && *price != 0)
            m_priceTotal = wholePieces(*weight, *price);
    }
    emit displaysChanged();
    return typedQuantity;
}

QString ScalePanel::confirmWeighing(const QString &typedQuantity)
{
    if (m_weighedCode == kNothingWeighed)
        return {};
    std::optional<double> quantity;
    if (m_net != kZeroWeight) {
        // The fixed tare comes off the weight on the free-price path as well.
        const std::optional<double> weight = regionalNumber(m_net);
        if (!weight)
            return kWeightUnreadable;
        if (*weight <= 0)
            return kNothingOnScale;
        if (!weighing::isWeighable(*weight))
            return kWeightTooHeavy;
        quantity = *weight - regionalNumber(m_fixedTare).value_or(0);
        if (*quantity <= 0)
            return kTareNotBelowWeight;
    } else {
        quantity = regionalNumber(typedQuantity);
        if (!quantity || *quantity <= 0)
            return kNothingOnScale;
    }
    ScaleSaleLine line;
    line.quantityText = f3(*quantity);
    if (m_freePrice) {
        const std::optional<double> price = regionalNumber(m_unitPrice);
        if (!price || *price <= 0)
            return kUnitPriceUnreadable;
        line.code = m_freeSaleHadProduct ? m_weighedCode : kFreePriceCode;
    } else {
        line.code = m_weighedCode.trimmed();
    }
    line.unitPrice = lineUnitPrice();

    m_freePrice = false;
    m_weighedCode = kNothingWeighed;
    m_unitPrice = kZeroAmount;
    m_picture = PanelPicture::Empty;
    m_productName.clear();
    m_fixedTare = kZeroWeight;
    emit displaysChanged();
    emit lineRequested(line);
    return {};
}

void ScalePanel::pickForWeighing(const WeighedProduct &product, bool fromQuickKey)
{
    m_productName = product.name;
    m_picture = PanelPicture::Product;
    m_weighedCode = product.code;
    m_unitPrice = product.unitPriceText;
    m_countMode = product.countMode;
    emit displaysChanged();
    if (fromQuickKey)
        emit commandRequested(scale::Command::ProductPicked);
}

std::optional<Money> ScalePanel::lineUnitPrice() const
{
    if (m_freePrice)
        return Money::fromDouble(regionalNumber(m_unitPrice).value_or(0));
    // A free item without a price of the scale sells at the product's.
    if (m_scaleSaleMode && m_boxes.plu == kFreeItemPlu) {
        const double scalePrice = regionalNumber(m_boxes.unitPrice).value_or(0);
        if (scalePrice > 0)
            return Money::fromDouble(scalePrice);
    }
    return std::nullopt;
}

void ScalePanel::lineAdded()
{
    m_fixedTare = kZeroWeight;
    m_unitPrice = kZeroAmount;
    m_priceTotal = kZeroAmount;
    m_productName.clear();
    m_net = kZeroWeight;
    m_picture = PanelPicture::Empty;
    emit displaysChanged();
    if (m_mixedMode)
        emit commandRequested(scale::Command::MixedModeTare);
    else
        emit replyReadRequested();
    m_freePrice = false;
    m_countMode = false;
}

void ScalePanel::resetForNewSale()
{
    m_mixedMode = false;
    m_fixedTare = kZeroWeight;
    m_unitPrice = kZeroAmount;
    m_priceTotal = kZeroAmount;
    emit displaysChanged();
}

void ScalePanel::clearFixedTare()
{
    if (m_fixedTare == kZeroWeight)
        return;
    m_fixedTare = kZeroWeight;
    emit displaysChanged();
}

}  // namespace devices
