#pragma once

#include <QString>

#include <atomic>

class QThread;
class QWidget;

// What the program does before any screen: the program folder and the
// shared connection. Each failure is told in Turkish with the path.
namespace startup {

bool prepareProgramFolder(const QString &folder);
bool openMainDatabase();

// Imports and other long changes of the products (group changes, stock
// values) that a run before left unfinished are completed on a thread and a
// connection of their own while the program is used; the program's end
// stops them between two steps, the rest waits for the next start.
class UnfinishedImports {
public:
    UnfinishedImports();
    ~UnfinishedImports();
    UnfinishedImports(const UnfinishedImports &) = delete;
    UnfinishedImports &operator=(const UnfinishedImports &) = delete;

private:
    std::atomic_bool m_stop{false};
    QThread *m_thread;
};

}  // namespace startup
