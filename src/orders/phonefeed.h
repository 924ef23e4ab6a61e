#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QTcpServer;
class QTcpSocket;

// The phone-number feed: another program on the shop's network (a
// telephone exchange, a web shop) connects over TCP and sends the number of
// a caller. Each peer is read on its own, so a slow or silent one holds up
// no other; its number is complete at a line end, when it closes, or when
// its time is up. Nothing is ever sent back.
namespace orders::phone {

inline constexpr quint16 kPort = 5555;
// What a peer may send: longer input is cut here.
inline constexpr int kLongestInput = 32;
// A peer is read for at most this long, and then closed.
inline constexpr int kReadTimeoutMs = 3000;
// Peers read at once; more wait until one of them is done.
inline constexpr int kMostPeers = 16;

// Where the first line of what arrived ends, at a CR or an LF; -1 while no
// line end has come.
qsizetype lineEnd(const QByteArray &text);

// The number in what a peer sent: nothing for a browser's request ("GET");
// otherwise the input (cut to its longest) with CR and LF dropped, only a
// leading "+" and the digits kept, and a leading "+9" removed.
std::optional<QString> numberFrom(const QByteArray &received);

struct ListenerConfig {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    QList<QHostAddress> allowedPeers{QHostAddress(QHostAddress::LocalHost)};
    quint16 port = kPort;
    int readTimeoutMs = kReadTimeoutMs;
};

// From the settings: the listening address (default 127.0.0.1) and the
// peers allowed (default 127.0.0.1); port 5555. A text that is no address
// is left out of the peers, and an address that is none means 127.0.0.1.
ListenerConfig listenerConfig();

class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(QObject *parent = nullptr);
    ~Listener() override;

    // Listens afresh; false with errorString() when the port cannot be taken.
    bool start(const ListenerConfig &config);
    void stop();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const { return m_error; }

signals:
    // A peer sent a number (possibly a short one, which logs no call).
    void numberReceived(const QString &number);

private:
    class Peer;
    void serveNext();
    void endPeer(Peer *peer);
    bool isAllowed(const QHostAddress &peer) const;

    QTcpServer *const m_server;
    QList<Peer *> m_peers;
    ListenerConfig m_config;
    QString m_error;
};

}  // namespace orders::phone
