#pragma once

#include "books/moneybooks.h"
#include "core/result.h"

#include <QString>

class CandyButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

// What the cash screens share: their look, their boxes and buttons, the
// acting user and the answer to a booking.
namespace cash::ui {

// The style sheet of a cash screen whose top widget has the object name.
QString styleFor(const QString &screenName);

CandyButton *key(const QString &name, const QString &caption, QWidget *parent, int points = 11);
QLineEdit *box(const QString &name, QWidget *parent);
// A read-only figure, "0,00" until computed.
QLineEdit *figureBox(const QString &name, QWidget *parent);
QGroupBox *panel(const QString &name, const QString &caption, QWidget *parent);
QLabel *label(const QString &text, QWidget *parent);

// The signed-in user's display name, stamped on the rows.
QString userName();

// Shows the outcome's message (none for an empty one); true when it was done.
bool tell(QWidget *parent, const core::Result &outcome, const QString &title = QStringLiteral(" "));

}  // namespace cash::ui
