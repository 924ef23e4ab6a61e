/*
 * Builds the statement and the bound values of two product lists. Call sql and values with the
 * same alert, as the critical list binds no values.
 */
#include "cash/stockalerts.h"

#include "core/db/database.h"

namespace cash::stockalerts {

namespace {
const QDate kFirstExpiry(2010, 1, 1);
}

QString sql(Alert alert)
{
    const QString select = QStringLiteral("SELECT barkod, urun, stok, kritikstok, sontarih FROM urunler WHERE ");
    if (alert == Alert::Critical)
        return select + QStringLiteral("stok < kritikstok ORDER BY urun");
    return select + db::DayRange({}, {}).sql(QStringLiteral("sontarih")) + QStringLiteral(" ORDER BY sontarih, urun");
}

QVariantList values(Alert alert, const QDate &today)
{
    if (alert == Alert::Critical)
        return {};
    // With today 10 May the range ends on 9 May.
    return db::DayRange(kFirstExpiry, today.addDays(-1)).values(db::DayRange::Column::Date);
}

}  // namespace cash::stockalerts
