#include "platform/report/ui/systemprinter.h"

#include "platform/report/output.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace report::ui {

namespace {

// Short enough for a till never to hang on a print server that went away,
// or that takes the connection and never answers.
constexpr int kAnswerTimeoutMs = 3000;
// The whole exchange of one job or one printer list, which the print
// library itself waits for minutes: a server that answers the first
// question and then stalls must not hold the till either.
constexpr int kExchangeBoundMs = 10000;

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

// Runs `work` on a thread of its own and waits for it at most the bound;
// nothing when the bound passed. The print library's calls cannot be cut
// short, so a thread that outlives the bound is left to end on its own with
// its own copies.
template <typename Answer>
std::optional<Answer> withinBound(std::function<Answer()> work)
{
    auto task = std::make_shared<std::packaged_task<Answer()>>(std::move(work));
    std::future<Answer> answer = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (answer.wait_for(std::chrono::milliseconds(kExchangeBoundMs)) != std::future_status::ready)
        return std::nullopt;
    return answer.get();
}

PrintSystem askPrintSystem()
{
    PrintSystem system;
    system.reachable = serverAnswers();
    if (system.reachable) {
        system.printers = QPrinterInfo::availablePrinterNames();
        system.defaultPrinter = QPrinterInfo::defaultPrinterName();
    }
    return system;
}

struct Handover {
    PrintOutcome outcome = PrintOutcome::Failed;
    QString error;
};

// Runs on the job's own thread: the print library keeps its connection and
// its last answer per thread.
Handover handOver(const PreparedReport &report, const QString &printerName, const QString &title)
{
    Handover done;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    // An unknown name would silently print on another printer.
    if (info.isNull() || !printer.isValid() || printer.printerName() != info.printerName()) {
        done.outcome = PrintOutcome::PrinterMissing;
        done.error = why::notListed(printerName);
        return done;
    }
    printer.setFullPage(true);
    printer.setDocName(title);
    if (!paintPages(printer, report)) {
        done.error = why::refused(printerName, QStringLiteral("sayfalar yazıcıya gönderilemedi"));
        return done;
    }
    if (const std::optional<QString> refused = refusal(printerName)) {
        done.error = *refused;
        return done;
    }
    done.outcome = PrintOutcome::Printed;
    return done;
}

}  // namespace

PrintSystem SystemPrinter::printSystem()
{
    if (const std::optional<PrintSystem> system = withinBound<PrintSystem>(askPrintSystem))
        return *system;
    PrintSystem silent;
    silent.reachable = false;
    return silent;
}

PrintOutcome SystemPrinter::send(const PreparedReport &report, const QString &printerName, const QString &title,
                                 QString *error)
{
    const std::optional<Handover> done =
        withinBound<Handover>([report, printerName, title] { return handOver(report, printerName, title); });
    if (!done) {
        *error = why::unconfirmed(printerName);
        return PrintOutcome::Unconfirmed;
    }
    *error = done->error;
    return done->outcome;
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
