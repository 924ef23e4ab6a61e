#pragma once

#include <QByteArray>
#include <QByteArrayView>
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
// no other; its number is its first line, complete at the line end or when
// the peer closes. A line cut by the time limit, or longer than a number
// line may be, is no call. Nothing is ever sent back.
namespace orders::phone {

inline constexpr quint16 kPort = 5555;
// The longest line a peer may send: a number with its separators.
inline constexpr int kLongestInput = 32;
// A peer is read for at most this long, and then closed.
inline constexpr int kReadTimeoutMs = 3000;
// Peers read at once; more wait until one of them is done.
inline constexpr int kMostPeers = 16;
// The digits of the longest telephone number there is (E.164).
inline constexpr int kLongestNumber = 15;

// The one number rule of both phone feeds (this listener and the caller-ID
// device): a line that is a telephone number, an optional "+" with its
// country code, digits and the common separators (blanks, "-", ".", "/",
// "(" and ")"), of at most 15 digits. The number is its digits, with the
// "+" kept for a foreign country and a Turkish "+90" written as the
// national "0" (so one caller has one spelling whichever feed tells it).
// Nothing for a line holding any other text (a browser's request, a name,
// "ext"), for no digit, or for more digits.
std::optional<QString> telephoneNumber(QByteArrayView line);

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
    class Server;
    // Takes waiting connections while there is room: each peer is listed
    // before it is read, and leaves the list only through endPeer.
    void serveNext();
    void endPeer(Peer *peer, const std::optional<QString> &number);
    bool isAllowed(const QHostAddress &peer) const;

    Server *const m_server;
    QList<Peer *> m_peers;
    ListenerConfig m_config;
    QString m_error;
};

}  // namespace orders::phone
