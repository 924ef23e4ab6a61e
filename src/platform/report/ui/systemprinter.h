#pragma once

#include "platform/report/printer.h"

namespace report::ui {

// Prints through the print system (CUPS here) with QPrinter, chosen by name.
class SystemPrinter : public PrinterPort {
public:
    // The print server is asked first: when it does not answer, no printer
    // is listed and every print says so.
    PrintSystem printSystem() override;

protected:
    // A job the print server refuses is said, not taken for printed.
    PrintOutcome send(const PreparedReport &report, const QString &printer, const QString &title,
                      QString *error) override;
    // Qt's print dialog over the active window; printing to a file is not offered.
    std::optional<PrinterChoice> askUser(const QString &title, const QStringList &printers,
                                         const QString &offered) override;
};

}  // namespace report::ui
