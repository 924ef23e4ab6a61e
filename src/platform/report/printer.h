#pragma once

#include "platform/report/prepared.h"

#include <QString>

#include <memory>
#include <optional>

namespace report {

enum class PrintOutcome { Printed, PrinterMissing, Failed };

// Where prepared pages go to paper. The program installs the print system's
// printer when it starts; until then no printer is known and nothing prints.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Prints on the printer of that name without a dialog. A name the print
    // system does not list prints nothing: never on another printer.
    virtual PrintOutcome print(const PreparedReport &report, const QString &printerName, const QString &title,
                               QString *error);
    // The printer the user chooses in the print dialog, which offers the
    // preferred printer first when the print system lists it; nothing when
    // the dialog was cancelled or no printer is known.
    virtual std::optional<QString> choosePrinter(const QString &title, const QString &preferred = {});
};

PrinterPort &printer();
// nullptr puts the do-nothing printer back.
void installPrinter(std::unique_ptr<PrinterPort> port);

}  // namespace report
