#include "core/grid/gridoutput.h"

#include "platform/report/layout.h"

#include <algorithm>

namespace grid {

namespace {

// Printed width of a screen pixel at the list's 8 point type.
constexpr double kMmPerPixel = 0.2;
constexpr double kMargin = 10;
constexpr double kRowHeight = 4.6;
const QString kDataSet = QStringLiteral("liste");

report::Piece literal(const QString &text)
{
    report::Piece piece;
    piece.text = text;
    return piece;
}

report::Piece field(report::Piece::Kind kind, const QString &name = {})
{
    report::Piece piece;
    piece.kind = kind;
    if (kind == report::Piece::Kind::Column) {
        piece.table = kDataSet;
        piece.field = name;
    }
    return piece;
}

report::Item textItem(const QRectF &rect, QList<report::Piece> content, Qt::Alignment align, bool bold = false,
                      double size = 8)
{
    report::Item item;
    item.kind = report::ItemKind::Text;
    item.rect = rect;
    item.content = std::move(content);
    item.align = align;
    item.font.size = size;
    item.font.bold = bold;
    return item;
}

report::Item lineItem(double y, double width)
{
    report::Item item;
    item.kind = report::ItemKind::Line;
    item.line = QLineF(0, y, width, y);
    item.penWidth = 0.2;
    return item;
}

report::Band band(report::BandKind kind, double height)
{
    report::Band result;
    result.kind = kind;
    result.height = height;
    return result;
}

Qt::Alignment alignmentOf(const Column &column)
{
    return isNumeric(column.kind) ? Qt::AlignRight : Qt::AlignLeft;
}

}  // namespace

ShownColumns allColumns(const GridModel &model)
{
    ShownColumns shown;
    for (int column = 0; column < model.columnCount(); ++column) {
        shown.columns.append(column);
        shown.widths.append(model.column(column).width);
    }
    return shown;
}

spreadsheet::Table shownTable(const GridProxy &rows, const ShownColumns &shown, const QString &title)
{
    const GridModel &model = *rows.grid();
    spreadsheet::Table table;
    table.title = title;
    for (int column : shown.columns)
        table.header.append(model.column(column).caption);
    table.rows.reserve(qsizetype(rows.shownRows().size()));
    for (int row : rows.shownRows()) {
        spreadsheet::Row cells;
        cells.reserve(shown.columns.size());
        for (int column : shown.columns)
            cells.append(model.value(row, column));
        table.rows.append(cells);
    }
    bool anyFooter = false;
    spreadsheet::Row footer;
    for (int column : shown.columns) {
        const QVariant value = rows.footerValue(column);
        anyFooter = anyFooter || value.isValid();
        footer.append(value);
    }
    if (anyFooter)
        table.footer = footer;
    return table;
}

spreadsheet::WriteResult exportShown(const GridProxy &rows, const ShownColumns &shown, const QString &title,
                                     const QString &path)
{
    return spreadsheet::writeTable(path, shownTable(rows, shown, title));
}

std::optional<report::PreparedReport> printedList(const GridProxy &rows, const ShownColumns &shown,
                                                  const QString &title, const QDateTime &now, QString *error)
{
    const GridModel &model = *rows.grid();
    if (shown.columns.isEmpty()) {
        *error = QStringLiteral("Yazdırılacak sütun yok.");
        return std::nullopt;
    }
    if (rows.shownRows().size() > size_t(kMostPrintedRows)) {
        *error = QStringLiteral("Listede %1 satır var; en çok %2 satır yazdırılır. Önce listeyi süzün.")
                     .arg(rows.shownRows().size())
                     .arg(kMostPrintedRows);
        return std::nullopt;
    }

    // Columns keep their screen proportions; the page turns sideways when
    // they need more than its width, and they shrink when even that is short.
    double natural = 0;
    for (int width : shown.widths)
        natural += std::max(width, 1) * kMmPerPixel;
    const bool landscape = natural > 210 - 2 * kMargin;
    const double printable = (landscape ? 297 : 210) - 2 * kMargin;
    const double scale = natural > printable ? printable / natural : 1.0;

    report::Template layout;
    layout.page.width = landscape ? 297 : 210;
    layout.page.height = landscape ? 210 : 297;
    layout.page.marginLeft = layout.page.marginRight = layout.page.marginTop = layout.page.marginBottom = kMargin;
    layout.font.size = 8;

    report::Band heading = band(report::BandKind::Title, 10);
    heading.items.append(textItem(QRectF(0, 0, printable * 0.7, 7), {literal(title)}, Qt::AlignLeft, true, 12));
    heading.items.append(textItem(QRectF(printable * 0.7, 0, printable * 0.3, 7),
                                  {field(report::Piece::Kind::Date), literal(QStringLiteral(" ")),
                                   field(report::Piece::Kind::Time)},
                                  Qt::AlignRight));

    report::Band captions = band(report::BandKind::PageHeader, 9);
    report::Band detail = band(report::BandKind::Detail, kRowHeight);
    detail.source = kDataSet;
    report::Band totals = band(report::BandKind::Summary, 6);
    bool anyFooter = false;
    double x = 0;
    for (int i = 0; i < shown.columns.size(); ++i) {
        const Column &column = model.column(shown.columns.at(i));
        const double width = std::max(shown.widths.value(i), 1) * kMmPerPixel * scale;
        const QRectF cell(x + 0.5, 0, std::max(width - 1, 0.5), kRowHeight);
        // Headings have room for two lines: a long one wraps.
        report::Item caption =
            textItem(QRectF(cell.x(), 0, cell.width(), 8), {literal(column.caption)}, alignmentOf(column), true);
        caption.wrap = true;
        captions.items.append(caption);
        detail.items.append(
            textItem(cell, {field(report::Piece::Kind::Column, QStringLiteral("c%1").arg(i))}, alignmentOf(column)));
        const QString footer = rows.footerText(shown.columns.at(i));
        anyFooter = anyFooter || !footer.isEmpty();
        totals.items.append(textItem(QRectF(cell.x(), 1, cell.width(), 5), {literal(footer)}, alignmentOf(column), true));
        x += width;
    }
    captions.items.append(lineItem(8.6, x));
    totals.items.append(lineItem(0.5, x));

    report::Band pageFooter = band(report::BandKind::PageFooter, 6);
    pageFooter.items.append(textItem(QRectF(0, 1, printable, 5),
                                     {literal(QStringLiteral("Sayfa ")), field(report::Piece::Kind::Page),
                                      literal(QStringLiteral(" / ")), field(report::Piece::Kind::Pages)},
                                     Qt::AlignRight));

    layout.bands = {heading, captions, detail};
    if (anyFooter)
        layout.bands.append(totals);
    layout.bands.append(pageFooter);

    report::DataTable data;
    for (int i = 0; i < shown.columns.size(); ++i)
        data.columns.append(QStringLiteral("c%1").arg(i));
    data.rows.reserve(qsizetype(rows.shownRows().size()));
    for (int row : rows.shownRows()) {
        QVariantList cells;
        cells.reserve(shown.columns.size());
        for (int column : shown.columns)
            cells.append(model.text(row, column));
        data.rows.append(cells);
    }
    report::DataSets sets;
    sets.insert(kDataSet, data);
    return report::layOut(layout, sets, now, error);
}

}  // namespace grid
