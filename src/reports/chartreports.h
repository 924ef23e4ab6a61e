#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "core/grid/gridmodel.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

// The chart reports: ranked lists, monthly and daily series and detail
// tables over sales, receipts, purchases and products, the same SQL on both
// engines with every value bound; and the chart XML the chart host draws.
namespace reports::charts {

enum class ReportType {
    BestSelling,       // "EN ÇOK SATILAN ÜRÜNLER"
    ProductProfit,     // "EN ÇOK KAZANDIRAN ÜRÜNLER"
    CustomerProfit,    // "EN ÇOK KAZANDIRAN MÜŞTERİLER"
    GroupSales,        // "EN ÇOK SATILAN ÜRÜN GRUPLARI"
    PaymentKinds,      // "EN ÇOK KULANILAN ÖDEME TÜRÜ"
    MonthlySales,      // "AYLIK BAZDA SATIŞLAR"
    MonthlyProfit,     // "AYLIK BAZDA KAZANÇLAR"
    SaleDetail,        // "AYRINTILI SATIŞ RAPORU"
    PurchaseDetail,    // "AYRINTILI ALIŞ RAPORU"
    ProductList,       // "AYRINTILI ÜRÜN LİSTESİ"
    DailySales,        // "GÜNLÜK SATIŞ GRAFİĞİ"
};
QStringList reportTypeTexts();

// Where a report's rows go: the screen's two-column list, the twelve month
// boxes, the day boxes, or the viewer's five-column table.
enum class Target { Ranked, Months, Days, Viewer };
Target targetOf(ReportType type);

// The time ranges of the chart screens, "Tüm zamanlar" … "İki Tarih Arası".
QStringList timeRangeTexts();
inline constexpr int kAllTime = 0;
inline constexpr int kToday = 1;
inline constexpr int kBetweenDates = 7;
// The first and last day a range sets; none for "Tüm zamanlar" and "İki
// Tarih Arası", which leave the dates as they are.
std::optional<std::pair<QDate, QDate>> rangeDays(int range, const QDate &today);
// The chart's subtitle: the range's text, or for "İki Tarih Arası" the two
// dates with " İLE " and " ARASI ".
QString subtitle(int range, const QDate &first, const QDate &last);

// A statement and its bound values.
struct Query {
    QString sql;
    QVariantList values;
};
// The days a report covers; none for all time.
using Days = std::optional<db::DayRange>;

// Ranked lists: the name in column 0, the figure `a` in column 1, largest
// first. Only the payment kinds take a user (empty: every user).
grid::Columns rankedColumns(ReportType type);
Query rankedQuery(ReportType type, const Days &days, const QString &user = {});

// Detail tables of the viewer: five columns; the product list ignores the
// days. Their charts draw quantities, as the unit " ADET" says (sold,
// bought, in stock), labelled with the product's name.
grid::Columns detailColumns(ReportType type);
Query detailQuery(ReportType type, const Days &days);
inline constexpr int kDetailLabelColumn = 1;
inline constexpr int kDetailValueColumn = 2;
// Column widths for a table `width` wide, from the widths the columns were
// declared with: the first keeps its width, the others share the change
// from the declared total equally (never narrower than a few letters).
QList<int> spreadWidths(const QList<int> &declared, int width);

// Sums of some columns of a table per day over the days, of one user's
// lines when a user is given; a day without rows is absent.
using DaySums = QMap<QDate, QList<Money>>;
std::optional<DaySums> daySums(const QSqlDatabase &database, const QString &table, const QStringList &columns,
                               const db::DayRange &days, const QString &user = {}, QString *error = nullptr);

// A figure per month or day; none where no row counted.
using Series = QList<std::optional<Money>>;
Series monthSeries(const DaySums &sums, int column, int year);
// Always 31 entries; the days the month does not have are none.
Series daySeries(const DaySums &sums, int column, int year, int month);

// "AYLIK BAZDA SATIŞLAR" (receipt totals after discounts) and "AYLIK BAZDA
// KAZANÇLAR" (line profits) of a year; "GÜNLÜK SATIŞ GRAFİĞİ" of a month.
std::optional<Series> monthlyFigures(const QSqlDatabase &database, ReportType type, int year,
                                     QString *error = nullptr);
std::optional<Series> dailyFigures(const QSqlDatabase &database, int year, int month, QString *error = nullptr);

// A month or day box: the figure as every amount is shown ("1.234,50"),
// empty for none and for zero.
QString boxText(const std::optional<Money> &figure);
// A box's or cell's text as a chart value: its number, else 0.
double chartValue(const QString &text);
// The sum of the figures as the total line shows it: "Toplam 1.234,50".
QString totalLine(const Series &figures);
// The same of a list's figure column, summed exactly: amounts to the kuruş,
// quantities to the thousandth ("Toplam 206.434,541").
QString totalLine(const grid::GridModel &rows, int column);

// "OCAK" … "ARALIM", as the charts label the months.
QStringList monthLabels();
// The month combo's items "OCAK" … "ARALIK".
QStringList monthNames();

// "Grafik limiti": "5" … "50", "TÜMÜ"; how many of `rows` rows a chart draws.
QStringList chartLimitTexts();
int chartCount(int limitIndex, int rows);

// The chart kinds and the movie of each, within the program folder.
QStringList chartKindTexts();
QString movieFor(int kindIndex);

// The chart XML: a chart element with the caption, subtitle and unit, then
// a row per point, every text escaped.
struct ChartPoint {
    QString label;
    QString value;
};
QString chartXml(const QString &caption, const QString &subCaption, const QString &unit,
                 const QList<ChartPoint> &points);
// A number as chart values are written: decimal comma, no grouping.
QString numberText(double value);

inline const QString kUnitPieces = QStringLiteral(" ADET");
inline const QString kUnitLira = QStringLiteral(" TL");
// The unit a report's figures count, as its charts label them: pieces for
// what is sold, bought or in stock by count, lira for amounts.
QString unitOf(ReportType type);

}  // namespace reports::charts
