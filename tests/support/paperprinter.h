#pragma once

#include "platform/report/output.h"
#include "platform/report/printer.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <optional>

namespace testsupport {

// A print system for tests: the queues it lists (a shop's receipt, label
// and kitchen printers unless told otherwise), its default printer, a print
// server that can be down and queues that refuse jobs. It answers through
// the same port as the real one, so it refuses what the real one refuses;
// every job that went to paper is kept, and so is every print dialog.
struct PaperPrinter : report::PrinterPort {
    struct Job {
        QString printer;
        QString title;
        QString text;
        int pages = 0;
        QString pdf;  // the job as a PDF file, when pdfFolder is set
    };
    struct Dialog {
        QString title;
        QString offered;
    };

    QStringList queues{report::kReceiptQueue, report::kLabelQueue, QStringLiteral("mutfak1"),
                       QStringLiteral("mutfak2"),  QStringLiteral("mutfak3"), QStringLiteral("mutfak4"),
                       QStringLiteral("mutfak5")};
    QString defaultPrinter;
    bool serverDown = false;
    QStringList refusing;
    // What the print dialog answers: the printer offered first, unless told;
    // cancelled when set to nothing.
    std::optional<std::optional<QString>> dialogAnswer;
    QList<Job> jobs;
    QList<Dialog> dialogs;
    // Where each job is also written as a PDF, as it would come out on paper.
    QString pdfFolder;
    // Runs while a job is on its way to paper, before it is kept: what
    // another till does meanwhile at a slow printer.
    std::function<void()> whilePrinting;

    report::PrintSystem printSystem() override
    {
        if (serverDown)
            return {false, {}, {}};
        return {true, queues, defaultPrinter};
    }

    QStringList printersUsed() const
    {
        QStringList used;
        for (const Job &job : jobs)
            used << job.printer;
        return used;
    }

protected:
    report::PrintOutcome send(const report::PreparedReport &pages, const QString &printer, const QString &title,
                              QString *error) override
    {
        if (refusing.contains(printer)) {
            *error = report::why::refused(printer, QStringLiteral("yazıcı iş kabul etmiyor"));
            return report::PrintOutcome::Failed;
        }
        QString pdf;
        if (!pdfFolder.isEmpty()) {
            pdf = QDir(pdfFolder).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
            const platform::shopfiles::Checked target = platform::shopfiles::toWrite(pdf);
            if (!target) {
                *error = target.refusal();
                return report::PrintOutcome::Failed;
            }
            if (!report::writePdf(pages, target.path(), title, error))
                return report::PrintOutcome::Failed;
        }
        if (whilePrinting)
            std::exchange(whilePrinting, {})();
        jobs.append({printer, title, report::toText(pages), int(pages.pages.size()), pdf});
        return report::PrintOutcome::Printed;
    }

    std::optional<report::PrinterChoice> askUser(const QString &title, const QStringList &,
                                                 const QString &offered) override
    {
        dialogs.append({title, offered});
        const std::optional<QString> answer = dialogAnswer ? *dialogAnswer : std::optional<QString>(offered);
        if (!answer)
            return std::nullopt;
        return report::PrinterChoice{*answer, 1};
    }
};

// Installs a paper printer for the life of the object and gives it back.
class InstalledPaperPrinter {
public:
    InstalledPaperPrinter() : m_printer(new PaperPrinter) { report::installPrinter(std::unique_ptr<PaperPrinter>(m_printer)); }
    ~InstalledPaperPrinter() { report::installPrinter(nullptr); }
    InstalledPaperPrinter(const InstalledPaperPrinter &) = delete;
    InstalledPaperPrinter &operator=(const InstalledPaperPrinter &) = delete;

    PaperPrinter *operator->() const { return m_printer; }
    PaperPrinter &operator*() const { return *m_printer; }

private:
    PaperPrinter *m_printer;
};

}  // namespace testsupport
