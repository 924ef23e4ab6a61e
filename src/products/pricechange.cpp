#include "products/pricechange.h"

#include "core/db/database.h"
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
    const struct {
        QString column;
        const QString &text;
        const char *caption;
    } boxes[] = {{QStringLiteral("gelis"), cost, "Alış fiyatı"},
                 {QStringLiteral("satis"), price, "Satış fiyatı"},
                 {QStringLiteral("satis2"), cardPrice, "POS fiyatı"},
                 {QStringLiteral("satis3"), thirdPrice, "3. fiyat"}};
    for (const auto &[column, text, caption] : boxes) {
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<Money> amount = Money::parse(text);
        // What is typed is never rounded or passed over without a word.
        if (!amount)
            return {core::Result::refused(Money::refusal(text, notANumber(QString::fromUtf8(caption))))};
        assignments << column + QStringLiteral(" = ?");
        values << amount->toDouble();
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
