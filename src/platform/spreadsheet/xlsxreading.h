#pragma once

#include "platform/spreadsheet/sheet.h"
#include "platform/spreadsheet/xlsreading.h"

#include <QString>

#include <optional>

// The .xlsx reader. Like the .xls reader it runs in the child process
// (dalvex-xls), never in the program: a small package can unpack to
// gigabytes, so each part is unpacked a piece at a time and everything the
// reader keeps is counted before it is made.
namespace spreadsheet::xlsx {

// What one read may unpack of a package (all the parts it reads), and how
// much of a part one XML token (a tag, a text) may take: no text is made
// longer than that before it can be counted.
inline constexpr qint64 kLargestUnpacked = 256LL * 1024 * 1024;
inline constexpr qint64 kLongestToken = 1024 * 1024;

// Reads the sheet in this process: only the child and the fuzz target do.
std::optional<Sheet> readInProcess(const QString &path, int index, QString *error, const ReadProgress &progress = {});

}  // namespace spreadsheet::xlsx
