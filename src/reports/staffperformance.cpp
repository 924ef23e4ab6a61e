/*
 * Ranks the users by sales and lays one user's year out by month, each with a chart. rankedQuery
 * only describes its query, text and values together, for a caller to run, while months reads the
 * database itself through charts::daySums and folds the days into months. The two chart functions
 * work on results already read and touch no database.
 */
#include "reports/staffperformance.h"

#include "reports/reportbasics.h"

namespace reports::staffperformance {

// The first text is also the title of the ranked chart, so the order matters beyond the list of
// choices.
QStringList kindTexts()
{
    return {QStringLiteral("EN ÇOK SATIŞ YAPAN PERSONEL"), QStringLiteral("PERSONEL BAZLI RAPOR")};
}

grid::Columns columns()
{
    using grid::ValueKind;
    const QString pattern = QStringLiteral("#,##");
    return {grid::Column(QStringLiteral("satisiyapan"), QStringLiteral("PERSONEL ADI"), ValueKind::Text, 200),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("SATIŞ"), ValueKind::Money, 100).formatted(pattern),
            grid::Column(QStringLiteral("kar"), QStringLiteral("KAR"), ValueKind::Money, 100).formatted(pattern)};
}

charts::Query rankedQuery(const charts::Days &days)
{
    charts::Query query;
    QString filter;
    // The condition and its values are set together; without days both stay empty and the sums run
    // over all sale lines.
    if (days) {
        filter = QStringLiteral(" WHERE ") + days->sql(QStringLiteral("tarih"));
        query.values = days->values(db::DayRange::Column::Date);
    }
    // In ORDER BY, toplam is the alias and so the user's sum, not the amount of one line. The name
    // as second key settles equal sums.
    query.sql = QStringLiteral("SELECT satisiyapan, SUM(kar) AS kar, SUM(toplam) AS toplam FROM satislar%1"
                               " GROUP BY satisiyapan ORDER BY toplam DESC, satisiyapan")
                    .arg(filter);
    return query;
}

QString Month::salesText() const
{
    return charts::boxText(sales);
}

QString Month::profitText() const
{
    // A month whose profit is exactly zero still gets a text; only a missing one is blank.
    return profit ? amountText(*profit, QStringLiteral("###,###,##0.00")) : QString();
}

std::optional<QList<Month>> months(const QSqlDatabase &database, const QString &user, int year, QString *error)
{
    QList<Month> result(12);
    const QString name = user.trimmed();
    // A name of blanks alone counts as empty too: the twve months come back without figures and
    // the database is not asked.
    if (name.isEmpty())
        return result;
    // The order of the two fields fixes the indexes used below: 0 is toplam, 1 is kar.
    const auto sums = charts::daySums(database, QStringLiteral("satislar"),
                                      {QStringLiteral("toplam"), QStringLiteral("kar")},
                                      db::DayRange(QDate(year, 1, 1), QDate(year, 12, 31)), name, error);
    if (!sums)
        return std::nullopt;
    const charts::Series sales = charts::monthSeries(*sums, 0, year);
    const charts::Series profit = charts::monthSeries(*sums, 1, year);
    // Index 0 is January.
    for (int month = 0; month < 12; ++month)
        result[month] = {sales[month], profit[month]};
    return result;
}

QString rankedChartXml(const QString &subtitle, const QList<Seller> &sellers)
{
    QList<charts::ChartPoint> points;
    for (const Seller &seller : sellers)
        points.append({seller.user, seller.sales.plainText()});
    return charts::chartXml(kindTexts().first(), subtitle, QStringLiteral(" TOPLAM SATIŞI"), points);
}

QString monthChartXml(const QString &year, const QList<Month> &months)
{
    const QStringList labels = charts::monthLabels();
    QList<charts::ChartPoint> points;
    // value() gives an empty label past the end of the list, where operator[] would be out of
    // range.
    for (int month = 0; month < months.size(); ++month)
        points.append({labels.value(month), months[month].salesText()});
    return charts::chartXml(QStringLiteral("  SATIŞ PERFONMANSI"), QStringLiteral("  ") + year, QStringLiteral(" TL."),
                            points);
}

}  // namespace reports::staffperformance
