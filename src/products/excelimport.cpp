#include "products/excelimport.h"

#include "core/currentuser.h"
#include "core/db/bulkchange.h"
#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/db/writestamp.h"
#include "platform/money.h"
#include "platform/turkishtext.h"
#include "products/countwriter.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QDate>
#include <QHash>

namespace products::excelimport {

namespace {

const QVariant kNoNumber{QMetaType(QMetaType::Double)};
const QString kDefaultName = QStringLiteral("Ürün adı girilmedi");
const QString kDefaultGroup = QStringLiteral("TEMEL GIDA");
constexpr double kDefaultVat = 8;
// The store list's costs come without VAT.
constexpr qint64 kStoreCostPercent = 108;
constexpr int kStoreFirstRow = 6;  // sheet row 7

QVariant number(const std::optional<Money> &amount)
{
    return amount ? QVariant(amount->toDouble()) : kNoNumber;
}

QVariant number(const std::optional<Quantity> &quantity)
{
    return quantity ? QVariant(quantity->toDouble()) : kNoNumber;
}

bool emptyRow(const spreadsheet::Row &row)
{
    for (const QVariant &cell : row) {
        if (!spreadsheet::Sheet::cellText(cell).trimmed().isEmpty())
            return false;
    }
    return true;
}

const QString kText = QStringLiteral("TEXT");
const QString kNumber = QStringLiteral("DOUBLE PRECISION");
const QString kDay = QStringLiteral("DATE");

// A column of a new product and its SQL type.
struct NewColumn {
    QString name;
    QString type;
};

// The columns of a new product of the kind, in the order of its staged
// values.
const QList<NewColumn> &newColumnsOf(const QString &kind)
{
    static const QList<NewColumn> productSheet{
        {QStringLiteral("barkod"), kText},     {QStringLiteral("urun"), kText},       {QStringLiteral("gelis"), kNumber},
        {QStringLiteral("stok"), kNumber},     {QStringLiteral("STOK2"), kNumber},    {QStringLiteral("a"), kText},
        {QStringLiteral("grub"), kText},       {QStringLiteral("satis"), kNumber},    {QStringLiteral("satis2"), kNumber},
        {QStringLiteral("satis3"), kNumber},   {QStringLiteral("kalankar"), kNumber}, {QStringLiteral("kdv"), kNumber},
        {QStringLiteral("kayittarih"), kDay},  {QStringLiteral("sontarih"), kDay}};
    static const QList<NewColumn> storeSheet{
        {QStringLiteral("barkod"), kText},         {QStringLiteral("urun"), kText},
        {QStringLiteral("gelis"), kNumber},        {QStringLiteral("stok"), kNumber},
        {QStringLiteral("STOK2"), kNumber},        {QStringLiteral("a"), kText},
        {QStringLiteral("grub"), kText},           {QStringLiteral("satis"), kNumber},
        {QStringLiteral("satis2"), kNumber},       {QStringLiteral("satis3"), kNumber},
        {QStringLiteral("satistoplami"), kNumber}, {QStringLiteral("gelistoplami"), kNumber},
        {QStringLiteral("kalankar"), kNumber},     {QStringLiteral("kdv"), kNumber},
        {QStringLiteral("kayittarih"), kDay},      {QStringLiteral("sontarih"), kDay}};
    return kind == kStoreSheet ? storeSheet : productSheet;
}

// The key of the first product (the smallest) with the code, found through
// the index of the codes, among the products up to the key bound there:
// none for a code that only a product with a higher key has.
QString firstKnownProductOf(const QString &code)
{
    return QStringLiteral("(SELECT MIN(m.no) FROM urunler m WHERE m.barkod = %1 AND m.no <= ?)").arg(code);
}

// Writes a range of staged product rows (code c1, cost c2, price c3,
// quantity c4, then the values of a new product) as if each were written
// in turn: a known code takes the last cost and price given (an empty one
// keeps its own) and adds every quantity to its stock; a new code becomes
// a product from its first row, and its later rows act on it as on a known
// one. A few statements for the whole range. The new products go first:
// they hold no row a sale may wait for; the known ones last, their rows
// locked in the order of their keys, as a sale locks them, so that a
// range written in one transaction holds them for that statement alone.
class ProductWriter {
public:
    ProductWriter(QSqlDatabase &database, const QString &kind) : m_database(database), m_columns(newColumnsOf(kind)) {}

