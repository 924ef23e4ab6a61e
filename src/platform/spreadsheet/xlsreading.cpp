/*
 * Reads a workbook inside the child process and carries the result to the program as bytes. In the
 * child, readSheetInProcess picks the reader by the file's first bytes, and encodeAnswer packs the
 * sheet or the reason for having none. In the program, decodeAnswer unpacks those bytes under
 * fixed limits and counts the memory the sheet will take. AnswerWriter and AnswerReader must agree
 * field by field, so a change to one needs the same change in the other. The cost figures and
 * small helpers at the top serve the reading and the decoding alike, and progress lines travel
 * apart from the answer.
 */
#include "platform/spreadsheet/xlsreading.h"

#include "platform/spreadsheet/xlsxreading.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <freexl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace spreadsheet {

namespace {

// What one read row, cell and text take in memory, allocation overhead
// counted. A row is counted at what it costs the import screen that shows
// it: besides the row itself, the screen makes a list of up to eight shown
// cells of each (a block of 512 bytes) and the grid's share; an empty row
// was measured there at a peak of 330 bytes (seven columns) and 580 (eight).
constexpr qint64 kRowCost = 640;
// The QVariant alone; the characters of a text cell are counted on top by textCost.
constexpr qint64 kCellCost = sizeof(QVariant);
// The fixed share of one non-empty text, before its characters.
constexpr qint64 kTextCost = 48;

}  // namespace

namespace detail {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Returns nullopt so that a caller can record the reason and give up in one return statement,
// whatever optional it returns. A null error pointer is allowed and drops the reason.
std::nullopt_t fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

std::nullopt_t unreadable(QString *error, const QString &path)
{
    return fail(error, QStringLiteral("Excel dosyası okunamadı: %1").arg(shownPath(path)));
}

std::nullopt_t noSheet(QString *error, int index)
{
    // People count sheets from one, so index 0 is named as sheet 1.
    return fail(error, QStringLiteral("Excel dosyasında %1. sayfa yok.").arg(index + 1));
}

// Puts a value at a place in the sheet, adding the rows and cells missing before it. False means
// only that the memory budget is used up; a negative position is ignored and counts as success.
// Without a spent counter nothing is counted or refused.
bool setCell(Sheet &sheet, int row, int column, const QVariant &value, qint64 *spent)
{
    if (row < 0 || column < 0)
        return true;
    if (spent) {
        // Counted before it is made: a cell far down or right is a great
        // many empty ones.
        const qint64 rows = std::max<qint64>(0, qint64(row) + 1 - sheet.rows.size());
        // For an empty sheet and a three-letter text at row 9, column 4, this counts 10 rows (6400
        // bytes), 5 cells and 48 + 6 bytes of text. Only the target row is filled up to its
        // column; the other new rows stay without cells.
        const qint64 cells = std::max<qint64>(0, qint64(column) + 1 - (row < sheet.rows.size() ? sheet.rows[row].size() : 0));
        const QString text = value.typeId() == QMetaType::QString ? value.toString() : QString();
        *spent += rows * kRowCost + cells * kCellCost + textCost(text.size());
        // The sheet is untouched on refusal, but the counter keeps the cost, so later calls with
        // the same counter are refused too.
        if (*spent > xls::kLargestSheet)
            return false;
    }
    while (sheet.rows.size() <= row)
        sheet.rows.append(Row());
    // Taken only after the rows are added, since appending may move them in memory.
    Row &cells = sheet.rows[row];
    while (cells.size() <= column)
        cells.append(QVariant());
    cells[column] = value;
    return true;
}

// Passes on a percentage only when it changes: of 1000 steps, 150 to 159 all give 15 and make one
// call. A total of zero or less is ignored, which also avoids dividing by zero, and a count past
// the total is held at 100.
void ShareTeller::tell(qint64 done, qint64 total)
{
    if (!m_progress || total <= 0)
        return;
    const int percent = int(std::clamp<qint64>(done * 100 / total, 0, 100));
    if (percent != m_last) {
        m_last = percent;
        m_progress(percent);
    }
}

// An empty text costs nothing; five characters cost 48 + 10 = 58 bytes, as QString keeps two bytes
// for each UTF-16 unit.
qint64 textCost(qsizetype characters)
{
    return characters == 0 ? 0 : kTextCost + 2 * qint64(characters);
}

}  // namespace detail

