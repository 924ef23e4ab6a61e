#include "products/pricechange.h"

#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "core/db/writestamp.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace products::pricechange {

namespace {

// Each price by its place in Price: its column, its caption, its members.
struct PriceColumn {
    Price which;
    const char *column;
    const char *caption;
    std::optional<Money> Prices::*member;
    Money Product::*amount;
    qint64 Product::*stamp;
};
constexpr PriceColumn kPriceColumns[] = {
    {Price::Cost, "gelis", "Alış fiyatı", &Prices::cost, &Product::gelis, &Product::gelisdamga},
    {Price::Sale, "satis", "Satış fiyatı", &Prices::price, &Product::satis, &Product::satisdamga},
    {Price::Card, "satis2", "POS fiyatı", &Prices::cardPrice, &Product::satis2, &Product::satis2damga},
    {Price::Third, "satis3", "3. fiyat", &Prices::thirdPrice, &Product::satis3, &Product::satis3damga},
    {Price::Fourth, "satis4", "4. fiyat", &Prices::fourthPrice, &Product::satis4, &Product::satis4damga}};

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

Shown &Shown::show(Price which, const std::optional<Money> &amount, std::optional<qint64> stamp)
{
    prices[which] = amount;
    stamps[size_t(which)] = amount ? stamp : std::nullopt;
    return *this;
}

Shown Shown::of(const Product &product, std::initializer_list<Price> which)
{
    Shown shown;
    for (const Price price : which)
        shown.show(price, product.*columnOf(price).amount, product.*columnOf(price).stamp);
    return shown;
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

// The read of a product's prices and their stamps under the write's lock,
// in the order of kPriceColumns.
QString pricesRead(const db::Dialect &dialect)
{
    QStringList columns;
    for (const PriceColumn &price : kPriceColumns)
        columns << QString::fromLatin1(price.column);
    for (const PriceColumn &price : kPriceColumns)
        columns << db::stamp::of(QString::fromLatin1(price.column));
    return QStringLiteral("SELECT %1 FROM urunler WHERE no = ?").arg(columns.join(QStringLiteral(", ")))
           + dialect.forUpdate();
}

// A price and its stamp in a row of that read.
Money storedPrice(const QVariantList &row, Price which)
{
    return Money::fromStored(row.value(int(which)).toDouble());
}

qint64 storedStamp(const QVariantList &row, Price which)
{
    return row.value(int(std::size(kPriceColumns)) + int(which)).toLongLong();
}

// What the boxes write of each price: a box holding an amount other than it
// showed writes it whatever the stamps say (a later box of the same price
// wins, as its own write would); a box still holding what it showed writes
// what the screen showed of each of its prices, where the price's stamp is
// still the one read.
struct Writes {
    Prices typed;
    Shown unchanged;  // with the stamp each is written on
};

Writes writesOf(const QList<Box> &boxes, const Shown &shown)
{
    Writes writes;
    for (const Box &box : boxes) {
        if (!box.holds)
            continue;
        const bool changed = !box.showed || *box.holds != *box.showed;
        for (const Price which : box.sets) {
            if (changed) {
                writes.typed[which] = box.holds;
                writes.unchanged.show(which, std::nullopt, std::nullopt);
            } else if (!writes.typed[which] && shown.stampOf(which)) {
                writes.unchanged.show(which, shown[which], shown.stampOf(which));
            }
        }
    }
    return writes;
}

// The statements of those writes: the typed prices in one, each price
// written as shown in one of its own that finds the row only while the
// price's stamp is the one read (a write that finds no row fires no
// trigger: the stamp of a price another write set stays).
QList<db::Bound> priceWrites(qint64 no, const Writes &writes)
{
    QList<db::Bound> statements;
    QStringList assignments;
    QVariantList values;
    for (const PriceColumn &price : kPriceColumns) {
        const QString column = QString::fromLatin1(price.column);
        if (const std::optional<Money> &amount = writes.typed[price.which]) {
            assignments << column + QStringLiteral(" = ?");
            values << amount->toDouble();
        } else if (const std::optional<Money> &amount = writes.unchanged[price.which]) {
            statements << db::Bound{QStringLiteral("UPDATE urunler SET %1 = ? WHERE no = ? AND %2 = ?")
                                        .arg(column, db::stamp::of(column)),
                                    {amount->toDouble(), no, *writes.unchanged.stampOf(price.which)}};
        }
    }
    if (!assignments.isEmpty()) {
        values << no;
        statements.prepend(db::Bound{QStringLiteral("UPDATE urunler SET ") + assignments.join(QStringLiteral(", "))
                                         + QStringLiteral(" WHERE no = ?"),
                                     values});
    }
    return statements;
}

// What a write found in the row its read gave (none: no product has the
// key): the prices `shown` whose stamp another write raised since, and
// what the write gave those it wrote over.
Settled settledFrom(const QList<QVariantList> &read, const Writes &writes, const Shown &shown)
{
    Settled settled;
    if (read.isEmpty()) {
        settled.found = false;
        return settled;
    }
    for (const PriceColumn &price : kPriceColumns) {
        const Price which = price.which;
        if (!shown.stampOf(which) || *shown.stampOf(which) == storedStamp(read.first(), which))
            continue;
        QString line = QStringLiteral("%1: ekranda %2, kayıtlı %3")
                           .arg(captionOf(which), shown[which]->text(), storedPrice(read.first(), which).text());
        // A price typed over it: the user is told it was written.
        if (const std::optional<Money> &typed = writes.typed[which])
            line += QStringLiteral(" idi, %1 yazıldı").arg(typed->text());
        settled.moved << line;
    }
    return settled;
}

}  // namespace

std::optional<Settled> settle(QSqlDatabase &database, qint64 no, const QList<Box> &boxes, const Shown &shown,
                              QString *error, Shown *after)
{
    const db::Dialect dialect = db::Dialect::of(database);
    db::Statement read(database, pricesRead(dialect));
    QList<QVariantList> rows;
    if (!read.run({no}, &rows)) {
        if (error)
            *error = read.error().text();
        return std::nullopt;
    }
    const Writes writes = writesOf(boxes, shown);
    const Settled settled = settledFrom(rows, writes, shown);
    if (!settled.found)
        return settled;
    for (const db::Bound &write : priceWrites(no, writes))
        if (!db::run(database, write, error))
            return std::nullopt;
    if (after) {
        QList<QVariantList> now;
        if (!read.run({no}, &now) || now.isEmpty()) {
            if (error)
                *error = read.error().text();
            return std::nullopt;
        }
        *after = {};
        for (const PriceColumn &price : kPriceColumns)
            if (shown[price.which])
                after->show(price.which, storedPrice(now.first(), price.which), storedStamp(now.first(), price.which));
    }
    return settled;
}

Settling::Settling(db::WriteBatch &batch, qint64 no, QList<Box> boxes, Shown shown)
    : m_batch(batch), m_no(no), m_boxes(std::move(boxes)), m_shown(std::move(shown))
{
    m_batch.read(pricesRead(m_batch.dialect()), {no}, &m_read);
}

std::optional<Money> Settling::writes(Price which) const
{
    return writesOf(m_boxes, m_shown).typed[which];
}

bool Settling::write()
{
    // A product gone meanwhile is written nowhere.
    for (const db::Bound &statement : priceWrites(m_no, writesOf(m_boxes, m_shown)))
        if (!m_batch.add(statement))
            return false;
    return true;
}

Settled Settling::settled() const
{
    return settledFrom(m_read, writesOf(m_boxes, m_shown), m_shown);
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
