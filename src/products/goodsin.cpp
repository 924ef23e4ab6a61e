#include "products/goodsin.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::goodsin {

namespace {

const QVariant kNoNumber{QMetaType(QMetaType::Double)};

QVariant stored(const std::optional<Money> &amount)
{
    return amount ? QVariant(amount->toDouble()) : kNoNumber;
}

Answer failed(const QString &reason)
{
    return {core::Result::failed(reason, kNotSaved)};
}

// `amount`: the typed amount refused, told why.
Answer refused(Box box, const QString &caption, const QString &amount = {})
{
    return {core::Result::refused(amount.isEmpty() ? notANumber(caption) : Money::refusal(amount, notANumber(caption))),
            box};
}

}  // namespace

std::optional<Found> lookUp(const QSqlDatabase &database, const QString &code)
{
    const std::optional<Product> product = findByBarcode(database, code);
    if (!product || product->barkod != code)
        return std::nullopt;
    return Found{product->no, product->barkod, product->urun, product->stok, product->gelis, product->satis};
}

QString documentNumber(const QDateTime &now)
{
    return trtext::formatDate(now.date()) + now.time().toString(QStringLiteral("HHmm"));
}

Answer save(QSqlDatabase database, const Entry &entry, const QDateTime &now)
{
    if (entry.received.isEmpty())
        return {};
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    const std::optional<Quantity> received = Quantity::parse(entry.received);
    if (!received)
        return refused(Box::Received, QStringLiteral("Gelen ürün adedi"));
    const std::optional<Money> cost = Money::parse(entry.cost);
    if (!cost && !entry.cost.trimmed().isEmpty())
        return refused(Box::Cost, QStringLiteral("Ürün alış fiyatı"), entry.cost);
    const std::optional<Money> price = Money::parse(entry.price);
    if (!price && !entry.price.trimmed().isEmpty())
        return refused(Box::Price, QStringLiteral("Ürün satış fiyatı"), entry.price);

    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failed(database.lastError().text());

    QStringList assignments;
    QVariantList values;
    if (cost) {
        assignments << QStringLiteral("gelis = ?");
        values << cost->toDouble();
    }
    if (price) {
        assignments << QStringLiteral("satis = ?") << QStringLiteral("satis2 = ?") << QStringLiteral("satis3 = ?");
        values << price->toDouble() << price->toDouble() << price->toDouble();
    }
    // SET reads the old stok on both sides: STOK2 gets the new stok.
    const double added = received->toDouble();
    assignments << QStringLiteral("stok = COALESCE(stok, 0) + ?") << QStringLiteral("STOK2 = COALESCE(stok, 0) + ?");
    values << added << added << entry.product.no;
    QSqlQuery update(database);
    QString error;
    if (!db::exec(update, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE no = ?"),
                  values, &error))
        return failed(error);
    if (update.numRowsAffected() == 0)
        return {core::Result::refused(kProductGone)};

    const QVariant today = db::toDb(now.date());
    const QVariant receivedNumber = received->toDouble();
    const QVariant newStock = (entry.product.stok + *received).toDouble();
    if (!db::appendRow(database, QStringLiteral("stokgirilen"),
                       {{QStringLiteral("tarih"), today},
                        {QStringLiteral("alisfiyateski"), entry.product.gelis.toDouble()},
                        {QStringLiteral("alisfiyatyeni"), stored(cost)},
                        {QStringLiteral("satisfiyateski"), entry.product.satis.toDouble()},
                        {QStringLiteral("satisfiyatyeni"), stored(price)},
                        {QStringLiteral("adeteski"), entry.product.stok.toDouble()},
                        {QStringLiteral("adetyeni"), newStock},
                        {QStringLiteral("gelenadet"), entry.received},
                        {QStringLiteral("barkod"), entry.product.barkod},
                        {QStringLiteral("urun"), entry.product.urun.left(kNameLength)}},
                       &error))
        return failed(error);

    const QVariant total = cost ? QVariant((*received * *cost).toDouble()) : kNoNumber;
    if (!db::appendRow(database, QStringLiteral("alislar"),
                       {{QStringLiteral("tarih"), today},
                        {QStringLiteral("fiyat"), stored(cost)},
                        {QStringLiteral("adet"), receivedNumber},
                        {QStringLiteral("alisfiyati"), stored(cost)},
                        {QStringLiteral("gelenstok"), receivedNumber},
                        {QStringLiteral("toplam"), total},
                        {QStringLiteral("barkod"), entry.product.barkod},
                        {QStringLiteral("grub"), QString()},
                        {QStringLiteral("urun"), entry.product.urun.left(kNameLength)},
                        {QStringLiteral("toptanciadi"), QStringLiteral(" ")},
                        {QStringLiteral("toptancikodu"), QStringLiteral(" ")},
                        {QStringLiteral("faturano"), documentNumber(now)}},
                       &error))
        return failed(error);
    if (!transaction.commit(&error))
        return failed(error);
    return {core::Result::done(kSaved)};
}

}  // namespace products::goodsin
