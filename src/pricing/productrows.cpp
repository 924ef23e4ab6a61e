/*
 * Looks products up by barcode in bulk and builds the statement for the product list.
 * findFirstProducts and findFirstKeys differ only in the columns they name and the value they make
 * of a row; both hand these to readFirstOfEachCode, which cleans the codes, runs one query and
 * settles duplicates. Results are added to the caller's hash under the trimmed code, so entries
 * already there count as answered.
 */
#include "pricing/productrows.h"

#include "core/db/rowreader.h"
#include "core/db/statements.h"
#include "core/db/writestamp.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace pricing {

namespace {

QString textOf(const db::Cell &cell)
{
    return QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size())).trimmed();
}

Money moneyOf(const db::Cell &cell)
{
    // The cell's type tells which member holds the number: an integer cell is widened to double,
    // any other is read from real.
    return Money::fromStored(cell.type == db::Cell::Type::Integer ? double(cell.integer) : cell.real);
}

// Reads `columns` (after no and barkod) of the first product of each code:
// `make` turns a row into the value kept, whose `no` is the product's key.
// Read straight from the engine: a price write over the whole list asks for
// every product at once.
template <typename Value, typename Make>
bool readFirstOfEachCode(const QSqlDatabase &database, const QStringList &codes, const QString &columns,
                         QHash<QString, Value> *found, const Make &make, QString *error)
{
    QList<QVariantList> rows;
    QSet<QString> asked;
    for (const QString &code : codes) {
        const QString trimmed = code.trimmed();
        // Blank codes, repeats and codes the caller's hash already holds are left out, so " 123 "
        // and "123" are asked for once.
        if (!trimmed.isEmpty() && !found->contains(trimmed) && !asked.contains(trimmed)) {
            asked.insert(trimmed);
            rows.append(QVariantList{trimmed});
        }
    }
    // Nothing left to ask is a success that leaves *found as it was.
    if (rows.isEmpty())
        return true;
    // Every code in one statement, through the index of the codes.
    const db::RowSource source = db::rowSource(database, QStringLiteral("k"), {QStringLiteral("TEXT")}, rows);
    // `no` and `barkod` take cells 0 and 1, so the caller's own columns start at cell 2 in `make`.
    db::RowReader read(database,
                       QStringLiteral("SELECT no, barkod, %1 FROM urunler WHERE barkod IN (SELECT column1 FROM %2)")
                           .arg(columns, source.sql),
                       source.values);
    found->reserve(found->size() + rows.size());
    while (read.next()) {
        // The oldest row of a code stored twice.
        const QString code = textOf(read.cell(1));
        const qint64 no = read.cell(0).integer;
        // The statement sets no order, so the keys decide: after row 3 a row 7 is skipped, while
        // after row 7 a row 3 replaces it.
        if (const auto seen = found->constFind(code); seen != found->cend() && seen->no < no)
            continue;
        found->insert(code, make(no, code, read));
    }
    // next() ends the loop on a failure as well as after the last row; only failed() tells them
    // apart. Rows read before a failure stay in *found.
    if (!read.failed())
        return true;
    *error = db::failureReason(read.error());
    return false;
}

}  // namespace

bool findFirstProducts(const QSqlDatabase &database, const QStringList &codes, QHash<QString, ProductPrices> *found,
                       QString *error)
{
    return readFirstOfEachCode(
        database, codes,
        QStringLiteral("urun, grub, satis, satis2, satis3, gelis, %1, %2")
            .arg(db::stamp::of(QStringLiteral("satis")), db::stamp::of(QStringLiteral("gelis"))),
        found,
        [](qint64 no, const QString &code, const db::RowReader &read) {
            // Filled by position: cells 2 to 9 follow the column list above and the values follow
            // the member order of ProductPrices, so all three must change together.
            return ProductPrices{no,
                                 code,
                                 textOf(read.cell(2)),
                                 textOf(read.cell(3)),
                                 moneyOf(read.cell(4)),
                                 moneyOf(read.cell(5)),
                                 moneyOf(read.cell(6)),
                                 moneyOf(read.cell(7)),
                                 read.cell(8).integer,
                                 read.cell(9).integer};
        },
        error);
}

bool findFirstKeys(const QSqlDatabase &database, const QStringList &codes, PriceMode mode,
                   QHash<QString, ProductKey> *found, QString *error)
{
    // The price column and its stamp become cells 2 and 3.
    return readFirstOfEachCode(
        database, codes, priceColumn(mode) + QStringLiteral(", ") + db::stamp::of(priceColumn(mode)), found,
        [](qint64 no, const QString &, const db::RowReader &read) {
            return ProductKey{no, moneyOf(read.cell(2)), read.cell(3).integer};
        },
        error);
}

QString productListStatement(PriceMode mode)
{
    // The alias gives the price the same field name in both modes, so readers of the list need not
    // know which column it came from.
    return QStringLiteral("SELECT barkod, urun, grub, %1 AS fiyat FROM urunler ORDER BY no").arg(priceColumn(mode));
}

}  // namespace pricing
