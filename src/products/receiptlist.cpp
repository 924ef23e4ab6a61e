/*
 * Builds the texts, the query and the summary line for a list of receipts; it runs no SQL itself.
 */
#include "products/receiptlist.h"

#include "books/salelines.h"
#include "core/db/database.h"

#include <QTime>

namespace products::receiptlist {

QString timeText(const QString &hour, const QString &minute, const QString &second)
{
    return hour + QLatin1Char(':') + minute + QLatin1Char(':') + second;
}

QString twoDigits(const QString &picked)
{
    // Only a single character is padded; an empty text stays empty.
    return picked.size() == 1 ? QLatin1Char('0') + picked : picked;
}

QDateTime moment(const QDate &day, const QString &time)
{
    // "25:00:00" is no valid time, so it falls back to midnight.
    const QTime read = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
    return QDateTime(day, read.isValid() ? read : QTime(0, 0));
}

// Replaces what `values` held, in the order of the placeholders; the pointer must not be null.
QString sql(const QDateTime &start, const QDateTime &end, QVariantList *values)
{
    *values = {db::toDb(start), db::toDb(end)};
    return QStringLiteral("SELECT fisno, musteriadi, saat, toplam, odemesi, tarih, Tarih2 FROM fisno"
                          " WHERE Tarih2 >= ? AND Tarih2 <= ? ORDER BY fisno DESC");
}

QString totalsLine(const QStringList &paymentKinds, Money sum)
{
    if (paymentKinds.isEmpty())
        return QStringLiteral("0 T.L. satış satıldı");
    // Five kinds with two returns among them give three sales, and the second sentence is used.
    const qsizetype returns = paymentKinds.count(books::salelines::kReturnKind);
    const qsizetype sales = paymentKinds.size() - returns;
    if (returns == 0)
        return QStringLiteral(" Toplam %1 satışta %2 T.L satış yapıldı ").arg(sales).arg(sum.text());
    return QStringLiteral(" Toplam %1 satış ve %2 iadede %3 T.L satış yapıldı ").arg(sales).arg(returns).arg(sum.text());
}

}  // namespace products::receiptlist
