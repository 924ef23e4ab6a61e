#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <initializer_list>
#include <optional>

namespace db {
class WriteBatch;
}

namespace products {
struct Product;
}

// The one rule of every screen that writes a product's prices from boxes
// it filled when it read the product. A save is a write of what the screen
// showed: a box changed is written; a box still holding what it showed
// writes what the screen showed of each of its prices where that price's
// write stamp is still the one read, so that the save raises the stamp and
// a take-back of an earlier write leaves it standing; where another write
// raised the stamp since, its price stays as stored and the user is told.
// Stamps, not prices, tell what moved: a write of the same price counts.
// The stored prices and stamps are read under the write's lock, on both
// engines.
namespace products::pricechange {

// The prices of a product a screen can set.
enum class Price { Cost, Sale, Card, Third, Fourth };  // gelis, satis, satis2, satis3, satis4

// One amount for each price, where known.
struct Prices {
    std::optional<Money> cost{};         // gelis
    std::optional<Money> price{};        // satis
    std::optional<Money> cardPrice{};    // satis2
    std::optional<Money> thirdPrice{};   // satis3
    std::optional<Money> fourthPrice{};  // satis4

    std::optional<Money> &operator[](Price which);
    const std::optional<Money> &operator[](Price which) const;
};

// What a screen showed of each price when it read the product, where it
// showed it, with the write stamp the price then had (db::stamp::of). A
// write that finds a price's stamp raised since tells the price as changed
// elsewhere, whatever that write left (the same price too); a price shown
// without its stamp, or not shown, is told of by nobody.
struct Shown {
    Prices prices;
    std::array<std::optional<qint64>, 5> stamps{};  // by Price

    const std::optional<Money> &operator[](Price which) const { return prices[which]; }
    std::optional<qint64> stampOf(Price which) const { return stamps[size_t(which)]; }
    // What the screen showed of one price, and the stamp read with it.
    Shown &show(Price which, const std::optional<Money> &amount, std::optional<qint64> stamp);
    // The prices named of the product as read, with their stamps.
    static Shown of(const Product &product,
                    std::initializer_list<Price> which = {Price::Cost, Price::Sale, Price::Card, Price::Third,
                                                          Price::Fourth});
};

// A box of a screen that sets one price or several (one sale price box
// may set the three sale prices).
struct Box {
    std::optional<Money> holds;   // at the write; none when left empty
    std::optional<Money> showed;  // when the product was read; none when not known
    QList<Price> sets;
    // The box of one price, showing what `shown` says.
    static Box of(Price which, const std::optional<Money> &holds, const Shown &shown);
    // The one sale price box of a screen that sets prices 1, 2 and 3.
    static Box ofSalePrices(const std::optional<Money> &holds, const std::optional<Money> &showed);
};

// A product's prices as a write found and left them.
struct Settled {
    bool found = true;  // false: no product has the key, nothing was written
    // "Satış fiyatı: ekranda 1,50, kayıtlı 20,00" for each price shown whose
    // stamp another write raised since it was read.
    QStringList moved;
};

// Inside the caller's transaction (begun db::Begin::ForWriting): reads the
// prices of the product `no` and their stamps under the write's lock,
// writes the boxes by the rule above and names the prices `shown` that
// another write changed since. Checks no permission: its caller does. None,
// with *error, when the database refused. `after`, when given, gets the
// prices `shown` showed as they stand after the write, with their new
// stamps: what a next write in the same transaction showed.
std::optional<Settled> settle(QSqlDatabase &database, qint64 no, const QList<Box> &boxes, const Shown &shown,
                              QString *error, Shown *after = nullptr);

// settle() for a writer whose statements reach the server together, in a
// db::WriteBatch begun for writing: the read of the prices under the
// write's lock is queued at once, the write of the boxes by write(), so
// that statements that must see the prices as stored go between them. What
// the write found is known once the batch has sent both (its next flush or
// commit): the settle costs no round trip of its own.
class Settling {
public:
    Settling(db::WriteBatch &batch, qint64 no, QList<Box> boxes, Shown shown);
    Settling(const Settling &) = delete;
    Settling &operator=(const Settling &) = delete;

    // The amount the write gives the price whatever the stamps say: its
    // box holds an amount other than it showed.
    std::optional<Money> writes(Price which) const;
    // Queues the write of the boxes. False once the batch has failed.
    bool write();
    // What the write found and left, once the batch has sent it.
    Settled settled() const;

private:
    db::WriteBatch &m_batch;
    qint64 m_no;
    QList<Box> m_boxes;
    Shown m_shown;
    QList<QVariantList> m_read;
};

// What the user is told of one product's prices changed elsewhere (the
// `moved` of its Settled); empty when none moved.
QString notice(const QStringList &moved);

// The prices of several products that changed elsewhere, for one notice.
struct MovedProduct {
    QString barcode;
    QString name;
    QStringList moved;
};
QString notice(const QList<MovedProduct> &products);

struct Answer {
    core::Result result = core::Result::done();
    // False when no product has the code: nothing is written, and the
    // screens close as after a write.
    bool productFound = true;
    // What the user is told of the prices found stored other than the
    // screen showed them; empty when none.
    QString moved{};
};

// In a transaction of its own: settle() on the first product with the
// trimmed code. Checks no permission: its caller does.
Answer write(QSqlDatabase database, const QString &code, const QList<Box> &boxes, const Shown &shown);

// The price-change frame's write: `gelis` from the cost box, `satis` from
// the price box and `satis2` from the card-price box, each as `shown` says
// it showed it; `thirdPrice` for `satis3`. A box left empty leaves its
// field as it is. A box that does not read as an amount (more decimals than
// kuruş included) is refused and nothing is written. Nothing else of the
// product changes. Needs the products permission.
Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice = {}, const Shown &shown = {});

}  // namespace products::pricechange
