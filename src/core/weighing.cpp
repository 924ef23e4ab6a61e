/*
 * Turns scale readings into display text and counts goods by weight. A sample gives the weight of
 * one piece, and that divides later weights into whole pieces, all in integers, so no binary
 * fractions creep in.
 */
#include "core/weighing.h"

#include "platform/turkishtext.h"

namespace weighing {

namespace {

constexpr int kMilligramPlaces = 6;  // of a kilogram
constexpr qint64 kMilligramsPerThousandth = 1000;

}  // namespace

QString kilogramText(Quantity kilograms)
{
    return kilograms.text(QStringLiteral("#,##0.000"));
}

QString caption(const ScaleWeight &weight)
{
    switch (weight.state) {
    case ScaleWeight::State::OverRange:
        return kOverRangeCaption;
    case ScaleWeight::State::Unreadable:
        return kUnreadableCaption;
    case ScaleWeight::State::Weight:
        break;
    }
    return kilogramText(weight.kilograms);
}

std::optional<PieceWeight> PieceWeight::ofSample(Quantity weight, Quantity count)
{
    if (!count.isWhole() || count <= Quantity() || weight <= Quantity())
        return std::nullopt;
    // A thousandth of a kilogram is 1000 mg; 128 bits keep the product from overflowing. For 21
    // pieces of 0,999 kg: 999000 / 21 = 47571 mg, the rest dropped.
    const __int128 milligrams = __int128(weight.thousandths()) * kMilligramsPerThousandth;
    return PieceWeight(static_cast<qint64>(milligrams / (count.thousandths() / 1000)));
}

std::optional<PieceWeight> PieceWeight::parse(const QString &kilograms)
{
    const std::optional<qint64> milligrams = trtext::parseScaled(kilograms, kMilligramPlaces);
    if (!milligrams)
        return std::nullopt;
    return PieceWeight(*milligrams);
}

QString PieceWeight::text() const
{
    return trtext::formatScaled(m_milligrams, kMilligramPlaces, QStringLiteral("0.000###"));
}

std::optional<qint64> PieceWeight::piecesIn(Quantity weight) const
{
    // Reached by light samples too: 1 g over 2000 pieces divides to 0 mg.
    if (m_milligrams <= 0)
        return std::nullopt;
    // Rounds toward zero: 0,999 kg at 47571 mg gives 21.
    return static_cast<qint64>(__int128(weight.thousandths()) * kMilligramsPerThousandth / m_milligrams);
}

}  // namespace weighing
