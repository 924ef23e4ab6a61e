#include "products/productrecord.h"

#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlQuery>

namespace products {

namespace {

const QString kSelectByBarcode = QStringLiteral(
    "SELECT no, barkod, urun, grub, gelis, satis, satis2, satis3, stok, a, kdv, kalankar, aciklama, cesit, "
    "hazirlanisi, numara, resimyolu FROM urunler WHERE barkod = ?");

QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString().trimmed();
}

}  // namespace

std::optional<Product> findByBarcode(const QSqlDatabase &database, const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || !database.isOpen())
        return std::nullopt;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, db::Dialect::of(database).firstByKey(kSelectByBarcode, QStringLiteral("no")), {trimmed})
        || !query.next())
        return std::nullopt;
    Product product;
    product.no = query.value(0).toLongLong();
    product.barkod = text(query, 1);
    product.urun = text(query, 2);
    product.grub = text(query, 3);
    product.gelis = Money::fromStored(query.value(4).toDouble());
    product.satis = Money::fromStored(query.value(5).toDouble());
    product.satis2 = Money::fromStored(query.value(6).toDouble());
    product.satis3 = Money::fromStored(query.value(7).toDouble());
    product.stok = Quantity::fromStored(query.value(8).toDouble());
    product.a = text(query, 9);
    product.kdv = query.value(10).toDouble();
    if (!query.value(11).isNull())
        product.kalankar = query.value(11).toDouble();
    product.aciklama = text(query, 12);
    product.cesit = text(query, 13);
    product.hazirlanisi = text(query, 14);
    product.numara = text(query, 15);
    product.resimyolu = text(query, 16);
    return product;
}

std::optional<QuickAddProblem> checkQuickAdd(const QString &name, const QString &priceText)
{
    constexpr qsizetype kLongestPrice = 7;
    if (name.trimmed().isEmpty())
        return QuickAddProblem{QuickAddField::Name, QStringLiteral("Ürün adı giriniz")};
    if (priceText.size() > kLongestPrice)
        return QuickAddProblem{QuickAddField::Price, QStringLiteral("SATIŞ FİYATI EN FAZLA 7 HANELİ OLMALIDIR")};
    if (!Money::parse(priceText))
        return QuickAddProblem{QuickAddField::Price, QStringLiteral("Satış fiyatı mutlaka girlimelidir")};
    return std::nullopt;
}

bool addQuickSaleProduct(QSqlDatabase &database, const QString &barcode, const QString &name, Money price,
                         QString *error)
{
    const QVariant today = db::toDb(QDate::currentDate());
    const double rounded = price.toDouble();
    return db::appendRow(database, QStringLiteral("urunler"),
                         {{QStringLiteral("barkod"), barcode.trimmed()},
                          {QStringLiteral("urun"), trtext::upperProductName(name).left(kNameLength)},
                          {QStringLiteral("gelis"), 0.0},
                          {QStringLiteral("stok"), 1.0},
                          {QStringLiteral("STOK2"), 1.0},
                          {QStringLiteral("a"), kUnitPiece},
                          {QStringLiteral("satis"), rounded},
                          {QStringLiteral("satis2"), rounded},
                          {QStringLiteral("satis3"), rounded},
                          {QStringLiteral("satistoplami"), 0.0},
                          {QStringLiteral("gelistoplami"), 0.0},
                          {QStringLiteral("kalankar"), 0.0},
                          {QStringLiteral("grub"), kQuickAddGroup},
                          {QStringLiteral("kdv"), 0.0},
                          {QStringLiteral("kayittarih"), today},
                          {QStringLiteral("sontarih"), today}},
                         error);
}

}  // namespace products
