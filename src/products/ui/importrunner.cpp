#include "products/ui/importrunner.h"

#include "core/connection.h"

#include <QProgressBar>
#include <QSqlError>

ImportRunner::ImportRunner(QProgressBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    m_bar->setVisible(false);
}

ImportRunner::~ImportRunner()
{
    // The import posts to this object: it must end first.
    if (m_thread)
        m_thread->wait();
}

void ImportRunner::start(Work work, std::function<void(const QString &openError)> done)
{
    static int runs = 0;
    const QString source = connection::Db().connectionName();
    const QString name = QStringLiteral("aktarim-%1").arg(++runs);
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    m_thread = QThread::create([this, source, name, work = std::move(work), done = std::move(done)] {
        QString openError;
        {
            // A connection belongs to the thread that opened it.
            QSqlDatabase database = QSqlDatabase::cloneDatabase(source, name);
            if (database.open())
                work(database, [this](int doneRows, int total) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, doneRows, total] {
                            m_bar->setRange(0, total);
                            m_bar->setValue(doneRows);
                        },
                        Qt::QueuedConnection);
                });
            else
                openError = database.lastError().text();
        }
        QSqlDatabase::removeDatabase(name);
        QMetaObject::invokeMethod(
            this,
            [this, done, openError] {
                m_bar->setVisible(false);
                done(openError);
            },
            Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}
