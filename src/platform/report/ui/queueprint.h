#pragma once

#include "platform/report/prepared.h"
#include "platform/report/printer.h"

#include <QString>

class QWidget;

namespace report::ui {

// Prints the pages on the queue's printer without a dialog; a print that
// cannot happen is said over `parent` ("<what> yazdırılamadı: <reason>").
// True when printed.
bool printOnQueue(QWidget *parent, const PreparedReport &pages, const QString &what,
                  const QString &queue = kReceiptQueue);

// Prints the pages on the printer chosen in the print dialog, titled with
// what is printed and offering the queue's printer first; a print that
// cannot happen is said over `parent` as above, a cancel is not. True when
// printed.
bool printWithDialog(QWidget *parent, const PreparedReport &pages, const QString &what,
                     const QString &queue = kReceiptQueue);

}  // namespace report::ui
