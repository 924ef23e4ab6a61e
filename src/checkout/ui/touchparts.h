#pragma once

#include <QString>
#include <Qt>

#include <functional>

class CandyButton;
class QKeyEvent;
class QLineEdit;
class QWidget;

// Building blocks of the sales screen's touch frames.
namespace checkout::ui {

// Runs handlers on a control's mouse presses and key presses; a key handler
// that returns true swallows the key. Either handler may be empty.
void hookEvents(QWidget *watched, std::function<void()> onPress, std::function<bool(QKeyEvent *)> onKey);

// A large glossy key of a frame that never takes the focus from the boxes;
// `index` tells the keys of one array apart.
CandyButton *frameButton(const QString &caption, const QString &name, QWidget *parent, int index = -1);

// A large entry box of a frame.
QLineEdit *frameBox(const QString &name, QWidget *parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

}  // namespace checkout::ui
