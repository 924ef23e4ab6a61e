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

// What an Excel 97 sheet can hold, and so all an answer may carry: rows,
// columns, characters of a cell and of a sheet name; a reason is short.
inline constexpr quint32 kMostRows = 65536;
inline constexpr quint32 kMostColumns = 256;
inline constexpr int kLongestCellText = 32767;
inline constexpr int kLongestSheetName = 31;
inline constexpr int kLongestReason = 4096;
// The child's answer is refused when it grows larger than this.
inline constexpr qint64 kLargestAnswer = 512LL * 1024 * 1024;

// The child's answer: the sheet (numbers, texts and empty cells), or why
// there is none.
QByteArray encodeAnswer(const std::optional<Sheet> &sheet, const QString &error);
// False when the bytes are no whole answer, or carry more or other than a
// sheet can hold.
bool decodeAnswer(const QByteArray &bytes, std::optional<Sheet> *sheet, QString *error);

}  // namespace xls
}  // namespace spreadsheet
