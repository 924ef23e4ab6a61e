/*
 * Takes a stock count from listing or scanning products through to writing the counted quantities
 * over the recorded stock. A count lives either in grid rows or in a list of CountRow: rowAt and
 * countRows read the grid, showRows and setCounted fill it, and they find columns by field name so
 * that both layouts share the code. The difference and the count's values are worked out from the
 * counted quantity, and an unset optional means not counted. Summary, export, print and
 * writeCounts work on the same row list. writeCounts stages the counted rows and has db::bulk::run
 * apply them through CountWriter, which finishers also offers for both kinds of count.
 */
#include "products/stockcount.h"

#include "core/currentuser.h"
#include "core/db/database.h"
#include "platform/figurechanges.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "products/countwriter.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::stockcount {

namespace {

// The count columns' fields.
const QString kNo = QStringLiteral("no");
// These field names also stand literally in listStatement's SELECT, so a change here has to be
// made there too.
const QString kCode = QStringLiteral("barkod");
const QString kName = QStringLiteral("urun");
const QString kRecorded = QStringLiteral("stok");
// Copied from the header's inline constant, which is defined earlier in this translation unit and
// is therefore initialised first.
const QString kCounted = kCountedField;
const QString kDifference = QStringLiteral("fark");
const QString kCost = QStringLiteral("gelis");
const QString kCountedValue = QStringLiteral("sayimtutar");
const QString kProfitOrLoss = QStringLiteral("karzarar");

Quantity absolute(const Quantity &quantity)
{
    return quantity.isNegative() ? -quantity : quantity;
}

}  // namespace

std::optional<Quantity> CountRow::difference() const
{
    // Missing goods give a positive figure: 10 recorded and 7 counted is 3, while 12 counted is
    // -2. summarize sorts rows into shortage and surplus by this sign.
    return counted ? std::optional<Quantity>(stok - *counted) : std::nullopt;
}

std::optional<Money> CountRow::countedValue() const
{
    return counted ? std::optional<Money>(*counted * gelis) : std::nullopt;
}

std::optional<Money> CountRow::profitOrLoss() const
{
    // Recorded value less counted value, so the sign follows the difference: 10 recorded and 7
    // counted at a cost of 2.00 gives 20.00 - 14.00 = 6.00.
    return counted ? std::optional<Money>(currentValue() - *counted * gelis) : std::nullopt;
}

grid::Columns countColumns(Layout layout)
{
    const auto quantity = [](const QString &field, const QString &caption, int width) {
        return grid::Column(field, caption, grid::ValueKind::Quantity, width);
    };
    const auto money = [](const QString &field, const QString &caption, int width) {
        return grid::Column(field, caption, grid::ValueKind::Money, width).formatted(QStringLiteral("#,##0.00"));
    };
    // The key travels with the row at width 0 because countRows reads it back and writeCounts
    // finds a list count's products by it.
    grid::Columns columns{grid::Column(kNo, kNo, grid::ValueKind::Number, 0)};
    // The layouts differ in the order of recorded and counted, in their captions and in how the
    // count is typed. exportTable repeats this order and these captions, so the two have to change
    // together.
    if (layout == Layout::List) {
        columns << grid::Column(kCode, QStringLiteral("BARKOD"), grid::ValueKind::Text, 115).trimmed()
                << grid::Column(kName, QStringLiteral("ÜRÜN ADI"), grid::ValueKind::Text, 240).trimmed()
                << quantity(kRecorded, QStringLiteral("MEVCUT STOK"), 120)
                << quantity(kCounted, QStringLiteral("SAYIM STOK"), 110).editedInPlace();
    } else {
        columns << grid::Column(kCode, QStringLiteral("BARKOD"), grid::ValueKind::Text, 130).trimmed()
                << grid::Column(kName, QStringLiteral("ÜRÜN ADI"), grid::ValueKind::Text, 260).trimmed()
                << quantity(kCounted, QStringLiteral("STOK"), 80).typedAs(typedfigure::Kind::Count)
                << quantity(kRecorded, QStringLiteral("ASIL STOK"), 90);
    }
    // From here on both layouts are alike. MEVCUT TUTAR is multiplied by the grid from two other
    // columns, which is why neither listStatement nor cellOf supplies it.
    columns << quantity(kDifference, QStringLiteral("FARK"), 70) << money(kCost, QStringLiteral("ALIŞ FİYATI"), 95)
            << money(QStringLiteral("mevcuttutar"), QStringLiteral("MEVCUT TUTAR"), 125).times(kRecorded, kCost)
            << money(kCountedValue, QStringLiteral("SAYIM TUTAR"), 115)
            << money(kProfitOrLoss, QStringLiteral("KAR / ZARAR"), 115);
    return columns;
}

