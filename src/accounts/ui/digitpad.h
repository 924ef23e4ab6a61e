#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The account cards' touch pad for amounts: "0"-"9", "00", ",", "<-",
// "->" and "Sil" type into the box the card names at the time of the press.
namespace digitpad {

QWidget *make(QWidget *parent, std::function<QLineEdit *()> target);

// One key pressed into the box: the cursor goes there first.
void press(QLineEdit *box, const QString &key);

}  // namespace digitpad
