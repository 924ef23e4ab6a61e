#pragma once

#include "core/db/unfinishedwrites.h"

#include <QString>

#include <memory>

class QWidget;

// What the program does before any screen: the program folder and the
// shared connection. Each failure is told in Turkish with the path.
namespace startup {

bool prepareProgramFolder(const QString &folder);
bool openMainDatabase();

// Long writes (price changes) and long changes of the products (imports,
// group changes, stock values) that a till left unfinished, this one in an
// earlier run or another one now, made whole while the program is used.
std::unique_ptr<db::UnfinishedWrites> watchUnfinishedWrites();

}  // namespace startup
