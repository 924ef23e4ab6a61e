#include "devices/scalepanel.h"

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
    connect(&link, &ScaleLink::read, this, &ScalePanel::take);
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

void ScalePanel::take(const scale::Reading &reading)
{
    if (reading.reply) {
        takeReply(reading);
        return;
    }
    // A line that gave no weight takes the last one away, reply boxes and
    // all, so that nothing sells it.
    if (!reading.weight.isWeight()) {
        m_boxes = ReplyBoxes{};
        m_boxes.reply = reading.line;
    }
    m_net = reading.weight;
    updatePriceTotal();
    emit displaysChanged();
}

void ScalePanel::takeReply(const scale::Reading &reading)
{
    // Only a text that differs from the last one is read.
    if (reading.line == m_boxes.reply)
        return;
    m_boxes.reply = reading.line;
    const scale::ReplyFields &reply = *reading.reply;
    const Quantity weight = reading.weight.kilograms;
    if (reply.stable) {
        m_boxes.state = kStable;
        m_boxes.plu = reply.plu;
        if (m_lineMadeFor && (m_lineMadeFor->first != m_boxes.plu || m_lineMadeFor->second != weight))
            m_lineMadeFor.reset();
        setWeight(weight);
        // The empty scale shows 0 even when the stable weight was 0 before.
        if (reading.line == scale::kEmptyScaleReply)
            setLiveWeight(weight);
        m_boxes.tareFlag = reply.tareFlag;
        m_boxes.unitPrice = reply.unitPrice;
        addAutomaticLine();
    } else {
        m_boxes.state = kMoving;
        if (m_lineMadeFor && m_lineMadeFor->second != weight)
            m_lineMadeFor.reset();
        setLiveWeight(weight);
        m_boxes.liveUnitPrice = reply.unitPrice;
    }
}

void ScalePanel::clearReading()
{
    // The next reply is read as new even when it repeats the last one.
    m_boxes = ReplyBoxes{};
    m_net = {};
    updatePriceTotal();
    emit displaysChanged();
}

void ScalePanel::setWeight(Quantity weight)
{
    if (weight == m_boxes.weight)
        return;
    m_boxes.weight = weight;
    setLiveWeight(weight);
    emit displaysChanged();
}

void ScalePanel::setLiveWeight(Quantity weight)
{
    if (weight == m_boxes.liveWeight)
        return;
    m_boxes.liveWeight = weight;
    m_net = scale::ScaleWeight::of(weight);
    updatePriceTotal();
    emit displaysChanged();
}

void ScalePanel::addAutomaticLine()
{
    // One line per stable weighing of something on the scale: the same
    // product and weight again adds nothing until either has changed.
    const Quantity weight = m_boxes.weight.value_or(Quantity());
    if (!m_scaleSaleMode || weight <= Quantity() || m_boxes.state != kStable || m_lineMadeFor)
        return;
    m_lineMadeFor = std::make_pair(m_boxes.plu, weight);
    ScaleSaleLine line;
    line.code = QString::number(m_boxes.plu.toInt());
    line.quantity = weight;
    line.unitPrice = lineUnitPrice();
    emit lineRequested(line);
}

double ScalePanel::shownKilograms() const
{
    // A display without a weight counts as nothing on the scale.
    return m_net.isWeight() ? m_net.kilograms.toDouble() : 0.0;
}

void ScalePanel::finishPoll()
{
    updatePriceTotal();
    emit displaysChanged();
    if (m_saleTotalZero && m_net.isWeight() && m_net.kilograms.isNegative())
        emit commandRequested(scale::Command::Zero);
}

void ScalePanel::updatePriceTotal()
{
    // A unit price that does not read as a number leaves the total as it is.
    const double weight = shownKilograms();
    const std::optional<double> price = regionalNumber(m_unitPrice);
    if (!price)
        return;
    if (m_countMode) {
        if (*price != 0)
            m_priceTotal = wholePieces(weight, *price);
        return;
    }
    if (const std::optional<double> total = regionalNumber(plainDecimal(weight * *price).left(kCaptionCut)))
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
        const double weight = shownKilograms();
        if (!price)
            m_priceTotal = kZeroAmount;
        else if (!m_countMode)
            m_priceTotal = f3(weight * *price).left(kCaptionCut);
        else if (*price != 0)
            m_priceTotal = wholePieces(weight, *price);
    }
    emit displaysChanged();
    return typedQuantity;
}

QString ScalePanel::confirmWeighing(const QString &typedQuantity)
{
    if (m_weighedCode == kNothingWeighed)
        return {};
    std::optional<Quantity> quantity;
    if (m_net != scale::ScaleWeight{}) {
        // The fixed tare comes off the weight on the free-price path as well.
        if (m_net.state == scale::ScaleWeight::State::Unreadable)
            return kWeightUnreadable;
        if (m_net.state == scale::ScaleWeight::State::OverRange)
            return kWeightTooHeavy;
        if (m_net.kilograms <= Quantity())
            return kNothingOnScale;
        quantity = m_net.kilograms - Quantity::parse(m_fixedTare).value_or(Quantity());
        if (*quantity <= Quantity())
            return kTareNotBelowWeight;
    } else {
        quantity = Quantity::parse(typedQuantity);
        if (!quantity || *quantity <= Quantity())
            return kNothingOnScale;
    }
    ScaleSaleLine line;
    line.quantity = *quantity;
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
    if (m_scaleSaleMode && m_boxes.plu == kFreeItemPlu && m_boxes.unitPrice > Money())
        return m_boxes.unitPrice;
    return std::nullopt;
}

void ScalePanel::lineAdded()
{
    m_fixedTare = kZeroWeight;
    m_unitPrice = kZeroAmount;
    m_priceTotal = kZeroAmount;
    m_productName.clear();
    m_net = {};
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
