#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// The system's requests that the program end (SIGTERM at shutdown or
// logout, SIGHUP when the session goes) as a signal on the main thread, so
// that the program ends by its own close: background work stopped and
// waited for, partial files removed, the database closed. The signal
// handler only wakes the event loop; everything else runs there. One per
// program; on a platform without these signals it never fires.
class EndRequests : public QObject {
    Q_OBJECT
public:
    explicit EndRequests(QObject *parent = nullptr);
    // The system's default handling again.
    ~EndRequests() override;

    // Whether a request came, for a start that has not reached its event
    // loop yet.
    bool received() const { return m_received; }
    // Whether a request came, read on any thread as soon as it comes: a
    // long write on the main thread, whose end the event loop waits for,
    // stops as one on a thread of its own is asked to.
    static bool asked();

signals:
    void endRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
    bool m_received = false;
};

}  // namespace platform
