#include "core/grid/gridoutput.h"

#include "platform/money.h"
#include "platform/report/layout.h"
#include "platform/turkishtext.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace grid {

namespace {

// Printed width of a screen pixel at the list's body type.
constexpr double kMmPerPixel = 0.2;
constexpr double kMargin = 10;
// The list's type: its body size, and the smallest it is made to keep the
// columns on one page before they are shared out over several.
constexpr double kBodyPoints = 8;
constexpr double kSmallestPoints = 6;
constexpr double kPointStep = 0.5;
constexpr double kRowHeightAtBody = 4.6;
// Room between a cell's text and its neighbour's, and a printer's type
// that may come out a shade wider than measured.
constexpr double kCellPadding = 1.2;
constexpr double kPrinterSlack = 1.04;
const QString kDataSet = QStringLiteral("liste");
// Stands for "Sayfa n / m" until every page of every column group is known.
const QString kPageNumberMark = QStringLiteral("\u0001");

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

report::Font listFont(double points, bool bold = false)
{
    report::Font font;
    font.size = points;
    font.bold = bold;
    return font;
}

report::Item textItem(const QRectF &rect, QList<report::Piece> content, Qt::Alignment align,
                      const report::Font &font)
{
    report::Item item;
    item.kind = report::ItemKind::Text;
    item.rect = rect;
    item.content = std::move(content);
    item.align = align;
    item.font = font;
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

// A shown column on paper: its width on the screen and the width, at the
// body type, of its widest text: a cell or the total on one line, the
// longest word of its heading (the heading wraps at blanks).
struct PrintedColumn {
    int column = 0;  // in the model
    double natural = 0;
    double text = 0;

    // The width it takes at `points` with its text whole.
    double needed(double points) const { return text * points / kBodyPoints * kPrinterSlack + kCellPadding; }
};

QList<PrintedColumn> measured(const GridProxy &rows, const ShownColumns &shown,
                              const QList<QStringList> &cells)
{
    const GridModel &model = *rows.grid();
    const report::TextWidths body(listFont(kBodyPoints));
    const report::TextWidths bold(listFont(kBodyPoints, true));
    QList<PrintedColumn> columns;
    for (int i = 0; i < shown.columns.size(); ++i) {
        const int column = shown.columns.at(i);
        PrintedColumn printed{column, std::max(shown.widths.value(i), 1) * kMmPerPixel, 0};
        // A text repeated down the column is measured once.
        QSet<QString> seen;
        for (const QStringList &row : cells) {
            const QString &text = row.at(i);
            if (!text.isEmpty() && !seen.contains(text)) {
                seen.insert(text);
                printed.text = std::max(printed.text, body.of(text));
            }
        }
        printed.text = std::max(printed.text, bold.of(rows.footerText(column)));
        for (const QString &word : model.column(column).caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            printed.text = std::max(printed.text, bold.of(word));
        columns.append(printed);
    }
    return columns;
}

// How the columns go on paper: the page turned or not, the type size, and
// the columns of each page group (one group when all fit on a page).
struct Fit {
    bool landscape = false;
    double points = kBodyPoints;
    QList<QList<int>> groups;  // indexes into the measured columns
};

double printableWidth(bool landscape)
{
    return (landscape ? 297 : 210) - 2 * kMargin;
}

double neededWidth(const QList<PrintedColumn> &columns, const QList<int> &group, double points)
{
    double width = 0;
    for (int index : group)
        width += columns.at(index).needed(points);
    return width;
}

// The largest type at which every column fits one page, upright when the
// screen's widths fit it and sideways otherwise; else the smallest type
// with the columns shared out over page groups, the first column repeated
// in each so that a row can be followed from group to group.
Fit fitted(const QList<PrintedColumn> &columns)
{
    QList<int> all(columns.size());
    std::iota(all.begin(), all.end(), 0);
    double natural = 0;
    for (const PrintedColumn &column : columns)
        natural += column.natural;
    if (natural <= printableWidth(false) && neededWidth(columns, all, kBodyPoints) <= printableWidth(false))
        return {false, kBodyPoints, {all}};
    for (double points = kBodyPoints; points >= kSmallestPoints; points -= kPointStep) {
        if (neededWidth(columns, all, points) <= printableWidth(true))
            return {true, points, {all}};
    }
    Fit fit{true, kSmallestPoints, {}};
    const double page = printableWidth(true);
    const double key = columns.first().needed(kSmallestPoints);
    QList<int> group{0};
    double used = key;
    for (int index = 1; index < columns.size(); ++index) {
        const double width = columns.at(index).needed(kSmallestPoints);
        if (group.size() > 1 && used + width > page) {
            fit.groups.append(group);
            group = {0};
            used = key;
        }
        group.append(index);
        used += width;
    }
    fit.groups.append(group);
    return fit;
}

// The widths of a group's columns on the page: each its text's width, and
// what the page has left shared out as the screen shares its width. A
// column too wide for the page alone takes what is left and wraps.
QList<double> widthsOf(const QList<PrintedColumn> &columns, const QList<int> &group, double points, double page)
{
    QList<double> widths;
    double needed = 0;
    double natural = 0;
    for (int index : group) {
        widths.append(columns.at(index).needed(points));
        needed += widths.last();
        natural += columns.at(index).natural;
    }
    if (needed > page) {
        const auto widest = std::max_element(widths.begin(), widths.end());
        *widest = std::max(page - (needed - *widest), kCellPadding * 4);
        return widths;
    }
    const double spare = std::min(page, std::max(natural, needed)) - needed;
    for (int i = 0; i < group.size(); ++i)
        widths[i] += spare * columns.at(group.at(i)).natural / natural;
    return widths;
}

// One page group's layout: the title and time on its first page, the
// headings on every page, a line per row, the totals after the last row,
// the page number mark at the foot.
report::Template groupLayout(const GridProxy &rows, const QList<PrintedColumn> &columns, const QList<int> &group,
                             const QList<double> &widths, const Fit &fit, const QString &title)
{
    const GridModel &model = *rows.grid();
    const double printable = printableWidth(fit.landscape);
    const double scale = fit.points / kBodyPoints;
    const double rowHeight = kRowHeightAtBody * scale;
    const report::Font body = listFont(fit.points);
    const report::Font bold = listFont(fit.points, true);

    report::Template layout;
    layout.page.width = fit.landscape ? 297 : 210;
    layout.page.height = fit.landscape ? 210 : 297;
    layout.page.marginLeft = layout.page.marginRight = layout.page.marginTop = layout.page.marginBottom = kMargin;
    layout.font = body;

    report::Band heading = band(report::BandKind::Title, 10);
    report::Item titleItem = textItem(QRectF(0, 0, printable * 0.7, 7), {literal(title)}, Qt::AlignLeft,
                                      listFont(12, true));
    titleItem.wrap = true;
    heading.items.append(titleItem);
    heading.items.append(textItem(QRectF(printable * 0.7, 0, printable * 0.3, 7),
                                  {field(report::Piece::Kind::Date), literal(QStringLiteral(" ")),
                                   field(report::Piece::Kind::Time)},
                                  Qt::AlignRight, listFont(kBodyPoints)));

    double captionHeight = rowHeight;
    for (int i = 0; i < group.size(); ++i) {
        const QString &caption = model.column(columns.at(group.at(i)).column).caption;
        captionHeight = std::max(captionHeight, report::wrappedHeight(bold, widths.at(i) - kCellPadding, caption));
    }
    report::Band captions = band(report::BandKind::PageHeader, captionHeight + 1);
    report::Band detail = band(report::BandKind::Detail, rowHeight);
    detail.source = kDataSet;
    report::Band totals = band(report::BandKind::Summary, rowHeight + 1.4);
    bool anyFooter = false;
    double x = 0;
    for (int i = 0; i < group.size(); ++i) {
        const PrintedColumn &printed = columns.at(group.at(i));
        const Column &column = model.column(printed.column);
        const double width = widths.at(i);
        const QRectF cell(x + kCellPadding / 2, 0, width - kCellPadding, rowHeight);
        report::Item caption = textItem(QRectF(cell.x(), 0, cell.width(), captionHeight), {literal(column.caption)},
                                        alignmentOf(column), bold);
        caption.wrap = true;
        captions.items.append(caption);
        report::Item value = textItem(cell, {field(report::Piece::Kind::Column, QStringLiteral("c%1").arg(group.at(i)))},
                                      alignmentOf(column), body);
        value.wrap = width < printed.needed(fit.points);
        detail.items.append(value);
        const QString footer = rows.footerText(printed.column);
        anyFooter = anyFooter || !footer.isEmpty();
        totals.items.append(textItem(QRectF(cell.x(), 1, cell.width(), rowHeight), {literal(footer)},
                                     alignmentOf(column), bold));
        x += width;
    }
    captions.items.append(lineItem(captionHeight + 0.6, x));
    totals.items.append(lineItem(0.5, x));

    report::Band pageFooter = band(report::BandKind::PageFooter, 6);
    pageFooter.items.append(
        textItem(QRectF(0, 1, printable, 5), {literal(kPageNumberMark)}, Qt::AlignRight, listFont(kBodyPoints)));

    layout.bands = {heading, captions, detail};
    if (anyFooter)
        layout.bands.append(totals);
    layout.bands.append(pageFooter);
    return layout;
}

// A footer the screen wrote as text under a column of figures (a sum in a
// form of its own) goes to a sheet as the figure when it is one and nothing
// else, so that it sums with the cells above it; any other text stays text.
QVariant exportedFooter(const Column &column, const QVariant &footer)
{
    if (footer.metaType().id() != QMetaType::QString || !isNumeric(column.kind))
        return footer;
    const QString text = footer.toString();
    if (column.kind == ValueKind::Money) {
        if (const std::optional<Money> money = Money::parse(text))
            return QVariant::fromValue(*money);
    } else if (column.kind == ValueKind::Quantity) {
        if (const std::optional<Quantity> quantity = Quantity::parse(text))
            return QVariant::fromValue(*quantity);
    } else if (const std::optional<double> number = trtext::parseNumber(text)) {
        return *number;
    }
    return footer;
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
        const QVariant value = exportedFooter(model.column(column), rows.footerValue(column));
        anyFooter = anyFooter || value.isValid();
        footer.append(value);
    }
    if (anyFooter)
        table.footer = footer;
    return table;
}

spreadsheet::WriteResult exportShown(const GridProxy &rows, const ShownColumns &shown, const QString &title,
                                     const QString &path, const platform::shopfiles::Place &place)
{
    return spreadsheet::writeTable(path, shownTable(rows, shown, title), place);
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

    QList<QStringList> cells;
    cells.reserve(qsizetype(rows.shownRows().size()));
    for (int row : rows.shownRows()) {
        QStringList texts;
        texts.reserve(shown.columns.size());
        for (int column : shown.columns)
            texts.append(model.text(row, column));
        cells.append(texts);
    }
    report::DataTable data;
    for (int i = 0; i < shown.columns.size(); ++i)
        data.columns.append(QStringLiteral("c%1").arg(i));
    data.rows.reserve(cells.size());
    for (const QStringList &row : std::as_const(cells))
        data.rows.append(QVariantList(row.cbegin(), row.cend()));
    report::DataSets sets;
    sets.insert(kDataSet, data);

    // Every cell is printed whole: the columns take the width of their
    // widest text, the type gets smaller, or the columns are shared out
    // over page groups.
    const QList<PrintedColumn> columns = measured(rows, shown, cells);
    const Fit fit = fitted(columns);
    report::PreparedReport printed;
    for (int g = 0; g < fit.groups.size(); ++g) {
        const QList<int> &group = fit.groups.at(g);
        const QString groupTitle =
            fit.groups.size() == 1 ? title
                                   : title + QStringLiteral("  (sütunlar %1 / %2)").arg(g + 1).arg(fit.groups.size());
        const report::Template layout =
            groupLayout(rows, columns, group, widthsOf(columns, group, fit.points, printableWidth(fit.landscape)), fit,
                        groupTitle);
        const std::optional<report::PreparedReport> pages = report::layOut(layout, sets, now, error);
        if (!pages)
            return std::nullopt;
        printed.pages += pages->pages;
    }
    const QString pageCount = QString::number(printed.pages.size());
    for (int page = 0; page < printed.pages.size(); ++page) {
        for (report::Element &element : printed.pages[page].elements)
            element.text.replace(kPageNumberMark,
                                 QStringLiteral("Sayfa %1 / %2").arg(QString::number(page + 1), pageCount));
    }
    return printed;
}

}  // namespace grid
