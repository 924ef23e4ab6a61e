/*
 * Describes the columns of the product list over `urunler`, adds up the rows shown and writes
 * single cells typed in quick edit. The totals, the footers and writeCell address cells by
 * position, so the order of columns() has to match the Column enum. A typed cell passes the
 * permission, the column's editable flag and a reading of its text before a transaction opens.
 * Prices then go through pricechange::settle and other columns through an UPDATE here; both paths
 * end by reading the stored value back and committing.
 */
#include "products/productlist.h"

#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "platform/turkishtext.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace products::productlist {

namespace {

constexpr int kPricePermission = 7;
const QString kAmount = QStringLiteral("#,##0.00");

// Stock below one, or below zero, and prices of nothing stand out.
std::optional<QColor> lowStock(QStringView shown)
{
    // Works on the text as displayed, so "0", "0,5" and "-3" are coloured and "10" is not.
    if (shown.startsWith(u'0') || shown.contains(u'-'))
        return QColor(255, 192, 128);
    return std::nullopt;
}

std::optional<QColor> noPrice(QStringView shown)
{
    if (shown.startsWith(u"0,00"))
        return QColor(192, 64, 0);
    return std::nullopt;
}

std::optional<QColor> noCost(QStringView shown)
{
    // Tests the formatted text, not the figure: a cost of 0,004 shows as "0,00" and is coloured
    // too.
    if (shown.startsWith(u"0,00"))
        return QColor(255, 255, 128);
    return std::nullopt;
}

}  // namespace

// An entry's position is its value in the Column enum, and its first argument is the field in the
// table. Adding or moving one means changing the enum in the same way; otherwise quick edit writes
// into a neighbouring column.
grid::Columns columns()
{
    using grid::Column;
    using grid::ValueKind;
    using Kind = typedfigure::Kind;
    // A stock below zero is kept: more was sold than was counted in.
    constexpr typedfigure::Sign kMayBeBelowZero = typedfigure::Sign::MayBeBelowZero;
    // Every cell but the key can be typed over during quick edit.
    return {
        Column("no", "no", ValueKind::Number, 50),
        Column("barkod", "Barkod", ValueKind::Text, 140).filteredAs(codeFilterText).editedInPlace(),
        Column("urun", "Ürün adı", ValueKind::Text, 250).editedInPlace(),
        Column("grub", "Grub", ValueKind::Text, 110).editedInPlace(),
        // A cost keeps the places it was bought at (0,333): the list holds it
        // as stored, so its totals do not round it first.
        Column("gelis", "Alış fiyatı", ValueKind::Number, 85).formatted(kAmount).shaded(noCost).typedAs(Kind::Money),
        Column("satis", "Satış fiyatı", ValueKind::Money, 85).formatted(kAmount).shaded(noPrice).editedInPlace(),
        Column("stok", "Stok", ValueKind::Quantity, 70).shaded(lowStock).typedAs(Kind::Quantity, kMayBeBelowZero),
        Column("a", "Birim", ValueKind::Text, 85).editedInPlace(),
        Column("satis2", "POS FİYAT", ValueKind::Money, 85).formatted(kAmount).editedInPlace(),
        Column("satis3", "2..FİYAT", ValueKind::Money, 70).formatted(QStringLiteral("#,##0.00 ")).editedInPlace(),
        Column("STOK2", "stok2", ValueKind::Quantity, 60).typedAs(Kind::Quantity, kMayBeBelowZero),
        Column("kdv", "KDV", ValueKind::Number, 45).typedAs(Kind::Percent),
        Column("kayittarih", "kayittarih", ValueKind::Date, 105).editedInPlace(),
        Column("sontarih", "sontarih", ValueKind::Date, 105).editedInPlace(),
        Column("resimyolu", "resimyolu", ValueKind::Text, 90).editedInPlace(),
        Column("kritikstok", "kritikstok", ValueKind::Quantity, 70).editedInPlace(),
        Column("kalankar", "PUAN", ValueKind::Number, 50).typedAs(Kind::Quantity),
        Column("aciklama", "aciklama", ValueKind::Text, 120).editedInPlace(),
        Column("tedarikcino", "tedarikcino", ValueKind::Text, 80).editedInPlace(),
        Column("tedarikci", "tedarikci", ValueKind::Text, 100).editedInPlace(),
        Column("hazirlanisi", "YAZICI", ValueKind::Text, 90).editedInPlace(),
        Column("numara", "numara", ValueKind::Text, 60).typedAs(Kind::Count),
    };
}

QString selectStatement()
{
    QStringList fields;
    for (const grid::Column &column : columns())
        fields << column.field;
    return QStringLiteral("SELECT %1 FROM urunler ORDER BY barkod").arg(fields.join(QStringLiteral(", ")));
}

