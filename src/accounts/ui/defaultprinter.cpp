/*
 * Lays plain text out as report pages and sends them to the system's default printer, ending early
 * with a warning when there is none.
 */
#include "accounts/ui/defaultprinter.h"

#include "core/ui/warning.h"
#include "platform/report/printer.h"
#include "platform/report/richtext.h"

#include <QPrinterInfo>

namespace defaultprinter {

namespace {
const QString kNoDefaultPrinter = QStringLiteral("Varsayılan yazıcı bulunamadı. Yazıcı ayarlarını kontrol edin.");
}

void printText(const QString &text, const QString &jobName, QWidget *parent, double fontSize)
{
    const QString printerName = QPrinterInfo::defaultPrinterName();
    // Asked before the layout, since an empty name leaves no printer to send the job to.
    if (printerName.isEmpty()) {
        modulegeneral::ShowWarning(kNoDefaultPrinter, parent);
        return;
    }
    const report::PreparedReport pages =
        report::richtext::layOut(report::richtext::fromPlainText(text, fontSize));
    QString error;
    // Any outcome but Printed is told with the text that print() left in error.
    if (report::printer().print(pages, printerName, jobName, &error) != report::PrintOutcome::Printed)
        modulegeneral::ShowWarning(error, parent);
}

}  // namespace defaultprinter
