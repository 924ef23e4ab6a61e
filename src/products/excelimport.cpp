#include "products/excelimport.h"

#include "core/bulkchange.h"
#include "core/database.h"
#include "core/statements.h"
#include "platform/money.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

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

const QString kProductSheet = QStringLiteral("excel-urunler");
const QString kStoreSheet = QStringLiteral("excel-magaza");
const QString kCountSheet = QStringLiteral("excel-sayim");

QVariant number(const QVariant &staged)
{
    return staged.isNull() ? kNoNumber : QVariant(staged.toDouble());
}

const QStringList &insertColumnsOf(const QString &kind)
{
    static const QStringList productSheet{
        QStringLiteral("barkod"), QStringLiteral("urun"),   QStringLiteral("gelis"),  QStringLiteral("stok"),
        QStringLiteral("STOK2"),  QStringLiteral("a"),      QStringLiteral("grub"),   QStringLiteral("satis"),
        QStringLiteral("satis2"), QStringLiteral("satis3"), QStringLiteral("kalankar"), QStringLiteral("kdv"),
        QStringLiteral("kayittarih"), QStringLiteral("sontarih")};
    static const QStringList storeSheet{
        QStringLiteral("barkod"),       QStringLiteral("urun"),         QStringLiteral("gelis"),    QStringLiteral("stok"),
        QStringLiteral("STOK2"),        QStringLiteral("a"),            QStringLiteral("grub"),     QStringLiteral("satis"),
        QStringLiteral("satis2"),       QStringLiteral("satis3"),       QStringLiteral("satistoplami"),
        QStringLiteral("gelistoplami"), QStringLiteral("kalankar"),     QStringLiteral("kdv"),
        QStringLiteral("kayittarih"),   QStringLiteral("sontarih")};
    return kind == kStoreSheet ? storeSheet : productSheet;
}

QString firstByCode(const QSqlDatabase &database)
{
    return db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no FROM urunler WHERE barkod = ?"),
                                                QStringLiteral("no"));
}

// The key of the first product with the code; 0 when none; -1 on failure.
qint64 findProduct(QSqlQuery &find, const QString &code)
{
    find.addBindValue(code);
    if (!find.exec())
        return -1;
    const qint64 no = find.next() ? find.value(0).toLongLong() : 0;
    find.finish();
    return no;
}

// Writes one staged product row: code, cost, price and quantity, then the
// values of a new product. A known code takes the cost and price and adds
// the quantity to its stock; a new one becomes a product. The statements
// are prepared once for the connection.
class ProductWriter {
public:
    ProductWriter(QSqlDatabase &database, const QString &kind)
        : m_database(database), m_kind(kind), m_find(database), m_update(database), m_insert(database)
    {
    }

    struct Counts {
        int added = 0;
        int updated = 0;
    };
    db::bulk::Tally<Counts> tally;

    bool operator()(QSqlDatabase &, const db::bulk::Row &row, QString *error)
    {
        if (!m_prepared && !prepare())
            return fail(error);
        const qint64 no = findProduct(m_find, row.value(0).toString());
        if (no < 0)
            return fail(error);
        if (no > 0) {
            const QVariant price = number(row.value(2));
            const double quantity = row.value(3).isNull() ? 0.0 : row.value(3).toDouble();
            for (const QVariant &value : {number(row.value(1)), price, price, price, QVariant(quantity),
                                          QVariant(quantity), QVariant(no)})
                m_update.addBindValue(value);
            if (!m_update.exec())
                return fail(error);
            ++tally.now().updated;
            return true;
        }
        for (qsizetype i = kValuesFrom; i < row.size(); ++i)
            m_insert.addBindValue(row.at(i).isNull() ? kNoNumber : row.at(i));
        if (!m_insert.exec())
            return fail(error);
        ++tally.now().added;
        return true;
    }

private:
    static constexpr qsizetype kValuesFrom = 4;

    bool prepare()
    {
        m_prepared = m_find.prepare(firstByCode(m_database))
                     && m_update.prepare(QStringLiteral(
                         "UPDATE urunler SET gelis = COALESCE(?, gelis), satis = COALESCE(?, satis),"
                         " satis2 = COALESCE(?, satis2), satis3 = COALESCE(?, satis3),"
                         " stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(stok, 0) + ? WHERE no = ?"))
                     && db::prepareInsert(m_insert, QStringLiteral("urunler"), insertColumnsOf(m_kind));
        return m_prepared;
    }

    bool fail(QString *error) const
    {
        for (const QSqlQuery *query : {&m_find, &m_update, &m_insert}) {
            if (query->lastError().isValid()) {
                *error = query->lastError().text();
                return false;
            }
        }
        *error = QStringLiteral("urunler tablosuna yazılamadı.");
        return false;
    }

    QSqlDatabase &m_database;
    QString m_kind;
    QSqlQuery m_find;
    QSqlQuery m_update;
    QSqlQuery m_insert;
    bool m_prepared = false;
};

// Writes one staged count row (code, the quantity text, whether it is one)
// over the stock of the first product with the code.
class CountWriter {
public:
    explicit CountWriter(QSqlDatabase &database) : m_database(database), m_find(database), m_update(database) {}

