/*
 * Turns a table into an .xlsx workbook or an HTML document and puts it on disk. writeTable settles
 * the final name, has the gate check that name and picks the form by its ending; a workbook goes
 * through libxlsxwriter into a new file, HTML is built as one string. Both forms are written
 * through platform::shopfiles with the same file rights. How a cell looks hangs on the type inside
 * its QVariant, so a caller chooses number, date or text by what it puts in. A failure travels up
 * as Turkish text, and an empty string from a write step means success.
 */
#include "platform/spreadsheet/spreadsheet.h"

#include "platform/money.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <functional>

namespace spreadsheet {

namespace {

enum class Kind { Xlsx, Html, Unknown };

// Only what follows the last dot counts, in either letter case: "liste.xlsx.DOC" is Html, and a
// name without a dot is Unknown.
Kind kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls"))
        return Kind::Xlsx;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("doc"))
        return Kind::Html;
    return Kind::Unknown;
}

// The message shows the path as the system writes it, while result.path keeps the form it was
// given; ok stays false from WriteResult's default.
WriteResult failed(const QString &path, const QString &reason)
{
    WriteResult result;
    result.path = path;
    result.error = QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), reason);
    return result;
}

bool isNumber(const QVariant &cell)
{
    switch (cell.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        // Money and Quantity get their type ids at run time, so they cannot be case labels and are
        // compared here.
        return cell.metaType() == QMetaType::fromType<Money>() || cell.metaType() == QMetaType::fromType<Quantity>();
    }
}

// --- HTML -------------------------------------------------------------------

QString shownText(const QVariant &cell)
{
    if (cell.metaType() == QMetaType::fromType<Money>())
        return cell.value<Money>().text();
    if (cell.metaType() == QMetaType::fromType<Quantity>())
        return cell.value<Quantity>().text();
    if (cell.metaType().id() == QMetaType::QDate)
        return trtext::formatDate(cell.toDate());
    if (cell.metaType().id() == QMetaType::QDateTime)
        return trtext::formatDateTime(cell.toDateTime());
    return Sheet::cellText(cell);
}

// Serves heading, body and footer rows alike, with th or td as the tag. Cell text is escaped here,
// so a name such as "A<B" shows as typed and cannot open a tag.
void appendRow(QString &html, const Row &row, const QString &tag)
{
    html += QStringLiteral("<tr>");
    for (const QVariant &cell : row) {
        html += QLatin1Char('<') + tag;
        if (isNumber(cell))
            html += QStringLiteral(" style=\"text-align:right\"");
        html += QLatin1Char('>') + shownText(cell).toHtmlEscaped() + QStringLiteral("</") + tag + QLatin1Char('>');
    }
    html += QStringLiteral("</tr>\n");
}

// --- xlsx -------------------------------------------------------------------

// Excel's limits: sheet names of at most 31 characters without []:*?/\ and
// text cells of at most 32767 characters.
QString sheetName(const QString &title)
{
    QString name = title.trimmed();
    for (QChar &ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = QLatin1Char(' ');
    }
    // Trimmed again because the cut can leave a blank at the end. Apostrophes are looked at after
    // the cut, which may have brought one to the end; Excel refuses a sheet name that starts or
    // ends with one.
    name = name.left(31).trimmed();
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        name.remove(QLatin1Char('\''));
    // A title made only of blanks or forbidden characters, such as "[/]", has become empty by now,
    // and a sheet needs a name.
    return name.isEmpty() ? QStringLiteral("Sayfa1") : name;
}

// Counted in QString's UTF-16 units, before the text becomes UTF-8. A longer text is cut, because
// the library refuses a string past the limit and that error would end the export.
constexpr qsizetype kMaxCellText = 32767;

// The workbook owns these formats and frees them when it is closed. Quantities and plain numbers
// have no entry: they take the row's format.
struct Formats {
    lxw_format *bold = nullptr;
    lxw_format *money = nullptr;
    lxw_format *boldMoney = nullptr;
    lxw_format *date = nullptr;
    lxw_format *dateTime = nullptr;
};

