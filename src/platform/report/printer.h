#pragma once

#include "platform/report/prepared.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace report {

// Cancelled: the user closed the print dialog; nothing printed, nothing to say.
// Unconfirmed: the job was handed to the print server, which did not confirm
// it in time; it failed as far as the caller knows, yet may still print.
enum class PrintOutcome { Printed, PrinterMissing, Failed, Cancelled, Unconfirmed };

// The queue each kind of print goes to: receipts, slips, statements and
// reports the receipt printer; labels the label printer. A kitchen ticket
// goes to its kitchen's queue, named in the settings.
inline const QString kReceiptQueue = QStringLiteral("fis");
inline const QString kLabelQueue = QStringLiteral("barkod");

// What the print system offers at the moment it is asked.
struct PrintSystem {
    bool reachable = true;  // false: the print server did not answer
    QStringList printers;
    QString defaultPrinter;  // empty when none is set

    // The name as the print system spells it, matched without regard to
    // case as the print system does; empty when it does not list it.
    QString listed(const QString &name) const;
    // Why no printer can be chosen (the server away, none installed);
    // empty when one can.
    QString nothingToChoose() const;
};

// Why a print did not happen, worded once for every print path; a caller
// says what did not print in front of it (notPrinted).
namespace why {
QString serverUnreachable();
QString noPrinters();
QString notListed(const QString &printer);
QString noQueueNorDefault(const QString &queue);
QString refused(const QString &printer, const QString &detail);
QString unconfirmed(const QString &printer);
QString nothingToPrint();
}  // namespace why

// "<what> yazdırılamadı: <reason>".
QString notPrinted(const QString &what, const QString &reason);

// A printer chosen in the print dialog and how many copies.
struct PrinterChoice {
    QString printer;
    int copies = 1;
};

// Where prepared pages go to paper. The program installs the print system's
// printer when it starts; until then no printer is known and nothing prints.
// Every print path asks this port which printers there are and why a print
// cannot happen; a printer for tests overrides the same three hooks as the
// print system's and so refuses what the real one refuses.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    virtual PrintSystem printSystem();

    // Prints on the printer of that name without a dialog. A name the print
    // system does not list prints nothing: never on another printer.
    PrintOutcome print(const PreparedReport &report, const QString &printerName, const QString &title,
                       QString *error);
    // The printer a print of that queue goes to: the queue itself when the
    // print system lists it, else the system's default printer; nothing,
    // with the reason, when neither is there.
    std::optional<QString> printerFor(const QString &queue, QString *error);
    // Prints on the queue's printer (printerFor).
    PrintOutcome printOn(const PreparedReport &report, const QString &queue, const QString &title, QString *error);
    // The print dialog, titled with what is printed, offering the queue's
    // printer (printerFor). Nothing when the user cancelled (the reason left
    // empty) or when printerFor finds none (its reason given): the dialog
    // then does not open.
    std::optional<PrinterChoice> choosePrinter(const QString &title, const QString &queue, QString *error);
    // Prints on the printer chosen in the print dialog, as many copies as
    // chosen.
    PrintOutcome printChosen(const PreparedReport &report, const QString &title, const QString &queue,
                             QString *error);

protected:
    // Sends the pages to a printer the print system lists.
    virtual PrintOutcome send(const PreparedReport &report, const QString &printer, const QString &title,
                              QString *error);
    // Shows the print dialog over the listed printers with `offered` chosen;
    // nothing when cancelled.
    virtual std::optional<PrinterChoice> askUser(const QString &title, const QStringList &printers,
                                                 const QString &offered);
};

PrinterPort &printer();
// nullptr puts the do-nothing printer back.
void installPrinter(std::unique_ptr<PrinterPort> port);

}  // namespace report
