#pragma once

#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"

#include <QList>
#include <QPair>
#include <QString>
#include <Qt>

#include <functional>

class CandyButton;
class ElidedLabel;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPoint;
class QWidget;

// Building blocks of the sales screen's touch frames.
namespace checkout::ui {

// Runs handlers on a control's mouse presses and key presses; a key handler
// that returns true swallows the key. Either handler may be empty.
void hookEvents(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey);

// A large glossy key of a frame.
inline const namedwidgets::KeyLook kFrameKey{.points = 14, .fitted = true, .least = {60, 46}, .scaled = true};

// A key of the screen that fills its cell of the layout, in bold 12 pt.
inline const namedwidgets::KeyLook kScreenKey{.points = 12,
                                              .fitted = true,
                                              .least = {1, 50},
                                              .scaled = true,
                                              .growth = QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding)};
void setBoldPointSize(QWidget *widget, int points);
// A key that shows a choice: chosen, a white face with a blue caption;
// otherwise a blue face (red 24, green 114, blue 180) with a white caption.
void showChosen(CandyButton *button, bool chosen);
// A courier or waiter button: pink with white text, the chosen one the
// other way round.
void paintStaffButton(CandyButton *button, bool chosen);
// A plain coloured key: its face in one colour and its caption in another
// (colours as 0x00BBGGRR).
void paintFace(CandyButton *button, quint32 face, quint32 caption);
// A label with the name, showing its text as plain text.
QLabel *namedLabel(const QString &text, const QString &name, QWidget *parent);
// The same for a label that shows data: its place is its layout's, and a
// long text ends with "…".
ElidedLabel *dataLabel(const QString &text, const QString &name, QWidget *parent);

// Plays a sound file of the program folder once, without waiting; nothing
// when the file is missing.
void playSound(const QString &fileName, QObject *owner);

// A large entry box of a frame; one that shows data read-only (a long name
// ends with "…", a long figure is smaller).
QLineEdit *frameBox(const QString &name, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
QLineEdit *shownFrameBox(const QString &name, QWidget *parent,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// Longest text of an amount box ("999999999,99") and of a quantity box
// ("1234,567"): whatever reads is a number the sale can hold.
inline constexpr int kAmountBoxLength = 12;
inline constexpr int kQuantityBoxLength = 8;
// A figure box of the frames in their large type, reading at most `length`
// characters; the frames' keys are the digits and the comma.
FigureBox *numberBox(FigureBox::Kind kind, const QString &name, QWidget *parent, int length);

// The caption of a keypad key that empties its box.
inline const QString kDeleteKey = figurebox::kDeleteKey;

// A keypad of frame keys named `name`, three to a row in the order given,
// each with its index; `keys` receives them, and a press calls `pressed`
// with the key.
using KeypadKeys = QList<QPair<int, QString>>;
QGridLayout *buildKeypad(const KeypadKeys &keys, const QString &name, QWidget *parent, QList<CandyButton *> &made,
                         const std::function<void(CandyButton *key)> &pressed);

// A frame that floats over the screen while the cashier works in it:
// named, framed, hidden until it is shown, laid out on the grid given back
// under its large title, which spans the first `titleColumns` columns.
QGridLayout *setUpFloatingFrame(QFrame *frame, const QString &name, const QString &title, int titleColumns);
void showFrameAt(QFrame *frame, const QPoint &topLeft);
// The large title of a floating frame; one that shows data (a product's
// name) in the same type.
QLabel *frameTitle(const QString &caption, QWidget *parent);
ElidedLabel *frameDataTitle(const QString &name, QWidget *parent);

// A keypad key typed into a box: the box takes the focus and the key's
// text, or for "SİL" is emptied.
void typeKeyInto(FigureBox *box, const QString &caption);

}  // namespace checkout::ui
