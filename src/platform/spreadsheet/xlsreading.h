#pragma once

#include "platform/spreadsheet/spreadsheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The Excel 97 (.xls) reader and what both sheet readers share. The system's
// .xls library has known faults on crafted files, so the program never runs
// it itself: readSheet hands an .xls to a child process of its own
// (dalvex-xls), which runs this reader and answers over its standard output.
namespace spreadsheet {

namespace detail {
QString shownPath(const QString &path);
std::nullopt_t fail(QString *error, const QString &reason);
// "Excel dosyası okunamadı: <path>".
std::nullopt_t unreadable(QString *error, const QString &path);
std::nullopt_t noSheet(QString *error, int index);
void setCell(Sheet &sheet, int row, int column, const QVariant &value);
}  // namespace detail

namespace xls {

// Reads the sheet in this process: only the child and the fuzz target do.
std::optional<Sheet> readInProcess(const QString &path, int index, QString *error);

// The child's answer: the sheet, or why there is none.
QByteArray encodeAnswer(const std::optional<Sheet> &sheet, const QString &error);
// False when the bytes are no whole answer.
bool decodeAnswer(const QByteArray &bytes, std::optional<Sheet> *sheet, QString *error);

}  // namespace xls
}  // namespace spreadsheet
