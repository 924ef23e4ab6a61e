#include "products/excelimport.h"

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

constexpr int kProgressStep = 200;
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

bool emptyRow(const spreadsheet::Row &row)
{
    for (const QVariant &cell : row) {
        if (!spreadsheet::Sheet::cellText(cell).trimmed().isEmpty())
            return false;
    }
    return true;
}

void report(const Progress &progress, int done, int total)
{
    if (progress && (done % kProgressStep == 0 || done == total))
        progress(done, total);
}

// The statements an import runs for each row, prepared once.
class ProductWriter {
public:
    explicit ProductWriter(QSqlDatabase &database) : m_find(database), m_update(database), m_insert(database) {}

    bool prepare(const QString &findSql, const QStringList &insertColumns)
    {
        return m_find.prepare(findSql)
               && m_update.prepare(QStringLiteral(
                   "UPDATE urunler SET gelis = COALESCE(?, gelis), satis = COALESCE(?, satis),"
                   " satis2 = COALESCE(?, satis2), satis3 = COALESCE(?, satis3),"
                   " stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(stok, 0) + ? WHERE no = ?"))
               && db::prepareInsert(m_insert, QStringLiteral("urunler"), insertColumns);
    }

    // The key of the first product with the code; 0 when none; -1 on failure.
    qint64 find(const QString &code)
    {
        m_find.addBindValue(code);
        if (!m_find.exec())
            return -1;
        const qint64 no = m_find.next() ? m_find.value(0).toLongLong() : 0;
        m_find.finish();
        return no;
    }

    bool update(qint64 no, const std::optional<Money> &cost, const std::optional<Money> &price,
                const std::optional<Quantity> &quantity)
    {
        const double added = quantity ? quantity->toDouble() : 0.0;
        for (const QVariant &value : {number(cost), number(price), number(price), number(price), QVariant(added),
                                      QVariant(added), QVariant(no)})
            m_update.addBindValue(value);
        return m_update.exec();
    }

    bool insert(const QVariantList &values)
    {
        for (const QVariant &value : values)
            m_insert.addBindValue(value);
        return m_insert.exec();
    }

    QString error() const
    {
        for (const QSqlQuery *query : {&m_find, &m_update, &m_insert}) {
            if (query->lastError().isValid())
                return query->lastError().text();
        }
        return {};
    }

private:
    QSqlQuery m_find;
    QSqlQuery m_update;
    QSqlQuery m_insert;
};

QString firstByCode(const QSqlDatabase &database)
{
    return db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no FROM urunler WHERE barkod = ?"),
                                                QStringLiteral("no"));
}

// One row to import: its code and figures, read from the sheet.
struct ImportRow {
    QString code;
    QString name;
    std::optional<Money> cost;
    std::optional<Money> price;
    std::optional<Quantity> quantity;
    QString unit;
    QString group;
};

using RowReader = std::function<std::optional<ImportRow>(int row)>;

