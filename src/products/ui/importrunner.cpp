#include "products/ui/importrunner.h"

#include "core/connection.h"

#include <QProgressBar>
#include <QSqlError>

ImportRunner::ImportRunner(QProgressBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    m_bar->setVisible(false);
}

void ImportRunner::start(Work work, std::function<void(const QString &openError)> done)
{
    static int runs = 0;
    const QString source = connection::Db().connectionName();
    const QString name = QStringLiteral("aktarim-%1").arg(++runs);
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    auto openError = std::make_shared<QString>();
    m_runner.start(
        [this, source, name, work = std::move(work), openError](background::Runner::Run run) {
            {
                // A connection belongs to the thread that opened it.
                QSqlDatabase database = QSqlDatabase::cloneDatabase(source, name);
                if (database.open())
                    work(database, [this, run](int doneRows, int total) {
                        m_runner.handBack(run, [this, doneRows, total] {
                            m_bar->setRange(0, total);
                            m_bar->setValue(doneRows);
                        });
                    });
                else
                    *openError = database.lastError().text();
            }
            QSqlDatabase::removeDatabase(name);
        },
        [this, done = std::move(done), openError] {
            m_bar->setVisible(false);
            done(*openError);
        });
}
