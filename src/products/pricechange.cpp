#include "products/pricechange.h"

#include "core/database.h"
#include "platform/money.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlQuery>
#include <QStringList>

namespace products::pricechange {

Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice)
{
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    const std::optional<Product> product = findByBarcode(database, code);
    if (!product)
        return {core::Result::done(), false};
    QStringList assignments;
    QVariantList values;
    for (const auto &[column, text] : {std::pair{QStringLiteral("gelis"), cost}, std::pair{QStringLiteral("satis"), price},
                                       std::pair{QStringLiteral("satis2"), cardPrice},
                                       std::pair{QStringLiteral("satis3"), thirdPrice}}) {
        if (const std::optional<Money> amount = Money::parse(text)) {
            assignments << column + QStringLiteral(" = ?");
            values << amount->toDouble();
        }
    }
    if (assignments.isEmpty())
        return {};
    values << product->no;
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                             + QStringLiteral(" WHERE no = ?"), values, &error))
        return {core::Result::failed(error, kNotSaved)};
    return {};
}

}  // namespace products::pricechange
