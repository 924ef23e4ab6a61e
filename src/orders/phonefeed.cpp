#include "orders/phonefeed.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "devices/linebuffer.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace orders::phone {

namespace {

const QString kTurkey = QStringLiteral("+90");

QHostAddress addressOr(const QString &text, const QHostAddress &fallback)
{
    const QHostAddress address(text.trimmed());
    return address.isNull() ? fallback : address;
}

bool isSeparator(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '-' || ch == '.' || ch == '/' || ch == '(' || ch == ')';
}

}  // namespace

std::optional<QString> telephoneNumber(QByteArrayView line)
{
    const QByteArrayView text = line.trimmed();
    QString number;
    qsizetype digits = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        if (ch == '+' && at == 0) {
            number.append(QLatin1Char(ch));
        } else if (ch >= '0' && ch <= '9') {
            number.append(QLatin1Char(ch));
            ++digits;
        } else if (!isSeparator(ch)) {
            return std::nullopt;
        }
    }
    if (digits == 0 || digits > kLongestNumber)
        return std::nullopt;
    if (number.startsWith(kTurkey))
        number.replace(0, kTurkey.size(), QStringLiteral("0"));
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

// One connected peer, read until its first line is whole: at its line end,
// or at its close. Made by the listener, which lists it before reading it
// and deletes it once it has ended; it ends once only.
class Listener::Peer : public QObject {
public:
    Peer(QTcpSocket *socket, Listener *listener)
        : QObject(listener)
        , m_socket(socket)
        , m_listener(listener)
        , m_line(kLongestInput)
    {
        socket->setParent(this);
        socket->setReadBufferSize(kLongestInput);
        m_timeout.setSingleShot(true);
    }

    // Starts reading: what came while the peer waited first, then what
    // comes, until the line is whole or the time is up.
    void start(int timeoutMs)
    {
        connect(m_socket, &QTcpSocket::readyRead, this, &Peer::read);
        connect(m_socket, &QTcpSocket::disconnected, this, &Peer::closed);
        connect(&m_timeout, &QTimer::timeout, this, [this] { end(std::nullopt); });
        m_timeout.start(timeoutMs);
        read();
        // A peer that sent its number and closed while it waited.
        if (!m_done && m_socket->state() != QAbstractSocket::ConnectedState)
            closed();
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
        const QList<QByteArray> lines = m_line.take(m_socket->readAll());
        if (!lines.isEmpty())
            end(telephoneNumber(lines.first()));
        else if (m_line.isDropping())  // longer than any number line
            end(std::nullopt);
    }

    // The peer's close ends its line.
    void closed()
    {
        read();
        if (!m_done)
            end(m_line.isDropping() ? std::nullopt : telephoneNumber(m_line.rest()));
    }

    void end(const std::optional<QString> &number)
    {
        if (m_done)
            return;
        drop();
        m_listener->endPeer(this, number);
    }

    QTcpSocket *const m_socket;
    Listener *const m_listener;
    devices::LineBuffer m_line;
    QTimer m_timeout;
    bool m_done = false;
};

// Checks each peer as it connects, while its address is known: a peer that
// closes while it waits behind a full house has lost its address by the
// time it is read, but not what it sent. One that is not allowed is closed
// unread and never waits.
class Listener::Server : public QTcpServer {
public:
    explicit Server(Listener *listener) : QTcpServer(listener), m_listener(listener) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (socket->setSocketDescriptor(descriptor) && m_listener->isAllowed(socket->peerAddress())) {
            addPendingConnection(socket);
            return;
        }
        socket->abort();
        socket->deleteLater();
    }

private:
    Listener *const m_listener;
};

Listener::Listener(QObject *parent)
    : QObject(parent)
    , m_server(new Server(this))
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

// Takes the waiting peers, each read on its own.
void Listener::serveNext()
{
    while (m_peers.size() < kMostPeers && m_server->hasPendingConnections()) {
        auto *peer = new Peer(m_server->nextPendingConnection(), this);
        m_peers.append(peer);
        peer->start(m_config.readTimeoutMs);
    }
}

void Listener::endPeer(Peer *peer, const std::optional<QString> &number)
{
    m_peers.removeOne(peer);
    peer->deleteLater();
    // The number is told, and a peer waiting behind the full house taken,
    // once the peer's own handler has returned.
    QMetaObject::invokeMethod(
        this,
        [this, number] {
            if (number)
                emit numberReceived(*number);
            serveNext();
        },
        Qt::QueuedConnection);
}

}  // namespace orders::phone
