#pragma once

#include "checkout/barcodescan.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace checkout {

// Scale and count codes wait here until no further code has come for the
// delay, then enter the sale oldest first. Every queued code restarts the
// wait.
class ScanQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 900;

    // The wait; tests hand in one they end by hand.
    class Timer {
    public:
        virtual ~Timer() = default;
        // (Re)starts the wait; `due` runs once when it ends.
        virtual void start(int ms, std::function<void()> due) = 0;
    };

    explicit ScanQueue(QObject *parent = nullptr);
    explicit ScanQueue(std::unique_ptr<Timer> timer, QObject *parent = nullptr);
    ~ScanQueue() override;

    void push(const Scan &scan);
    const QList<Scan> &pending() const { return m_pending; }

signals:
    // One queued code, in the order the codes were scanned.
    void due(const checkout::Scan &scan);

private:
    void enterPending();

    std::unique_ptr<Timer> m_timer;
    QList<Scan> m_pending;
};

}  // namespace checkout
