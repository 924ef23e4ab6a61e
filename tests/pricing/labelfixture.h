#pragma once

#include "platform/report/printer.h"

#include <QList>
#include <QString>

#include <memory>

// A printer that keeps what it was asked to print: the template, the printer
// name and the pages; the print dialog answers with `chosen` and keeps the
// printer it was to offer first.
struct RecordingPrinter : report::PrinterPort {
    struct Print {
        QString templateName;
        QString printer;
        int pages = 0;
    };
    QList<Print> printed;
    std::optional<QString> chosen = QStringLiteral("barkod");
    QStringList offered;

    report::PrintOutcome print(const report::PreparedReport &pages, const QString &printerName, const QString &title,
                               QString *) override
    {
        printed.append({title, printerName, int(pages.pages.size())});
        return report::PrintOutcome::Printed;
    }
    std::optional<QString> choosePrinter(const QString &, const QString &preferred) override
    {
        offered.append(preferred);
        return chosen;
    }
};

// Installs a recording printer for a test and puts the do-nothing one back.
struct InstalledRecorder {
    RecordingPrinter *printer = new RecordingPrinter;
    InstalledRecorder() { report::installPrinter(std::unique_ptr<report::PrinterPort>(printer)); }
    ~InstalledRecorder() { report::installPrinter(nullptr); }
};
