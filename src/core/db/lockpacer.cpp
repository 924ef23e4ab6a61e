#include "core/db/lockpacer.h"

#include "core/db/database.h"

#include <QElapsedTimer>
#include <QThread>

namespace db {

LockPacer::LockPacer(const QSqlDatabase &database) : m_paced(engineOf(database) == Engine::Sqlite) {}

bool LockPacer::stopAsked()
{
    return QThread::currentThread()->isInterruptionRequested();
}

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

bool LockPacer::inStep(QSqlDatabase &database, const std::function<bool(QString *)> &work, QString *error,
                       const bool *last)
{
    QElapsedTimer held;
    held.start();
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!work(error))
        return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    if (!last || !*last)
        stepEnded(held.elapsed());
    return true;
}

}  // namespace db
