#include "devices/scalepanel.h"

#include "devices/scalelink.h"
#include "devices/scalenumbers.h"
#include "platform/turkishtext.h"

#include <cmath>

namespace devices {

namespace {

using namespace scalenumbers;

constexpr double kHeaviestPricedKg = 60;
constexpr int kCaptionCut = 7;
const QString kStable = QStringLiteral("ST");
const QString kMoving = QStringLiteral("NS");
const QString kFreeItemPlu = QStringLiteral("000");
const QString kNoScalePrice = QStringLiteral("0000,00");

QString field(const QString &reply, int start, int length)
{
    return mid(reply, start, length).value_or(QString()).trimmed();
}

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
    connect(&link, &ScaleLink::stateChanged, this, [this](bool answering) {
        if (!answering)
            clearReading();
    });
    connect(&link, &ScaleLink::failed, this, &ScalePanel::scaleFailed);
}

void ScalePanel::takeReply(const QString &reply)
{
    // Only a text that differs from the last one is read.
    if (reply == m_boxes.reply)
        return;
    m_boxes.reply = reply;
    if (reply.startsWith(QLatin1Char('S'))) {
        m_boxes.state = kStable;
        m_boxes.plu = field(reply, 6, 3);
        const QString weight = dotToComma(field(reply, 10, 6));
        if (m_lineMadeFor && (m_lineMadeFor->first != m_boxes.plu || m_lineMadeFor->second != weight))
            m_lineMadeFor.reset();
        setWeight(weight);
        m_boxes.tareFlag = mid(reply, 4, 1).value_or(QString());
        m_boxes.unitPrice = dotToComma(field(reply, 17, 8));
        addAutomaticLine();
    } else if (reply.startsWith(QLatin1Char('N'))) {
        m_boxes.state = kMoving;
        const QString weight = dotToComma(field(reply, 10, 6));
        if (m_lineMadeFor && m_lineMadeFor->second != weight)
            m_lineMadeFor.reset();
        setLiveWeight(weight);
        m_boxes.liveUnitPrice = dotToComma(field(reply, 17, 8));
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
    // One line per stable weighing: the same product and weight again adds
    // nothing until either has changed.
    if (!m_scaleSaleMode || m_boxes.weight == QLatin1String("00,000") || m_boxes.state != kStable
        || m_boxes.plu == QLatin1String("0") || m_lineMadeFor)
        return;
    if (m_boxes.plu == kFreeItemPlu && m_boxes.unitPrice != kNoScalePrice)
        m_scalePrice = regionalNumber(m_boxes.unitPrice).value_or(0);
    m_lineMadeFor = std::make_pair(m_boxes.plu, m_boxes.weight);
    ScaleSaleLine line;
    line.code = QString::number(static_cast<qint64>(leadingNumber(m_boxes.plu)));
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
    if (*weight >= kHeaviestPricedKg)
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

bool ScalePanel::confirmWeighing(const QString &typedQuantity)
{
    const bool weighed = m_net != kZeroWeight;
    if (m_weighedCode == kNothingWeighed || (!weighed && !regionalNumber(typedQuantity)))
        return false;
    // The fixed tare comes off the weight on the free-price path as well.
    QString quantity = typedQuantity;
    if (weighed) {
        if (const std::optional<double> weight = regionalNumber(m_net))
            quantity = f3(*weight - regionalNumber(m_fixedTare).value_or(0));
    }
    ScaleSaleLine line;
    line.quantityText = f3(regionalNumber(quantity).value_or(0));
    if (m_freePrice)
        line.code = m_freeSaleHadProduct ? m_weighedCode : kFreePriceCode;
    else
        line.code = m_weighedCode.trimmed();
    line.unitPrice = lineUnitPrice();

    m_freePrice = false;
    m_weighedCode = kNothingWeighed;
    m_unitPrice = kZeroAmount;
    m_picture = PanelPicture::Empty;
    m_productName.clear();
    m_fixedTare = kZeroWeight;
    emit displaysChanged();
    emit lineRequested(line);
    return true;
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
    if (m_scaleSaleMode && m_boxes.plu == kFreeItemPlu && m_boxes.unitPrice != kNoScalePrice)
        return Money::fromDouble(m_scalePrice);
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
