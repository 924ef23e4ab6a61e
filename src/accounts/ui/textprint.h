#pragma once

#include <QString>

class QWidget;

// Plain text printed as one job on the receipt printer, where lists and
// slips go (the system's default printer when there is no such queue), as
// the account screens print their lists; a print that cannot happen is said
// in a warning.
namespace textprint {

void printText(const QString &text, const QString &jobName, QWidget *parent, double fontSize = 10);

}  // namespace textprint
