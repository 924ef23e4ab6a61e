#pragma once

#include "platform/money.h"
#include "pricing/priceentry.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The products the bulk screens collect: the tickable list and the lookup of
// the rows they move into their grids.
namespace pricing {

// What the bulk screens read of a product.
struct ProductPrices {
    qint64 no = 0;
    QString barcode;  // barkod, trimmed
    QString name;     // urun, trimmed
    QString group;    // grub, trimmed
    Money satis;
    Money satis2;
    Money satis3;
    Money gelis;
    qint64 satisStamp = 0;  // the write stamps of `satis` and `gelis` (db::stamp::of)
    qint64 gelisStamp = 0;

    Money price(PriceMode mode) const { return mode == PriceMode::Sale ? satis : gelis; }
    qint64 stamp(PriceMode mode) const { return mode == PriceMode::Sale ? satisStamp : gelisStamp; }
};

// The first product of each code (the oldest row when a code was stored
// twice), every code read in one statement. A code no product has is missing
// from the result. False with the reason when a query failed.
bool findFirstProducts(const QSqlDatabase &database, const QStringList &codes, QHash<QString, ProductPrices> *found,
                       QString *error);

// What a price write reads of a product: its key and its price in the
// mode, with the price's write stamp.
struct ProductKey {
    qint64 no = 0;
    Money price;
    qint64 stamp = 0;
};
// The same as findFirstProducts, reading only those.
bool findFirstKeys(const QSqlDatabase &database, const QStringList &codes, PriceMode mode,
                   QHash<QString, ProductKey> *found, QString *error);

// The list of every product for the tickable list, in the order stored:
// fields barkod, urun, grub and fiyat (the price the mode shows).
QString productListStatement(PriceMode mode);

// Names of the list's fields.
inline const QString kListBarcode = QStringLiteral("barkod");
inline const QString kListName = QStringLiteral("urun");
inline const QString kListGroup = QStringLiteral("grub");
inline const QString kListPrice = QStringLiteral("fiyat");

}  // namespace pricing
