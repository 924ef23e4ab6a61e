#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QObject;
class QWidget;

namespace core {
class Result;
}

// The boxes of the staff screens, named for the screen's tests, with the
// input rules they share, and how the screens tell what happened.
namespace staffboxes {

QLineEdit *line(const QString &name, QWidget *parent);
QComboBox *choice(const QString &name, bool typed, QWidget *parent);

// Every letter typed is turned into its Turkish capital.
void keepUpper(QLineEdit *box);

// Two controls side by side in one form row.
QWidget *pair(QWidget *first, QWidget *second, QWidget *parent);

// Enter or Down moves to the next control of the order, Up to the one
// before; Enter on the last presses it (a button).
void chainWithKeys(const QList<QWidget *> &order, QObject *owner);

// A message over the screen, without a title.
void tell(QWidget *screen, const QString &text);
// A write that failed as a warning, any other outcome's message as above;
// true when it was done.
bool tell(QWidget *screen, const core::Result &outcome);

}  // namespace staffboxes