ProductImport runImport(QSqlDatabase database, int firstRow, int endRow, const RowReader &read,
                        const QStringList &insertColumns,
                        const std::function<QVariantList(const ImportRow &)> &newProduct, const Progress &progress)
{
    ProductImport result;
    result.rows = std::max(0, endRow - firstRow);
    const auto failed = [&result](const QString &reason) {
        ProductImport failure;
        failure.rows = result.rows;
        failure.error = reason;
        return failure;
    };
    if (!mayChangeProducts())
        return failed(kNoProductPermission);
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failed(database.lastError().text());
    ProductWriter writer(database);
    if (!writer.prepare(firstByCode(database), insertColumns))
        return failed(writer.error());
    for (int row = firstRow; row < endRow; ++row) {
        report(progress, row - firstRow, result.rows);
        const std::optional<ImportRow> line = read(row);
        if (!line)
            continue;
        if (line->code.isEmpty()) {
            ++result.withoutBarcode;
            continue;
        }
        const qint64 no = writer.find(line->code);
        if (no < 0)
            return failed(writer.error());
        const bool written = no > 0 ? writer.update(no, line->cost, line->price, line->quantity)
                                    : writer.insert(newProduct(*line));
        if (!written)
            return failed(writer.error());
        ++(no > 0 ? result.updated : result.added);
    }
    report(progress, result.rows, result.rows);
    if (!transaction.commit())
        return failed(database.lastError().text());
    // Fresh statistics, so the first scans after a bulk import use the code index.
    db::analyze(database, {QStringLiteral("urunler")});
    result.ok = true;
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

QString ProductImport::message() const
{
    if (!ok)
        return kNotImported + error;
    return kProductsImported
           + QStringLiteral("\nEklenen ürün: %1, stoğu güncellenen ürün: %2, barkodu olmadığı için atlanan satır: %3")
                 .arg(added)
                 .arg(updated)
                 .arg(withoutBarcode);
}

ProductImport importProducts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress)
{
    const QVariant today = db::toDb(QDate::currentDate());
    const auto read = [&sheet](int row) -> std::optional<ImportRow> {
        if (emptyRow(sheet.rows.at(row)))
            return std::nullopt;
        const auto text = [&sheet, row](int column) { return sheet.text(row, column); };
        return ImportRow{codeOf(text(0)).value_or(QString()),
                         text(1),
                         Money::parse(text(2)),
                         Money::parse(text(3)),
                         Quantity::parse(text(4)),
                         text(5),
                         text(6)};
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
    return runImport(database, 0, sheet.rowCount(), read,
                     {QStringLiteral("barkod"), QStringLiteral("urun"), QStringLiteral("gelis"), QStringLiteral("stok"),
                      QStringLiteral("STOK2"), QStringLiteral("a"), QStringLiteral("grub"), QStringLiteral("satis"),
                      QStringLiteral("satis2"), QStringLiteral("satis3"), QStringLiteral("kalankar"),
                      QStringLiteral("kdv"), QStringLiteral("kayittarih"), QStringLiteral("sontarih")},
                     newProduct, progress);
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
        const std::optional<Money> cost = Money::parse(sheet.text(row, 4));
        return ImportRow{codeOf(sheet.text(row, codeColumn)).value_or(QString()),
                         sheet.text(row, 0),
                         cost ? std::optional<Money>(cost->scaled(kStoreCostPercent, 100)) : std::nullopt,
                         Money::parse(sheet.text(row, priceColumn)),
                         Quantity::parse(sheet.text(row, 3)),
                         QString(),
                         QString()};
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
    return runImport(database, kStoreFirstRow, sheet.rowCount() - 1, read,
                     {QStringLiteral("barkod"), QStringLiteral("urun"), QStringLiteral("gelis"), QStringLiteral("stok"),
                      QStringLiteral("STOK2"), QStringLiteral("a"), QStringLiteral("grub"), QStringLiteral("satis"),
                      QStringLiteral("satis2"), QStringLiteral("satis3"), QStringLiteral("satistoplami"),
                      QStringLiteral("gelistoplami"), QStringLiteral("kalankar"), QStringLiteral("kdv"),
                      QStringLiteral("kayittarih"), QStringLiteral("sontarih")},
                     newProduct, progress);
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

QString CountImport::message() const
{
    if (!ok)
        return kNotImported + error;
    QString text = kCountsImported
                   + QStringLiteral("\nStoğu güncellenen ürün: %1, stokta olmayan barkod: %2").arg(updated).arg(unknown.size());
    if (withoutBarcode > 0)
        text += QStringLiteral("\nBarkodu olmadığı için atlanan satır: %1").arg(withoutBarcode);
    if (!badQuantity.isEmpty())
        text += QStringLiteral("\nMiktarı sayı olmadığı için stoğu değişmeyen: %1").arg(badQuantity.join(QStringLiteral(", ")));
    return text;
}

CountImport importCounts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress)
{
    CountImport result;
    result.rows = sheet.rowCount();
    const MergedCounts merged = mergeCounts(sheet);
    result.kinds = static_cast<int>(merged.codes.size());
    result.withoutBarcode = merged.withoutBarcode;
    const auto failed = [&result](const QString &reason) {
        CountImport failure;
        failure.rows = result.rows;
        failure.kinds = result.kinds;
        failure.error = reason;
        return failure;
    };
    if (!mayChangeProducts())
        return failed(kNoProductPermission);
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failed(database.lastError().text());
    QSqlQuery find(database);
    QSqlQuery update(database);
    if (!find.prepare(firstByCode(database)))
        return failed(find.lastError().text());
    if (!update.prepare(QStringLiteral("UPDATE urunler SET stok = ?, STOK2 = ? WHERE no = ?")))
        return failed(update.lastError().text());
    for (int i = 0; i < result.kinds; ++i) {
        report(progress, i, result.kinds);
        const CountedCode &counted = merged.codes.at(i);
        find.addBindValue(counted.code);
        if (!find.exec())
            return failed(find.lastError().text());
        const qint64 no = find.next() ? find.value(0).toLongLong() : 0;
        find.finish();
        if (no == 0) {
            result.unknown << counted.code;
            continue;
        }
        const std::optional<Quantity> quantity = counted.valid ? Quantity::parse(counted.quantity) : std::nullopt;
        if (!quantity) {
            result.badQuantity << counted.code;
            continue;
        }
        update.addBindValue(quantity->toDouble());
        update.addBindValue(quantity->toDouble());
        update.addBindValue(no);
        if (!update.exec())
            return failed(update.lastError().text());
        ++result.updated;
    }
    report(progress, result.kinds, result.kinds);
    if (!transaction.commit())
        return failed(database.lastError().text());
    result.ok = true;
    return result;
}

}  // namespace products::excelimport
