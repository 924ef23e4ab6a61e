#include "pricing/productrows.h"

#include "core/statements.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace pricing {

bool findFirstProducts(const QSqlDatabase &database, const QStringList &codes, QHash<QString, ProductPrices> *found,
                       QString *error)
{
    QStringList wanted;
    QSet<QString> asked;
    for (const QString &code : codes) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty() && !found->contains(trimmed) && !asked.contains(trimmed)) {
            asked.insert(trimmed);
            wanted.append(trimmed);
        }
    }
    if (wanted.isEmpty())
        return true;
    QList<QVariantList> rows;
    for (const QString &code : std::as_const(wanted))
        rows.append(QVariantList{code});
    // Every code in one statement: kept prepared, it reads the rows of a long
    // list through the index of the codes in one go.
    const db::RowSource source = db::rowSource(database, QStringLiteral("k"), {QStringLiteral("TEXT")}, rows);
    db::Statement statement(database, QStringLiteral("SELECT no, barkod, urun, grub, satis, satis2, satis3, gelis"
                                                     " FROM urunler WHERE barkod IN (SELECT column1 FROM %1)")
                                          .arg(source.sql));
    QSqlQuery &query = statement.query();
    if (!statement.exec(source.values)) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        // The oldest row of a code stored twice.
        const QString code = query.value(1).toString().trimmed();
        if (const auto seen = found->constFind(code); seen != found->cend() && seen->no < query.value(0).toLongLong())
            continue;
        found->insert(code, {query.value(0).toLongLong(), code, query.value(2).toString().trimmed(),
                             query.value(3).toString().trimmed(), Money::fromStored(query.value(4).toDouble()),
                             Money::fromStored(query.value(5).toDouble()), Money::fromStored(query.value(6).toDouble()),
                             Money::fromStored(query.value(7).toDouble())});
    }
    return true;
}

QString productListStatement(PriceMode mode)
{
    return QStringLiteral("SELECT barkod, urun, grub, %1 AS fiyat FROM urunler ORDER BY no").arg(priceColumn(mode));
}

}  // namespace pricing
