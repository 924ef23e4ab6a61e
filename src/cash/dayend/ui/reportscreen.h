#pragma once

#include "cash/dayend/dayend.h"

#include <QString>

class PeriodSelector;
class QWidget;

// What the three cash report screens share.
namespace cash::dayend::ui {

// The period the selector shows.
Period periodOf(const PeriodSelector *selector);

// The report text printed as it stands, after a printer was chosen in the
// print dialog.
void printPlainText(QWidget *parent, const QString &text, const QString &title);

// A message over the screen: information with the title "Tamamlandı", or a
// warning with the program's title.
void tellDone(QWidget *parent, const QString &text);
void tellFailed(QWidget *parent, const QString &text);

}  // namespace cash::dayend::ui
