#include "checkout/scanqueue.h"

#include <QTimer>

namespace checkout {

namespace {

class SingleShotTimer : public ScanQueue::Timer {
public:
    SingleShotTimer()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_due)
                m_due();
        });
    }
    void start(int ms, std::function<void()> due) override
    {
        m_due = std::move(due);
        m_timer.start(ms);
    }

private:
    QTimer m_timer;
    std::function<void()> m_due;
};

}  // namespace

ScanQueue::ScanQueue(QObject *parent)
    : ScanQueue(std::make_unique<SingleShotTimer>(), parent)
{
}

ScanQueue::ScanQueue(std::unique_ptr<Timer> timer, QObject *parent)
    : QObject(parent)
    , m_timer(std::move(timer))
{
}

ScanQueue::~ScanQueue() = default;

void ScanQueue::push(const Scan &scan)
{
    m_pending.append(scan);
    m_timer->start(kDelayMs, [this] { enterPending(); });
}

// Only the codes waiting when the wait ended are entered; a code queued by
// a handler meanwhile has restarted the wait and goes with the next round.
void ScanQueue::enterPending()
{
    const qsizetype count = m_pending.size();
    for (qsizetype i = 0; i < count && !m_pending.isEmpty(); ++i)
        emit due(m_pending.takeFirst());
}

}  // namespace checkout
