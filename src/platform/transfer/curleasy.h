#pragma once

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace transfer {

struct EasyCleanup {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

// A libcurl easy handle with what every exchange of ours sets: no signals
// (exchanges run off the screen's thread), and the server's certificate and
// name always checked. Null when libcurl cannot make one.
EasyHandle newEasyHandle();

// Cuts the connections of one exchange once its deadline has passed:
// whatever libcurl then waits for (an answer that never comes, the QUIT it
// sends as the handle goes) ends at once, and no new connection is opened.
// Once `stopped` (asked now and then) says so, the deadline comes forward
// to `grace` from then. Made before the handle it watches, so that it
// outlives it.
class DeadlineCut {
public:
    explicit DeadlineCut(std::chrono::milliseconds deadline, std::function<bool()> stopped = {},
                         std::chrono::milliseconds grace = std::chrono::seconds(10));
    ~DeadlineCut();
    DeadlineCut(const DeadlineCut &) = delete;
    DeadlineCut &operator=(const DeadlineCut &) = delete;

    // The handle's connections are opened and closed through this.
    void watch(CURL *handle);
    // Whether the deadline cut the exchange.
    bool hasCut() const;

private:
    static curl_socket_t openSocket(void *self, curlsocktype purpose, curl_sockaddr *address);
    static int closeSocket(void *self, curl_socket_t socket);
    void waitForDeadline();

    std::chrono::steady_clock::time_point m_deadline;
    const std::function<bool()> m_stopped;
    const std::chrono::milliseconds m_grace;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<curl_socket_t> m_open;
    bool m_ended = false;
    bool m_cut = false;
    std::thread m_thread;
};

}  // namespace transfer