QString codeFilterText(const QString &typed)
{
    QString digits;
    for (const QChar ch : typed) {
        // Spaces are skipped and do not end the number: "86 90" gives "8690".
        if (ch == u' ')
            continue;
        if (ch < u'0' || ch > u'9')
            break;
        if (digits.isEmpty() && ch == u'0')
            continue;
        digits.append(ch);
    }
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

int searchedColumn(int clickedColumn)
{
    switch (clickedColumn) {
    case Barcode:
    case Group:
    case Unit:
        return clickedColumn;
    default:
        return Name;
    }
}

const QStringList &unitChoices()
{
    static const QStringList units{QString(),           QStringLiteral("KİLOGRAM"), QStringLiteral("ADET"),
                                   QStringLiteral("METRE"), QStringLiteral("METREKÜP"), QStringLiteral("PAKET"),
                                   QStringLiteral("KOLİ"),  QStringLiteral("DEMET")};
    return units;
}

QString quickAddGroup()
{
    return kQuickAddGroup;
}

Totals totals(const grid::GridModel &rows, const std::vector<int> &shown)
{
    // Σ stock × cost exactly: thousandths of a unit times millionths of a
    // lira, rounded once to the kuruş at the end.
    constexpr int kCostPlaces = 6;
    // Thousandths times millionths make billionths of a lira, and a kuruş is a hundredth, hence
    // ten million to the kuruş.
    constexpr qint64 kPerKurus = 10'000'000;
    using Wide = __int128;
    // 128 bits, since stock and cost multiplied can exceed 64 bits while each still fits by
    // itself.
    Wide costValue = 0;
    bool costBeyondLimit = false;
    Totals sums;
    sums.count = int(shown.size());
    for (int row : shown) {
        const Quantity stock = rows.quantity(row, Stock);
        const Money price = rows.money(row, Price);
        sums.prices += price;
        // Six places keep a cost such as 0,333 whole. When the number does not scale, the row adds
        // nothing to the sum, but the flag turns the final figure into beyondLimit instead of a
        // total that leaves the row out.
        const std::optional<qint64> cost = trtext::scaledInteger(rows.number(row, Cost), kCostPlaces);
        costBeyondLimit = costBeyondLimit || stock.isBeyondLimit() || !cost;
        costValue += Wide(stock.thousandths()) * cost.value_or(0);
        sums.saleValue += stock * price;
        sums.stock += stock;
    }
    const Wide magnitude = costValue < 0 ? -costValue : costValue;
    // Rounds half a kuruş away from zero, on the magnitude because integer division cuts toward
    // zero. Stock 3 at 0,333 gives 3000 × 333000 = 999000000, which comes to 100 kuruş; rounding
    // the cost to 0,33 first would have given 99.
    const Wide kurus = (magnitude * 2 + kPerKurus) / (2 * kPerKurus);
    sums.costValue = costBeyondLimit || kurus > Money::kMaxKurus
                         ? Money::beyondLimit()
                         : Money::fromKurus(qint64(costValue < 0 ? -kurus : kurus));
    return sums;
}

QList<Footer> totalsFooters(const Totals &totals)
{
    // The stock's value at cost goes under the cost column and its value at sale price under the
    // price column; the plain sum of prices stands in the barcode column's text, beside the count.
    return {{No, QStringLiteral("TOPLAM")},
            {Barcode, QStringLiteral("%1 Çeşit ürün  -%2 TL. -")
                          .arg(totals.count)
                          .arg(totals.prices.text(kAmount))},
            {Cost, totals.costValue.text(kAmount)},
            {Price, totals.saleValue.text(kAmount)},
            {Stock, totals.stock.text(QStringLiteral("#,###"))}};
}

QList<Footer> filteredFooters()
{
    const QString nothing = QStringLiteral("0.00");
    return {{No, QStringLiteral("TOPLAM")}, {Barcode, nothing}, {Cost, nothing}, {Price, nothing}, {Stock, nothing}};
}

bool mayQuickEdit()
{
    const signin::CurrentUser &user = signin::currentUser();
    return user.IsManager() || user.Yetki(kPricePermission);
}

namespace {

CellWrite refused(const QString &message)
{
    return {core::Result::refused(message), std::nullopt};
}

CellWrite failed(const QString &reason)
{
    return {core::Result::failed(reason, kNotSaved), std::nullopt};
}

// The typed text as the column stores it; nothing when it does not read as
// the column's figure or kind.
std::optional<QVariant> storedForm(const grid::Column &column, const QString &typed)
{
    if (const std::optional<typedfigure::Kind> figure = column.figureTyped()) {
        // The text is read before the column's kind is looked at, so a shelf life has to read as a
        // count even though it is stored as text.
        const std::optional<qint64> units = typedfigure::read(*figure, typed, column.typedSign).units;
        if (!units)
            return std::nullopt;
        // A figure kept as text (the shelf life) is kept as typed.
        if (column.kind == grid::ValueKind::Text)
            return typed.trimmed();
        // The units are hundredths for money, ones for a count and thousandths for the rest: a
        // percentage of "8,5" is 8500 units and is stored as 8.5.
        const double scale = *figure == typedfigure::Kind::Money   ? 100.0
                             : *figure == typedfigure::Kind::Count ? 1.0
                                                                   : 1000.0;
        return double(*units) / scale;
    }
    switch (column.kind) {
    case grid::ValueKind::Text:
        // Only the product name is cut to the length limit; other text is stored as typed, blanks
        // included.
        return column.field == QLatin1String("urun") ? trtext::cutToLength(typed, kNameLength) : typed;
    case grid::ValueKind::Money:
    case grid::ValueKind::Quantity:
    case grid::ValueKind::Number:
        return std::nullopt;
    case grid::ValueKind::Date:
    case grid::ValueKind::DateTime: {
        // "5.3.2024" reads as the fifth of March. An empty text is no date and is refused as well,
        // so a date cannot be cleared here.
        const QDate date = QDate::fromString(typed.trimmed(), QStringLiteral("d.M.yyyy"));
        if (date.isValid())
            return db::toDb(date);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

const QString kProductGone = QStringLiteral("Bu ürün artık kayıtlı değil.");

// The product's price a column holds, where it holds one.
std::optional<pricechange::Price> priceIn(int column)
{
    switch (column) {
    case Cost:
        return pricechange::Price::Cost;
    case Price:
        return pricechange::Price::Sale;
    case CardPrice:
        return pricechange::Price::Card;
    // The enum calls this the second price while its field is `satis3`, hence Third.
    case SecondPrice:
        return pricechange::Price::Third;
    default:
        return std::nullopt;
    }
}

// A typed price, read as every typed amount is (the cost column shows a
// cost with the places it was stored with, but one typed is an amount).
std::optional<QVariant> amountOf(const QString &typed)
{
    // The variant carries a Money, not a double as storedForm gives for figures; writeCell takes
    // it out as Money for settle.
    if (const std::optional<Money> amount = Money::parse(typed, typedfigure::Sign::NotBelowZero))
        return QVariant::fromValue(*amount);
    return std::nullopt;
}

QString notReadable(const grid::Column &column)
{
    if (column.kind == grid::ValueKind::Date || column.kind == grid::ValueKind::DateTime)
        return QStringLiteral("%1 sütununa gün.ay.yıl biçiminde bir tarih girin.").arg(column.caption);
    return QStringLiteral("%1 sütununa bir sayı girin. Sayı yerine harf girmeyin.").arg(column.caption);
}

}  // namespace

CellWrite writeCell(QSqlDatabase database, qint64 no, int column, const QString &typed, const QVariant &shown)
{
    if (!mayQuickEdit())
        return refused(kNoQuickEditPermission);
    const grid::Columns all = columns();
    // Refused with an empty message: the position is outside the list or the column is not
    // editable, like the key.
    if (column < 0 || column >= all.size() || !all.at(column).editable)
        return refused({});
    // The column name comes from the fixed list above, never from the user.
    const grid::Column &definition = all.at(column);
    const std::optional<pricechange::Price> price = priceIn(column);
    const std::optional<QVariant> value = price ? amountOf(typed) : storedForm(definition, typed);
    if (!value) {
        const std::optional<typedfigure::Kind> figure = definition.figureTyped();
        return refused(figure ? typedfigure::refusal(*figure, typed, notReadable(definition), definition.typedSign)
                              : notReadable(definition));
    }

    QString assignment = definition.field + QStringLiteral(" = ?");
    QVariant bound = *value;
    // Stock is written as a difference. If the cell showed 10, 12 is typed and a sale has
    // meanwhile brought the stock to 7, then 2 is added and 9 remains; writing 12 would undo the
    // sale. Without a shown value the whole typed figure is added, and COALESCE lets a NULL stock
    // count as zero.
    if (column == Stock || column == Stock2) {
        const Quantity before = shown.isValid() ? shown.value<Quantity>() : Quantity();
        assignment = QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(definition.field);
        bound = (Quantity::fromStored(value->toDouble()) - before).toDouble();
    }
    // Opened for writing before the first statement, so that the write and the read-back belong
    // together. A return before commit() reports a write that was not committed.
    db::Transaction transaction(database, db::Begin::ForWriting);
    QSqlQuery query(database);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString error;
    QStringList moved;
    if (price) {
        // A cell confirmed is a price typed, written as it stands, the same
        // number too. The list keeps no stamps of its prices: nothing is
        // told of a write another till made since it read them.
        const std::optional<pricechange::Settled> settled = pricechange::settle(
            database, no, {pricechange::Box{value->value<Money>(), std::nullopt, {*price}}}, {}, &error);
        if (!settled)
            return failed(error);
        if (!settled->found)
            return refused(kProductGone);
        moved = settled->moved;
    } else {
        if (!db::exec(query, QStringLiteral("UPDATE urunler SET %1 WHERE no = ?").arg(assignment), {bound, no}))
            return failed(query.lastError().text());
        // The key is the only condition, so no row touched means the product is gone.
        if (query.numRowsAffected() == 0)
            return refused(kProductGone);
    }
    // Read back inside the transaction: for stock the result can differ from the typed figure, and
    // the caller gets what this write left in the column.
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM urunler WHERE no = ?").arg(definition.field), {no})
        || !query.next())
        return failed(query.lastError().text());
    const QVariant stored = query.value(0);
    if (!transaction.commit())
        return failed(transaction.error());
    return {core::Result::done(pricechange::notice(moved)), stored};
}

}  // namespace products::productlist
