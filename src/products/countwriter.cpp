/*
 * Writes a range of staged counts over the stock columns with two statements that share one WITH
 * head, which finds the product key of each count. The first statement reads the counts that
 * cannot be written into the tally, the second updates the products of the others.
 */
#include "products/countwriter.h"

#include "core/db/statements.h"

namespace products {

bool CountWriter::operator()(QSqlDatabase &, const db::bulk::StagedRange &range, QString *error)
{
    const db::Bound staged = db::bulk::stagedRows(
        m_database, range, {QStringLiteral("TEXT"), QStringLiteral("DOUBLE PRECISION"), QStringLiteral("INTEGER")});
    // The product of each count: by its key, or the first (the smallest
    // key) with its code, found through the index of the codes.
    const QString head = QStringLiteral("WITH s AS (%1), f AS (SELECT s.id, s.c1, s.c2, CASE WHEN s.c3 IS NULL"
                                        " THEN (SELECT MIN(m.no) FROM urunler m WHERE m.barkod = s.c1)"
                                        " ELSE (SELECT m.no FROM urunler m WHERE m.no = s.c3) END AS no FROM s) ")
                             .arg(staged.sql);
    // A key that matches no product leaves `no` null: the code is not tried in its place.
    db::Statement passed(m_database,
                         head + QStringLiteral("SELECT c1, no FROM f WHERE no IS NULL OR c2 IS NULL ORDER BY id"));
    if (!passed.exec(staged.values, error))
        return false;
    // Column 1 is the product's key, so a count lacking both product and quantity is listed once,
    // as unknown.
    while (passed.query().next())
        (passed.query().isNull(1) ? tally.now().unknown : tally.now().badQuantity)
            << passed.query().value(0).toString();
    db::Statement update(m_database,
                         head
                             + QStringLiteral(", t AS (SELECT u.no, f.c2 AS counted FROM f JOIN urunler u ON u.no = f.no"
                                              " WHERE f.c2 IS NOT NULL ORDER BY u.no%1)"
                                              " UPDATE urunler SET stok = t.counted, STOK2 = t.counted FROM t"
                                              " WHERE urunler.no = t.no")
                                   .arg(db::bulk::lockedInKeyOrder(m_database, range, QStringLiteral("u"))));
    if (!update.exec(staged.values, error))
        return false;
    // Qt gives -1 when the number of rows is not known; that must not lower the tally.
    tally.now().updated += std::max(0, update.query().numRowsAffected());
    return true;
}

db::bulk::Row CountWriter::row(const QString &code, const QVariant &counted, const QVariant &key)
{
    // The order is that of the types given to stagedRows(): c1 code, c2 quantity, c3 key.
    return {code, counted, key};
}

}  // namespace products
