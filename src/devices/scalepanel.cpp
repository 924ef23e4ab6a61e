/*
 * Keeps the state behind the scale displays and turns weighings into sale lines. Readings enter
 * through take: a reply fills the boxes and, in scale-sale mode, may request a line by itself,
 * while a plain weight goes straight to the net weight. A picked product or typed free price waits
 * in m_weighedCode and m_unitPrice until confirmWeighing checks it against the weight and emits
 * lineRequested. After a line is added, lineAdded clears the displays and asks the scale for a
 * reading or a tare. Commands leave as signals, which attach connects to the link.
 */
#include "devices/scalepanel.h"

#include "devices/scalelink.h"
#include "devices/scalenumbers.h"

namespace devices {

namespace {

const QString kStable = QStringLiteral("ST");
const QString kMoving = QStringLiteral("NS");
const QString kFreeItemPlu = QStringLiteral("000");

// Why a free unit price sells nothing: what is wrong with a figure that
// does not read is told.
QString unitPriceRefusal(const QString &typed)
{
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    // A figure that does parse comes here because it is not above zero, so it gets the same text
    // as a blank one.
    if (typed.trimmed().isEmpty() || Money::parse(typed, kNotBelowZero))
        return kUnitPriceUnreadable;
    return Money::refusal(typed, QString(), kNotBelowZero) + kNotSold;
}

}  // namespace

QString caption(const UnitFigure &figure)
{
    // The piece weight goes first because pressKey can fill both figures from the same keys while
    // counting.
    if (figure.pieceWeight)
        return figure.pieceWeight->text();
    return figure.price ? figure.price->text() : QString();
}

QString caption(const PriceTotal &total)
{
    return total.pieces ? QString::number(*total.pieces) : total.amount.plainText();
}

ScalePanel::ScalePanel(QObject *parent) : QObject(parent) {}

QString ScalePanel::unitPriceCaption() const
{
    // An engaged but empty typed text still wins, so the display is blank when free entry starts.
    return m_typedUnitPrice.value_or(caption(m_unitPrice));
}

// Call it once for a link: connecting again would deliver a reading twice and could send a command
// twice.
void ScalePanel::attach(ScaleLink &link)
{
    connect(&link, &ScaleLink::read, this, &ScalePanel::take);
    connect(&link, &ScaleLink::pollFinished, this, &ScalePanel::finishPoll);
    connect(this, &ScalePanel::commandRequested, &link, &ScaleLink::run);
    connect(this, &ScalePanel::replyReadRequested, &link, &ScaleLink::readReply);
    connect(&link, &ScaleLink::stateChanged, this, &ScalePanel::scaleStateChanged);
    connect(&link, &ScaleLink::stateChanged, this, [this, &link](ScaleState state) {
        // Silence clears the weight just for a link that streams it; for other links the last
        // reading stays.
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
    // The whole ScaleWeight is kept, state included, so that confirmWeighing can tell an
    // unreadable weight from one over range.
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
        // Must run before addAutomaticLine, which adds nothing while m_lineMadeFor is set. A new
        // product or a new weight frees it.
        if (m_lineMadeFor && (m_lineMadeFor->first != m_boxes.plu || m_lineMadeFor->second != weight))
            m_lineMadeFor.reset();
        setWeight(weight);
        // The empty scale shows 0 even when the stable weight was 0 before.
        if (reading.line == scale::kEmptyScaleReply)
            setLiveWeight(weight);
        m_boxes.tareFlag = reply.tareFlag;
        m_boxes.unitPrice = reply.unitPrice;
        m_boxes.unitPriceRefusal =
            reply.refusedUnitPrice.isEmpty() ? QString() : unitPriceRefusal(reply.refusedUnitPrice);
        // Comes last because it reads the state, product, weight, price and refusal stored above.
        addAutomaticLine();
    } else {
        m_boxes.state = kMoving;
        // Movement frees the next line as well: after a line for 1.250 kg, a moving 0.800 resets
        // the mark, so a stable 1.250 sells again.
        if (m_lineMadeFor && m_lineMadeFor->second != weight)
            m_lineMadeFor.reset();
        setLiveWeight(weight);
        m_boxes.liveUnitPrice = reply.unitPrice;
    }
}

// m_lineMadeFor is left as it is, so goods that were already sold and still lie there after an
// interruption do not make a second line.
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
    // The stored weight is empty after a clear and then equals no quantity, so even a first weight
    // of 0 passes.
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
    m_net = weighing::ScaleWeight::of(weight);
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
    // Marked before the price check, so that a refused weighing is reported once and not again
    // when a later reply differs only in its other fields.
    m_lineMadeFor = std::make_pair(m_boxes.plu, weight);
    // The free item sells at the scale's price, which must be whole kuruş.
    if (m_boxes.plu == kFreeItemPlu && !m_boxes.unitPriceRefusal.isEmpty()) {
        emit refused(m_boxes.unitPriceRefusal);
        return;
    }
    ScaleSaleLine line;
    // Going through a number drops leading zeros: "012" becomes "12", and the free item "000"
    // becomes "0", the same text as kFreePriceCode.
    line.code = QString::number(m_boxes.plu.toInt());
    line.quantity = weight;
    line.unitPrice = lineUnitPrice();
    emit lineRequested(line);
}

void ScalePanel::finishPoll()
{
    updatePriceTotal();
    emit displaysChanged();
    // A negative weight is zeroed just while the sale total is 0, so the scale is not reset in the
    // middle of a sale that has an amount.
    if (m_saleTotalZero && m_net.isWeight() && m_net.kilograms.isNegative())
        emit commandRequested(scale::Command::Zero);
}

void ScalePanel::updatePriceTotal()
{
    // A display without a weight counts as nothing on the scale; a unit
    // price that is none, or a piece of no weight, leaves the total as it is.
    const Quantity weight = m_net.isWeight() ? m_net.kilograms : Quantity();
    if (m_countMode) {
        if (const auto pieces = m_unitPrice.pieceWeight ? m_unitPrice.pieceWeight->piecesIn(weight) : std::nullopt)
            m_priceTotal = {Money(), pieces};
        return;
    }
    if (m_unitPrice.price)
        m_priceTotal = {weight * *m_unitPrice.price, std::nullopt};
}

TarePress ScalePanel::pressTare(const QString &typedQuantity)
{
    if (typedQuantity.trimmed().isEmpty()) {
        emit commandRequested(scale::Command::Tare);
        return {};
    }
    // A tare below zero would add weight to what is sold.
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    const std::optional<Quantity> container = Quantity::parse(typedQuantity, kNotBelowZero);
    // A refusal returns before the assignment, so the earlier fixed tare stays in force.
    if (!container)
        return {false, Quantity::refusal(typedQuantity, QString(), kNotBelowZero) + kTareNotTaken};
    m_fixedTare = *container;
    emit displaysChanged();
    return {true, {}};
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
    // The number is just a test; the trimmed text itself is returned, so "5" gives "05" and "12"
    // stays "12". The mode does not change on this path.
    if (scalenumbers::regionalNumber(typedQuantity)) {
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
    // Remembered now because m_weighedCode may be overwritten below; confirmWeighing uses it to
    // choose the code of the line.
    m_freeSaleHadProduct = m_weighedCode != kNothingWeighed;
    if (m_freePrice) {
        m_freePrice = false;
    } else {
        m_freePrice = true;
        // A picked product keeps its code and is sold at the typed price.
        if (!m_freeSaleHadProduct)
            m_weighedCode = kFreePriceCode;
        m_unitPrice = {};
        m_typedUnitPrice = QString();
        m_picture = PanelPicture::FreePrice;
    }
    emit displaysChanged();
}

QString ScalePanel::pressKey(const QString &caption, const QString &typedQuantity)
{
    if (!m_freePrice)
        return caption == kClearKey ? QString() : typedQuantity + caption;
    QString typed = caption == kClearKey ? QString() : m_typedUnitPrice.value_or(QString()) + caption;
    // The length counts the decimal mark too. A thirteenth character is refused and the twelve
    // before it stay; the clear key gives an empty text and so passes.
    if (typed.size() > kLongestUnitPrice) {
        emit refused(kUnitPriceTooLong);
        return typedQuantity;
    }
    // Counting by weight, the typed figure is the weight of a piece.
    m_unitPrice.price = Money::parse(typed);
    m_unitPrice.pieceWeight = m_countMode ? weighing::PieceWeight::parse(typed) : std::nullopt;
    m_typedUnitPrice = std::move(typed);
    // A key that leaves no readable figure empties the total, which would otherwise still show the
    // result of the previous figure. The clear key does not touch the total here.
    if (caption != kClearKey) {
        if (m_countMode ? m_unitPrice.pieceWeight.has_value() : m_unitPrice.price.has_value())
            updatePriceTotal();
        else
            m_priceTotal = {};
    }
    emit displaysChanged();
    return typedQuantity;
}

// Refusals return before any member is changed, so the user can correct the cause and press again.
QString ScalePanel::confirmWeighing(const QString &typedQuantity)
{
    if (m_weighedCode == kNothingWeighed)
        return {};
    std::optional<Quantity> quantity;
    // A net weight that differs from the default wins over the typed quantity. The typed one
    // counts when there is no reading, as after clearReading or lineAdded.
    if (m_net != weighing::ScaleWeight{}) {
        // The fixed tare comes off the weight on the free-price path as well.
        if (m_net.state == weighing::ScaleWeight::State::Unreadable)
            return kWeightUnreadable;
        if (m_net.state == weighing::ScaleWeight::State::OverRange)
            return kWeightTooHeavy;
        if (m_net.kilograms <= Quantity())
            return kNothingOnScale;
        // With 1.250 kg on the scale and a fixed tare of 0.250, 1.000 is sold; a tare equal to the
        // weight leaves 0 and is refused.
        quantity = m_net.kilograms - m_fixedTare;
        if (*quantity <= Quantity())
            return kTareNotBelowWeight;
        if (m_countMode) {
            // Pieces are counted after the tare is off, so the container does not count as goods.
            // The line then carries the piece count in place of kilograms.
            const std::optional<qint64> pieces =
                m_unitPrice.pieceWeight ? m_unitPrice.pieceWeight->piecesIn(*quantity) : std::nullopt;
            if (!pieces)
                return kNoPieceWeight;
            if (*pieces < 1)
                return kLessThanAPiece;
            quantity = Quantity::units(*pieces);
        }
    } else {
        if (typedQuantity.trimmed().isEmpty())
            return kNothingOnScale;
        // A typed quantity is sold as it stands: neither the fixed tare nor the piece count
        // applies to it.
        quantity = Quantity::parse(typedQuantity);
        if (!quantity)
            return Quantity::refusal(typedQuantity, QString()) + kNotSold;
        if (*quantity <= Quantity())
            return kNothingOnScale;
    }
    ScaleSaleLine line;
    line.quantity = *quantity;
    if (m_freePrice) {
        if (const QString refused = freePriceRefusal(); !refused.isEmpty())
            return refused;
        line.code = m_freeSaleHadProduct ? m_weighedCode : kFreePriceCode;
    } else {
        line.code = m_weighedCode.trimmed();
    }
    // Must be read before the reset below, since it depends on m_freePrice and m_unitPrice.
    line.unitPrice = lineUnitPrice();

    m_freePrice = false;
    m_weighedCode = kNothingWeighed;
    m_unitPrice = {Money(), std::nullopt};
    m_typedUnitPrice.reset();
    m_picture = PanelPicture::Empty;
    m_productName.clear();
    m_fixedTare = Quantity();
    emit displaysChanged();
    // Emitted after the reset, so a directly connected slot finds the panel ready for the next
    // product. The net weight, price total and count mode stay until lineAdded.
    emit lineRequested(line);
    return {};
}

// The price total is not recomputed here; the next reading or the end of a poll does that.
void ScalePanel::pickForWeighing(const WeighedProduct &product, bool fromQuickKey)
{
    m_productName = product.name;
    m_picture = PanelPicture::Product;
    m_weighedCode = product.code;
    m_unitPrice = product.unitPrice;
    m_typedUnitPrice.reset();
    m_countMode = product.countMode;
    emit displaysChanged();
    if (fromQuickKey)
        emit commandRequested(scale::Command::ProductPicked);
}

QString ScalePanel::freePriceRefusal() const
{
    if (!m_freePrice || (m_unitPrice.price && *m_unitPrice.price > Money()))
        return {};
    return unitPriceRefusal(m_typedUnitPrice.value_or(QString()));
}

std::optional<Money> ScalePanel::lineUnitPrice() const
{
    // The typed free price goes before the scale's own price, even in scale-sale mode.
    if (m_freePrice)
        return m_unitPrice.price.value_or(Money());
    // A free item without a price of the scale sells at the product's.
    if (m_scaleSaleMode && m_boxes.plu == kFreeItemPlu && m_boxes.unitPrice > Money())
        return m_boxes.unitPrice;
    return std::nullopt;
}

void ScalePanel::lineAdded()
{
    clearFigures();
    m_productName.clear();
    // The reply boxes and m_lineMadeFor are kept: a repeat of the same reply is ignored, so goods
    // still on the scale are not sold twice.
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
    // The net weight, scale-sale mode and picked product outlive the sale.
    m_mixedMode = false;
    clearFigures();
    emit displaysChanged();
}

void ScalePanel::clearFixedTare()
{
    if (m_fixedTare.isZero())
        return;
    m_fixedTare = Quantity();
    emit displaysChanged();
}

// Emits nothing; the callers emit displaysChanged once they have finished their own changes.
void ScalePanel::clearFigures()
{
    m_fixedTare = Quantity();
    // A price of 0, not an empty figure: updatePriceTotal then computes 0 for later weights, while
    // an empty one would leave the total untouched.
    m_unitPrice = {Money(), std::nullopt};
    m_typedUnitPrice.reset();
    m_priceTotal = {};
}

}  // namespace devices
