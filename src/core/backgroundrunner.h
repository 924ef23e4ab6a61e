#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

// Work that runs on threads of its own for an owner on the screen's thread
// (a list's rows, a count, the figures of a book, an import): each run
// started is the newest; what a run hands back reaches the owner only while
// it still is (the newest read wins), and older runs are asked to stop. A
// thread cleans itself up when it ends, and the runner waits for those
// under way when it goes. The work opens its own connection to the
// database: a connection belongs to the thread that opened it.
namespace background {

class Runner : public QObject {
    Q_OBJECT
public:
    using Run = quint64;

    explicit Runner(QObject *parent = nullptr);
    // Asks the runs under way to stop and waits for them: they hand back to
    // this object.
    ~Runner() override;

    // Starts `work` on a thread of its own as the newest run, older ones
    // asked to stop; `done` runs on this object's thread once the thread
    // has ended, while the run is still the newest.
    Run start(std::function<void(Run run)> work, std::function<void()> done = {},
              QThread::Priority priority = QThread::InheritPriority);
    // From a run's thread: `deliver` runs on this object's thread, in the
    // order handed, while `run` is still the newest.
    void handBack(Run run, std::function<void()> deliver);
    // No run under way is the newest any more: nothing more of them is
    // delivered, and they are asked to stop.
    void overtake();

    Run newest() const { return m_newest; }
    bool isNewest(Run run) const { return run == m_newest; }
    // A run's thread is still at its work, overtaken or not.
    bool isWorking() const;
    // The same, or its end not yet taken on this object's thread.
    bool isPending() const { return !m_threads.isEmpty(); }
    // Waits for every run's thread and delivers what they handed back.
    void finish();
    // For work that the program's end must not cut off halfway (a file
    // being written): as the program is about to end, the runs under way
    // are overtaken and waited for.
    void stopAtProgramEnd();

    // Called on a run's thread: whether that run was asked to stop, a test
    // any thread may make.
    static std::function<bool()> stopTest()
    {
        QThread *run = QThread::currentThread();
        return [run] { return run->isInterruptionRequested(); };
    }

private:
    void interruptAll();
    void waitForThreads();

    Run m_newest = 0;
    QList<QPointer<QThread>> m_threads;
};

}  // namespace background
