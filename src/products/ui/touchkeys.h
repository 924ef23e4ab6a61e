#pragma once

#include <QList>
#include <QString>

class CandyButton;
class QLineEdit;
class QWidget;

// The touch keys of the product screens and the keypads they type with.
namespace products::ui {

inline const QString kClearKey = QStringLiteral("SİL");

// A touch button in bold type of that size that never takes the cursor.
CandyButton *touchKey(const QString &name, const QString &caption, QWidget *parent, int points);

// The box a keypad target number names, 1 being the first; none outside.
QLineEdit *keypadBox(const QList<QLineEdit *> &boxes, int number);

// A keypad key for a box: "SİL" empties it, any other key puts the cursor
// there and appends its caption, so the box's own change handling follows.
void pressKey(QLineEdit *box, const QString &caption);

}  // namespace products::ui
