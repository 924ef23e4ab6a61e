/*
 * Books a delivery of goods for one product. lookUp takes a snapshot of the product and the prices
 * shown with it; save checks the typed figures against that snapshot, then queues a log row, the
 * stock, the prices and a purchase row in one batch and commits them together. The snapshot
 * travels in the Entry, so a save relies on an earlier look-up.
 */
#include "products/goodsin.h"

#include "core/db/database.h"
#include "core/db/writebatch.h"
#include "platform/turkishtext.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::goodsin {

namespace {

// A null that still carries the type double, so an absent figure is stored as NULL and not as 0.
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
    // The match must be exact, letter case included: a product found under a code that differs
    // from the one asked for counts as not found.
    if (!product || product->barkod != code)
        return std::nullopt;
    using pricechange::Price;
    return Found{product->no,    product->barkod, product->urun, product->stok,
                 product->gelis, product->satis,
                 pricechange::Shown::of(*product, {Price::Cost, Price::Sale, Price::Card, Price::Third})};
}

QString documentNumber(const QDateTime &now)
{
    // Seconds are left out: 14:07:05 and 14:07:50 both end in 1407, so receipts of one minute
    // share a number.
    return trtext::formatDate(now.date()) + now.time().toString(QStringLiteral("HHmm"));
}

Answer save(QSqlDatabase database, const Entry &entry, const QDateTime &now)
{
    // Only a truly empty box ends here; one holding just spaces goes on to the parse.
    if (entry.received.isEmpty())
        return {};
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    using typedfigure::Kind;
    const std::optional<Quantity> received = Quantity::parse(entry.received, kNotBelowZero);
    if (!received)
        return refused(Box::Received, Kind::Quantity, QStringLiteral("Gelen ürün adedi"), entry.received);
    const std::optional<Money> cost = Money::parse(entry.cost, kNotBelowZero);
    // The parse gives none for empty and for unreadable text alike; only the second is refused, as
    // an empty price is allowed.
    if (!cost && !entry.cost.trimmed().isEmpty())
        return refused(Box::Cost, Kind::Money, QStringLiteral("Ürün alış fiyatı"), entry.cost);
    const std::optional<Money> price = Money::parse(entry.price, kNotBelowZero);
    if (!price && !entry.price.trimmed().isEmpty())
        return refused(Box::Price, Kind::Money, QStringLiteral("Ürün satış fiyatı"), entry.price);

    namespace pricechange = products::pricechange;
    using pricechange::Price;
    const pricechange::Shown &shown = entry.product.prices;
    // One round trip on the server: the prices read under the write's
    // lock, the log and the purchase line written from the product's row
    // (a product removed meanwhile gets none), the stock and prices, the
    // commit.
    db::WriteBatch batch(database, QString());
    pricechange::Settling prices(batch, entry.product.no,
                                 {pricechange::Box::of(Price::Cost, cost, shown),
                                  pricechange::Box::ofSalePrices(price, shown[Price::Sale])},
                                 shown);
    // The log's new price: the one written, else the stored one; none
    // where its box was left empty.
    QVariantList values;
    // Returns SQL for the log's column and, when that is a placeholder, appends its value. With a
    // stored cost of 10, a written 12.5 gives "?" and binds 12.5; a typed cost that is not written
    // gives the column itself.
    const auto priceAfter = [&](Price which, const std::optional<Money> &typed, const QString &column) {
        if (!typed)
            return QStringLiteral("CAST(NULL AS DOUBLE PRECISION)");
        const std::optional<Money> written = prices.writes(which);
        if (!written)
            return column;
        values << written->toDouble();
        return QStringLiteral("?");
    };
    // Cost before price, and both before the values below: placeholders are filled by position,
    // and these two stand first in the SELECT.
    const QString newCost = priceAfter(Price::Cost, cost, QStringLiteral("COALESCE(gelis, 0)"));
    const QString newPrice = priceAfter(Price::Sale, price, QStringLiteral("COALESCE(satis, 0)"));
    const QVariant today = db::toDb(now.date());
    // Added to the stored stock, not to the snapshot's, so a sale made since the look-up still
    // counts.
    const double added = received->toDouble();
    values << today << entry.product.stok.toDouble() << (entry.product.stok + *received).toDouble() << entry.received
           << entry.product.barkod << trtext::cutToLength(entry.product.urun, kNameLength) << entry.product.no;
    // 3 pieces at 12.5 give 37.5; without a typed cost the total is NULL.
    const QVariant total = cost ? QVariant((*received * *cost).toDouble()) : kNoNumber;
    // The log goes before the price write because it reads the old gelis and satis from the row.
    const bool queued =
        batch.add(QStringLiteral("INSERT INTO stokgirilen (alisfiyatyeni, satisfiyatyeni, tarih, alisfiyateski,"
                                 " satisfiyateski, adeteski, adetyeni, gelenadet, barkod, urun)"
                                 " SELECT %1, %2, ?, COALESCE(gelis, 0), COALESCE(satis, 0), ?, ?, ?, ?, ? FROM urunler"
                                 " WHERE no = ?")
                      .arg(newCost, newPrice),
                  values)
        // SET reads the old stok on both sides: STOK2 gets the new stok.
        && batch.add(QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) + ?, STOK2 = COALESCE(stok, 0) + ?"
                                    " WHERE no = ?"),
                     {added, added, entry.product.no})
        && prices.write()
        && batch.add(QStringLiteral("INSERT INTO alislar (tarih, fiyat, adet, alisfiyati, gelenstok, toplam, barkod,"
                                    " grub, urun, toptanciadi, toptancikodu, faturano)"
                                    " SELECT ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM urunler WHERE no = ?"),
                     {today, stored(cost), added, stored(cost), added, total, entry.product.barkod, QString(),
                      trtext::cutToLength(entry.product.urun, kNameLength), QStringLiteral(" "), QStringLiteral(" "),
                      documentNumber(now), entry.product.no});
    if (!queued || !batch.commit())
        return failed(batch.error().text());
    const pricechange::Settled settled = prices.settled();
    // For a removed product the inserts select no row and the stock update matches none, so the
    // commit can succeed with nothing booked; only this check tells.
    if (!settled.found)
        return {core::Result::refused(kProductGone)};
    return {core::Result::done(kSaved), Box::None, pricechange::notice(settled.moved)};
}

}  // namespace products::goodsin
