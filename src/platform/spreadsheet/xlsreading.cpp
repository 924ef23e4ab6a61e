#include "platform/spreadsheet/xlsreading.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>

#include <freexl.h>

#include <memory>

namespace spreadsheet {

namespace detail {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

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
    return fail(error, QStringLiteral("Excel dosyasında %1. sayfa yok.").arg(index + 1));
}

void setCell(Sheet &sheet, int row, int column, const QVariant &value)
{
    if (row < 0 || column < 0)
        return;
    while (sheet.rows.size() <= row)
        sheet.rows.append(Row());
    Row &cells = sheet.rows[row];
    while (cells.size() <= column)
        cells.append(QVariant());
    cells[column] = value;
}

}  // namespace detail

namespace xls {

namespace {
const QByteArray kAnswerMark("DALVEX-XLS-1");
}

using detail::noSheet;
using detail::setCell;
using detail::unreadable;

std::optional<Sheet> readInProcess(const QString &path, int index, QString *error)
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
    if (index < 0 || static_cast<unsigned int>(index) >= sheetCount)
        return noSheet(error, index);
    const auto sheetIndex = static_cast<unsigned short>(index);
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
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                continue;
            switch (value.type) {
            case FREEXL_CELL_INT:
                setCell(sheet, int(row), column, double(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                setCell(sheet, int(row), column, value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                setCell(sheet, int(row), column, QString::fromUtf8(value.value.text_value));
                break;
            default:
                break;
            }
        }
    }
    return sheet;
}

QByteArray encodeAnswer(const std::optional<Sheet> &sheet, const QString &error)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kAnswerMark << sheet.has_value() << error;
    if (sheet)
        out << sheet->name << sheet->rows;
    out << kAnswerMark;
    return bytes;
}

bool decodeAnswer(const QByteArray &bytes, std::optional<Sheet> *sheet, QString *error)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    QByteArray mark;
    bool read = false;
    QString reason;
    in >> mark >> read >> reason;
    Sheet answer;
    if (read)
        in >> answer.name >> answer.rows;
    QByteArray end;
    in >> end;
    if (in.status() != QDataStream::Ok || mark != kAnswerMark || end != kAnswerMark || !in.atEnd())
        return false;
    *sheet = read ? std::optional<Sheet>(std::move(answer)) : std::nullopt;
    *error = reason;
    return true;
}

}  // namespace xls
}  // namespace spreadsheet
