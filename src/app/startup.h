#pragma once

#include <QString>

class QWidget;

// What the program does before any screen: the program folder and the
// shared connection. Each failure is told in Turkish with the path.
namespace startup {

bool prepareProgramFolder(const QString &folder);
bool openMainDatabase();

}  // namespace startup