    struct Counts {
        int added = 0;
        int updated = 0;
    };
    db::bulk::Tally<Counts> tally;

    bool operator()(QSqlDatabase &, const db::bulk::StagedRange &range, QString *error)
    {
        QStringList types{kText, kNumber, kNumber, kNumber};
        for (const NewColumn &column : m_columns)
            types << column.type;
        const db::Bound staged = db::bulk::stagedRows(m_database, range, types);
        // Per code: its first row, its last cost and price given, and the
        // sum of its quantities.
        const QString head = QStringLiteral("WITH s AS (%1), g AS (SELECT c1 AS code, MIN(id) AS first,"
                                            " MAX(CASE WHEN c2 IS NOT NULL THEN id END) AS cost_at,"
                                            " MAX(CASE WHEN c3 IS NOT NULL THEN id END) AS price_at,"
                                            " SUM(COALESCE(c4, 0)) AS added FROM s GROUP BY c1) ")
                                 .arg(staged.sql);
        // The products known before the range: those up to the highest
        // key now. A code new to them becomes a product here, with a
        // higher key, which the update below then leaves alone.
        db::Statement highest(m_database, QStringLiteral("SELECT COALESCE(MAX(no), 0) FROM urunler"));
        if (!highest.exec({}, error) || !highest.query().next())
            return false;
        const qint64 known = highest.query().value(0).toLongLong();
        db::Statement insert(m_database, head + insertSql());
        if (!insert.exec(staged.values, error))
            return false;
        const int added = std::max(0, insert.query().numRowsAffected());
        const QString locked = db::bulk::lockedInKeyOrder(m_database, range, QStringLiteral("u"));
        // Stamped by the statement itself: only the prices given are written.
        const std::optional<db::Bound> stamp = db::stamp::own(m_database, error);
        if (!stamp)
            return false;
        db::Statement update(m_database, head + knownSql(locked) + updateSql(stamp->sql));
        if (!update.exec(staged.values + QVariantList{known} + stamp->values + stamp->values + stamp->values
                             + stamp->values + stamp->values,
                         error))
            return false;
        tally.now().added += added;
        tally.now().updated += int(range.rows) - added;
        return true;
    }

private:
    // The staged value of a new product's column in the row `alias`.
    QString staged(const QString &alias, qsizetype column) const
    {
        return QStringLiteral("%1.c%2").arg(alias).arg(column + 5);
    }

    // The known products of the range (t): key, last cost and price given,
    // quantity added.
    static QString knownSql(const QString &locked)
    {
        return QStringLiteral(
                   ", t AS (SELECT u.no, cs.c2 AS cost, ps.c3 AS price, f.added FROM (SELECT g.*, %1 AS no FROM g) AS f"
                   " JOIN urunler u ON u.no = f.no LEFT JOIN s cs ON cs.id = f.cost_at LEFT JOIN s ps ON ps.id = f.price_at"
                   " ORDER BY u.no%2)")
            .arg(firstKnownProductOf(QStringLiteral("g.code")), locked);
    }

