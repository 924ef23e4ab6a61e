#pragma once

#include <QString>

class QWidget;

namespace modulegeneral {

// The program's title, on every message box.
QString ProgramTitle();

// A warning box with the program's title.
void ShowWarning(const QString &prompt, QWidget *parent = nullptr);

}  // namespace modulegeneral
