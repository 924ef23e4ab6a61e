#include "products/ui/importrunner.h"

#include "core/db/connection.h"
#include "platform/scopedconnection.h"

#include <QProgressBar>

ImportRunner::ImportRunner(QProgressBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    m_bar->setVisible(false);
    // The program's end (its own close, SIGTERM, SIGHUP) asks the write to
    // stop at its next step and waits for it: whole or taken back, never cut.
    m_runner.stopAtProgramEnd();
}

void ImportRunner::start(Work work, std::function<void(const QString &openError)> done)
{
    const QString source = connection::Db().connectionName();
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    auto openError = std::make_shared<QString>();
    m_runner.start(
        [this, source, work = std::move(work), openError](background::Runner::Run run) {
            platform::ScopedConnection own = platform::ScopedConnection::cloneOf(source);
            if (own.open())
                work(own.database(), [this, run](int doneRows, int total) {
                    m_runner.handBack(run, [this, doneRows, total] {
                        m_bar->setRange(0, total);
                        m_bar->setValue(doneRows);
                    });
                });
            else
                *openError = own.error();
        },
        [this, done = std::move(done), openError] {
            m_bar->setVisible(false);
            done(*openError);
        });
}
