#pragma once

#include "platform/spreadsheet/sheet.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The Excel 97 (.xls) reader and what both sheet readers share. The system's
// .xls library has known faults on crafted files, and a small .xlsx can
// unpack to gigabytes, so the program runs neither reader itself: readSheet
// hands every file to a child process of its own (dalvex-xls), which reads
// it under a memory limit of its own and answers over its standard output.
namespace spreadsheet {

// Told, as a read goes on, the share of the file read so far, in percent.
using ReadProgress = std::function<void(int percent)>;

// Sheet `index` of an .xls or .xlsx file, told apart by their content, read
// in this process: only the child and the fuzz target do.
std::optional<Sheet> readSheetInProcess(const QString &path, int index, QString *error,
                                        const ReadProgress &progress = {});

namespace detail {
QString shownPath(const QString &path);
std::nullopt_t fail(QString *error, const QString &reason);
// "Excel dosyası okunamadı: <path>".
std::nullopt_t unreadable(QString *error, const QString &path);
std::nullopt_t noSheet(QString *error, int index);
// Tells a share of a read only when it changed.
class ShareTeller {
public:
    explicit ShareTeller(const ReadProgress &progress) : m_progress(progress) {}
    void tell(qint64 done, qint64 total);

private:
    const ReadProgress &m_progress;
    int m_last = -1;
};
// With `spent`: counts what the cell and the empty ones before it take, and
// makes nothing once the sheet would take more than xls::kLargestSheet.
bool setCell(Sheet &sheet, int row, int column, const QVariant &value, qint64 *spent = nullptr);
// What a read text of that many characters takes in memory.
qint64 textCost(qsizetype characters);
}  // namespace detail

namespace xls {

// Reads the sheet in this process: only the child and the fuzz target do.
std::optional<Sheet> readInProcess(const QString &path, int index, QString *error, const ReadProgress &progress = {});

// What a sheet can hold (an .xlsx sheet; an Excel 97 one holds less), and
// so all an answer may carry: rows, columns, characters of a cell and of a
// sheet name; a reason is short.
inline constexpr quint32 kMostRows = 1048576;
inline constexpr quint32 kMostColumns = 16384;
inline constexpr int kLongestCellText = 32767;
inline constexpr int kLongestSheetName = 31;
inline constexpr int kLongestReason = 4096;
// Excel's largest number; beyond it, NaN and the infinities are no number
// a sheet holds.
inline constexpr double kLargestNumber = 9.99999999999999e307;
// What the program takes in from the child, so that its own peak stays a
// few hundred MB whatever the answer: the answer's bytes, and the memory
// its cells take once read (a million cells of a product list take some
// hundred MB; an empty cell is one byte of the answer but a cell in memory).
inline constexpr qint64 kLargestAnswer = 64LL * 1024 * 1024;
inline constexpr qint64 kLargestSheet = 160LL * 1024 * 1024;

// "Excel dosyası okunamayacak kadar büyük: <path>" and what to do.
QString tooLarge(const QString &path);
// The child read for longer than it may and was stopped.
QString tookTooLong(const QString &path);

// The child tells how far it has read on its standard error, a line at a
// time; the program reads nothing else there.
QByteArray progressLine(int percent);
// The share a line tells; nothing for any other line.
std::optional<int> progressOf(QByteArrayView line);

// The child's answer: the sheet (numbers, texts and empty cells), or why
// there is none.
QByteArray encodeAnswer(const std::optional<Sheet> &sheet, const QString &error);

enum class AnswerCheck {
    Whole,      // the answer, read
    Malformed,  // no whole answer, or more or other than a sheet holds
    TooLarge,   // its cells would take more than kLargestSheet
};
// A number cell that is no number a sheet holds (NaN, an infinity, beyond
// Excel's largest) is read as the text it shows, which no import takes for
// a number.
AnswerCheck decodeAnswer(const QByteArray &bytes, std::optional<Sheet> *sheet, QString *error);

}  // namespace xls
}  // namespace spreadsheet
