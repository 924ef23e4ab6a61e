#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QThread>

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
    ~ImportRunner() override;

    bool isRunning() const { return !m_thread.isNull(); }
    // `done` gets the reason when the database could not be opened.
    void start(Work work, std::function<void(const QString &openError)> done);

private:
    QProgressBar *m_bar;
    QPointer<QThread> m_thread;
};
