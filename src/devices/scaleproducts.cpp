/*
 * Loads product rows from urunler into ScaleProduct values for the files written from them. The
 * query is built with an optional unit filter, run once, and copied row by row into a list, which
 * is then sorted again if code order is asked for. A failed query gives no list, which differs
 * from an empty one.
 */
#include "devices/scaleproducts.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace devices::scale {

std::optional<QList<ScaleProduct>> readProducts(const QSqlDatabase &database, Order order, const QStringList &units,
                                                QString *error)
{
    // The column order here must match the value() indexes below.
    QString sql = QStringLiteral("SELECT barkod, urun, satis, a, numara, kdv, sontarih FROM urunler");
    QVariantList values;
    if (!units.isEmpty()) {
        QStringList marks;
        // Two units give "WHERE a IN (?,?)", with the values bound in the same order; an empty
        // list means no filter.
        for (const QString &unit : units) {
            marks << QStringLiteral("?");
            values << unit;
        }
        sql += QStringLiteral(" WHERE a IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    sql += QStringLiteral(" ORDER BY no");
    QSqlQuery query(database);
    // Has to be set before the query runs; the rows are read once, front to back.
    query.setForwardOnly(true);
    if (!db::exec(query, sql, values)) {
        if (error)
            *error = QStringLiteral("Ürünler okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    QList<ScaleProduct> products;
    while (query.next()) {
        ScaleProduct product;
        product.barkod = query.value(0).toString();
        product.urun = query.value(1).toString();
        // 12.5 becomes 12500; a price that cannot be scaled becomes 0 and the product stays in the
        // list.
        product.priceMilli = trtext::scaledInteger(query.value(2).toDouble(), 3).value_or(0);
        product.a = query.value(3).toString();
        product.numara = query.value(4).toString();
        product.kdv = query.value(5).toDouble();
        product.sontarih = db::dateFromDb(query.value(6));
        products << product;
    }
    // Sorted here, so that both engines give the same order whatever their collation.
    if (order == Order::ByCode) {
        // Codes compare as text, so "10" comes before "9"; equal codes keep their order by no.
        std::stable_sort(products.begin(), products.end(), [](const ScaleProduct &a, const ScaleProduct &b) {
            return QStringView(a.barkod).compare(QStringView(b.barkod)) < 0;
        });
    }
    return products;
}

}  // namespace devices::scale
