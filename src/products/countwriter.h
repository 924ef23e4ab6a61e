#pragma once

#include "core/db/bulkchange.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace products {

// Writes a range of staged counts (code, counted quantity, and the
// product's key where the count names it) over `stok` and `STOK2`: of the
// product with the key, or without one of the first product with the code.
// A few statements for the whole range, the products' rows locked in the
// order of their keys. What it leaves as it is, in count order, is counted
// by its code: a product that is not there (unknown), or a count that is
// no number (badQuantity). Shared by the count screens and the count sheet
// import.
class CountWriter {
public:
    explicit CountWriter(QSqlDatabase &database) : m_database(database) {}

    struct Counts {
        int updated = 0;
        QStringList unknown;
        QStringList badQuantity;
    };
    db::bulk::Tally<Counts> tally;

    bool operator()(QSqlDatabase &, const db::bulk::StagedRange &range, QString *error);

    // A staged row; no key: the first product with the code; no quantity:
    // left as it is.
    static db::bulk::Row row(const QString &code, const QVariant &counted, const QVariant &key = {});

private:
    QSqlDatabase &m_database;
};

}  // namespace products
