#pragma once

#include <QString>

class QWidget;

// Plain text printed as one job on the system's default printer, as the
// account screens print their lists; a missing printer or a failed job is
// said in a warning.
namespace defaultprinter {

void printText(const QString &text, const QString &jobName, QWidget *parent, double fontSize = 10);

}  // namespace defaultprinter
