#pragma once

#include "reports/chartreports.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Staff performance: the users stamped on the sale lines, ranked by their
// sales with their profit over a range of days, and one user's sales and
// profit month by month over a year; and the charts of both.
namespace reports::staffperformance {

// "EN ÇOK SATIŞ YAPAN PERSONEL", "PERSONEL BAZLI RAPOR".
QStringList kindTexts();

enum Column { UserColumn, SalesColumn, ProfitColumn };
grid::Columns columns();
charts::Query rankedQuery(const charts::Days &days);

// Nothing where the user sold nothing that month.
struct Month {
    std::optional<Money> sales;
    std::optional<Money> profit;
    QString salesText() const;   // a whole number, empty for nothing or zero
    QString profitText() const;  // "###,###,##0.00", empty for nothing
};
// The twelve months of one user (nobody's when the name is empty).
std::optional<QList<Month>> months(const QSqlDatabase &database, const QString &user, int year,
                                   QString *error = nullptr);

struct Seller {
    QString user;
    Money sales;
};
QString rankedChartXml(const QString &subtitle, const QList<Seller> &sellers);
QString monthChartXml(const QString &year, const QList<Month> &months);

inline const QString kNoData = QStringLiteral("VERİ YOK");

}  // namespace reports::staffperformance
