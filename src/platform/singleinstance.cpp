#include "platform/singleinstance.h"

#include "platform/shopfiles.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace platform {

namespace {
constexpr int kAnswerTimeoutMs = 1000;
}

SingleInstance::SingleInstance(const QString &programFolder, QObject *parent)
    : QObject(parent),
      m_name(QStringLiteral("dalvexpos-")
             // One folder by any name: through a link it is the same folder.
             + QString::fromLatin1(QCryptographicHash::hash(shopfiles::resolved(programFolder).toUtf8(),
                                                            QCryptographicHash::Sha1)
                                       .toHex()
                                       .left(16)))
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
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kAnswerTimeoutMs)) {
        probe.disconnectFromServer();
        return false;
    }
    // Nobody answered: a stale socket of a crashed copy may remain.
    QLocalServer::removeServer(m_name);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_name);
}

}  // namespace platform
