#pragma once

#include "core/db/database.h"
#include "platform/money.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>

// What the sales reports share: the quick periods of their period buttons
// and the names of the meal cards. How a sale line counts is the books'
// (books/salelines.h).
namespace reports {

inline constexpr int kMealCards = 5;

// The condition that a sale line's `tarih` lies in the period, for a list of
// the lines summed by product and read in the order of an index of the lines
// that begins with the grouping. Where the period holds a good share of the
// lines (judged by its share of the days since the first sale), SQLite is
// kept from the date index: it then reads the lines through the grouping's
// index, sorts none of them and hands the first groups on at once. Its
// values are the period's (db::DayRange::values).
QString groupedLinesPeriodSql(const QSqlDatabase &database, const db::DayRange &days);

// "BUGÜN", "DÜN" (yesterday to today), "HAFTALIK" (the last 7 days and
// today), " AYLIK" (the last 30 days and today).
enum class QuickPeriod { Today, Yesterday, Week, Month };
std::pair<QDate, QDate> quickPeriodDays(QuickPeriod period, const QDate &today);

// The five meal cards' names as the settings give them, empty ones kept.
QStringList mealCardNames();

// For each of the barcodes (without blanks around them), the value of
// `column` (a column name of the caller's, never typed) of the first
// product, by its number, with that barcode; barcodes no product has are
// left out. Nothing, with the reason, when the products cannot be read.
std::optional<QHash<QString, QVariant>> firstProductValues(const QSqlDatabase &database, const QString &column,
                                                           const QStringList &barcodes, QString *error = nullptr);
// The same, one value per barcode given and in their order: none where no
// product has the barcode.
std::optional<QList<std::optional<QVariant>>> firstProductValuesOf(const QSqlDatabase &database,
                                                                  const QString &column, const QStringList &barcodes,
                                                                  QString *error = nullptr);

// A sum as a report line writes it: "#,##0.00" unless another pattern.
QString amountText(Money amount, const QString &pattern = QStringLiteral("#,##0.00"));
// The pattern of a plain sum: no grouping, the kuruş always ("1234,50",
// "-35,50", "45,00"), so an amount never reads as another.
inline const QString kPlainAmount = QStringLiteral("0.00");

// Cells shaded by how their text begins, the first match winning.
struct Shade {
    QString start;
    QColor colour;
};
std::function<std::optional<QColor>(QStringView)> shadedByStart(QList<Shade> shades);
inline const QColor kPaleYellow{255, 255, 192};
inline const QColor kRed{255, 0, 0};
// Cash, card and account payments: pale yellow, green, dark green.
QList<Shade> paymentShades();

}  // namespace reports
