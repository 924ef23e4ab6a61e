#include "platform/report/ui/systemprinter.h"

#include "platform/report/output.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace report::ui {

namespace {

// Short enough for a till never to hang on a print server that went away,
// or that takes the connection and never answers.
constexpr int kAnswerTimeoutMs = 3000;

// Gives up the exchange the moment its deadline passes.
int giveUp(http_t *, void *)
{
    return 0;
}

// Whether the print server answers a request of its own within the
// deadline: a server that only takes the connection would hold every later
// call of the print library, the job's included, for as long as it stays
// silent. Any answer counts, a refusal too.
bool serverAnswers()
{
    http_t *connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                      kAnswerTimeoutMs, nullptr);
    if (!connection)
        return false;
    httpSetTimeout(connection, kAnswerTimeoutMs / 1000.0, giveUp, nullptr);
    ipp_t *answer = cupsDoRequest(connection, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool answered = answer != nullptr;
    ippDelete(answer);
    httpClose(connection);
    return answered;
}

// The print server's answer to the job QPrinter just handed it: QPrinter
// itself drops it, but the print library keeps it for this thread.
std::optional<QString> refusal(const QString &printer)
{
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    switch (status) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return why::serverUnreachable();
    case IPP_STATUS_ERROR_NOT_FOUND:
        return why::notListed(printer);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return why::refused(printer, QStringLiteral("yazıcı iş kabul etmiyor"));
    default:
        return why::refused(printer, QString::fromUtf8(cupsLastErrorString()));
    }
}

}  // namespace

PrintSystem SystemPrinter::printSystem()
{
    PrintSystem system;
    system.reachable = serverAnswers();
    if (system.reachable) {
        system.printers = QPrinterInfo::availablePrinterNames();
        system.defaultPrinter = QPrinterInfo::defaultPrinterName();
    }
    return system;
}

PrintOutcome SystemPrinter::send(const PreparedReport &report, const QString &printerName, const QString &title,
                                 QString *error)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    // An unknown name would silently print on another printer.
    if (info.isNull() || !printer.isValid() || printer.printerName() != info.printerName()) {
        *error = why::notListed(printerName);
        return PrintOutcome::PrinterMissing;
    }
    printer.setFullPage(true);
    printer.setDocName(title);
    if (!paintPages(printer, report)) {
        *error = why::refused(printerName, QStringLiteral("sayfalar yazıcıya gönderilemedi"));
        return PrintOutcome::Failed;
    }
    if (const std::optional<QString> refused = refusal(printerName)) {
        *error = *refused;
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

std::optional<PrinterChoice> SystemPrinter::askUser(const QString &title, const QStringList &, const QString &offered)
{
    QPrinter chosen;
    if (!offered.isEmpty())
        chosen.setPrinterName(offered);
    QPrintDialog dialog(&chosen, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted || chosen.printerName().isEmpty())
        return std::nullopt;
    return PrinterChoice{chosen.printerName(), qMax(1, chosen.copyCount())};
}

}  // namespace report::ui