// Heading and footer rows are bold.
lxw_error writeCell(lxw_worksheet *sheet, int row, int column, const QVariant &cell, const Formats &formats,
                    bool bold)
{
    // A null format gives the cell the workbook's default look.
    lxw_format *rowFormat = bold ? formats.bold : nullptr;
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    // Nothing is written for an empty cell, so it takes no place in the file and is no error.
    if (!cell.isValid() || cell.isNull())
        return LXW_NO_ERROR;
    // A figure past its limit is written as its word, never as a number.
    if (cell.metaType() == QMetaType::fromType<Money>()) {
        const Money amount = cell.value<Money>();
        if (amount.isBeyondLimit())
            return worksheet_write_string(sheet, r, c, amount.text().toUtf8().constData(), rowFormat);
        return worksheet_write_number(sheet, r, c, amount.toDouble(), bold ? formats.boldMoney : formats.money);
    }
    if (cell.metaType() == QMetaType::fromType<Quantity>()) {
        const Quantity quantity = cell.value<Quantity>();
        if (quantity.isBeyondLimit())
            return worksheet_write_string(sheet, r, c, quantity.text().toUtf8().constData(), rowFormat);
        return worksheet_write_number(sheet, r, c, quantity.toDouble(), rowFormat);
    }
    if (cell.metaType().id() == QMetaType::QDate || cell.metaType().id() == QMetaType::QDateTime) {
        // The library takes only a date with a time, so a plain date becomes the first moment of
        // its day; its format shows no time.
        const QDateTime moment = cell.metaType().id() == QMetaType::QDate ? cell.toDate().startOfDay()
                                                                           : cell.toDateTime();
        // An invalid date leaves its cell empty instead of failing the whole workbook.
        if (!moment.isValid())
            return LXW_NO_ERROR;
        // Whole seconds only: the milliseconds of a QDateTime are dropped.
        lxw_datetime value{moment.date().year(), moment.date().month(), moment.date().day(),
                           moment.time().hour(), moment.time().minute(), double(moment.time().second())};
        return worksheet_write_datetime(sheet, r, c, &value,
                                        cell.metaType().id() == QMetaType::QDate ? formats.date : formats.dateTime);
    }
    // Money and Quantity have returned above, so only the built-in number types get this far.
    if (isNumber(cell))
        return worksheet_write_number(sheet, r, c, cell.toDouble(), rowFormat);
    // Everything else is text, digits included: "0012345" stays "0012345".
    const QByteArray text = cell.toString().left(kMaxCellText).toUtf8();
    if (text.isEmpty())
        return LXW_NO_ERROR;
    return worksheet_write_string(sheet, r, c, text.constData(), rowFormat);
}

// The writer's reason in Turkish; its own words go to the log.
QString reasonOf(lxw_error error)
{
    qWarning("libxlsxwriter: %s", lxw_strerror(error));
    // Failures to make, fill or close the file share one text, since the user's remedy is the
    // same; the rest show the library's error number.
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("bellek yetmedi");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("dosya oluşturulamadı; disk dolu ya da yazma izni yok");
    default:
        return QStringLiteral("Excel dosyası yazılamadı (hata %1)").arg(int(error));
    }
}

// Builds the workbook in the file at path and returns an empty string, or the reason it failed.
// Cells are gathered first; the file itself is put together by workbook_close, so a full disk may
// show only there.
QString writeWorkbook(const QString &path, const Table &table)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return QStringLiteral("çalışma kitabı oluşturulamadı");
    Formats formats;
    formats.bold = workbook_add_format(book);
    format_set_bold(formats.bold);
    formats.money = workbook_add_format(book);
    format_set_num_format(formats.money, "#,##0.00");
    formats.boldMoney = workbook_add_format(book);
    format_set_num_format(formats.boldMoney, "#,##0.00");
    format_set_bold(formats.boldMoney);
    formats.date = workbook_add_format(book);
    format_set_num_format(formats.date, "dd.mm.yyyy");
    formats.dateTime = workbook_add_format(book);
    format_set_num_format(formats.dateTime, "dd.mm.yyyy hh:mm:ss");

    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(table.title).toUtf8().constData());
    // Without a sheet the loops below are skipped, but the book must still be closed, so there is
    // no early return. From here on the first error stops every loop and is the one reported.
    lxw_error error = sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (qsizetype column = 0; sheet && column < table.columnWidths.size() && !error; ++column) {
        const auto c = static_cast<lxw_col_t>(column);
        error = worksheet_set_column(sheet, c, c, table.columnWidths.at(column), nullptr);
    }
    // The next free sheet row, counted from 0. With a heading and three rows, the heading is row
    // 0, the data rows 1 to 3 and the footer row 4; without a heading the data starts at row 0.
    int row = 0;
    if (sheet && !table.header.isEmpty()) {
        for (int column = 0; column < table.header.size() && !error; ++column)
            error = writeCell(sheet, row, column, table.header.at(column), formats, true);
        // Keeps the heading in view while the rows below it scroll.
        worksheet_freeze_panes(sheet, 1, 0);
        ++row;
    }
    for (qsizetype i = 0; sheet && i < table.rows.size() && !error; ++i, ++row) {
        const Row &cells = table.rows.at(i);
        for (int column = 0; column < cells.size() && !error; ++column)
            error = writeCell(sheet, row, column, cells.at(column), formats, false);
    }
    for (int column = 0; sheet && column < table.footer.size() && !error; ++column)
        error = writeCell(sheet, row, column, table.footer.at(column), formats, true);

    // Must run after an error too, as it frees the book. The sheet and the formats are gone after
    // this line. An earlier error is reported before one from closing, which may only follow from
    // it.
    const lxw_error closed = workbook_close(book);
    return error ? reasonOf(error) : closed ? reasonOf(closed) : QString();
}

