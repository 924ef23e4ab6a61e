#include "platform/report/ui/systemprinter.h"

#include "platform/report/output.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace report::ui {

namespace {

// Printer names are matched without regard to case, as the print system
// does. Empty when the print system does not list the name.
QString listedName(const QString &printerName)
{
    const QStringList known = QPrinterInfo::availablePrinterNames();
    const auto listed = std::find_if(known.cbegin(), known.cend(), [&](const QString &name) {
        return name.compare(printerName, Qt::CaseInsensitive) == 0;
    });
    return listed == known.cend() ? QString() : *listed;
}

}  // namespace

PrintOutcome SystemPrinter::print(const PreparedReport &report, const QString &printerName, const QString &title,
                                  QString *error)
{
    // A name not listed is refused rather than left to a default printer.
    const QString listed = listedName(printerName);
    const QPrinterInfo info = listed.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(listed);
    if (info.isNull()) {
        // An unreachable print server lists no printer at all.
        *error = QPrinterInfo::availablePrinterNames().isEmpty()
                     ? QStringLiteral("Yazıcı bulunamadı: %1 (yazıcı sunucusuna ulaşılamıyor ya da hiç yazıcı tanımlı değil)")
                           .arg(printerName)
                     : QStringLiteral("Yazıcı bulunamadı: %1 adında bir yazıcı tanımlı değil").arg(printerName);
        return PrintOutcome::PrinterMissing;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid() || printer.printerName() != info.printerName()) {
        *error = QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName);
        return PrintOutcome::PrinterMissing;
    }
    printer.setFullPage(true);
    printer.setDocName(title);
    if (report.pages.isEmpty() || !paintPages(printer, report)) {
        *error = QStringLiteral("Yazdırılamadı: %1").arg(printerName);
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

std::optional<QString> SystemPrinter::choosePrinter(const QString &title, const QString &preferred)
{
    QPrinter chosen;
    if (const QString listed = listedName(preferred); !listed.isEmpty())
        chosen.setPrinterName(listed);
    QPrintDialog dialog(&chosen, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted || chosen.printerName().isEmpty())
        return std::nullopt;
    return chosen.printerName();
}

}  // namespace report::ui
