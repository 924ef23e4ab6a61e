/*
 * Turns a chosen chart report into SQL, figures, texts and chart XML. targetOf says which path a
 * type takes: ranked and detail reports get a Query, whose values stand in the order of its
 * placeholders, and columns keyed by the names it selects, while monthly and daily reports are
 * read here through daySums and spread over twelve or thirty-one slots. The ranked and detail
 * functions answer with a default report for types that are not theirs, so targetOf is to be asked
 * first. No state is kept between calls.
 */
#include "reports/chartreports.h"

#include "books/salelines.h"
#include "core/charts/chartxml.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports::charts {

namespace {

using grid::Column;
using grid::ValueKind;

const QString kMoneyPattern = QStringLiteral("#,##0.00");

// " WHERE cond" with the days' bounds, or nothing for all time.
QString where(const Days &days, const QString &column, QVariantList &values, const QString &more = {})
{
    // The placeholders are filled by position and `more` stands ahead of the days. A caller whose
    // `more` holds a placeholder must therefore have put its value into `values` before calling,
    // as the days' values are appended behind it.
    QStringList conditions;
    if (!more.isEmpty())
        conditions << more;
    if (days) {
        conditions << days->sql(column);
        values << days->values(db::DayRange::Column::Date);
    }
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// One ranked report: what the list shows and what the query groups. `select` may name more columns
// than are shown, and the extra ones keep apart entries that share a name.
struct Ranked {
    Column name;
    Column figure;
    QString select;  // the name columns
    QString sum;     // what `a` sums
};

Ranked ranked(ReportType type)
{
    const auto money = [](const QString &caption) {
        return Column(QStringLiteral("a"), caption, ValueKind::Money, 110).formatted(kMoneyPattern);
    };
    const Column product(QStringLiteral("urun2"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 240);
    switch (type) {
    case ReportType::BestSelling:
        // Grouped by product number and name together: two products of one name stay two lines,
        // and a product sold under two names also gets two.
        return {product, Column(QStringLiteral("a"), QStringLiteral("ADET"), ValueKind::Quantity, 110),
                QStringLiteral("urunlernosu, urun2"), books::salelines::signedQuantity()};
    case ReportType::ProductProfit:
        return {product, money(QStringLiteral("TUTAR")), QStringLiteral("urunlernosu, urun2"),
                QStringLiteral("kar")};
    case ReportType::CustomerProfit:
        return {Column(QStringLiteral("musteriadi"), QStringLiteral("MÜŞTERİ ADI"), ValueKind::Text, 240),
                money(QStringLiteral("KAR")), QStringLiteral("musteriadi, musterikod"), QStringLiteral("kar")};
    case ReportType::GroupSales:
        return {Column(QStringLiteral("grub2"), QStringLiteral("GRUP ADI"), ValueKind::Text, 240),
                money(QStringLiteral("TUTAR")), QStringLiteral("grub2"), QStringLiteral("toplam")};
    // Serves PaymentKinds, and also every type without a case above.
    default:
        return {Column(QStringLiteral("odemesi"), QStringLiteral("ÖDEME TÜRÜ"), ValueKind::Text, 240),
                money(QStringLiteral("TUTAR")), QStringLiteral("odemesi"), QStringLiteral("toplam")};
    }
}

}  // namespace

QStringList reportTypeTexts()
{
    return {QStringLiteral("EN ÇOK SATILAN ÜRÜNLER"),       QStringLiteral("EN ÇOK KAZANDIRAN ÜRÜNLER"),
            QStringLiteral("EN ÇOK KAZANDIRAN MÜŞTERİLER"), QStringLiteral("EN ÇOK SATILAN ÜRÜN GRUPLARI"),
            QStringLiteral("EN ÇOK KULANILAN ÖDEME TÜRÜ"),  QStringLiteral("AYLIK BAZDA SATIŞLAR"),
            QStringLiteral("AYLIK BAZDA KAZANÇLAR"),        QStringLiteral("AYRINTILI SATIŞ RAPORU"),
            QStringLiteral("AYRINTILI ALIŞ RAPORU"),        QStringLiteral("AYRINTILI ÜRÜN LİSTESİ"),
            QStringLiteral("GÜNLÜK SATIŞ GRAFİĞİ")};
}

Target targetOf(ReportType type)
{
    switch (type) {
    case ReportType::MonthlySales:
    case ReportType::MonthlyProfit:
        return Target::Months;
    case ReportType::DailySales:
        return Target::Days;
    case ReportType::SaleDetail:
    case ReportType::PurchaseDetail:
    case ReportType::ProductList:
        return Target::Viewer;
    default:
        return Target::Ranked;
    }
}

QString unitOf(ReportType type)
{
    switch (targetOf(type)) {
    case Target::Viewer:
        return kUnitPieces;
    case Target::Ranked:
        // Column 1 is the figure, as rankedColumns puts it behind the name. Its kind decides the
        // unit, so BestSelling is given in pieces and the other ranked reports in lira.
        return rankedColumns(type).at(1).kind == ValueKind::Quantity ? kUnitPieces : kUnitLira;
    case Target::Months:
    case Target::Days:
        break;
    }
    return kUnitLira;
}

QStringList timeRangeTexts()
{
    return {QStringLiteral("Tüm zamanlar"),       QStringLiteral("Bugün"),
            QStringLiteral("Son Bir hafta"),      QStringLiteral("Son Bir Ay"),
            QStringLiteral("Son Bir sene"),       QStringLiteral("1 Ocaktan İtibaren"),
            QStringLiteral("Bu  ayın 1.nden itibaren"), QStringLiteral("İki Tarih Arası")};
}

std::optional<std::pair<QDate, QDate>> rangeDays(int range, const QDate &today)
{
    // The numbers are positions in timeRangeTexts, so the two must keep the same order. The range
    // reaches back from today and includes it: on 15 March, range 2 runs from 8 to 15 March, eight
    // calendar days. Position 0, all time, and the last one, between two dates, both give nullopt,
    // so the caller has to tell them apart itself.
    switch (range) {
    case 1:
        return std::pair{today, today};
    case 2:
        return std::pair{today.addDays(-7), today};
    case 3:
        return std::pair{today.addDays(-30), today};
    case 4:
        return std::pair{today.addDays(-365), today};
    case 5:
        return std::pair{QDate(today.year(), 1, 1), today};
    case 6:
        return std::pair{QDate(today.year(), today.month(), 1), today};
    default:
        return std::nullopt;
    }
}

QString subtitle(int range, const QDate &first, const QDate &last)
{
    if (range == kBetweenDates)
        return trtext::formatDate(first) + QStringLiteral(" İLE ") + trtext::formatDate(last) + QStringLiteral(" ARASI ");
    // A position outside the list gives an empty text.
    return timeRangeTexts().value(range);
}

grid::Columns rankedColumns(ReportType type)
{
    const Ranked shape = ranked(type);
    return {shape.name, shape.figure};
}

Query rankedQuery(ReportType type, const Days &days, const QString &user)
{
    const Ranked shape = ranked(type);
    Query query;
    // The user narrows only the payment kinds; for the other ranked reports it is ignored, as is a
    // user of blanks only.
    const bool byUser = type == ReportType::PaymentKinds && !user.trimmed().isEmpty();
    // Bound ahead of the days, because its condition comes first in the WHERE: with a user and
    // dates the values are the user, then the day bounds.
    if (byUser)
        query.values << user.trimmed();
    const QString filter = where(days, QStringLiteral("tarih"), query.values,
                                 byUser ? QStringLiteral("satisiyapan = ?") : QString());
    // The alias `a` is the key of the figure column in ranked, so both must be renamed together.
    // Equal sums are ordered by the name columns, which keeps the ranking the same from one run to
    // the next.
    query.sql = QStringLiteral("SELECT %1, SUM(%2) AS a FROM satislar%3 GROUP BY %1 ORDER BY a DESC, %1")
                    .arg(shape.select, shape.sum, filter);
    return query;
}

grid::Columns detailColumns(ReportType type)
{
    // Sale lines carry the product's name and barcode under names of their own, urun2 and barkod2.
    // The keys have to match what detailQuery selects for the same type.
    const Column name(type == ReportType::SaleDetail ? QStringLiteral("urun2") : QStringLiteral("urun"),
                      QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 280);
    const Column code(type == ReportType::SaleDetail ? QStringLiteral("barkod2") : QStringLiteral("barkod"),
                      QStringLiteral("BARKOD"), ValueKind::Text, 140);
    if (type == ReportType::ProductList)
        return {code, name, Column(QStringLiteral("stok"), QStringLiteral("STOK"), ValueKind::Quantity, 100),
                Column(QStringLiteral("gelis"), QStringLiteral("ALIŞ"), ValueKind::Money, 110).formatted(kMoneyPattern),
                Column(QStringLiteral("satis"), QStringLiteral("SATIŞ"), ValueKind::Money, 110).formatted(kMoneyPattern)};
    return {code, name, Column(QStringLiteral("adet"), QStringLiteral("ADET"), ValueKind::Quantity, 100),
            Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT"), ValueKind::Money, 110),
            Column(QStringLiteral("toplam"), QStringLiteral("TUTAR"), ValueKind::Money, 110).formatted(kMoneyPattern)};
}

Query detailQuery(ReportType type, const Days &days)
{
    Query query;
    // AVG(fiyat) is the mean over the lines, not weighted by quantity: one piece at 10 and a line
    // of nine at 20 give 15. The product list in the default case takes no days and leaves
    // `values` empty.
    switch (type) {
    case ReportType::SaleDetail: {
        const QString filter = where(days, QStringLiteral("tarih"), query.values);
        // Dated, the products come by profit; over all time by turnover.
        query.sql = QStringLiteral("SELECT urunlernosu, urun2, barkod2, SUM(toplam) AS toplam, AVG(fiyat) AS fiyat,"
                                   " SUM(%1) AS adet FROM satislar%2 GROUP BY urunlernosu, urun2, barkod2"
                                   " ORDER BY SUM(%3) DESC, urun2")
                        .arg(books::salelines::signedQuantity(), filter, days ? QStringLiteral("kar") : QStringLiteral("toplam"));
        break;
    }
    case ReportType::PurchaseDetail:
        query.sql = QStringLiteral("SELECT urun, barkod, SUM(toplam) AS toplam, AVG(fiyat) AS fiyat, SUM(%1) AS adet"
                                   " FROM alislar%2 GROUP BY urun, barkod ORDER BY SUM(toplam) DESC, urun")
                        .arg(books::salelines::signedQuantity(), where(days, QStringLiteral("tarih"), query.values));
        break;
    default:
        query.sql = QStringLiteral("SELECT urun, barkod, stok, gelis, satis FROM urunler ORDER BY no");
        break;
    }
    return query;
}

QList<int> spreadWidths(const QList<int> &declared, int width)
{
    constexpr int kNarrowest = 40;
    // Guards the division below, which needs at least one column besides the first.
    if (declared.size() < 2)
        return declared;
    int total = 0;
    for (const int column : declared)
        total += column;
    // The first column keeps its width and the others share the difference equally. Declared 140,
    // 280, 100 at width 640 leaves 120, so each gets 60 more: 140, 340, 160. At width 300 each
    // loses 110, but the last stops at 40, so 140, 170, 40 come to 350 and exceed the width. A
    // remainder of the division is left unused.
    const int extra = (width - total) / int(declared.size() - 1);
    QList<int> widths{declared.first()};
    for (qsizetype column = 1; column < declared.size(); ++column)
        widths << std::max(kNarrowest, declared[column] + extra);
    return widths;
}

std::optional<DaySums> daySums(const QSqlDatabase &database, const QString &table, const QStringList &columns,
                               const db::DayRange &days, const QString &user, QString *error)
{
    // Column and table names are put into the SQL as text, since they cannot be bound; they must
    // be names fixed in the code, never typed text. The user and the days are bound.
    QStringList sums;
    for (const QString &column : columns)
        sums << QStringLiteral("SUM(%1)").arg(column);
    QVariantList values = days.values(db::DayRange::Column::Date);
    QString condition = days.sql(QStringLiteral("tarih"));
    if (!user.isEmpty()) {
        condition += QStringLiteral(" AND satisiyapan = ?");
        values << user;
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT tarih, %1 FROM %2 WHERE %3 GROUP BY tarih")
                            .arg(sums.join(QStringLiteral(", ")), table, condition);
    if (!db::exec(query, sql, values)) {
        if (error)
            *error = QStringLiteral("Grafik verileri okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    DaySums result;
    while (query.next()) {
        QList<Money> figures;
        // Field 0 is the day, so the sum of columns[0] is field 1 and becomes entry 0 of the list,
        // the index monthSeries and daySeries take. A NULL sum reads as 0. Days without rows have
        // no entry in the result.
        for (int column = 1; column <= columns.size(); ++column)
            figures << Money::fromStored(query.value(column).toDouble());
        result.insert(db::dateFromDb(query.value(0)), figures);
    }
    return result;
}

Series monthSeries(const DaySums &sums, int column, int year)
{
    // Starts as twelve empty slots. A month without any day in the sums stays empty, which differs
    // from a month that adds up to zero.
    Series months(12);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key().year() != year)
            continue;
        std::optional<Money> &month = months[it.key().month() - 1];
        // The first day found turns the empty slot into an amount and later ones add to it: 10 on
        // 3 March and 5 on 9 March make 15 in slot 2.
        month = month.value_or(Money()) + it.value().value(column);
    }
    return months;
}

Series daySeries(const DaySums &sums, int column, int year, int month)
{
    // Thirty-one slots whatever the month, so the days a shorter month lacks stay empty. Each day
    // is one key of the sums, hence a plain assignment where monthSeries adds.
    Series days(31);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.key().year() == year && it.key().month() == month)
            days[it.key().day() - 1] = it.value().value(column);
    }
    return days;
}

std::optional<Series> monthlyFigures(const QSqlDatabase &database, ReportType type, int year, QString *error)
{
    // Receipt totals are after general discounts; profits are the lines'.
    const bool sales = type == ReportType::MonthlySales;
    // The empty user means the sales of all users. One column is asked for, so its index below is
    // 0.
    const auto sums = daySums(database, sales ? QStringLiteral("fisno") : QStringLiteral("satislar"),
                              {sales ? QStringLiteral("toplam") : QStringLiteral("kar")},
                              db::DayRange(QDate(year, 1, 1), QDate(year, 12, 31)), {}, error);
    if (!sums)
        return std::nullopt;
    return monthSeries(*sums, 0, year);
}

std::optional<Series> dailyFigures(const QSqlDatabase &database, int year, int month, QString *error)
{
    const QDate first(year, month, 1);
    // The last day is found by going to the first of the next month and one day back: 1 February
    // 2024 gives 1 March, then 29 February. December passes into the next year the same way.
    const auto sums = daySums(database, QStringLiteral("fisno"), {QStringLiteral("toplam")},
                              db::DayRange(first, first.addMonths(1).addDays(-1)), {}, error);
    if (!sums)
        return std::nullopt;
    return daySeries(*sums, 0, year, month);
}

QString boxText(const std::optional<Money> &figure)
{
    // A missing figure and a zero both leave the box blank, so the text no longer tells them
    // apart.
    return figure && !figure->isZero() ? amountText(*figure, kMoneyPattern) : QString();
}

double chartValue(const QString &text)
{
    // Reads a box back for the chart; text that is no number is plotted as 0.
    return trtext::parseNumber(text).value_or(0.0);
}

QString totalLine(const grid::GridModel &rows, int column)
{
    // Quantities and money are read and summed in types of their own; a column of any other kind
    // is summed as money.
    if (rows.column(column).kind == grid::ValueKind::Quantity) {
        Quantity total;
        for (int row = 0; row < rows.rowCount(); ++row)
            total += rows.quantity(row, column);
        // A weighed quantity keeps its grams; a count reads as the amounts do.
        return QStringLiteral("Toplam ") + total.text(QStringLiteral("#,##0.00#"));
    }
    Money total;
    for (int row = 0; row < rows.rowCount(); ++row)
        total += rows.money(row, column);
    return QStringLiteral("Toplam ") + amountText(total, kMoneyPattern);
}

QString totalLine(const Series &figures)
{
    Money total;
    // Empty slots add nothing, so a series without figures totals zero.
    for (const auto &figure : figures)
        total += figure.value_or(Money());
    return QStringLiteral("Toplam ") + amountText(total, kMoneyPattern);
}

QStringList monthNames()
{
    return {QStringLiteral("OCAK"),    QStringLiteral("ŞUBAT"),  QStringLiteral("MART"),  QStringLiteral("NİSAN"),
            QStringLiteral("MAYIS"),   QStringLiteral("HAZİRAN"), QStringLiteral("TEMMUZ"), QStringLiteral("AĞUSTOS"),
            QStringLiteral("EYLÜL"),   QStringLiteral("EKİM"),   QStringLiteral("KASIM"), QStringLiteral("ARALIK")};
}

QStringList monthLabels()
{
    QStringList labels = monthNames();
    labels.last() = QStringLiteral("ARALIM");
    return labels;
}

QStringList chartLimitTexts()
{
    QStringList texts;
    // Ten limits, 5 to 50 in steps of 5, at positions 0 to 9; the entry for all rows follows at
    // 10.
    for (int limit = 5; limit <= 50; limit += 5)
        texts << QString::number(limit);
    texts << QStringLiteral("TÜMÜ");
    return texts;
}

int chartCount(int limitIndex, int rows)
{
    const QString limit = chartLimitTexts().value(limitIndex);
    bool number = false;
    // The limit is read from its own text. Position 1 is "10": of 30 rows 10 are charted, of 7
    // rows all 7. "TÜMÜ" does not parse, nor does the empty text of a position outside the list,
    // and both chart every row.
    const int most = limit.toInt(&number);
    return number ? std::min(rows, most) : rows;
}

QStringList chartKindTexts()
{
    return {QStringLiteral("Sütun 3D"), QStringLiteral("Çizgi Grafik"), QStringLiteral("Pasta Grafik"),
            QStringLiteral("Sütun Klasik"), QStringLiteral("Daire Grafik")};
}

QString movieFor(int kindIndex)
{
    // The file number is the position in chartKindTexts plus one, so position 0 loads a1.swf.
    // Reordering those texts would pair them with other files.
    return QStringLiteral("grafik/a%1.swf").arg(kindIndex + 1);
}

QString chartXml(const QString &caption, const QString &subCaption, const QString &unit,
                 const QList<ChartPoint> &points)
{
    const QString chart = QStringLiteral("chart");
    QString xml = chartxml::startTag(chart, {{QStringLiteral("showValues"), QStringLiteral("0")},
                                             {QStringLiteral("caption"), caption},
                                             {QStringLiteral("subCaption"), subCaption},
                                             {QStringLiteral("pieSliceDepth"), QStringLiteral("30")},
                                             {QStringLiteral("showBorder"), QStringLiteral("1")},
                                             {QStringLiteral("formatNumberScale"), QStringLiteral("0")},
                                             {QStringLiteral("numberSuffix"), unit},
                                             {QStringLiteral("animation"), QString()}});
    // One tag for each point, in the order given and with no limit of its own; chartCount tells
    // the caller how many to pass. Without points the chart is just its start and end tags.
    for (const ChartPoint &point : points)
        xml += chartxml::emptyTag(QStringLiteral("set"), {{QStringLiteral("label"), point.label},
                                                         {QStringLiteral("value"), point.value},
                                                         {QStringLiteral("link"), QStringLiteral("J-Drill3-Some Paramerer")}});
    return xml + chartxml::endTag(chart);
}

QString numberText(double value)
{
    // Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 becomes "0,3".
    // Trailing zeros are dropped and thousands are not grouped, so 1234.50 becomes "1234,5"; from
    // 1e15 on the format changes to an exponent.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace reports::charts
