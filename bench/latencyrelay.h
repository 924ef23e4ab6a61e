#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// A TCP relay on 127.0.0.1 in front of the database server that holds every
// message of the program for a fixed time before passing it on: each round
// trip costs that much more, as on a shop's network. The server's answers
// pass at once.
class LatencyRelay {
public:
    LatencyRelay(int serverPort, std::chrono::microseconds delay) : m_serverPort(serverPort), m_delay(delay)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }

    ~LatencyRelay()
    {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_acceptor.joinable())
            m_acceptor.join();
        std::lock_guard lock(m_mutex);
        for (const int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
        for (std::thread &pump : m_pumps)
            pump.join();
        for (const int socket : m_sockets)
            ::close(socket);
    }

    LatencyRelay(const LatencyRelay &) = delete;
    LatencyRelay &operator=(const LatencyRelay &) = delete;

    bool isValid() const { return m_port > 0; }
    int port() const { return m_port; }
    // Pieces the program sent so far: its round trips, as it waits for an
    // answer to each.
    long messages() const { return m_messages.load(); }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    static void noDelay(int socket)
    {
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    void acceptLoop()
    {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address = loopback(m_serverPort);
            if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            noDelay(client);
            noDelay(server);
            std::lock_guard lock(m_mutex);
            m_sockets.push_back(client);
            m_sockets.push_back(server);
            m_pumps.emplace_back([this, client, server] { pump(client, server, m_delay, &m_messages); });
            m_pumps.emplace_back([client, server] { pump(server, client, std::chrono::microseconds(0), nullptr); });
        }
    }

    // Passes what arrives on `from` to `to`, each piece `delay` after it came.
    static void pump(int from, int to, std::chrono::microseconds delay, std::atomic<long> *count)
    {
        // Wakes at the time asked, not up to 50 µs later.
        ::prctl(PR_SET_TIMERSLACK, 1UL);
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t got = ::read(from, buffer.data(), buffer.size());
            if (got <= 0)
                break;
            if (count)
                ++*count;
            if (delay.count() > 0)
                std::this_thread::sleep_until(std::chrono::steady_clock::now() + delay);
            for (ssize_t sent = 0; sent < got;) {
                // A peer that closed first ends the pump; without the flag
                // the write would end the whole process with SIGPIPE.
                const ssize_t wrote = ::send(to, buffer.data() + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
                if (wrote <= 0)
                    return;
                sent += wrote;
            }
        }
        ::shutdown(to, SHUT_WR);
    }

    int m_serverPort;
    std::chrono::microseconds m_delay;
    int m_listener = -1;
    int m_port = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_pumps;
    std::atomic<long> m_messages{0};
};