    struct Counts {
        int updated = 0;
        QStringList unknown;
        QStringList badQuantity;
    };
    db::bulk::Tally<Counts> tally;

    bool operator()(QSqlDatabase &, const db::bulk::Row &row, QString *error)
    {
        if (!m_prepared)
            m_prepared = m_find.prepare(firstByCode(m_database))
                         && m_update.prepare(QStringLiteral("UPDATE urunler SET stok = ?, STOK2 = ? WHERE no = ?"));
        const QString code = row.value(0).toString();
        const qint64 no = m_prepared ? findProduct(m_find, code) : -1;
        if (no < 0)
            return fail(error);
        if (no == 0) {
            tally.now().unknown << code;
            return true;
        }
        const std::optional<Quantity> quantity =
            row.value(2).toDouble() != 0 ? Quantity::parse(row.value(1).toString()) : std::nullopt;
        if (!quantity) {
            tally.now().badQuantity << code;
            return true;
        }
        for (const QVariant &value : {QVariant(quantity->toDouble()), QVariant(quantity->toDouble()), QVariant(no)})
            m_update.addBindValue(value);
        if (!m_update.exec())
            return fail(error);
        ++tally.now().updated;
        return true;
    }

private:
    bool fail(QString *error) const
    {
        const QSqlError failure = m_update.lastError().isValid() ? m_update.lastError() : m_find.lastError();
        *error = failure.isValid() ? failure.text() : QStringLiteral("urunler tablosuna yazılamadı.");
        return false;
    }

    QSqlDatabase &m_database;
    QSqlQuery m_find;
    QSqlQuery m_update;
    bool m_prepared = false;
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
                       .arg(column.heading, QChar(u'A' + column.index), text.left(kShownCellText));
    return amount;
}

std::optional<Money> priceOf(const spreadsheet::Sheet &sheet, int row, const FigureColumn &column, QString *refusal)
{
    return figureOf(sheet, row, column, &Money::parseRounded, refusal);
}

std::optional<Quantity> stockOf(const spreadsheet::Sheet &sheet, int row, int column, QString *refusal)
{
    return figureOf(sheet, row, {column, kStockHeading}, &Quantity::parse, refusal);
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

// What an import cut short or refused says; `done` says the finished one.
core::Result noPermission()
{
    return core::Result::refused(kNotImported + QLatin1Char(' ') + kNoProductPermission);
}

// Stages the sheet's rows, then writes them in short steps (a sale never
// waits long for the import); the import is whole once staged. `summary`
// tells the finished import's added, updated and skipped rows.
ProductImport runImport(QSqlDatabase database, const QString &kind, int firstRow, int endRow, const RowReader &read,
                        const std::function<QVariantList(const ImportRow &)> &newProduct, const Progress &progress,
                        const QString &summary)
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
    const auto write = [&writer](QSqlDatabase &db, const db::bulk::Row &row, QString *error) {
        return writer(db, row, error);
    };
    QString error;
    const db::bulk::Outcome outcome = db::bulk::run(database, kind, staged, write, rowsProgress(progress, result.rows),
                                                    &error, writer.tally.stepEnded());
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
                            (row.name.isEmpty() ? kDefaultName : row.name).left(kNameLength),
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
    return runImport(database, kProductSheet, 0, sheet.rowCount(), read, newProduct, progress,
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
                       sheet.text(row, 0), {}, {}, Quantity::parse(sheet.text(row, 3)), {}, {}, {}};
        const std::optional<Money> cost = priceOf(sheet, row, {4, kCostHeading}, &line.refusal);
        if (cost)
            line.cost = cost->scaled(kStoreCostPercent, 100);
        line.price = priceOf(sheet, row, {priceColumn, kPriceHeading}, &line.refusal);
        return line;
    };
    const auto newProduct = [&today](const ImportRow &row) {
        // A product always has a stock, in both columns.
        const double stock = row.quantity.value_or(Quantity()).toDouble();
        return QVariantList{row.code,         row.name.left(kNameLength), number(row.cost), stock,
                            stock,                kUnitPiece,            kQuickAddGroup,   number(row.price),
                            number(row.price),    number(row.price),     0.0,              0.0,
                            0.0,                  0.0,                   today,            today};
    };
    // The first six rows and the last one are the list's heading and footer.
    return runImport(database, kStoreSheet, kStoreFirstRow, sheet.rowCount() - 1, read, newProduct, progress,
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
        const std::optional<Quantity> quantity = Quantity::parse(quantityText);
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
        staged.append({counted.code, counted.quantity, counted.valid ? 1.0 : 0.0});
    CountWriter writer(database);
    const auto write = [&writer](QSqlDatabase &db, const db::bulk::Row &row, QString *error) {
        return writer(db, row, error);
    };
    QString error;
    const db::bulk::Outcome outcome = db::bulk::run(database, kCountSheet, staged, write,
                                                    rowsProgress(progress, result.rows), &error,
                                                    writer.tally.stepEnded());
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
            db::bulk::finisherOf<ProductWriter>(kStoreSheet, kStoreSheet), db::bulk::finisherOf<CountWriter>(kCountSheet)};
}

bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop)
{
    return db::bulk::finishPending(database, finishers(), error, stop);
}

}  // namespace products::excelimport
