#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>

#include <optional>

// The texts every figure box is typed with, and what each kind of figure
// makes of them: one table per kind, for the boxes of the screens and for
// the paths behind them that store what was typed.
namespace figuretable {

struct Typed {
    const char *name;
    QString text;
    bool pasted = false;  // pasted whole, not typed key by key
};
const QList<Typed> &texts();

// The figure read, in the kind's units, or a word its refusal holds.
struct Outcome {
    std::optional<qint64> units;
    QString said;
};
// For a box or path where a minus may stand when `belowZero`.
Outcome expected(typedfigure::Kind kind, bool belowZero, const Typed &typed);

QString kindName(typedfigure::Kind kind);

// The differences between a reading and the table, empty when it agrees.
QString mismatch(const typedfigure::Reading &reading, const Outcome &expected);

}  // namespace figuretable
