#include "orders/phonefeed.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orders::phone {

namespace {

const QByteArray kBrowserRequest = QByteArrayLiteral("GET");

QHostAddress addressOr(const QString &text, const QHostAddress &fallback)
{
    const QHostAddress address(text.trimmed());
    return address.isNull() ? fallback : address;
}

}  // namespace

qsizetype lineEnd(const QByteArray &text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n')
            return at;
    }
    return -1;
}

std::optional<QString> numberFrom(const QByteArray &received)
{
    const QByteArray input = received.left(kLongestInput);
    if (input.startsWith(kBrowserRequest))
        return std::nullopt;
    QString number;
    for (const char ch : input) {
        if (ch == '+' && number.isEmpty())
            number.append(QLatin1Char(ch));
        else if (ch >= '0' && ch <= '9')
            number.append(QLatin1Char(ch));
    }
    if (number.startsWith(QLatin1String("+9")))
        number.remove(0, 2);
    return number;
}

ListenerConfig listenerConfig()
{
    ListenerConfig config;
    config.address = addressOr(ayarmodul::ReadProgramSetting(settings::key::PhoneListenAddress), config.address);
    const QString peers = ayarmodul::ReadProgramSetting(settings::key::PhoneAllowedPeers);
    if (!peers.trimmed().isEmpty()) {
        config.allowedPeers.clear();
        for (const QString &text : peers.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
            const QHostAddress peer(text);
            if (!peer.isNull())
                config.allowedPeers.append(peer);
        }
    }
    return config;
}

// One connected peer: what it sends is gathered until a line end, its
// closing or the end of its time.
class Listener::Peer : public QObject {
public:
    Peer(QTcpSocket *socket, int timeoutMs, Listener *listener)
        : QObject(listener)
        , m_socket(socket)
        , m_listener(listener)
    {
        socket->setParent(this);
        socket->setReadBufferSize(kLongestInput);
        connect(socket, &QTcpSocket::readyRead, this, &Peer::read);
        connect(socket, &QTcpSocket::disconnected, this, &Peer::finish);
        m_timeout.setSingleShot(true);
        connect(&m_timeout, &QTimer::timeout, this, &Peer::finish);
        m_timeout.start(timeoutMs);
        if (socket->bytesAvailable() > 0)
            read();
    }

    // Closes the peer unread.
    void drop()
    {
        m_done = true;
        m_timeout.stop();
        m_socket->disconnect(this);
        m_socket->abort();
    }

private:
    void read()
    {
        if (m_done)
            return;
        m_received += m_socket->read(kLongestInput - m_received.size());
        if (const qsizetype end = lineEnd(m_received); end >= 0) {
            m_received.truncate(end);
            finish();
        } else if (m_received.size() >= kLongestInput) {
            finish();
        }
    }

    void finish()
    {
        if (m_done)
            return;
        if (m_socket->bytesAvailable() > 0 && m_received.size() < kLongestInput)
            m_received += m_socket->read(kLongestInput - m_received.size());
        drop();
        const QByteArray received = m_received;
        Listener *listener = m_listener;
        listener->endPeer(this);
        if (received.isEmpty())
            return;
        if (const std::optional<QString> number = numberFrom(received))
            emit listener->numberReceived(*number);
    }

    QTcpSocket *const m_socket;
    Listener *const m_listener;
    QTimer m_timeout;
    QByteArray m_received;
    bool m_done = false;
};

Listener::Listener(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->setMaxPendingConnections(kMostPeers);
    connect(m_server, &QTcpServer::newConnection, this, &Listener::serveNext);
}

Listener::~Listener()
{
    stop();
}

bool Listener::start(const ListenerConfig &config)
{
    stop();
    m_config = config;
    m_error.clear();
    if (m_server->listen(config.address, config.port))
        return true;
    m_error = m_server->errorString();
    return false;
}

void Listener::stop()
{
    m_server->close();
    for (Peer *peer : std::exchange(m_peers, {})) {
        peer->drop();
        peer->deleteLater();
    }
}

bool Listener::isListening() const
{
    return m_server->isListening();
}

quint16 Listener::port() const
{
    return m_server->serverPort();
}

bool Listener::isAllowed(const QHostAddress &peer) const
{
    for (const QHostAddress &allowed : m_config.allowedPeers) {
        if (peer.isEqual(allowed, QHostAddress::TolerantConversion))
            return true;
    }
    return false;
}

// Takes the waiting peers, each read on its own; a peer that is not allowed
// is closed unread.
void Listener::serveNext()
{
    while (m_peers.size() < kMostPeers && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!isAllowed(socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_peers.append(new Peer(socket, m_config.readTimeoutMs, this));
    }
}

void Listener::endPeer(Peer *peer)
{
    m_peers.removeOne(peer);
    peer->deleteLater();
    // A peer waiting behind the full house is taken once this handler has returned.
    QMetaObject::invokeMethod(this, &Listener::serveNext, Qt::QueuedConnection);
}

}  // namespace orders::phone
