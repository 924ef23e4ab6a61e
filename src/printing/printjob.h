#pragma once

#include "core/db/database.h"
#include "platform/money.h"
#include "platform/report/printer.h"
#include "platform/scopedconnection.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <optional>

class QTimer;

// What every print job of the program shares: the local print database on a
// connection of its own for the job, and printing a template from it.
namespace printing {

// The scratch tables a template reads: one row per printed line, and one
// row of header and footer values.
inline const QString kLineTable = QStringLiteral("zgecicifisbas");
inline const QString kFooterTable = QStringLiteral("zgecicifisbilgileri");

// The local print database `ZELTO.ocx` of the program folder, open for one
// job and closed when the job ends. A missing file is not created.
class PrintDatabase {
public:
    PrintDatabase();

    bool isOpen() const { return m_connection.isOpen(); }
    QSqlDatabase &database() { return m_connection.database(); }
    // Why it is not open: the file missing, or the engine's refusal.
    QString error() const { return m_error; }

private:
    platform::ScopedConnection m_connection;
    QString m_error;
};

// An amount as the printed lines show it, "###,###,###.00": "1.234,50",
// ",50" below one lira.
QString lineAmount(Money amount);
// An amount as receipts print it, without grouping or trailing zeros:
// "27,5", "12", "-0,05".
QString plainAmount(Money amount);

// ReceiptFooter: the business name, printed at the foot of every receipt
// and label as it stands when the job starts.
QString receiptFooter();

// Removes every row of both scratch tables.
bool clearScratchTables(QSqlDatabase &database, QString *error);

// Loads the template by file name, fills it from the local print database
// and prints it on the queue's printer (report::PrinterPort::printOn)
// without a dialog. A missing template, print database or printer prints
// nothing; the reason goes to *error when asked for.
report::PrintOutcome printTemplate(const QString &templateName, const QString &queue, QString *error = nullptr);

// The template filled from the local print database and laid out, for a
// preview; empty with the reason in *error.
std::optional<report::PreparedReport> prepareTemplate(const QString &templateName, QString *error);

// A label job: one scratch row per label, the footer row, the template and
// the kind's queue (or, when asked for, the printer the print dialog offers
// first: the user chooses one when the job prints, in a dialog titled with
// what the screen prints).
struct LabelJob {
    QString templateName;
    QString queue;
    QList<db::Fields> labels;  // zgecicifisbas
    db::Fields footer;         // zgecicifisbilgileri
    bool askForPrinter = false;
    QString title;
};

// Empties both scratch tables and writes the job's rows, in one transaction.
bool writeLabelJob(QSqlDatabase &database, const LabelJob &job, QString *error);

// The label jobs of every screen, one after another in the order given:
// each waits its delay, then writes its rows into the scratch tables of the
// print database and prints its template from them at once. A job given while
// another waits is queued behind it: none is lost, none prints another's rows.
class LabelQueue : public QObject {
    Q_OBJECT
public:
    explicit LabelQueue(QObject *parent = nullptr);

    // Queues the job; returns its number, which finished() carries.
    int add(LabelJob job, int delayMs);
    int waiting() const { return int(m_jobs.size()); }

signals:
    // A job ended; `error` says in Turkish why it did not print (empty when
    // the user cancelled the print dialog).
    void finished(int job, report::PrintOutcome outcome, const QString &error);

private:
    struct Queued {
        int number;
        LabelJob job;
        QDeadlineTimer due;
    };
    void startNext();
    void printFirst();

    QList<Queued> m_jobs;
    QTimer *m_timer;
    int m_numbers = 0;
    bool m_printing = false;
};

LabelQueue &labelQueue();

inline const QString kLabels = QStringLiteral("Etiketler");

}  // namespace printing
