#pragma once

#include "platform/money.h"

#include <QString>

#include <optional>

// What a scale beside a till weighs. A reading of this much or more, either
// way, is no weighing: the displays do not show it, EKLE does not sell it
// and no label is printed for it.
namespace weighing {

inline constexpr qint64 kHeaviestThousandths = 60'000;

inline const QString kTooHeavy = QStringLiteral("Ağırlık 60 kg'dan az olmalıdır.");

// What a weight display shows in place of a weight.
inline const QString kOverRangeCaption = QStringLiteral("AŞIRI YÜK");
inline const QString kUnreadableCaption = QStringLiteral("OKUNAMADI");

// The weight the scale said, in kilograms (thousandths are grams), or why
// it said none.
struct ScaleWeight {
    enum class State { Weight, OverRange, Unreadable };
    State state = State::Weight;
    Quantity kilograms;

    static ScaleWeight of(Quantity kilograms) { return {State::Weight, kilograms}; }
    static ScaleWeight unreadable() { return {State::Unreadable, {}}; }
    bool isWeight() const { return state == State::Weight; }
    bool operator==(const ScaleWeight &) const = default;
};

// Kilograms as the displays write them: "1,250", "-0,015".
QString kilogramText(Quantity kilograms);
// The caption of a weight display: the weight, or why there is none.
QString caption(const ScaleWeight &weight);

// The weight of one piece of goods counted by weight, to the milligram: a
// screw may weigh less than a gram, so a piece is finer than a quantity.
class PieceWeight {
public:
    static constexpr PieceWeight fromMilligrams(qint64 milligrams) { return PieceWeight(milligrams); }
    // One piece of a sample: its weight in whole milligrams divided as whole
    // numbers by its count; none while the count is no whole number above 0
    // or the sample weighs nothing or less.
    static std::optional<PieceWeight> ofSample(Quantity weight, Quantity count);
    // A piece weight in kilograms as stored or typed ("0,025", "0,0004");
    // none for anything else.
    static std::optional<PieceWeight> parse(const QString &kilograms);

    constexpr qint64 milligrams() const { return m_milligrams; }
    // Kilograms with the decimals it has: "0,025", "0,047571".
    QString text() const;
    // The whole pieces a weight makes; none for a piece of no weight.
    std::optional<qint64> piecesIn(Quantity weight) const;

    bool operator==(const PieceWeight &) const = default;

private:
    constexpr explicit PieceWeight(qint64 milligrams) : m_milligrams(milligrams) {}
    qint64 m_milligrams = 0;
};

}  // namespace weighing