    // A cost or price left empty keeps the product's, and its stamp.
    static QString updateSql(const QString &stamp)
    {
        return QStringLiteral(
                   " UPDATE urunler SET gelis = COALESCE(t.cost, urunler.gelis), satis = COALESCE(t.price, urunler.satis),"
                   " satis2 = COALESCE(t.price, urunler.satis2), satis3 = COALESCE(t.price, urunler.satis3),"
                   " stok = COALESCE(urunler.stok, 0) + t.added, STOK2 = COALESCE(urunler.stok, 0) + t.added,"
                   " gelisdamga = CASE WHEN t.cost IS NULL THEN urunler.gelisdamga ELSE %1 END,"
                   " satisdamga = CASE WHEN t.price IS NULL THEN urunler.satisdamga ELSE %1 END,"
                   " satis2damga = CASE WHEN t.price IS NULL THEN urunler.satis2damga ELSE %1 END,"
                   " satis3damga = CASE WHEN t.price IS NULL THEN urunler.satis3damga ELSE %1 END, damga = %1"
                   " FROM t WHERE urunler.no = t.no")
            .arg(stamp);
    }

    QString insertSql() const
    {
        static const QStringList prices{QStringLiteral("satis"), QStringLiteral("satis2"), QStringLiteral("satis3")};
        static const QStringList stocks{QStringLiteral("stok"), QStringLiteral("STOK2")};
        QStringList names;
        QStringList values;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const QString &name = m_columns[i].name;
            const QString value = staged(QStringLiteral("f"), i);
            names << name;
            if (name == QLatin1String("gelis"))
                values << QStringLiteral("COALESCE(cs.c2, %1)").arg(value);
            else if (prices.contains(name))
                values << QStringLiteral("COALESCE(ps.c3, %1)").arg(value);
            else if (stocks.contains(name))
                // What the rows after the first add.
                values << QStringLiteral("%1 + g.added - COALESCE(f.c4, 0)").arg(value);
            else
                values << value;
        }
        return QStringLiteral("INSERT INTO urunler (%1) SELECT %2 FROM g JOIN s f ON f.id = g.first"
                              " LEFT JOIN s cs ON cs.id = g.cost_at AND g.cost_at > g.first"
                              " LEFT JOIN s ps ON ps.id = g.price_at AND g.price_at > g.first"
                              " WHERE NOT EXISTS (SELECT 1 FROM urunler m WHERE m.barkod = g.code) ORDER BY g.first")
            .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }

