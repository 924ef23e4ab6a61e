#include "reports/reportbasics.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports {

QString signedQuantity(const QString &quantityColumn, const QString &amountColumn)
{
    return QStringLiteral("CASE WHEN %2 < 0 THEN -ABS(%1) ELSE %1 END").arg(quantityColumn, amountColumn);
}

std::pair<QDate, QDate> quickPeriodDays(QuickPeriod period, const QDate &today)
{
    switch (period) {
    case QuickPeriod::Today:
        return {today, today};
    case QuickPeriod::Yesterday:
        return {today.addDays(-1), today};
    case QuickPeriod::Week:
        return {today.addDays(-7), today};
    case QuickPeriod::Month:
        return {today.addDays(-30), today};
    }
    return {today, today};
}

QStringList mealCardNames()
{
    QStringList names;
    for (int card = 1; card <= kMealCards; ++card)
        names << ayarmodul::ReadProgramSetting(settings::key::MealCard(card));
    return names;
}

std::optional<QHash<QString, QVariant>> soldProductValues(const QSqlDatabase &database, const QString &column,
                                                          const db::DayRange &days, QString *error)
{
    // Each barcode sold once, joined to its products; the first of them is
    // the one no product of that barcode precedes (an index seek each, where
    // grouping every product by barcode would read them all).
    const QString sql =
        QStringLiteral("SELECT u.barkod, u.%1 FROM (SELECT DISTINCT TRIM(s.barkod2) AS barkod FROM satislar s"
                       " WHERE %2) sold JOIN urunler u ON u.barkod = sold.barkod WHERE NOT EXISTS (SELECT 1"
                       " FROM urunler e WHERE e.barkod = u.barkod AND e.no < u.no)")
            .arg(column, days.sql(QStringLiteral("s.tarih")));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, sql, days.values(db::DayRange::Column::Date))) {
        if (error)
            *error = QStringLiteral("Ürünler okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    QHash<QString, QVariant> found;
    while (query.next())
        found.insert(query.value(0).toString(), query.value(1));
    return found;
}

QString amountText(Money amount, const QString &pattern)
{
    return trtext::formatScaled(amount.kurus(), 2, pattern);
}

std::function<std::optional<QColor>(QStringView)> shadedByStart(QList<Shade> shades)
{
    return [shades = std::move(shades)](QStringView shown) -> std::optional<QColor> {
        for (const Shade &shade : shades) {
            if (!shade.start.isEmpty() && shown.startsWith(shade.start))
                return shade.colour;
        }
        return std::nullopt;
    };
}

QList<Shade> paymentShades()
{
    return {{QStringLiteral("PEŞİN"), kPaleYellow},
            {QStringLiteral("POS"), QColor(0, 255, 0)},
            {QStringLiteral("VERESİYE"), QColor(0, 192, 0)}};
}

}  // namespace reports
