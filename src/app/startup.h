#pragma once

#include "core/db/unfinishedwrites.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// What the program does before any screen: the program folder and the
// shared connection. Each failure is told in Turkish with the path; what
// a start made (a folder, a database, with the first manager's password)
// is added to `told`, to be told once the watcher of unfinished writes
// runs: nothing the start waits for holds it back.
namespace startup {

bool prepareProgramFolder(const QString &folder, QStringList *told);
bool openMainDatabase(QStringList *told);

// Long writes (price changes) and long changes of the products (imports,
// group changes, stock values, counts) that a till left unfinished, this
// one in an earlier run or another one now, made whole while the program
// is used.
std::unique_ptr<db::UnfinishedWrites> watchUnfinishedWrites();

// Shows what the start made, each once.
void tell(const QStringList &told);

}  // namespace startup