    QSqlDatabase &m_database;
    const QList<NewColumn> &m_columns;
};

// One row to import: its code and figures, read from the sheet; why it is
// refused, when it is.
struct ImportRow {
    QString code;
    QString name;
    std::optional<Money> cost;
    std::optional<Money> price;
    std::optional<Quantity> quantity;
    QString unit;
    QString group;
    QString refusal;
};

// A figure column of a sheet: its letter and heading.
struct FigureColumn {
    int index;
    QString heading;
};

const QString kCostHeading = QStringLiteral("ALIŞ FİYATI");
const QString kPriceHeading = QStringLiteral("SATIŞ FİYATI");
const QString kStockHeading = QStringLiteral("STOK");
// The refused rows the report names one by one; the rest are counted.
constexpr int kNamedRefusals = 20;
constexpr int kShownCellText = 40;

// The figure of a cell: empty for an empty cell; none, with the row named
// in *refusal, for text that is no figure.
template <typename Figure>
std::optional<Figure> figureOf(const spreadsheet::Sheet &sheet, int row, const FigureColumn &column,
                               std::optional<Figure> (*read)(const QString &), QString *refusal)
{
    const QString text = sheet.text(row, column.index).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<Figure> amount = read(text);
    if (!amount && refusal->isEmpty())
        *refusal = QStringLiteral("Satır %1, %2 (%3): \"%4\"")
                       .arg(row + 1)
                       .arg(column.heading, QChar(u'A' + column.index), trtext::cutToLength(text, kShownCellText));
    return amount;
}

std::optional<Money> priceOf(const spreadsheet::Sheet &sheet, int row, const FigureColumn &column, QString *refusal)
{
    return figureOf(sheet, row, column, &Money::parseRounded, refusal);
}

std::optional<Quantity> stockOf(const spreadsheet::Sheet &sheet, int row, int column, QString *refusal)
{
    return figureOf(sheet, row, {column, kStockHeading}, &Quantity::parseRounded, refusal);
}

// The report's lines on the refused rows.
QString refusalsText(const QStringList &refused)
{
    if (refused.isEmpty())
        return {};
    QString text = QStringLiteral("\nFiyatı ya da stoğu sayı olmadığı için alınmayan satır: %1").arg(refused.size());
    for (const QString &row : refused.mid(0, kNamedRefusals))
        text += QStringLiteral("\n  ") + row;
    if (refused.size() > kNamedRefusals)
        text += QStringLiteral("\n  … ve %1 satır daha").arg(refused.size() - kNamedRefusals);
    return text;
}

using RowReader = std::function<std::optional<ImportRow>(int row)>;

// Staging and writing, told as a share of the sheet's rows.
db::bulk::Progress rowsProgress(const Progress &progress, int rows)
{
    if (!progress)
        return {};
    return [progress, rows](qint64 done, qint64 total) {
        progress(total > 0 ? static_cast<int>(done * rows / total) : rows, rows);
    };
}

// An import as its user started it, in the words of its notice should its
// program end midway.
db::bulk::Change startedImport(const QString &kind, int rows, const QString &name)
{
    return {kind, signin::currentUser().CurrentUserName(),
            QStringLiteral("%1 satırlık %2").arg(trtext::formatNumber(rows, QStringLiteral("#,##0")), name)};
}

// What an import cut short or refused says; `done` says the finished one.
core::Result noPermission()
{
    return core::Result::refused(kNotImported + QLatin1Char(' ') + kNoProductPermission);
}

// Stages the sheet's rows, then writes them in short steps (a sale never
// waits long for the import); the import is whole once staged. `summary`
// tells the finished import's added, updated and skipped rows.
ProductImport runImport(QSqlDatabase database, const QString &kind, const QString &name, int firstRow, int endRow,
                        const RowReader &read, const std::function<QVariantList(const ImportRow &)> &newProduct,
                        const Progress &progress, const QString &summary)
{
    ProductImport result;
    result.rows = std::max(0, endRow - firstRow);
    if (!mayChangeProducts()) {
        result.result = noPermission();
        return result;
    }
    QList<db::bulk::Row> staged;
    staged.reserve(result.rows);
    for (int row = firstRow; row < endRow; ++row) {
        const std::optional<ImportRow> line = read(row);
        if (!line)
            continue;
        if (line->code.isEmpty()) {
            ++result.withoutBarcode;
            continue;
        }
        if (!line->refusal.isEmpty()) {
            result.refused << line->refusal;
            continue;
        }
        staged.append(db::bulk::Row{line->code, number(line->cost), number(line->price), number(line->quantity)}
                      + newProduct(*line));
    }
    ProductWriter writer(database, kind);
    const db::bulk::RangeApplier write = [&writer](QSqlDatabase &db, const db::bulk::StagedRange &range,
                                                   QString *error) { return writer(db, range, error); };
    QString error;
    const db::bulk::Outcome outcome =
        db::bulk::run(database, startedImport(kind, result.rows, name), staged, write,
                      rowsProgress(progress, result.rows), &error, writer.tally.stepEnded());
    result.added = writer.tally.committed().added;
    result.updated = writer.tally.committed().updated;
    result.unfinished = outcome == db::bulk::Outcome::Unfinished;
    if (outcome == db::bulk::Outcome::Done)
        // Fresh statistics, so the first scans after a bulk import use the code index.
        db::analyze(database, {QStringLiteral("urunler")});
    result.result = db::bulk::resultOf(
        outcome, error,
        summary.arg(result.added).arg(result.updated).arg(result.withoutBarcode) + refusalsText(result.refused),
        kNotImported, kUnfinished);
    return result;
}

}  // namespace

std::optional<QString> codeOf(const QString &cellText)
{
    const QString code = cellText.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return code;
}

