#pragma once

#include "devices/linebuffer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The serial scale models the till can read, by their position in the
// model list of the settings (0 .. 22): what a poll sends and waits for,
// how a frame becomes the caption of the net-weight display, and the bytes
// of the tare and zero commands. Pure rules, apart from the port.
//
// A weight is read only from a whole frame: a line ended by CR or LF whose
// start was seen, in which the model's marker stands with every character
// of its field, and the field is wholly the model's number. A line without
// that (a piece, garbage, an exponent) is no frame and changes nothing.
namespace devices::scale {

inline constexpr int kModelCount = 23;
inline constexpr int kReplyBoxModel = 0;  // replies go through the reply boxes
// No scale line is longer; a longer one is no frame.
inline constexpr int kLongestFrame = 128;

// The reply of an empty model-0 scale.
inline const QString kEmptyScaleReply = QStringLiteral("ST N 000 00.000 0000.00 0000.00");

// Poll interval of the model: 100 ms for model 0, else 300 ms.
int pollIntervalMs(int model);

// Number of buffered bytes the poll waits to be exceeded before it reads;
// empty for a model that reads whatever is there at once. A waiting poll
// then goes on waiting until a whole frame has come.
std::optional<int> waitCount(int model);

// Bytes the poll writes at the start of every tick; empty for none.
QByteArray pollRequest(int model);

// Models 10 and 11 are read only through the reply boxes.
bool pollReads(int model);

// Models whose frames are model 0's reply layout: 0 itself, and 10 and 11,
// whose replies reach the display only through the reply boxes.
bool readsReplyBoxes(int model);

// Whether the displays may show the caption as a weight: a number of less
// than the heaviest weighing.
bool isShownWeight(const QString &caption);

// What the net display shows after a whole frame (one line, without its line
// end) of `model`; none when the line is no frame of the model or gives no
// weight (garbage, an exponent, a weight out of range). Not for models 0,
// 10 and 11.
std::optional<QString> netFromFrame(int model, const QString &frame);

// Model 15: the net caption found in one trimmed text, or none.
std::optional<QString> netFromBlankSeparatedText(const QString &text);

// A reply of model 0, read: one line of exactly 31 characters by position
// ("ST N 012 01.250 0020.00 0025.00"), "S" stable or "N" moving; weight and
// unit price with a decimal comma.
struct ReplyBoxReading {
    bool stable = false;
    QString plu;        // treaziplu: three digits, stable replies only
    QString weight;     // teraziagirlik, or teraziagirlikhareketli when moving
    QString tareFlag;   // terazidara
    QString unitPrice;  // terazibirimfiyat, or terazibirimfiyathareketli
};
// None for any other text: another first letter, a line shorter or longer
// than the layout (a reply cut short is no reply), a product number that is
// not three digits, a weight or unit price that is no scale's number or lies
// out of range.
std::optional<ReplyBoxReading> readReplyBoxes(const QString &reply);

// The last whole frame of what a scale has sent so far.
struct Reading {
    QString frame;  // the line, as read
    QString net;    // the caption it gives the net display
    bool operator==(const Reading &) const = default;
};

// Gathers what the port brings into frames of one model. The bytes of a
// frame not yet ended are kept for the next read. A scale that is asked
// (models 0, 8, 10, 11) starts its replies afresh; one that streams may be
// in the middle of a frame when reading begins, so its first line is not
// taken.
class FrameReader {
public:
    explicit FrameReader(int model = kReplyBoxModel);
    // The port was opened again: nothing kept.
    void restart(int model);
    // Takes what one read brought: the last whole frame it completes, or
    // none while it completes none.
    std::optional<Reading> take(const QByteArray &bytes);
    // Bytes kept: the start of a frame not yet ended.
    qsizetype pendingSize() const { return m_lines.rest().size(); }

private:
    int m_model;
    LineBuffer m_lines;
};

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
