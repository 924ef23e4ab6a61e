#pragma once

#include <QString>

class QWidget;

namespace core {
class Result;
}

namespace modulegeneral {

// The program's title, on every message box.
QString ProgramTitle();

// A warning box with the program's title.
void ShowWarning(const QString &prompt, QWidget *parent = nullptr);

// Warns with the reason of a write that was refused or failed; true when it
// was done, which says nothing.
bool WarnUnlessDone(const core::Result &result, QWidget *parent = nullptr);

}  // namespace modulegeneral
