#pragma once

#include "platform/spreadsheet/sheet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The program's spreadsheet files, one layer for every screen.
//
// Writing: writeTable("…/Stok LİSTESİ.xls", table) writes an .xlsx workbook
// (a name ending in ".xls" becomes "….xlsx"); ".html", ".htm" and ".doc"
// write an HTML table (Word opens such a .doc as a document). The file
// appears whole or not at all.
//
// Reading: readSheet(path, 0, &error) gives the first sheet of an Excel 97
// .xls or an .xlsx file, told apart by their content. A child process reads
// it (xlsreading.h); a sheet that would take this process more than a few
// hundred MB is refused, naming the file.
//
// Cells are QVariants. Written: a QString is always a text cell, so a
// barcode keeps its leading zeros; int, double, Money and Quantity are
// number cells, QDate and QDateTime date cells, an empty QVariant an empty
// cell. Read: QString for text, double for numbers, an empty QVariant for an
// empty cell.
namespace spreadsheet {

// What an export writes: a bold heading row, the rows, a bold footer row.
struct Table {
    QString title;  // sheet name and HTML title
    QStringList header;
    QList<Row> rows;
    Row footer;  // left out when empty
    // Widths of the first columns in the spreadsheet's character units
    // (.xlsx only); a column beyond the list keeps the default width.
    QList<double> columnWidths;
};

struct WriteResult {
    bool ok = false;
    QString path;   // the file written (".xls" names become ".xlsx")
    QString error;  // Turkish, when not ok
};

// Writes the table in the form the file name's ending asks for, replacing
// an existing file only once the new one is complete. The folder must exist.
WriteResult writeTable(const QString &path, const Table &table);

// Where writeTable puts a file of that name.
QString writtenPath(const QString &path);

// The table as one HTML document, cell texts escaped.
QString htmlDocument(const Table &table);

// Sheet `index` (0 is the first) of an .xls or .xlsx file. Nothing, with a
// Turkish reason in *error, when the file cannot be read or has no such
// sheet.
std::optional<Sheet> readSheet(const QString &path, int index, QString *error);

}  // namespace spreadsheet
