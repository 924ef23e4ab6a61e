#include "products/goodsin.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "products/pricechange.h"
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

constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;

// The typed figure refused, told why.
Answer refused(Box box, typedfigure::Kind kind, const QString &caption, const QString &typed)
{
    return {core::Result::refused(typedfigure::refusal(kind, typed, notANumber(caption), kNotBelowZero)), box};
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
    using typedfigure::Kind;
    const std::optional<Quantity> received = Quantity::parse(entry.received, kNotBelowZero);
    if (!received)
        return refused(Box::Received, Kind::Quantity, QStringLiteral("Gelen ürün adedi"), entry.received);
    const std::optional<Money> cost = Money::parse(entry.cost, kNotBelowZero);
    if (!cost && !entry.cost.trimmed().isEmpty())
        return refused(Box::Cost, Kind::Money, QStringLiteral("Ürün alış fiyatı"), entry.cost);
    const std::optional<Money> price = Money::parse(entry.price, kNotBelowZero);
    if (!price && !entry.price.trimmed().isEmpty())
        return refused(Box::Price, Kind::Money, QStringLiteral("Ürün satış fiyatı"), entry.price);

    // The prices are read, then written.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());

    namespace pricechange = products::pricechange;
    const pricechange::Shown shown{entry.product.gelis, entry.product.satis};
    const QList<pricechange::Box> boxes{pricechange::Box::of(pricechange::Price::Cost, cost, shown),
                                        pricechange::Box::ofSalePrices(price, shown.price)};
    QString error;
    const std::optional<pricechange::Settled> prices =
        pricechange::settle(database, entry.product.no, boxes, shown, &error);
    if (!prices)
        return failed(error);
    if (!prices->found)
        return {core::Result::refused(kProductGone)};
    // SET reads the old stok on both sides: STOK2 gets the new stok.
    const double added = received->toDouble();
    QSqlQuery update(database);
    if (!db::exec(update,
                  QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(stok, 0) + ?"
                                 " WHERE no = ?"),
                  {added, added, entry.product.no}, &error))
        return failed(error);

    const QVariant today = db::toDb(now.date());
    const QVariant receivedNumber = received->toDouble();
    const QVariant newStock = (entry.product.stok + *received).toDouble();
    if (!db::appendRow(database, QStringLiteral("stokgirilen"),
                       {{QStringLiteral("tarih"), today},
                        {QStringLiteral("alisfiyateski"), prices->replaced.cost->toDouble()},
                        {QStringLiteral("alisfiyatyeni"), stored(cost ? prices->now.cost : std::nullopt)},
                        {QStringLiteral("satisfiyateski"), prices->replaced.price->toDouble()},
                        {QStringLiteral("satisfiyatyeni"), stored(price ? prices->now.price : std::nullopt)},
                        {QStringLiteral("adeteski"), entry.product.stok.toDouble()},
                        {QStringLiteral("adetyeni"), newStock},
                        {QStringLiteral("gelenadet"), entry.received},
                        {QStringLiteral("barkod"), entry.product.barkod},
                        {QStringLiteral("urun"), trtext::cutToLength(entry.product.urun, kNameLength)}},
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
                        {QStringLiteral("urun"), trtext::cutToLength(entry.product.urun, kNameLength)},
                        {QStringLiteral("toptanciadi"), QStringLiteral(" ")},
                        {QStringLiteral("toptancikodu"), QStringLiteral(" ")},
                        {QStringLiteral("faturano"), documentNumber(now)}},
                       &error))
        return failed(error);
    if (!transaction.commit(&error))
        return failed(error);
    return {core::Result::done(kSaved), Box::None, pricechange::notice(prices->moved)};
}

}  // namespace products::goodsin
