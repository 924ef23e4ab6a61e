#include "products/pricechange.h"

#include "core/db/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace products::pricechange {

namespace {

// Each price by its place in Price: its column, its caption, its member.
struct PriceColumn {
    Price which;
    const char *column;
    const char *caption;
    std::optional<Money> Prices::*member;
};
constexpr PriceColumn kPriceColumns[] = {{Price::Cost, "gelis", "Alış fiyatı", &Prices::cost},
                                         {Price::Sale, "satis", "Satış fiyatı", &Prices::price},
                                         {Price::Card, "satis2", "POS fiyatı", &Prices::cardPrice},
                                         {Price::Third, "satis3", "3. fiyat", &Prices::thirdPrice},
                                         {Price::Fourth, "satis4", "4. fiyat", &Prices::fourthPrice}};

constexpr bool inPriceOrder()
{
    for (int i = 0; i < int(std::size(kPriceColumns)); ++i)
        if (int(kPriceColumns[i].which) != i)
            return false;
    return true;
}
static_assert(inPriceOrder());

const PriceColumn &columnOf(Price which)
{
    return kPriceColumns[int(which)];
}

QString captionOf(Price which)
{
    return QString::fromUtf8(columnOf(which).caption);
}

QString lead(bool several)
{
    return QStringLiteral("%1 fiyatı ekran açıkken başka bir yerde değişmişti; değiştirdiğiniz fiyatlar yazıldı, "
                          "ötekiler kayıtlı hâliyle kaldı:")
        .arg(several ? QStringLiteral("Bu ürünlerin") : QStringLiteral("Bu ürünün"));
}

}  // namespace

std::optional<Money> &Prices::operator[](Price which)
{
    return this->*columnOf(which).member;
}

const std::optional<Money> &Prices::operator[](Price which) const
{
    return this->*columnOf(which).member;
}

Prices Prices::of(const Product &product)
{
    return {product.gelis, product.satis, product.satis2, product.satis3, product.satis4};
}

Box Box::of(Price which, const std::optional<Money> &holds, const Shown &shown)
{
    return {holds, shown[which], {which}};
}

Box Box::ofSalePrices(const std::optional<Money> &holds, const std::optional<Money> &showed)
{
    return {holds, showed, {Price::Sale, Price::Card, Price::Third}};
}

std::optional<Settled> settle(QSqlDatabase &database, qint64 no, const QList<Box> &boxes, const Shown &shown,
                              QString *error)
{
    QSqlQuery read(database);
    if (!db::exec(read,
                  QStringLiteral("SELECT gelis, satis, satis2, satis3, satis4 FROM urunler WHERE no = ?")
                      + db::Dialect::of(database).forUpdate(),
                  {no}, error))
        return std::nullopt;
    Settled settled;
    if (!read.next()) {
        settled.found = false;
        return settled;
    }
    // The columns in the order of kPriceColumns.
    for (const PriceColumn &price : kPriceColumns)
        settled.replaced[price.which] = Money::fromStored(read.value(int(price.which)).toDouble());
    read.finish();
    settled.now = settled.replaced;
    for (const PriceColumn &price : kPriceColumns) {
        const Price which = price.which;
        const Money stored = *settled.replaced[which];
        if (shown[which] && *shown[which] != stored)
            settled.moved << QStringLiteral("%1: ekranda %2, kayıtlı %3")
                                 .arg(captionOf(which), shown[which]->text(), stored.text());
    }

    QStringList assignments;
    QVariantList values;
    for (const Box &box : boxes) {
        if (!box.holds || (box.showed && *box.holds == *box.showed))
            continue;
        for (const Price which : box.sets) {
            const QString assignment = QString::fromLatin1(columnOf(which).column) + QStringLiteral(" = ?");
            // A later box of the same price wins, as its own write would.
            const qsizetype at = assignments.indexOf(assignment);
            if (at >= 0) {
                values[at] = box.holds->toDouble();
            } else {
                assignments << assignment;
                values << box.holds->toDouble();
            }
            settled.now[which] = box.holds;
        }
    }
    if (assignments.isEmpty())
        return settled;
    values << no;
    QSqlQuery update(database);
    if (!db::exec(update, QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                              + QStringLiteral(" WHERE no = ?"),
                  values, error))
        return std::nullopt;
    return settled;
}

QString notice(const QStringList &moved)
{
    if (moved.isEmpty())
        return {};
    return lead(false) + QLatin1Char('\n') + moved.join(QLatin1Char('\n'));
}

QString notice(const QList<MovedProduct> &products)
{
    constexpr int kNamed = 10;
    QStringList lines;
    int count = 0;
    for (const MovedProduct &product : products) {
        if (product.moved.isEmpty())
            continue;
        if (++count > kNamed)
            continue;
        for (const QString &price : product.moved)
            lines << QStringLiteral("%1 %2 — %3").arg(product.barcode, product.name, price);
    }
    if (count == 0)
        return {};
    if (count > kNamed)
        lines << QStringLiteral("ve %1 ürün daha.").arg(count - kNamed);
    return lead(count > 1) + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

Answer write(QSqlDatabase database, const QString &code, const QList<Box> &boxes, const Shown &shown)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return {core::Result::done(), false};
    db::Transaction transaction(database, db::Begin::ForWriting);
    QString error;
    if (!transaction.isActive())
        return {core::Result::failed(transaction.error(), kNotSaved)};
    QSqlQuery find(database);
    if (!db::exec(find,
                  db::Dialect::of(database).firstByKey(QStringLiteral("SELECT no FROM urunler WHERE barkod = ?"),
                                                       QStringLiteral("no")),
                  {trimmed}, &error))
        return {core::Result::failed(error, kNotSaved)};
    if (!find.next())
        return {core::Result::done(), false};
    const qint64 no = find.value(0).toLongLong();
    find.finish();
    const std::optional<Settled> settled = settle(database, no, boxes, shown, &error);
    if (!settled || !transaction.commit(&error))
        return {core::Result::failed(error, kNotSaved)};
    return {core::Result::done(), settled->found, notice(settled->moved)};
}

Answer write(QSqlDatabase database, const QString &code, const QString &cost, const QString &price,
             const QString &cardPrice, const QString &thirdPrice, const Shown &shown)
{
    if (!mayChangeProducts())
        return {core::Result::refused(kNoProductPermission)};
    const struct {
        Price which;
        const QString &text;
    } typed[] = {{Price::Cost, cost}, {Price::Sale, price}, {Price::Card, cardPrice}, {Price::Third, thirdPrice}};
    QList<Box> boxes;
    for (const auto &[which, text] : typed) {
        if (text.trimmed().isEmpty())
            continue;
        const std::optional<Money> amount = Money::parse(text, typedfigure::Sign::NotBelowZero);
        // What is typed is never rounded or passed over without a word.
        if (!amount)
            return {core::Result::refused(
                Money::refusal(text, notANumber(captionOf(which)), typedfigure::Sign::NotBelowZero))};
        boxes << Box::of(which, amount, shown);
    }
    return write(database, code, boxes, shown);
}

}  // namespace products::pricechange