namespace {

// The listing's statement and values: the list count's columns, nothing
// counted yet.
db::Bound listStatement(const ListRequest &request)
{
    // Each case appends its values in the order of its question marks, since they are bound by
    // position.
    QString where;
    QVariantList values;
    switch (request.by) {
    case ListBy::Group:
        // The all-groups choice leaves both the clause and the values empty, which lists the whole
        // table.
        if (request.group.trimmed() != kAllGroups) {
            where = QStringLiteral(" WHERE grub = ?");
            values << request.group.trimmed();
        }
        break;
    case ListBy::Supplier:
        // A product without a supplier has none stored or an empty one.
        where = QStringLiteral(" WHERE COALESCE(tedarikci, '') = ?");
        values << request.supplier.trimmed();
        break;
    case ListBy::GroupAndSupplier:
        where = QStringLiteral(" WHERE grub = ? AND COALESCE(tedarikci, '') LIKE ?");
        // With LIKE the supplier may hold wildcards: "%" takes in all suppliers, and COALESCE
        // turns a missing one into '' so that it matches as well.
        values << request.group.trimmed() << request.supplier.trimmed();
        break;
    case ListBy::Barcode:
        where = QStringLiteral(" WHERE barkod = ?");
        values << request.barcode.trimmed();
        break;
    }
    // The NULL columns hold the places of the figures that exist only once a quantity is counted.
    // The selected columns follow the order of the list layout, without the multiplied one.
    return {QStringLiteral("SELECT no, barkod, urun, stok, NULL AS sayim, NULL AS fark,"
                           " gelis, NULL AS sayimtutar, NULL AS karzarar FROM urunler")
                + where + QStringLiteral(" ORDER BY no"),
            values};
}

// An unset optional becomes an invalid QVariant, so a figure that does not exist stays apart from
// a real 0.
template <typename T>
QVariant optionalCell(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The row's value of a count column; the multiplied one is the grid's own.
QVariant cellOf(const CountRow &row, const QString &field)
{
    // The key goes into the cell as a double and rowOf casts it back to qint64, which is exact for
    // whole numbers up to 2^53.
    if (field == kNo)
        return double(row.no);
    if (field == kCode)
        return row.barkod;
    if (field == kName)
        return row.urun;
    if (field == kRecorded)
        return QVariant::fromValue(row.stok);
    if (field == kCounted)
        return optionalCell(row.counted);
    if (field == kDifference)
        return optionalCell(row.difference());
    if (field == kCost)
        return QVariant::fromValue(row.gelis);
    if (field == kCountedValue)
        return optionalCell(row.countedValue());
    if (field == kProfitOrLoss)
        return optionalCell(row.profitOrLoss());
    // Reached for the multiplied column, whose cell showRows therefore passes as empty.
    return {};
}

}  // namespace

void listInBackground(grid::GridModel &rows, const QSqlDatabase &database, const ListRequest &request)
{
    const db::Bound statement = listStatement(request);
    rows.loadInBackground(database, statement.sql, statement.values);
}

bool list(grid::GridModel &rows, const QSqlDatabase &database, const ListRequest &request, QString *error)
{
    const db::Bound statement = listStatement(request);
    return rows.load(database, statement.sql, statement.values, error);
}

namespace {

// Where the count's columns are in a grid of either layout.
struct Places {
    // Looked up by field because recorded and counted swap places between the layouts, and looked
    // up once so that countRows does not search for the columns again on each row.
    explicit Places(const grid::GridModel &rows)
        : no(rows.columnOf(kNo)), code(rows.columnOf(kCode)), name(rows.columnOf(kName)),
          recorded(rows.columnOf(kRecorded)), counted(rows.columnOf(kCounted)), cost(rows.columnOf(kCost))
    {
    }
    int no, code, name, recorded, counted, cost;
};

CountRow rowOf(const grid::GridModel &rows, const Places &places, int row)
{
    CountRow count;
    count.no = qint64(rows.number(row, places.no));
    count.barkod = rows.text(row, places.code);
    count.urun = rows.text(row, places.name);
    count.stok = rows.quantity(row, places.recorded);
    count.gelis = rows.money(row, places.cost);
    // A missing cell leaves counted unset. This keeps a product nobody counted, which writeCounts
    // skips, apart from one counted as 0, whose stock is overwritten with 0.
    if (!rows.isMissing(row, places.counted))
        count.counted = rows.quantity(row, places.counted);
    return count;
}

}  // namespace

CountRow rowAt(const grid::GridModel &rows, int row)
{
    return rowOf(rows, Places(rows), row);
}

QList<CountRow> countRows(const grid::GridModel &rows)
{
    const Places places(rows);
    QList<CountRow> count;
    count.reserve(rows.rowCount());
    for (int row = 0; row < rows.rowCount(); ++row)
        count.append(rowOf(rows, places, row));
    return count;
}

void showRows(grid::GridModel &rows, const QList<CountRow> &count)
{
    QList<QVariantList> shown;
    shown.reserve(count.size());
    for (const CountRow &row : count) {
        QVariantList cells;
        // Cells are laid out by the grid's own columns, so the same rows fit either layout; the
        // columns have to be set before this is called.
        for (const grid::Column &column : rows.columns())
            cells << cellOf(row, column.field);
        shown << cells;
    }
    rows.setRows(shown);
}

void setCounted(grid::GridModel &rows, int row, std::optional<Quantity> counted)
{
    if (row < 0 || row >= rows.rowCount())
        return;
    // The row is read back from the grid so that the new figures use the stock and cost shown
    // there. Only the four cells that depend on the count are rewritten, and clearing the count
    // empties all four.
    CountRow count = rowAt(rows, row);
    count.counted = counted;
    for (const QString &field : {kCounted, kDifference, kCountedValue, kProfitOrLoss})
        rows.setValue(row, rows.columnOf(field), cellOf(count, field));
}

QStringList groupChoices(const QSqlDatabase &database)
{
    QStringList groups{kAllGroups};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // When the query fails, the all-groups choice alone is returned, with no error reported.
    if (!db::exec(query, QStringLiteral("SELECT DISTINCT grub FROM urunler WHERE grub IS NOT NULL")))
        return groups;
    while (query.next()) {
        const QString group = query.value(0).toString().trimmed();
        // DISTINCT compares the stored text, so "A" and "A " arrive as two groups and become one
        // only after trimming.
        if (!groups.contains(group))
            groups << group;
    }
    return groups;
}

TypedCount typedCount(Layout layout, const QString &text)
{
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    // Blank text counts as read, so that the caller can tell a cleared cell from text that is no
    // count.
    if (text.trimmed().isEmpty())
        return {true, layout == Layout::List ? std::nullopt : std::optional(Quantity())};
    if (layout == Layout::List) {
        const std::optional<Quantity> counted = Quantity::parse(text, kNotBelowZero);
        return {counted.has_value(), counted};
    }
    // Parsed as a whole number first and then turned into units, so "3" gives a quantity of 3;
    // when parsing fails, reads is false and there is no count.
    const std::optional<qint64> whole = typedfigure::count(text, kNotBelowZero);
    return {whole.has_value(), whole ? std::optional(Quantity::units(*whole)) : std::nullopt};
}

Summary summarize(const QList<CountRow> &rows)
{
    Summary summary;
    // The product total takes in the uncounted rows too, while the sums below cover counted rows
    // only. The recorded and counted values thus compare the same products.
    summary.products = static_cast<int>(rows.size());
    for (const CountRow &row : rows) {
        if (!row.counted)
            continue;
        ++summary.counted;
        summary.currentValue += row.currentValue();
        // The row's optionals can be dereferenced because they are set whenever counted is, which
        // the check above ensures.
        summary.countedValue += *row.countedValue();
        summary.profitOrLoss += *row.profitOrLoss();
        const Quantity difference = *row.difference();
        // The surplus is kept negative. Differences of 3, -2, 0 and -4 give a shortage of 3 and a
        // surplus of -6, and adding the two yields the net difference of -3.
        if (difference.isNegative())
            summary.surplus += difference;
        else
            summary.shortage += difference;
    }
    return summary;
}

QString productsLine(const Summary &summary)
{
    return QStringLiteral("Toplam ürün %1 Sayım Stok Miktarı girilen ürün sayısı %2")
        .arg(summary.products)
        .arg(summary.counted);
}

QString resultLine(const Summary &summary)
{
    // The signs are dropped for comparing and showing, but the total further down adds the signed
    // sums first: a surplus of -6 and a shortage of 3 print as 6, 3 and a total of 3.
    const Quantity surplus = absolute(summary.surplus);
    const Quantity shortage = absolute(summary.shortage);
    const bool more = surplus > shortage;
    const QString entered = more ? QStringLiteral(" ürünün stok sayım bilgileri girildi. ")
                                 : QStringLiteral(" ürünün stok sayım bilgileri girldi. ");
    const QString verdict = more ? QStringLiteral(" adet Ürünüz fazladır. )") : QStringLiteral(" adet Ürünüz eksiktir. )");
    return QStringLiteral("Toplam ") + QString::number(summary.counted) + entered + QStringLiteral("(Fazla stok sayısı: ")
           + shownQuantity(surplus) + QStringLiteral(") (Eksik stok sayısı ") + shownQuantity(shortage)
           + QStringLiteral(") (Toplam : ") + shownQuantity(absolute(summary.surplus + summary.shortage)) + verdict
           + QStringLiteral(" Ürünlerinizn maliyeti ") + summary.currentValue.text()
           + QStringLiteral(" Sayım sonunda ürünlerinizin maliyeti ") + summary.countedValue.text();
}

QString overwrittenFigures(const QList<CountRow> &rows)
{
    QList<FigureChange> changes;
    // The two-argument arg fills both places in one pass, so a "%2" inside a barcode is not taken
    // for a placeholder.
    for (const CountRow &row : rows)
        if (row.counted)
            changes.append({QStringLiteral("%1 %2").arg(row.barkod, row.urun), row.stok.text(), row.counted->text()});
    return figureChangeLines(changes);
}

// The returned reference is to a constant that lives as long as the program.
const QString &kindOf(FindBy findBy)
{
    return findBy == FindBy::Key ? kListCountKind : kScanCountKind;
}

WriteAnswer writeCounts(QSqlDatabase database, const QList<CountRow> &rows, FindBy findBy,
                        const db::bulk::Progress &progress)
{
    // Checked before anything is staged, so a refusal leaves the stock as it was.
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    QList<db::bulk::Row> staged;
    for (const CountRow &row : rows) {
        // An empty barcode cannot identify a product, so a scanning count leaves such a row out. A
        // list count keeps it, because there the key identifies the product.
        if (!row.counted || (findBy == FindBy::Barcode && row.barkod.isEmpty()))
            continue;
        // Only a list count sends the key along; a scanning count's row has the barcode alone to
        // go by.
        staged.append(CountWriter::row(row.barkod, row.counted->toDouble(),
                                       findBy == FindBy::Key ? QVariant(row.no) : QVariant()));
    }
    CountWriter writer(database);
    QString error;
    // The lambda takes the writer by reference because its tally is read after the run; a copy
    // would collect the figures out of reach.
    const db::bulk::Outcome outcome = db::bulk::run(
        database,
        {kindOf(findBy), signin::currentUser().CurrentUserName(),
         QStringLiteral("%1 ürünlük stok sayımı").arg(trtext::formatNumber(staged.size(), QStringLiteral("#,##0")))},
        staged,
        [&writer](QSqlDatabase &db, const db::bulk::StagedRange &range, QString *why) {
            return writer(db, range, why);
        },
        progress, &error, writer.tally.stepEnded());
    // Taken before the outcome is examined, so that an unfinished write also reports the products
    // updated and skipped.
    const int written = writer.tally.committed().updated;
    const QStringList skipped = writer.tally.committed().unknown;
    if (outcome != db::bulk::Outcome::Done)
        return {db::bulk::resultOf(outcome, error, {}, kNotSaved + QStringLiteral("\nHiçbir stok değişmedi."),
                                   kCountUnfinished),
                written, skipped};
    QString message = kOverwritten + QStringLiteral("\nGüncellenen ürün sayısı: %1").arg(written);
    // Skipped products do not make the write a failure; their number and codes are added to the
    // success message.
    if (!skipped.isEmpty())
        message += QStringLiteral("\nArtık kayıtlı olmadığı için yazılmayan ürün: %1 (%2)")
                       .arg(skipped.size())
                       .arg(skipped.join(QStringLiteral(", ")));
    return {core::Result::done(message), written, skipped};
}

// The kinds have to be those kindOf returns, since writeCounts stages its rows under them.
QList<db::bulk::Finisher> finishers()
{
    return {db::bulk::finisherOf<CountWriter>(kListCountKind), db::bulk::finisherOf<CountWriter>(kScanCountKind)};
}

spreadsheet::Table exportTable(const QList<CountRow> &rows, Layout layout, const Summary &summary)
{
    spreadsheet::Table table;
    table.title = QStringLiteral("satisekrani1");
    const QString counted = layout == Layout::List ? QStringLiteral("SAYIM STOK") : QStringLiteral("STOK");
    const QString recorded = layout == Layout::List ? QStringLiteral("MEVCUT STOK") : QStringLiteral("ASIL STOK");
    // The two blank headings match the two empty cells that begin each product row, keeping
    // headings and figures in the same columns.
    table.header = QStringList{QString(), QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI")};
    if (layout == Layout::List)
        table.header << recorded << counted;
    else
        table.header << counted << recorded;
    table.header << QStringLiteral("FARK") << QStringLiteral("ALIŞ FİYATI") << QStringLiteral("MEVCUT TUTAR")
                 << QStringLiteral("SAYIM TUTAR") << QStringLiteral("KAR / ZARAR");
    const auto optional = [](const auto &value) { return value ? QVariant::fromValue(*value) : QVariant(); };
    for (const CountRow &row : rows) {
        const QVariant countedCell = optional(row.counted);
        spreadsheet::Row cells{QVariant(), QVariant(), row.barkod, row.urun};
        if (layout == Layout::List)
            cells << QVariant::fromValue(row.stok) << countedCell;
        else
            cells << countedCell << QVariant::fromValue(row.stok);
        // For an uncounted row the difference and the two count values stay empty cells, while
        // cost and current value are still exported.
        cells << optional(row.difference()) << QVariant::fromValue(row.gelis) << QVariant::fromValue(row.currentValue())
              << optional(row.countedValue()) << optional(row.profitOrLoss());
        table.rows << cells;
    }
    table.rows << spreadsheet::Row{} << spreadsheet::Row{QStringLiteral("  ") + productsLine(summary)}
               << spreadsheet::Row{QStringLiteral(" ") + resultLine(summary)};
    return table;
}

QString printText(const QList<CountRow> &rows, const Summary &summary, bool twoLines)
{
    QString text = QStringLiteral("\n\n");
    for (const CountRow &row : rows) {
        // Leaving out uncounted rows is also what allows row.counted to be dereferenced below.
        if (!row.counted)
            continue;
        text += QStringLiteral(" Ürün adı ") + row.barkod + QLatin1Char(' ') + row.urun
                + (twoLines ? QStringLiteral("\n") : QString()) + QStringLiteral(" Mevcut Stok ") + row.stok.text()
                + QStringLiteral(" Sayım Stok ") + row.counted->text() + QLatin1Char('\n');
    }
    return text + QStringLiteral("\n\t\n\t") + resultLine(summary);
}

Scan scanInto(QList<CountRow> &rows, const QSqlDatabase &database, const QString &code, int *row)
{
    const std::optional<Product> product = findByBarcode(database, code);
    // An unknown code returns before either the rows or *row is touched.
    if (!product)
        return Scan::Unknown;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Compared with the barcode of the product found, not with the scanned text, so the row
        // matches whatever form of the code the lookup accepted.
        if (rows[i].barkod == product->barkod) {
            // A row without a count starts from 0, so a scan makes it 1, and a row at 4 becomes 5.
            // Its stock and cost stay as they were when the row was added.
            rows[i].counted = rows[i].counted.value_or(Quantity()) + Quantity::units(1);
            if (row)
                *row = static_cast<int>(i);
            return Scan::CountedUp;
        }
    }
    // The values follow the member order of CountRow, so reordering its members would put them in
    // the wrong places.
    rows.append({product->no, product->barkod, product->urun, product->stok, product->gelis, Quantity::units(1)});
    if (row)
        *row = static_cast<int>(rows.size() - 1);
    return Scan::Added;
}

}  // namespace products::stockcount
