#pragma once

#include "core/grid/gridproxy.h"
#include "platform/report/prepared.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A list grid on paper and in files: what the view shows (its columns in
// their order and widths, the rows the filters leave in their order, the
// footers), printed through the report engine or written through the
// spreadsheet layer.
namespace grid {

struct ShownColumns {
    QList<int> columns;  // model columns, left to right
    QList<int> widths;   // pixels, one per entry of columns
};

// Every column of the model in its own order and declared width.
ShownColumns allColumns(const GridModel &model);

// The rows shown as a table: typed cells, so amounts stay numbers and codes
// stay text; the footers as its last row when any column has one.
spreadsheet::Table shownTable(const GridProxy &rows, const ShownColumns &shown, const QString &title);

// Writes the rows shown to a file as spreadsheet::writeTable does (".xlsx",
// ".xls" as ".xlsx", ".html", ".htm", ".doc"), where `place` lets the road write.
spreadsheet::WriteResult exportShown(const GridProxy &rows, const ShownColumns &shown, const QString &title,
                                     const QString &path,
                                     const platform::shopfiles::Place &place = platform::shopfiles::Place::userChosen());

// Most rows a printed list takes; more must be narrowed by a filter first.
inline constexpr int kMostPrintedRows = 20000;

// The printed list on A4 (turned sideways when the columns need the width):
// the title and the time of printing, the headings on every page, a line
// per row, the footers after the last row, page numbers. Nothing, with a
// Turkish reason, when there is nothing to print or too much.
std::optional<report::PreparedReport> printedList(const GridProxy &rows, const ShownColumns &shown,
                                                  const QString &title, const QDateTime &now, QString *error);

}  // namespace grid
