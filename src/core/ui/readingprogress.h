#pragma once

#include "platform/spreadsheet/spreadsheet.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A workbook the user chose, read by the sheet reader's child while a
// progress window over the screen follows it: the screen's keys rest, the
// rest of the program goes on, and "İptal" or Escape ends the read with
// nothing read. Every screen that takes a sheet in reads it this way.
namespace readingprogress {

using Done = std::function<void(const std::optional<spreadsheet::Sheet> &sheet, const QString &error)>;

// Starts reading the first sheet of the workbook at `path`. `done` gets the
// sheet, or nothing and the Turkish reason; it does not run when the user
// cancelled, or once `screen` is gone.
void readFirstSheet(QWidget *screen, const QString &path, Done done);

}  // namespace readingprogress