std::optional<Sheet> readSheetInProcess(const QString &path, int index, QString *error, const ReadProgress &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return detail::fail(error, QStringLiteral("Dosya açılamadı: %1").arg(detail::shownPath(path)));
    // Told apart by content, not by name: a zip package is an .xlsx, an OLE
    // compound file an Excel 97 workbook.
    const QByteArray head = file.peek(8);
    // Closed first, because the readers are given the path and not this open file.
    file.close();
    if (head.startsWith("PK"))
        return xlsx::readInProcess(path, index, error, progress);
    // All eight bytes must match, so a file shorter than that falls through to the refusal below.
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        return xls::readInProcess(path, index, error, progress);
    return detail::fail(error, QStringLiteral("Bu dosya bir Excel dosyası değil: %1").arg(detail::shownPath(path)));
}

namespace xls {

namespace {
// Stands at both ends of an answer, so one that was cut short is told from a whole one.
const QByteArray kAnswerMark("DALVEX-XLS-2");
// Tells a progress line from anything else that lands on the standard error, such as a library's
// own message.
const QByteArray kProgressLead("DALVEX-XLS-OKUNAN ");
}

QString tooLarge(const QString &path)
{
    return QStringLiteral("Excel dosyası okunamayacak kadar büyük: %1\n"
                          "Dosyayı birkaç küçük dosyaya bölüp her birini ayrı alın.")
        .arg(detail::shownPath(path));
}

QString tookTooLong(const QString &path)
{
    return QStringLiteral("Excel dosyasının okunması çok uzun sürdü ve durduruldu: %1\n"
                          "Dosya bozuk ya da okunamayacak kadar büyük olabilir; dosyayı birkaç küçük dosyaya bölüp "
                          "her birini ayrı alın.")
        .arg(detail::shownPath(path));
}

// The line end matters: the program takes only finished lines, so a line without it would wait for
// the next one.
QByteArray progressLine(int percent)
{
    return kProgressLead + QByteArray::number(percent) + '\n';
}

// Gives nothing for a line without the lead, or whose rest is not a whole number from 0 to 100;
// both ends of the range count. Blanks around the number are let pass.
std::optional<int> progressOf(QByteArrayView line)
{
    if (!line.startsWith(kProgressLead))
        return std::nullopt;
    bool ok = false;
    const int percent = line.sliced(kProgressLead.size()).trimmed().toInt(&ok);
    return ok && percent >= 0 && percent <= 100 ? std::optional(percent) : std::nullopt;
}

using detail::noSheet;
using detail::setCell;
using detail::unreadable;

// Reads one sheet of an Excel 97 workbook through FreeXL, row by row. Failing to open the file,
// select the sheet or learn its size ends the read; failing to read the sheet's name or a single
// cell does not.
std::optional<Sheet> readInProcess(const QString &path, int index, QString *error, const ReadProgress &progress)
{
    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    // The handle is closed even when opening failed.
    const std::unique_ptr<const void, void (*)(const void *)> closer(
        handle, [](const void *h) { if (h) freexl_close(h); });
    if (opened != FREEXL_OK)
        return unreadable(error, path);
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        return unreadable(error, path);
    // The sign is tested before the cast, which would turn -1 into a huge number.
    if (index < 0 || static_cast<unsigned int>(index) >= sheetCount)
        return noSheet(error, index);
    const auto sheetIndex = static_cast<unsigned short>(index);
    // FreeXL gives dimensions and cells of the active sheet only, so this must come before both.
    if (freexl_select_active_worksheet(handle, sheetIndex) != FREEXL_OK)
        return unreadable(error, path);

    Sheet sheet;
    const char *name = nullptr;
    if (freexl_get_worksheet_name(handle, sheetIndex, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return unreadable(error, path);
    detail::ShareTeller teller(progress);
    for (unsigned int row = 0; row < rows; ++row) {
        // Told before the row is read, so the share stays below 100: with 200 rows the last call
        // gives 199 of 200, which is 99.
        teller.tell(row, rows);
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            // A cell that cannot be read is left empty, and the rest of the sheet is still read.
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT:
                // Whole numbers are stored as double because encodeAnswer sends only a double as a
                // number; an int would arrive as text.
                setCell(sheet, int(row), column, double(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                setCell(sheet, int(row), column, value.value.double_value);
                break;
            // FreeXL hands dates and times over as text already, so they share the text branch.
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                setCell(sheet, int(row), column, QString::fromUtf8(value.value.text_value));
                break;
            // No cell is made for an empty one. setCell fills gaps when a later cell needs them,
            // so empty cells at the end of a row, and empty rows at the end of the sheet, do not
            // appear at all.
            default:
                break;
            }
        }
    }
    return sheet;
}

namespace {

// The answer is read by the program, never trusted: only what a sheet can
// hold passes, each length checked against what is left before anything is
// made of it, and the memory the cells take is counted as they are made. So
// a child that a crafted file has taken over can make the program hold no
// more than kLargestSheet, and no other kind of value.
enum class CellKind : quint8 { Empty = 0, Number = 1, Text = 2 };

// False for NaN, for the infinities and for anything beyond kLargestNumber on either side of zero.
bool isSheetNumber(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kLargestNumber;
}

// Appends the answer's fields one after another. There are no field names or types in the bytes:
// the order of the calls is the format.
class AnswerWriter {
public:
    void mark() { m_bytes += kAnswerMark; }
    void small(quint8 value) { m_bytes += char(value); }
    void count(quint32 value)
    {
        // Highest byte first, whatever the machine's own order: 258 becomes 0, 0, 1, 2.
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes += char((value >> shift) & 0xff);
    }
    void number(double value)
    {
        // The exact bits are sent, so a number arrives without any rounding through text.
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        count(quint32(bits >> 32));
        count(quint32(bits));
    }
    void text(const QString &value)
    {
        // The length in front is that of the UTF-8 bytes, not of the characters: "ş" is one
        // character and counts 2.
        const QByteArray utf8 = value.toUtf8();
        count(quint32(utf8.size()));
        m_bytes += utf8;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Takes the fields back in the order they were written. It holds a reference, so the bytes must
// outlive it. A failed read may already have moved past some bytes, so the caller has to give up
// after one instead of trying something else.
class AnswerReader {
public:
    explicit AnswerReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool mark() { return take(kAnswerMark.size()) == kAnswerMark; }
    std::optional<quint8> small(quint8 most)
    {
        const QByteArray byte = take(1);
        if (byte.size() != 1 || quint8(byte[0]) > most)
            return std::nullopt;
        return quint8(byte[0]);
    }
    // The caller names the largest value it can accept, so no count is used as a length or a loop
    // bound before it is checked.
    std::optional<quint32> count(quint32 most)
    {
        const QByteArray four = take(4);
        if (four.size() != 4)
            return std::nullopt;
        quint32 value = 0;
        // Without the cast a byte of 0x80 or more could be taken as negative and spoil the higher
        // bits.
        for (const char byte : four)
            value = (value << 8) | quint8(byte);
        if (value > most)
            return std::nullopt;
        return value;
    }
    std::optional<double> number()
    {
        // Every bit pattern is taken, NaN included; readRow judges the value.
        const std::optional<quint32> high = count(0xffffffffu);
        const std::optional<quint32> low = count(0xffffffffu);
        if (!high || !low)
            return std::nullopt;
        const quint64 bits = (quint64(*high) << 32) | *low;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Text of at most `mostCharacters` characters (UTF-8 takes up to four
    // bytes for one).
    std::optional<QString> text(int mostCharacters)
    {
        const std::optional<quint32> size = count(quint32(mostCharacters) * 4);
        if (!size || *size > quint32(m_bytes.size() - m_at))
            return std::nullopt;
        const QString value = QString::fromUtf8(take(*size));
        // The byte limit alone is too loose: a limit of 10 characters allows 40 bytes, which could
        // be 40 plain letters.
        if (value.size() > mostCharacters)
            return std::nullopt;
        return value;
    }
    bool atEnd() const { return m_at == m_bytes.size(); }

    // Counts memory the read sheet takes; false once it would take too much.
    bool spend(qint64 bytes)
    {
        m_spent += bytes;
        // Once set, this stays set, so decodeAnswer can still ask for the cause after readRow has
        // given up. Spending exactly kLargestSheet is allowed.
        m_tooLarge = m_tooLarge || m_spent > kLargestSheet;
        return !m_tooLarge;
    }
    bool tooLarge() const { return m_tooLarge; }

private:
    // Near the end this gives fewer bytes than asked for and stops there, so callers compare the
    // size they got.
    QByteArray take(qsizetype size)
    {
        const QByteArray part = m_bytes.mid(m_at, size);
        m_at += part.size();
        return part;
    }

    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    qint64 m_spent = 0;
    bool m_tooLarge = false;
};

// Nothing means either a malformed row or one past the memory budget; in.tooLarge() tells which.
std::optional<Row> readRow(AnswerReader &in)
{
    const std::optional<quint32> cells = in.count(kMostColumns);
    // Paid for before the room is reserved: a row of three cells costs 640 bytes and three
    // QVariants, whatever the cells turn out to hold.
    if (!cells || !in.spend(kRowCost + qint64(*cells) * kCellCost))
        return std::nullopt;
    Row row;
    row.reserve(*cells);
    for (quint32 cell = 0; cell < *cells; ++cell) {
        const std::optional<quint8> kind = in.small(quint8(CellKind::Text));
        if (!kind)
            return std::nullopt;
        switch (CellKind(*kind)) {
        case CellKind::Empty:
            row.append(QVariant());
            break;
        case CellKind::Number: {
            const std::optional<double> value = in.number();
            if (!value)
                return std::nullopt;
            if (isSheetNumber(*value)) {
                row.append(*value);
                break;
            }
            // A number no sheet should hold is kept as its text, such as "nan" or "1e+300", so the
            // user sees it but nothing calculates with it. That text has to be paid for as well.
            const QString shown = QString::number(*value);
            if (!in.spend(detail::textCost(shown.size())))
                return std::nullopt;
            row.append(shown);
            break;
        }
        case CellKind::Text: {
            const std::optional<QString> value = in.text(kLongestCellText);
            if (!value || !in.spend(detail::textCost(value->size())))
                return std::nullopt;
            row.append(*value);
            break;
        }
        }
    }
    return row;
}

}  // namespace

// The order is mark, a byte for read or not, reason, then for a sheet its name, row count and
// rows, each with its cell count, and the mark again. Reason and name are cut to the lengths
// decodeAnswer accepts; a longer one would make it refuse the whole answer.
QByteArray encodeAnswer(const std::optional<Sheet> &sheet, const QString &error)
{
    AnswerWriter out;
    out.mark();
    out.small(sheet.has_value() ? 1 : 0);
    out.text(error.left(kLongestReason));
    if (sheet) {
        out.text(sheet->name.left(kLongestSheetName));
        out.count(quint32(sheet->rows.size()));
        for (const Row &row : sheet->rows) {
            out.count(quint32(row.size()));
            for (const QVariant &cell : row) {
                // Only an exact double goes out as a number; any other value that is set goes out
                // as its text.
                if (cell.metaType().id() == QMetaType::Double) {
                    out.small(quint8(CellKind::Number));
                    out.number(cell.toDouble());
                } else if (cell.isValid()) {
                    out.small(quint8(CellKind::Text));
                    out.text(cell.toString());
                } else {
                    out.small(quint8(CellKind::Empty));
                }
            }
        }
    }
    out.mark();
    return out.bytes();
}

// Whole means the answer was well formed, not that a sheet was read: the sheet may be empty, with
// the reason in *error. Both outputs are written only in that case and stay as they were
// otherwise.
AnswerCheck decodeAnswer(const QByteArray &bytes, std::optional<Sheet> *sheet, QString *error)
{
    AnswerReader in(bytes);
    if (!in.mark())
        return AnswerCheck::Malformed;
    const std::optional<quint8> read = in.small(1);
    const std::optional<QString> reason = in.text(kLongestReason);
    if (!read || !reason)
        return AnswerCheck::Malformed;
    Sheet answer;
    if (*read) {
        const std::optional<QString> name = in.text(kLongestSheetName);
        const std::optional<quint32> rows = in.count(kMostRows);
        if (!name || !rows)
            return AnswerCheck::Malformed;
        answer.name = *name;
        for (quint32 row = 0; row < *rows; ++row) {
            std::optional<Row> cells = readRow(in);
            if (!cells)
                return in.tooLarge() ? AnswerCheck::TooLarge : AnswerCheck::Malformed;
            // Moved, so the row's cells are not copied and the memory counted for them is not
            // needed twice.
            answer.rows.append(std::move(*cells));
        }
    }
    // Bytes after the closing mark make the answer malformed too, as does a missing mark.
    if (!in.mark() || !in.atEnd())
        return AnswerCheck::Malformed;
    *sheet = *read ? std::optional<Sheet>(std::move(answer)) : std::nullopt;
    *error = *reason;
    return AnswerCheck::Whole;
}

}  // namespace xls
}  // namespace spreadsheet
