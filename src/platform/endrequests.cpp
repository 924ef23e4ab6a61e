/*
 * On Unix, turns SIGTERM and SIGHUP into a Qt signal by way of a socket pair. The handler sets a
 * flag and writes a byte to one end; a notifier on the other end wakes the event loop, which
 * empties the socket and emits endRequested(). asked() sees the flag at once, while received()
 * turns true only after the loop has run.
 */
#include "platform/endrequests.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <atomic>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>
#endif

namespace platform {

namespace {
// Set by the handler: lock-free, so safe there.
std::atomic_bool g_asked{false};
static_assert(std::atomic_bool::is_always_lock_free);
}  // namespace

bool EndRequests::asked()
{
    return g_asked.load();
}

#ifdef Q_OS_UNIX

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP};
// The handler's end and the event loop's end of one socket pair.
int g_wake[2] = {-1, -1};

// Only what is safe in a signal handler: one byte written, never waiting.
void wakeEventLoop(int)
{
    // Set before the byte is written, so that asked() is already true when the event loop wakes.
    g_asked.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[0], &byte, 1);
}

bool makeWakePair()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_wake) != 0)
        return false;
    // Non-blocking at both ends: the handler cannot hang on a full socket, and the notifier's read
    // loop ends once the socket is empty.
    for (const int end : g_wake) {
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    return true;
}

}  // namespace

EndRequests::EndRequests(QObject *parent) : QObject(parent)
{
    if (!makeWakePair()) {
        qWarning("No socket pair for the end signals: SIGTERM and SIGHUP end the program at once");
        return;
    }
    m_notifier = new QSocketNotifier(g_wake[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(g_wake[1], bytes, sizeof bytes) > 0) {
        }
        m_received = true;
        emit endRequested();
    });
    struct sigaction action = {};
    action.sa_handler = wakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

EndRequests::~EndRequests()
{
    // Without a notifier no handler was installed and no pair is open.
    if (!m_notifier)
        return;
    // Default handling comes back before the sockets close, so that a late signal does not write
    // to a closed descriptor.
    for (const int signal : kEndSignals)
        std::signal(signal, SIG_DFL);
    g_asked.store(false);
    delete m_notifier;
    for (int &end : g_wake)
        ::close(std::exchange(end, -1));
}

#else

EndRequests::EndRequests(QObject *parent) : QObject(parent) {}

EndRequests::~EndRequests() = default;

#endif

}  // namespace platform
