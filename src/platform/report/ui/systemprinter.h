#pragma once

#include "platform/report/printer.h"

namespace report::ui {

// Prints through the print system (CUPS here) with QPrinter, chosen by name.
class SystemPrinter : public PrinterPort {
public:
    PrintOutcome print(const PreparedReport &report, const QString &printerName, const QString &title,
                       QString *error) override;
    // Qt's print dialog over the active window; printing to a file is not offered.
    std::optional<QString> choosePrinter(const QString &title, const QString &preferred = {}) override;
};

}  // namespace report::ui