// The owner may read and write the export, everyone else only read it.
const QFileDevice::Permissions kExportRights =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// A new file beside the target takes its place once whole (a reader never
// sees half a file, a failure leaves the old one alone).
WriteResult writeWhole(const platform::shopfiles::CheckedPath &path,
                       const std::function<QString(const QString &newFile)> &write)
{
    const QString error = platform::shopfiles::writeWith(path, write, kExportRights);
    if (error.isEmpty())
        return {true, path.path(), {}};
    WriteResult result;
    result.path = path.path();
    result.error = error;
    return result;
}

WriteResult writeXlsx(const platform::shopfiles::CheckedPath &path, const Table &table)
{
    // The workbook is written under the new file's name, but the message names the target, the
    // only name the user knows.
    return writeWhole(path, [&](const QString &newFile) {
        const QString reason = writeWorkbook(newFile, table);
        return reason.isEmpty() ? QString() : failed(path.path(), reason).error;
    });
}

WriteResult writeHtml(const platform::shopfiles::CheckedPath &path, const Table &table)
{
    // The document is complete in memory before anything is written, so no callback is needed as
    // for a workbook.
    const QString error = platform::shopfiles::writeFile(path, htmlDocument(table).toUtf8(), kExportRights);
    if (error.isEmpty())
        return {true, path.path(), {}};
    return {false, path.path(), error};
}

}  // namespace

// Swaps the ending alone and keeps the rest as typed: "Stok.v2.XLS" loses its last three letters
// and becomes "Stok.v2.xlsx". Other names come back unchanged.
QString writtenPath(const QString &path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return path.left(path.size() - info.suffix().size()) + QStringLiteral("xlsx");
    return path;
}

// The heading and footer sections are left out when empty; the body is there even without rows.
// The page declares utf-8, so whoever saves it must encode it so, as writeHtml does.
QString htmlDocument(const Table &table)
{
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
        "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
        "th,td{border:1px solid #888;padding:2px 6px}th{background:#dde3ec}tfoot td{font-weight:bold}</style>\n"
        "</head>\n<body>\n<table>\n")
                       .arg(table.title.toHtmlEscaped());
    if (!table.header.isEmpty()) {
        html += QStringLiteral("<thead>");
        // The captions are wrapped as cells so that appendRow can serve them too; being strings,
        // they get no right alignment.
        Row header;
        for (const QString &caption : table.header)
            header.append(caption);
        appendRow(html, header, QStringLiteral("th"));
        html += QStringLiteral("</thead>\n");
    }
    html += QStringLiteral("<tbody>\n");
    for (const Row &row : table.rows)
        appendRow(html, row, QStringLiteral("td"));
    html += QStringLiteral("</tbody>\n");
    if (!table.footer.isEmpty()) {
        html += QStringLiteral("<tfoot>");
        appendRow(html, table.footer, QStringLiteral("td"));
        html += QStringLiteral("</tfoot>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

WriteResult writeTable(const QString &path, const Table &table, const platform::shopfiles::Place &place)
{
    // The ending is settled before the gate is asked: for "a.xls" the file at risk of being
    // replaced is "a.xlsx", and that is the one to check.
    const QString written = writtenPath(path);
    // One of the shop's own files is named as such, whatever its kind.
    const platform::shopfiles::Checked target = platform::shopfiles::toWrite(written, place);
    if (!target)
        return {false, written, target.refusal()};
    const Kind kind = kindOf(written);
    // Refused before anything is written, so an existing file of that name stays as it was.
    if (kind == Kind::Unknown)
        return failed(written, QStringLiteral("bu dosya türü desteklenmiyor"));
    return kind == Kind::Xlsx ? writeXlsx(target.path(), table) : writeHtml(target.path(), table);
}

}  // namespace spreadsheet
