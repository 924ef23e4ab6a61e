#include "platform/report/printer.h"

#include "platform/installedport.h"

namespace report {

PrintOutcome PrinterPort::print(const PreparedReport &, const QString &printerName, const QString &, QString *error)
{
    *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName);
    return PrintOutcome::PrinterMissing;
}

std::optional<QString> PrinterPort::choosePrinter(const QString &, const QString &)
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
