/*
 * Reads single rows of `urunler` into Product, tests whether a code is taken, and adds the reduced
 * row of a quick sale. Both finders go through one reader, which tells a failed read from a
 * missing product by the failure text alone. The quick add is made of separate steps: the check of
 * the typed name and price writes nothing, and the insert does not repeat it.
 */
#include "products/productrecord.h"

#include "core/db/database.h"
#include "core/db/statements.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products {

namespace {

// readOne takes these columns by position, from no at 0 to satis4damga at 32. A column put in the
// middle shifts every index after it, so a new one is simplest at the end. The text ends without a
// blank, which is why each WHERE part begins with one.
const QString kColumns = QStringLiteral(
    "SELECT no, barkod, urun, grub, gelis, satis, satis2, satis3, satis4, stok, STOK2, a, kdv, birim, kayittarih, "
    "sontarih, kalankar, kritikstok, aciklama, cesit, hazirlanisi, numara, ulke, resimyolu, tedarikci, tedarikcino, "
    "gelistoplami, satistoplami, gelisdamga, satisdamga, satis2damga, satis3damga, satis4damga FROM urunler");

// A NULL column comes out as an empty string, so callers cannot tell it from stored blanks.
QString text(const QSqlQuery &query, int column)
{
    return query.value(column).toString().trimmed();
}

std::optional<Product> readOne(const QSqlDatabase &database, const QString &where, const QVariant &value,
                               QString *failure)
{
    // Cleared before anything can fail: an empty result with an empty text then means that no row
    // matched, even when the caller reuses a string from an earlier call.
    if (failure)
        failure->clear();
    if (!database.isOpen()) {
        if (failure)
            *failure = QStringLiteral("veritabanı açık değil");
        return std::nullopt;
    }
    // Every scan comes here: the statement stays prepared.
    db::Statement lookup(database, db::Dialect::of(database).firstByKey(kColumns + where, QStringLiteral("no")));
    QSqlQuery &query = lookup.query();
    QString error;
    if (!lookup.exec({value}, &error)) {
        // A driver may give no text; the "?" keeps the failure from reading as "no such product".
        if (failure)
            *failure = error.trimmed().isEmpty() ? QStringLiteral("?") : error;
        return std::nullopt;
    }
    if (!query.next())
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
    product.satis4 = Money::fromStored(query.value(8).toDouble());
    product.stok = Quantity::fromStored(query.value(9).toDouble());
    product.stok2 = Quantity::fromStored(query.value(10).toDouble());
    product.a = text(query, 11);
    product.kdv = query.value(12).toDouble();
    product.birim = Money::fromStored(query.value(13).toDouble());
    product.kayittarih = db::dateFromDb(query.value(14));
    product.sontarih = db::dateFromDb(query.value(15));
    if (!query.value(16).isNull())
        product.kalankar = query.value(16).toDouble();
    product.kritikstok = Quantity::fromStored(query.value(17).toDouble());
    product.aciklama = text(query, 18);
    product.cesit = text(query, 19);
    product.hazirlanisi = text(query, 20);
    product.numara = text(query, 21);
    product.ulke = text(query, 22);
    product.resimyolu = text(query, 23);
    product.tedarikci = text(query, 24);
    product.tedarikcino = text(query, 25);
    product.gelistoplami = Money::fromStored(query.value(26).toDouble());
    product.satistoplami = Money::fromStored(query.value(27).toDouble());
    product.gelisdamga = query.value(28).toLongLong();
    product.satisdamga = query.value(29).toLongLong();
    product.satis2damga = query.value(30).toLongLong();
    product.satis3damga = query.value(31).toLongLong();
    product.satis4damga = query.value(32).toLongLong();
    return product;
}

}  // namespace

const QStringList &editorUnits()
{
    static const QStringList units{kUnitKilogram, kUnitPiece, kUnitCountedByWeight, kUnitPieceFromScale, kUnitMetre};
    return units;
}

bool soldFromLabelScale(const QString &unit)
{
    return unit == kUnitKilogram || unit == kUnitPieceFromScale;
}

std::optional<Product> findByBarcode(const QSqlDatabase &database, const QString &code, QString *failure)
{
    const QString trimmed = code.trimmed();
    // A blank code is answered without a query, as it would otherwise match a product stored
    // without a barcode. The failure text is cleared here because readOne, which does that for
    // other codes, is not reached.
    if (trimmed.isEmpty()) {
        if (failure)
            failure->clear();
        return std::nullopt;
    }
    return readOne(database, QStringLiteral(" WHERE barkod = ?"), trimmed, failure);
}

std::optional<Product> findByNo(const QSqlDatabase &database, qint64 no, QString *failure)
{
    return readOne(database, QStringLiteral(" WHERE no = ?"), no, failure);
}

// The answer has three states: true, false, and empty when the query failed. Testing only whether
// it holds a value mistakes "free" for "taken". Unlike in findByBarcode, a blank code is looked up
// like any other.
std::optional<bool> codeHeldByAnother(const QSqlDatabase &database, const QString &code, qint64 except,
                                      QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString sql = db::Dialect::of(database).firstByKey(
        QStringLiteral("SELECT no FROM urunler WHERE barkod = ? AND no <> ?"), QStringLiteral("no"));
    if (!db::exec(query, sql, {code.trimmed(), except})) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return query.next();
}

std::optional<QuickAddProblem> checkQuickAdd(const QString &name, const QString &priceText)
{
    // Counted after the points are removed, with the comma included: "1.234,50" becomes "1234,50",
    // 7 characters, and passes; "12.345,50" becomes "12345,50", 8 characters, and is refused.
    constexpr qsizetype kLongestPrice = 7;
    if (name.trimmed().isEmpty())
        return QuickAddProblem{QuickAddField::Name, QStringLiteral("Ürün adı giriniz")};
    // Its length in digits and comma: the thousands points are no digits.
    if (QString(priceText).remove(QLatin1Char('.')).trimmed().size() > kLongestPrice)
        return QuickAddProblem{QuickAddField::Price, QStringLiteral("SATIŞ FİYATI EN FAZLA 7 HANELİ OLMALIDIR")};
    // Comes after the length test, so an overlong text is reported as too long even when it is no
    // number at all.
    if (!Money::parse(priceText))
        return QuickAddProblem{QuickAddField::Price,
                               Money::refusal(priceText, QStringLiteral("Satış fiyatı mutlaka girlimelidir"))};
    return std::nullopt;
}

// Takes its values as given: checkQuickAdd and codeHeldByAnother are separate calls that belong
// before this one.
core::Result addQuickSaleProduct(QSqlDatabase &database, const QString &barcode, const QString &name, Money price)
{
    const QVariant today = db::toDb(QDate::currentDate());
    const double rounded = price.toDouble();
    QString error;
    // The name is cut after upper-casing, so the length limit applies to the text that is stored.
    // stok and STOK2 start equal, as twins. Columns not named here, such as satis4 and birim, get
    // no value from this call.
    const bool added = db::appendRow(database, QStringLiteral("urunler"),
                         {{QStringLiteral("barkod"), barcode.trimmed()},
                          {QStringLiteral("urun"), trtext::cutToLength(trtext::upperProductName(name), kNameLength)},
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
                         &error);
    return added ? core::Result::done() : core::Result::failed(error, kQuickAddNotSaved);
}

}  // namespace products
