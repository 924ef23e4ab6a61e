#pragma once

#include "core/weighing.h"
#include "devices/linebuffer.h"
#include "platform/money.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The serial scale models the till can read, by their position in the
// model list of the settings (0 .. 22): each one row of a table saying what
// a poll sends and waits for, where a frame holds its weight, and the bytes
// of the tare and zero commands. Pure rules, apart from the port.
//
// A whole line from the scale is news. It is a frame only when its whole
// layout matches: what stands before the marker, the marker, the field,
// the unit and the line end, with nothing after them but blanks; a frame
// gives the weight in its field, or, when that is more than a till scale
// weighs, says so. A whole line that is no frame clears the weight too.
// Only the bytes of a line not yet ended change nothing.
namespace devices::scale {

inline constexpr int kModelCount = 23;
inline constexpr int kReplyBoxModel = 0;  // replies go through the reply boxes
// No scale line is longer; a longer one is no frame.
inline constexpr int kLongestFrame = 128;

// The reply of an empty model-0 scale.
inline const QString kEmptyScaleReply = QStringLiteral("ST N 000 00.000 0000.00 0000.00");

// How a field writes its number.
enum class Figures {
    KilogramsPoint,  // kilograms with a decimal point: " 01.250"
    KilogramsComma,  // kilograms with a decimal comma: "  1,250"
    Grams,           // whole grams, "." between thousands: "0001250", "01.250"
};

// Where a frame holds its weight. A frame is: `lead` printable characters
// of any kind (status fields), one of the markers, `gap` printable
// characters, the field, the unit text, and blanks up to the line end.
struct FrameLayout {
    int lead = 0;
    QStringList markers;  // none: the field follows the lead
    int gap = 0;
    int fieldWidth = 0;   // 0: the model has no frames of its own
    QString unit;
    Figures figures = Figures::KilogramsPoint;
    int decimals = 3;     // of a kilogram field, those read; a further one the scale sends is not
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

// One write of a command, made `pauseBeforeMs` after the previous one.
struct CommandStep {
    QByteArray bytes;
    int pauseBeforeMs = 0;
    bool operator==(const CommandStep &) const = default;
};

// The writes of each command; empty where the model has none.
struct CommandRow {
    QList<CommandStep> tare;
    QList<CommandStep> mixedModeTare;
    QList<CommandStep> afterSaleTare;
    QList<CommandStep> leaveMixedMode;
    QList<CommandStep> zero;
    QList<CommandStep> productPicked;
};

// One scale model.
struct ModelRow {
    // Model 0's reply of 31 characters by position, read into the reply
    // boxes; else the frame layout.
    bool replyLayout = false;
    FrameLayout frame;
    // Models 10 and 11 are read only through the replies of commands.
    bool polled = true;
    // Number of buffered bytes the poll waits to be exceeded before it
    // reads, going on until a whole line has come; none: it reads whatever
    // is there at once.
    std::optional<int> waitCount;
    QByteArray request;  // written at the start of every poll
    int pollMs = 300;
    // Which of the panel's keys the model has.
    bool tareKey = true;
    bool mixedModeKey = true;
    CommandRow commands;
};

// The row of a model; a position outside the list has no frames, request
// or commands.
const ModelRow &modelRow(int model);

// Tare and zero read the port into the reply boxes after writing.
bool readsAfterwards(Command command);
// The writes of a command for the model; empty when the model has none.
QList<CommandStep> commandSteps(int model, Command command);

// What a reply of model 0's layout says besides its weight.
struct ReplyFields {
    bool stable = false;  // "S" stable, "N" moving
    QString plu;          // three digits, stable replies only
    QString tareFlag;
    Money unitPrice;
    // A unit price finer than a kuruş, as sent with a decimal comma; the
    // unit price is then 0. Empty otherwise.
    QString refusedUnitPrice;
    bool operator==(const ReplyFields &) const = default;
};

// What one whole line from the scale says.
struct Reading {
    QString line;                      // as read, without its line end
    weighing::ScaleWeight weight = weighing::ScaleWeight::unreadable();
    std::optional<ReplyFields> reply;  // a whole reply of model 0's layout

    // A frame of the model, whatever its weight: the scale is answering.
    bool isFrame() const { return weight.state != weighing::ScaleWeight::State::Unreadable; }
    bool operator==(const Reading &) const = default;
};

// Reads one whole line (without its line end) of the model.
Reading readLine(int model, const QString &line);

// Gathers what the port brings into the lines of one model. The bytes of a
// line not yet ended are kept for the next read. A scale that is asked
// (models 0, 8, 10, 11) starts its replies afresh; one that streams may be
// in the middle of a line when reading begins, so that piece is not read.
class FrameReader {
public:
    explicit FrameReader(int model = kReplyBoxModel);
    // The port was opened again: nothing kept.
    void restart(int model);
    // Takes what one read brought: the readings of the whole lines it
    // completes, oldest first (lines of blanks alone carry nothing).
    QList<Reading> take(const QByteArray &bytes);
    // Bytes kept: the start of a line not yet ended.
    qsizetype pendingSize() const { return m_lines.rest().size(); }

private:
    int m_model;
    LineBuffer m_lines;
};

}  // namespace devices::scale

Q_DECLARE_METATYPE(devices::scale::Reading)