std::optional<QString> countedCode(const QString &cellText)
{
    const QString code = cellText.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

ProductImport importProducts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress)
{
    const QVariant today = db::toDb(QDate::currentDate());
    const auto read = [&sheet](int row) -> std::optional<ImportRow> {
        if (emptyRow(sheet.rows.at(row)))
            return std::nullopt;
        const auto text = [&sheet, row](int column) { return sheet.text(row, column); };
        ImportRow line{codeOf(text(0)).value_or(QString()), text(1), {}, {}, {}, text(5), text(6), {}};
        line.cost = priceOf(sheet, row, {2, kCostHeading}, &line.refusal);
        line.price = priceOf(sheet, row, {3, kPriceHeading}, &line.refusal);
        line.quantity = stockOf(sheet, row, 4, &line.refusal);
        return line;
    };
    const auto newProduct = [&today](const ImportRow &row) {
        const double price = row.price.value_or(Money()).toDouble();
        const double stock = row.quantity.value_or(Quantity()).toDouble();
        return QVariantList{row.code,
                            trtext::cutToLength(row.name.isEmpty() ? kDefaultName : row.name, kNameLength),
                            row.cost.value_or(Money()).toDouble(),
                            stock,
                            stock,
                            row.unit.isEmpty() ? kUnitPiece : row.unit,
                            row.group.isEmpty() ? kDefaultGroup : row.group,
                            price,
                            price,
                            price,
                            0.0,
                            kDefaultVat,
                            today,
                            today};
    };
    return runImport(database, kProductSheet, QStringLiteral("Excel ürün aktarımı"), 0, sheet.rowCount(), read,
                     newProduct, progress,
                     kProductsImported
                         + QStringLiteral("\nEklenen ürün: %1, stoğu güncellenen ürün: %2, barkodu olmadığı için "
                                          "atlanan satır: %3"));
}

StoreList storeListOf(const spreadsheet::Sheet &sheet)
{
    return sheet.text(kStoreFirstRow, 7).trimmed().isEmpty() ? StoreList::Normal : StoreList::Campaign;
}

ProductImport importStoreList(QSqlDatabase database, const spreadsheet::Sheet &sheet, StoreList kind,
                              const Progress &progress)
{
    const QVariant today = db::toDb(QDate::currentDate());
    const int priceColumn = kind == StoreList::Normal ? 5 : 6;
    const int codeColumn = priceColumn + 1;
    const auto read = [&sheet, priceColumn, codeColumn](int row) -> std::optional<ImportRow> {
        if (emptyRow(sheet.rows.at(row)))
            return std::nullopt;
        // A store list's quantity may be a word ("yok"): no stock.
        ImportRow line{codeOf(sheet.text(row, codeColumn)).value_or(QString()),
                       sheet.text(row, 0), {}, {}, Quantity::parseRounded(sheet.text(row, 3)), {}, {}, {}};
        const std::optional<Money> cost = priceOf(sheet, row, {4, kCostHeading}, &line.refusal);
        if (cost)
            line.cost = cost->scaled(kStoreCostPercent, 100);
        line.price = priceOf(sheet, row, {priceColumn, kPriceHeading}, &line.refusal);
        return line;
    };
    const auto newProduct = [&today](const ImportRow &row) {
        // A product always has a stock, in both columns.
        const double stock = row.quantity.value_or(Quantity()).toDouble();
        return QVariantList{row.code,         trtext::cutToLength(row.name, kNameLength), number(row.cost), stock,
                            stock,                kUnitPiece,            kQuickAddGroup,   number(row.price),
                            number(row.price),    number(row.price),     0.0,              0.0,
                            0.0,                  0.0,                   today,            today};
    };
    // The first six rows and the last one are the list's heading and footer.
    return runImport(database, kStoreSheet, QStringLiteral("mağaza listesi aktarımı"), kStoreFirstRow,
                     sheet.rowCount() - 1, read, newProduct, progress,
                     kStoreListImported
                         + QStringLiteral("\nEklenen ürün: %1, güncellenen ürün: %2, barkodu olmadığı için atlanan "
                                          "satır: %3"));
}

