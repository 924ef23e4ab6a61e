/*
 * Allows one running copy per program folder through a local socket named after that folder.
 * claim() probes the name first and listens on it only when nobody answers. The connection itself
 * is the whole message: no bytes are sent, and the running copy emits raiseRequested for each one
 * it accepts.
 */
#include "platform/singleinstance.h"

#include "platform/shopfiles.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace platform {

namespace {
constexpr int kAnswerTimeoutMs = 1000;

QString serverName(const QString &programFolder)
{
    // One folder by any name: through a link it is the same folder.
    return QStringLiteral("dalvexpos-")
           + QString::fromLatin1(
               QCryptographicHash::hash(shopfiles::resolved(programFolder).toUtf8(), QCryptographicHash::Sha1)
                   .toHex()
                   .left(16));
}

bool answers(const QString &name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(kAnswerTimeoutMs))
        return false;
    probe.disconnectFromServer();
    return true;
}
}  // namespace

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent), m_name(serverName(programFolder))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            peer->disconnectFromServer();
            emit raiseRequested();
        }
    });
}

bool SingleInstance::claim()
{
    // Probe before removeServer: on Unix that call deletes the socket file, which would cut a live
    // copy off from later starts.
    if (answers(m_name))
        return false;
    // Nobody answered: a stale socket of a crashed copy may remain.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_name);
}

bool SingleInstance::runsIn(const QString &programFolder)
{
    // This probe is a real connection too, so the copy found running also emits raiseRequested.
    return answers(serverName(programFolder));
}

}  // namespace platform
