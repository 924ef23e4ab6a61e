/*
 * Makes libcurl handles and bounds an exchange in time with a second thread. libcurl opens and
 * closes its sockets through callbacks that keep a list of the open ones, while the thread sleeps
 * towards the deadline and then shuts down whatever is listed. One mutex guards the list and both
 * flags, so watch() has to come before the transfer starts.
 */
#include "platform/transfer/curleasy.h"

#include <algorithm>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace transfer {

EasyHandle newEasyHandle()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    EasyHandle handle(curl_easy_init());
    if (handle) {
        curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    }
    return handle;
}

// The thread starts in the last initializer, as m_thread is declared last: the mutex, the list and
// the flags it uses exist by then.
DeadlineCut::DeadlineCut(std::chrono::milliseconds deadline, std::function<bool()> stopped,
                         std::chrono::milliseconds grace)
    : m_deadline(std::chrono::steady_clock::now() + deadline)
    , m_stopped(std::move(stopped))
    , m_grace(grace)
    , m_thread([this] { waitForDeadline(); })
{
}

DeadlineCut::~DeadlineCut()
{
    {
        const std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DeadlineCut::watch(CURL *handle)
{
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &DeadlineCut::openSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &DeadlineCut::closeSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
}

bool DeadlineCut::hasCut() const
{
    const std::lock_guard lock(m_mutex);
    return m_cut;
}

curl_socket_t DeadlineCut::openSocket(void *self, curlsocktype, curl_sockaddr *address)
{
    auto *cut = static_cast<DeadlineCut *>(self);
    const std::lock_guard lock(cut->m_mutex);
    // Checked under the lock that sets m_cut: a socket is either listed in time to be shut down or
    // never opened.
    if (cut->m_cut)
        return CURL_SOCKET_BAD;
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        cut->m_open.push_back(socket);
    return socket;
}

int DeadlineCut::closeSocket(void *self, curl_socket_t socket)
{
    auto *cut = static_cast<DeadlineCut *>(self);
    const std::lock_guard lock(cut->m_mutex);
    // Unlisted before it is closed, under one lock; otherwise the system could reuse the number
    // and the cut would hit a stranger's socket.
    cut->m_open.erase(std::remove(cut->m_open.begin(), cut->m_open.end(), socket), cut->m_open.end());
#ifdef _WIN32
    return ::closesocket(socket);
#else
    return ::close(socket);
#endif
}

// A socket shut down both ways wakes every read and write on it at once;
// it is closed by its owner, never here, so no number is closed twice.
void DeadlineCut::waitForDeadline()
{
    constexpr std::chrono::milliseconds kLook(100);
    std::unique_lock lock(m_mutex);
    bool stopSeen = false;
    while (!m_ended && std::chrono::steady_clock::now() < m_deadline) {
        // Called with m_mutex held, so m_stopped must not call hasCut() or wait for a socket
        // callback.
        if (!stopSeen && m_stopped && m_stopped()) {
            stopSeen = true;
            // With 60 s given and 10 s of grace, a stop seen at 5 s cuts at 15 s, one at 55 s
            // still at 60 s.
            m_deadline = std::min(m_deadline, std::chrono::steady_clock::now() + m_grace);
        }
        m_wake.wait_until(lock, std::min(m_deadline, std::chrono::steady_clock::now() + kLook),
                          [this] { return m_ended; });
    }
    if (m_ended)
        return;
    m_cut = true;
    for (const curl_socket_t socket : m_open) {
#ifdef _WIN32
        ::shutdown(socket, SD_BOTH);
#else
        ::shutdown(socket, SHUT_RDWR);
#endif
    }
}

}  // namespace transfer