MergedCounts mergeCounts(const spreadsheet::Sheet &sheet)
{
    MergedCounts merged;
    QHash<QString, qsizetype> indexOf;
    QList<std::optional<Quantity>> sums;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        if (emptyRow(sheet.rows.at(row)))
            continue;
        // Any code is looked up, letters and all: only a row without one is
        // left out.
        const std::optional<QString> code = countedCode(sheet.text(row, 0));
        if (!code) {
            ++merged.withoutBarcode;
            continue;
        }
        const QString quantityText = sheet.text(row, 1);
        const std::optional<Quantity> quantity = Quantity::parseRounded(quantityText);
        const auto found = indexOf.constFind(*code);
        if (found == indexOf.constEnd()) {
            indexOf.insert(*code, merged.codes.size());
            merged.codes.append({*code, quantityText, quantity.has_value()});
            sums.append(quantity);
            continue;
        }
        std::optional<Quantity> &sum = sums[*found];
        CountedCode &counted = merged.codes[*found];
        if (sum && quantity) {
            *sum += *quantity;
        } else {
            sum.reset();
            counted.valid = false;
            counted.quantity = quantityText;
        }
    }
    for (qsizetype i = 0; i < merged.codes.size(); ++i) {
        if (sums.at(i))
            merged.codes[i].quantity = sums.at(i)->text();
    }
    return merged;
}

// The finished count's summary.
QString countSummary(const CountImport &counted)
{
    QString text = kCountsImported
                   + QStringLiteral("\nStoğu güncellenen ürün: %1, stokta olmayan barkod: %2")
                         .arg(counted.updated)
                         .arg(counted.unknown.size());
    if (counted.withoutBarcode > 0)
        text += QStringLiteral("\nBarkodu olmadığı için atlanan satır: %1").arg(counted.withoutBarcode);
    if (!counted.badQuantity.isEmpty())
        text += QStringLiteral("\nMiktarı sayı olmadığı için stoğu değişmeyen: %1")
                    .arg(counted.badQuantity.join(QStringLiteral(", ")));
    return text;
}

CountImport importCounts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress)
{
    CountImport result;
    result.rows = sheet.rowCount();
    const MergedCounts merged = mergeCounts(sheet);
    result.kinds = static_cast<int>(merged.codes.size());
    if (!mayChangeProducts()) {
        result.result = noPermission();
        return result;
    }
    QList<db::bulk::Row> staged;
    staged.reserve(merged.codes.size());
    for (const CountedCode &counted : merged.codes)
        staged.append(CountWriter::row(counted.code,
                                       number(counted.valid ? Quantity::parseRounded(counted.quantity) : std::nullopt)));
    CountWriter writer(database);
    const db::bulk::RangeApplier write = [&writer](QSqlDatabase &db, const db::bulk::StagedRange &range,
                                                   QString *error) { return writer(db, range, error); };
    QString error;
    const db::bulk::Outcome outcome =
        db::bulk::run(database, startedImport(kCountSheet, result.rows, QStringLiteral("Excel sayım aktarımı")),
                      staged, write, rowsProgress(progress, result.rows), &error, writer.tally.stepEnded());
    if (outcome != db::bulk::Outcome::NotStaged) {
        result.withoutBarcode = merged.withoutBarcode;
        result.updated = writer.tally.committed().updated;
        result.unknown = writer.tally.committed().unknown;
        result.badQuantity = writer.tally.committed().badQuantity;
    }
    result.unfinished = outcome == db::bulk::Outcome::Unfinished;
    result.result = db::bulk::resultOf(outcome, error, countSummary(result), kNotImported, kUnfinished);
    return result;
}

QList<db::bulk::Finisher> finishers()
{
    return {db::bulk::finisherOf<ProductWriter>(kProductSheet, kProductSheet),
            db::bulk::finisherOf<ProductWriter>(kStoreSheet, kStoreSheet),
            db::bulk::finisherOf<CountWriter>(kCountSheet)};
}

bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop)
{
    return db::bulk::finishPending(database, finishers(), error, stop);
}

}  // namespace products::excelimport
