/*
 * Picks the printer a report goes to and words the reason when there is none. A request starts
 * from a PrintSystem snapshot out of printSystem(), has its name resolved by listed(), and only
 * then reaches send() or askUser(), the hooks a real port overrides. printOn() and printChosen()
 * both end in print(), which takes a new snapshot of its own. The `error` pointers are written
 * without a null check, so callers must pass a string.
 */
#include "platform/report/printer.h"

#include "platform/installedport.h"

#include <algorithm>

namespace report {

QString PrintSystem::listed(const QString &name) const
{
    // The result is the system's own spelling, not the caller's: asked for "fis" where "Fis" is
    // listed, it gives "Fis".
    const auto found = std::find_if(printers.cbegin(), printers.cend(), [&](const QString &printer) {
        return printer.compare(name, Qt::CaseInsensitive) == 0;
    });
    // An empty name gives an empty result even if the list held an empty entry, so callers can
    // read empty as "not listed".
    return found == printers.cend() || name.isEmpty() ? QString() : *found;
}

QString PrintSystem::nothingToChoose() const
{
    // Asked before the list, so that a server that did not answer is not reported as a computer
    // without printers.
    if (!reachable)
        return why::serverUnreachable();
    return printers.isEmpty() ? why::noPrinters() : QString();
}

namespace why {

QString serverUnreachable()
{
    return QStringLiteral("yazıcı sunucusuna ulaşılamadı.");
}

QString noPrinters()
{
    return QStringLiteral("bu bilgisayarda tanımlı yazıcı yok.");
}

QString notListed(const QString &printer)
{
    // A blank name gets its own sentence, since quoting it would show an empty pair of quotes.
    return printer.trimmed().isEmpty() ? QStringLiteral("yazıcı seçilmemiş.")
                                       : QStringLiteral("\"%1\" adında bir yazıcı tanımlı değil.").arg(printer);
}

QString noQueueNorDefault(const QString &queue)
{
    return queue.trimmed().isEmpty()
               ? QStringLiteral("yazıcı seçilmemiş, varsayılan yazıcı da tanımlı değil.")
               : QStringLiteral("\"%1\" adında bir yazıcı yok, varsayılan yazıcı da tanımlı değil.").arg(queue);
}

QString refused(const QString &printer, const QString &detail)
{
    // Both values go into one arg() call, so a "%2" inside the printer name is not taken for the
    // place of the detail.
    return QStringLiteral("\"%1\" yazıcısı işi kabul etmedi (%2).").arg(printer, detail);
}

QString unconfirmed(const QString &printer)
{
    return QStringLiteral("\"%1\" yazıcısına gönderilen işi yazıcı sunucusu zamanında onaylamadı; yazdırılmış "
                          "olabilir, yazıcıyı kontrol edin.")
        .arg(printer);
}

QString nothingToPrint()
{
    return QStringLiteral("yazdırılacak sayfa yok.");
}

}  // namespace why

QString notPrinted(const QString &what, const QString &reason)
{
    return QStringLiteral("%1 yazdırılamadı: %2").arg(what, reason);
}

namespace {

// Tries the queue, then the default printer. With "barkod" not listed and the default "Ofis"
// listed, the result is "Ofis". The error is written only when nothing is returned.
std::optional<QString> printerOf(const PrintSystem &system, const QString &queue, QString *error)
{
    if (const QString nothing = system.nothingToChoose(); !nothing.isEmpty()) {
        *error = nothing;
        return std::nullopt;
    }
    if (const QString listed = system.listed(queue); !listed.isEmpty())
        return listed;
    // The default goes through listed() too: one that is unset, or that the system no longer
    // lists, does not count.
    if (const QString fallback = system.listed(system.defaultPrinter); !fallback.isEmpty())
        return fallback;
    *error = why::noQueueNorDefault(queue);
    return std::nullopt;
}

}  // namespace

PrintSystem PrinterPort::printSystem()
{
    // A reachable system with an empty list, so nothingToChoose() answers that no printer is
    // installed.
    return {};
}

PrintOutcome PrinterPort::print(const PreparedReport &report, const QString &printerName, const QString &title,
                                QString *error)
{
    const PrintSystem system = printSystem();
    if (const QString nothing = system.nothingToChoose(); !nothing.isEmpty()) {
        *error = nothing;
        return PrintOutcome::PrinterMissing;
    }
    const QString listed = system.listed(printerName);
    // No fallback to the default here; that belongs to printerOf(), before this point.
    if (listed.isEmpty()) {
        *error = why::notListed(printerName);
        return PrintOutcome::PrinterMissing;
    }
    // Comes after the printer checks, so a missing printer is reported even when the report is
    // empty as well.
    if (report.pages.isEmpty()) {
        *error = why::nothingToPrint();
        return PrintOutcome::Failed;
    }
    return send(report, listed, title, error);
}

std::optional<QString> PrinterPort::printerFor(const QString &queue, QString *error)
{
    return printerOf(printSystem(), queue, error);
}

PrintOutcome PrinterPort::printOn(const PreparedReport &report, const QString &queue, const QString &title,
                                  QString *error)
{
    const std::optional<QString> printer = printerFor(queue, error);
    // print() looks the name up again, so a printer removed between the two snapshots is refused
    // there.
    return printer ? print(report, *printer, title, error) : PrintOutcome::PrinterMissing;
}

std::optional<PrinterChoice> PrinterPort::choosePrinter(const QString &title, const QString &queue, QString *error)
{
    const PrintSystem system = printSystem();
    // Without the queue and a default the dialog would offer whichever
    // printer the system lists first, and a hurried press prints there.
    const std::optional<QString> offered = printerOf(system, queue, error);
    if (!offered)
        return std::nullopt;
    // An empty error is how printChosen() tells a cancelled dialog from a missing printer, so text
    // left by an earlier print has to go.
    error->clear();
    return askUser(title, system.printers, *offered);
}

PrintOutcome PrinterPort::printChosen(const PreparedReport &report, const QString &title, const QString &queue,
                                      QString *error)
{
    const std::optional<PrinterChoice> chosen = choosePrinter(title, queue, error);
    if (!chosen)
        return error->isEmpty() ? PrintOutcome::Cancelled : PrintOutcome::PrinterMissing;
    // Each copy is a job of its own. If the second of three fails, its outcome is returned, the
    // third is not sent and the first stays printed.
    for (int copy = 0; copy < chosen->copies; ++copy) {
        const PrintOutcome outcome = print(report, chosen->printer, title, error);
        if (outcome != PrintOutcome::Printed)
            return outcome;
    }
    return PrintOutcome::Printed;
}

PrintOutcome PrinterPort::send(const PreparedReport &, const QString &printer, const QString &, QString *error)
{
    *error = why::notListed(printer);
    // Reached only when a port lists printers but does not override send(), as the base
    // printSystem() lists none.
    return PrintOutcome::PrinterMissing;
}

std::optional<PrinterChoice> PrinterPort::askUser(const QString &, const QStringList &, const QString &)
{
    return std::nullopt;
}

PrinterPort &printer()
{
    return platform::installed<PrinterPort>();
}

void installPrinter(std::unique_ptr<PrinterPort> port)
{
    platform::install(std::move(port));
}

}  // namespace report
