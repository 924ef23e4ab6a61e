#include "orders/phonefeed.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace orders::phone {

namespace {

const QByteArray kBrowserRequest = QByteArrayLiteral("GET");

QHostAddress addressOr(const QString &text, const QHostAddress &fallback)
{
    const QHostAddress address(text.trimmed());
    return address.isNull() ? fallback : address;
}

}  // namespace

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

Listener::Listener(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_readTimeout.setSingleShot(true);
    connect(&m_readTimeout, &QTimer::timeout, this, &Listener::endPeer);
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
    m_readTimeout.setInterval(config.readTimeoutMs);
    m_error.clear();
    if (m_server->listen(config.address, config.port))
        return true;
    m_error = m_server->errorString();
    return false;
}

void Listener::stop()
{
    m_server->close();
    if (m_peer) {
        m_peer->disconnect(this);
        m_peer->abort();
        m_peer->deleteLater();
    }
    m_readTimeout.stop();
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

// Takes the next waiting peer while none is being served; a peer that is
// not allowed is closed unread.
void Listener::serveNext()
{
    while (!m_peer && m_server->hasPendingConnections()) {
        QTcpSocket *peer = m_server->nextPendingConnection();
        if (!isAllowed(peer->peerAddress())) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        m_peer = peer;
        peer->setReadBufferSize(kLongestInput);
        connect(peer, &QTcpSocket::readyRead, this, &Listener::readPeer);
        connect(peer, &QTcpSocket::disconnected, this, &Listener::endPeer);
        m_readTimeout.start();
        if (peer->bytesAvailable() > 0)
            readPeer();
    }
}

// What arrived in one receive is taken whole as the number.
void Listener::readPeer()
{
    if (!m_peer)
        return;
    const QByteArray received = m_peer->read(kLongestInput);
    if (received.isEmpty())
        return;
    endPeer();
    if (const std::optional<QString> number = numberFrom(received))
        emit numberReceived(*number);
}

void Listener::endPeer()
{
    m_readTimeout.stop();
    if (m_peer) {
        QTcpSocket *peer = m_peer;
        m_peer = nullptr;
        peer->disconnect(this);
        peer->abort();
        peer->deleteLater();
    }
    // The next waiting peer is taken once this handler has returned.
    QMetaObject::invokeMethod(this, &Listener::serveNext, Qt::QueuedConnection);
}

}  // namespace orders::phone
