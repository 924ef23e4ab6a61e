#pragma once

#include "core/result.h"
#include "platform/money.h"
#include "products/pricechange.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Goods-in: delivered goods booked one product at a time, without a
// supplier or an invoice. A save logs the delivery in `stokgirilen`, adds
// the quantity to the product's stock, takes the new prices and appends one
// purchase line, all in one transaction.
namespace products::goodsin {

inline const QString kNotFound = QStringLiteral("BÖYLE BİR KAYIT YOK");
inline const QString kNotFoundTitle = QStringLiteral("DİKKAT");
inline const QString kSaved = QStringLiteral("GELEN MAL STOĞUNUZA EKLENMİŞTİR");
inline const QString kSavedTitle = QStringLiteral("EKLENDİ");
inline const QString kProductGone =
    QStringLiteral("Ürün bu arada silinmiş: hiçbir kayıt yazılmadı. Barkodu yeniden okutun.");

// The product as the lookup found it; its figures are the old ones of the log.
struct Found {
    qint64 no = 0;
    QString barkod;
    QString urun;
    Quantity stok;
    Money gelis;
    Money satis;
    // The prices as read, with their stamps: the sale price box stands for
    // the three sale prices.
    pricechange::Shown prices{};
};

// The product whose stored code equals the text exactly (letter case too).
std::optional<Found> lookUp(const QSqlDatabase &database, const QString &code);

// The boxes at save, as typed (decimal comma).
struct Entry {
    Found product;
    QString cost;      // alis
    QString price;     // satis
    QString received;  // GELEN
};

enum class Box { None, Cost, Price, Received };

struct Answer {
    // Done without a message when there was nothing to save.
    core::Result result = core::Result::done();
    Box focus = Box::None;  // the box a refusal is about
    // The prices found stored other than the lookup showed them, as the
    // user is told of them; empty when none.
    QString moved{};
};

// An empty quantity saves nothing and says nothing; an empty price leaves
// that price as stored, and so does a price box still holding the price
// the lookup showed (a price changed elsewhere since stays). A quantity or
// price that is no number the field can hold is refused, and nothing is
// written. The stock is added to the stored one, so a sale posted since the
// lookup is kept. The log's old prices are those the save replaced.
Answer save(QSqlDatabase database, const Entry &entry, const QDateTime &now);

// The purchase line's document number: "05.03.20241435".
QString documentNumber(const QDateTime &now);

}  // namespace products::goodsin
