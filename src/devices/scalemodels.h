#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The serial scale models the till can read, by their position in the
// model list of the settings (0 .. 22): what a poll sends and waits for,
// how a reply becomes the caption of the net-weight display, and the bytes
// of the tare and zero commands. Pure rules, apart from the port.
namespace devices::scale {

inline constexpr int kModelCount = 23;
inline constexpr int kReplyBoxModel = 0;  // replies go through the reply boxes
inline constexpr int kDrainingModel = 15; // reads whole blank-separated texts

// The reply of an empty model-0 scale.
inline const QString kEmptyScaleReply = QStringLiteral("ST N 000 00.000 0000.00 0000.00");

// Poll interval of the model: 100 ms for model 0, else 300 ms.
int pollIntervalMs(int model);

// Number of buffered bytes the poll waits to be exceeded before it reads;
// empty for a model that reads whatever is there at once.
std::optional<int> waitCount(int model);

// Bytes the poll writes at the start of every tick; empty for none.
QByteArray pollRequest(int model);

// Models 10 and 11 are read only through the reply boxes.
bool pollReads(int model);

// A reading that stands for this many kilograms or more, either way, is
// no weight: no scale beside a till weighs it.
inline constexpr double kHeaviestReadingKg = 10000;

// Whether the displays may show the caption as a weight: empty (nothing
// weighed) or a number below the heaviest reading.
bool isShownWeight(const QString &caption);

// What the net display shows after a poll of `model` read `reply`; empty
// when the reading leaves the display as it is, as it does for whatever is
// not a scale's number (garbage, an exponent, a weight out of range). Not
// for models 0 and 15.
std::optional<QString> netFromReply(int model, const QString &reply);

// Model 15: the net caption found in one trimmed text, or none.
std::optional<QString> netFromBlankSeparatedText(const QString &text);

// A reply of model 0, read: 31 characters by position ("ST N 012 01.250
// 0020.00 0025.00"), "S" stable or "N" moving; weight and unit price with a
// decimal comma. Of several lines the last is read.
struct ReplyBoxReading {
    bool stable = false;
    QString plu;        // treaziplu: three digits, stable replies only
    QString weight;     // teraziagirlik, or teraziagirlikhareketli when moving
    QString tareFlag;   // terazidara
    QString unitPrice;  // terazibirimfiyat, or terazibirimfiyathareketli
};
// None for any other text: another first letter, a line longer than the
// layout, a product number that is not three digits, a weight or unit price
// that is no scale's number or lies out of range.
std::optional<ReplyBoxReading> readReplyBoxes(const QString &reply);

// The operations that write to the scale.
enum class Command {
    Tare,            // tare button
    MixedModeTare,   // after each line added in mixed mode
    AfterSaleTare,   // after a posted sale, when set so
    LeaveMixedMode,  // mixed mode switched off
    Zero,            // zero button, and a negative weight on an empty sale
    ProductPicked,   // a product picked on a quick key for weighing
};

// Tare and zero read the port into the reply boxes after writing.
bool readsAfterwards(Command command);

// One write of a command, made `pauseBeforeMs` after the previous one.
struct CommandStep {
    QByteArray bytes;
    int pauseBeforeMs = 0;
    bool operator==(const CommandStep &) const = default;
};

// The writes of a command for the model; empty when the model has none.
QList<CommandStep> commandSteps(int model, Command command);

}  // namespace devices::scale
