/*
 * Numbers the runs an owner starts and lets only the highest number deliver to it. Each result and
 * each thread's end comes back to the runner's thread as a queued call, and is compared with
 * m_newest there, so the worker threads touch neither m_newest nor the thread list. Stopping is
 * only a request: the destructor and finish() block until the work itself returns.
 */
#include "core/backgroundrunner.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace background {

Runner::Runner(QObject *parent) : QObject(parent) {}

Runner::~Runner()
{
    interruptAll();
    waitForThreads();
}

Runner::Run Runner::start(std::function<void(Run run)> work, std::function<void()> done, QThread::Priority priority)
{
    // Comes before the new thread joins the list, so the new run is not asked to stop as well.
    interruptAll();
    const Run run = ++m_newest;
    QThread *thread = QThread::create([work = std::move(work), run] { work(run); });
    connect(thread, &QThread::finished, this, [this, thread, run, done = std::move(done)] {
        // The thread leaves the list before done runs, so done sees isPending() without it and may
        // start the next run.
        m_threads.removeIf([thread](const QPointer<QThread> &each) { return !each || each == thread; });
        if (done && isNewest(run))
            done();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_threads.append(thread);
    thread->start(priority);
    return run;
}

void Runner::handBack(Run run, std::function<void()> deliver)
{
    QMetaObject::invokeMethod(
        this,
        [this, run, deliver = std::move(deliver)] {
            // Tested at delivery: a run overtaken while its call waited in the queue delivers
            // nothing.
            if (isNewest(run))
                deliver();
        },
        Qt::QueuedConnection);
}

void Runner::overtake()
{
    ++m_newest;
    interruptAll();
}

bool Runner::isWorking() const
{
    return std::any_of(m_threads.cbegin(), m_threads.cend(),
                       [](const QPointer<QThread> &thread) { return thread && !thread->isFinished(); });
}

void Runner::finish()
{
    waitForThreads();
    // The wait blocked the event loop, so the queued calls are still posted and are run here.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void Runner::stopAtProgramEnd()
{
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        overtake();
        waitForThreads();
    });
}

void Runner::waitForThreads()
{
    for (const QPointer<QThread> &thread : std::as_const(m_threads)) {
        if (thread)
            thread->wait();
    }
}

void Runner::interruptAll()
{
    for (const QPointer<QThread> &thread : std::as_const(m_threads)) {
        if (thread)
            thread->requestInterruption();
    }
}

}  // namespace background
