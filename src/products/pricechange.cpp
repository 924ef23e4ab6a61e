#include "products/pricechange.h"

#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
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

namespace {

// The read of a product's prices under the write's lock, in the order of
// kPriceColumns.
QString pricesRead(const db::Dialect &dialect)
{
    return QStringLiteral("SELECT gelis, satis, satis2, satis3, satis4 FROM urunler WHERE no = ?")
           + dialect.forUpdate();
}

// The prices the boxes write: each box holding an amount other than it
// showed. A later box of the same price wins, as its own write would.
Prices writtenBy(const QList<Box> &boxes)
{
    Prices written;
    for (const Box &box : boxes) {
        if (!box.holds || (box.showed && *box.holds == *box.showed))
            continue;
        for (const Price which : box.sets)
            written[which] = box.holds;
    }
    return written;
}

// The write of those prices; none when no price is written.
std::optional<db::Bound> priceWrite(qint64 no, const Prices &written)
{
    QStringList assignments;
    QVariantList values;
    for (const PriceColumn &price : kPriceColumns) {
        const std::optional<Money> &amount = written[price.which];
        if (!amount)
            continue;
        assignments << QString::fromLatin1(price.column) + QStringLiteral(" = ?");
        values << amount->toDouble();
    }
    if (assignments.isEmpty())
        return std::nullopt;
    values << no;
    return db::Bound{QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                         + QStringLiteral(" WHERE no = ?"),
                     values};
}

// What a write found in the row its read gave (none: no product has the
// key) and left, the prices `shown` other than stored named.
Settled settledFrom(const QList<QVariantList> &read, const Prices &written, const Shown &shown)
{
    Settled settled;
    if (read.isEmpty()) {
        settled.found = false;
        return settled;
    }
    // The columns in the order of kPriceColumns.
    for (const PriceColumn &price : kPriceColumns)
        settled.replaced[price.which] = Money::fromStored(read.first().value(int(price.which)).toDouble());
    settled.now = settled.replaced;
    for (const PriceColumn &price : kPriceColumns) {
        const Price which = price.which;
        const Money stored = *settled.replaced[which];
        if (shown[which] && *shown[which] != stored)
            settled.moved << QStringLiteral("%1: ekranda %2, kayıtlı %3")
                                 .arg(captionOf(which), shown[which]->text(), stored.text());
        if (written[which])
            settled.now[which] = written[which];
    }
    return settled;
}

}  // namespace

std::optional<Settled> settle(QSqlDatabase &database, qint64 no, const QList<Box> &boxes, const Shown &shown,
                              QString *error)
{
    db::Statement read(database, pricesRead(db::Dialect::of(database)));
    QList<QVariantList> rows;
    if (!read.run({no}, &rows)) {
        if (error)
            *error = read.error().text();
        return std::nullopt;
    }
    const Prices written = writtenBy(boxes);
    const Settled settled = settledFrom(rows, written, shown);
    if (!settled.found)
        return settled;
    if (const std::optional<db::Bound> write = priceWrite(no, written); write && !db::run(database, *write, error))
        return std::nullopt;
    return settled;
}

Settling::Settling(db::WriteBatch &batch, qint64 no, QList<Box> boxes, Shown shown)
    : m_batch(batch), m_no(no), m_boxes(std::move(boxes)), m_shown(std::move(shown))
{
    m_batch.read(pricesRead(m_batch.dialect()), {no}, &m_read);
}

std::optional<Money> Settling::writes(Price which) const
{
    return writtenBy(m_boxes)[which];
}

bool Settling::write()
{
    // A product gone meanwhile is written nowhere.
    const std::optional<db::Bound> statement = priceWrite(m_no, writtenBy(m_boxes));
    return !statement || m_batch.add(*statement);
}

Settled Settling::settled() const
{
    return settledFrom(m_read, writtenBy(m_boxes), m_shown);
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
