#pragma once

#include "core/backgroundrunner.h"

#include <QObject>
#include <QSqlDatabase>

#include <functional>

class QProgressBar;

// Runs a long import on a thread of its own, on a connection of its own to
// the main database, while a progress bar follows it and the screen stays
// responsive. `done` runs on the screen's thread afterwards.
class ImportRunner : public QObject {
    Q_OBJECT
public:
    using Progress = std::function<void(int done, int total)>;
    using Work = std::function<void(QSqlDatabase database, const Progress &progress)>;

    ImportRunner(QProgressBar *bar, QObject *parent);

    bool isRunning() const { return m_runner.isPending(); }
    // `done` gets the reason when the database could not be opened.
    void start(Work work, std::function<void(const QString &openError)> done);

private:
    QProgressBar *m_bar;
    // Waits for the import when it goes: the import reports to this object.
    background::Runner m_runner;
};
