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

}  // namespace report::ui
