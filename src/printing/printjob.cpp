/*
 * Fills report templates from the local print database and prints them. printTemplate() and
 * prepareTemplate() use the rows already in the scratch tables, while LabelQueue writes the rows
 * of each job itself through writeLabelJob(). Since all label jobs share those tables, the queue
 * runs one job at a time: add() appends, a single-shot timer waits for the first job, and
 * printFirst() prints it, reports it and starts the next.
 */
#include "printing/printjob.h"

#include "core/db/database.h"
#include "core/settingsstore.h"
#include "platform/programfolder.h"
#include "platform/report/report.h"
#include "platform/turkishtext.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QSqlQuery>

namespace printing {

QString lineAmount(Money amount)
{
    return amount.text(QStringLiteral("###,###,###.00"));
}

QString plainAmount(Money amount)
{
    return amount.text(QStringLiteral("0.##"));
}

QString receiptFooter()
{
    return settings::value(settings::key::BusinessName);
}

PrintDatabase::PrintDatabase() : m_connection(QStringLiteral("QSQLITE"))
{
    const QString path = platform::programFolder().filePath(platform::PrintDatabaseFileName);
    // Checked first because SQLite creates an empty database when asked to open a file that does
    // not exist.
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("Yazdırma veritabanı bulunamadı: %1").arg(QDir::toNativeSeparators(path));
        return;
    }
    m_connection.database().setDatabaseName(path);
    if (!m_connection.open())
        m_error = QStringLiteral("Yazdırma veritabanı açılamadı: %1\n%2")
                      .arg(QDir::toNativeSeparators(path), m_connection.error());
}

bool clearScratchTables(QSqlDatabase &database, QString *error)
{
    for (const QString &table : {kLineTable, kFooterTable}) {
        QSqlQuery query(database);
        // On failure the error is just the table name; LabelQueue puts it in brackets, as in
        // "etiket satırları yazılamadı (zgecicifisbas)."
        if (!db::exec(query, QStringLiteral("DELETE FROM ") + table)) {
            *error = table;
            return false;
        }
    }
    return true;
}

report::PrintOutcome printTemplate(const QString &templateName, const QString &queue, QString *error)
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return report::PrintOutcome::Failed;
    };
    // Declared before the report, so it is destroyed after it and the connection outlives the job
    // that reads from it.
    PrintDatabase print;
    if (!print.isOpen())
        return failed(print.error());
    report::Report job;
    if (!job.loadFromFile(templateName))
        return failed(job.errorString());
    job.setDatabase(print.database());
    if (!job.prepare())
        return failed(job.errorString());
    const report::PrintOutcome outcome = job.print(queue);
    if (outcome != report::PrintOutcome::Printed && error)
        *error = job.errorString();
    return outcome;
}

// Unlike in printTemplate(), error must not be null here: it is written without a test.
std::optional<report::PreparedReport> prepareTemplate(const QString &templateName, QString *error)
{
    PrintDatabase print;
    report::Report job;
    if (!print.isOpen()) {
        *error = print.error();
        return std::nullopt;
    }
    job.setDatabase(print.database());
    if (!job.loadFromFile(templateName) || !job.prepare()) {
        *error = job.errorString();
        return std::nullopt;
    }
    return job.prepared();
}

// The old rows go in the same transaction as the new ones come in. Each early return leaves before
// the commit.
bool writeLabelJob(QSqlDatabase &database, const LabelJob &job, QString *error)
{
    db::Transaction transaction(database);
    if (!clearScratchTables(database, error))
        return false;
    for (const db::Fields &label : job.labels) {
        // Each label names its own columns: rows are written one by one.
        if (!db::appendRow(database, kLineTable, label, error))
            return false;
    }
    return db::appendRow(database, kFooterTable, job.footer, error) && transaction.commit(error);
}

LabelQueue::LabelQueue(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &LabelQueue::printFirst);
}

int LabelQueue::add(LabelJob job, int delayMs)
{
    // The delay counts from now, not from the job's turn. Of two jobs added together with 500 ms
    // each, the second is already due when the first ends and starts without a further wait.
    m_jobs.append({++m_numbers, std::move(job), QDeadlineTimer(delayMs)});
    // Later jobs are started by printFirst(). Even a delay of 0 goes through the timer, so the
    // caller has the number before finished() can carry it.
    if (m_jobs.size() == 1 && !m_printing)
        startNext();
    return m_numbers;
}

void LabelQueue::startNext()
{
    if (!m_jobs.isEmpty())
        m_timer->start(int(std::max<qint64>(0, m_jobs.first().due.remainingTime())));
}

void LabelQueue::printFirst()
{
    if (m_jobs.isEmpty() || m_printing)
        return;
    m_printing = true;
    // A copy, because add() may append to m_jobs while the print dialog is open and so invalidate
    // a reference into the list.
    const Queued queued = m_jobs.first();
    QString error;
    report::PrintOutcome outcome = report::PrintOutcome::Failed;
    PrintDatabase print;
    report::Report job;
    if (queued.job.labels.isEmpty()) {
        // A job of no label would print a blank one.
        error = QStringLiteral("yazdırılacak etiket yok.");
    } else if (!print.isOpen()) {
        error = print.error();
    } else if (!writeLabelJob(print.database(), queued.job, &error)) {
        error = QStringLiteral("etiket satırları yazılamadı (%1).").arg(error);
    } else if (job.setDatabase(print.database()); !job.loadFromFile(queued.job.templateName) || !job.prepare()) {
        error = job.errorString();
    } else if (!queued.job.askForPrinter) {
        outcome = job.print(queued.job.queue);
        if (outcome != report::PrintOutcome::Printed)
            error = job.errorString();
    } else {
        // The dialog waits for the user: the job stays first meanwhile.
        outcome = report::printer().printChosen(job.prepared(), queued.job.title.isEmpty() ? kLabels : queued.job.title,
                                                queued.job.queue, &error);
    }
    // Removed before the signal, so a slot that asks waiting() no longer counts this job and one
    // that calls add() can start the next.
    m_jobs.removeFirst();
    m_printing = false;
    emit finished(queued.number, outcome, error);
    startNext();
}

LabelQueue &labelQueue()
{
    // Created at the first call and never deleted, so no destructor runs at program exit.
    static LabelQueue *queue = new LabelQueue;
    return *queue;
}

}  // namespace printing
