#pragma once

#include "books/moneybooks.h"
#include "core/result.h"
#include "core/ui/namedwidgets.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// What the cash screens share: their look, their boxes and buttons, the
// acting user and the answer to a booking.
namespace cash::ui {

// The look of a cash screen's keys: bold 11 pt, at least 40 high.
inline const namedwidgets::KeyLook kKey{.points = 11, .least = {0, 40}};
QLineEdit *box(const QString &name, QWidget *parent);
// A read-only figure, empty until read (readstate::ReadState).
QLineEdit *figureBox(const QString &name, QWidget *parent);
QGroupBox *panel(const QString &name, const QString &caption, QWidget *parent);
QLabel *label(const QString &text, QWidget *parent);

// The signed-in user's display name, stamped on the rows.
QString userName();

// Shows the outcome's message (none for an empty one); true when it was done.
bool tell(QWidget *parent, const core::Result &outcome, const QString &title = QStringLiteral(" "));

}  // namespace cash::ui
