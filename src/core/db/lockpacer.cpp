#include "core/db/lockpacer.h"

#include "core/db/database.h"

#include <QThread>

namespace db {

LockPacer::LockPacer(const QSqlDatabase &database) : m_paced(engineOf(database) == Engine::Sqlite) {}

void LockPacer::stepEnded(qint64 stepMs)
{
    if (!m_paced)
        return;
    // The next step would hold the lock past kHold.
    m_heldMs += stepMs;
    if (m_heldMs + stepMs > kHold.count()) {
        QThread::msleep(static_cast<unsigned long>(kLetIn.count()));
        m_heldMs = 0;
    }
}

}  // namespace db
