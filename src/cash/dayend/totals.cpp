/*
 * Computes the condensed totals with a series of sum queries, then presents the same Totals as
 * text or as a sheet. Some queries are bounded by the period's exact moments and others by whole
 * days, so figures side by side may cover different spans. The queries share one reader that
 * remembers a failure, which is checked once after the last of them. The presenting functions only
 * format, so they need a Totals that was computed in full.
 */
#include "cash/dayend/totals.h"

#include "cash/dayend/reporttexts.h"
#include "cash/sumreader.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::dayend {

namespace {

const QString kLira = QStringLiteral("  T.L.");

}  // namespace

std::optional<Totals> computeTotals(const QSqlDatabase &database, const Period &period, QString *error)
{
    // These two bounds fill the "from" and "before" placeholders of the queries by moment; the
    // upper one is exclusive.
    const QVariantList moments = period.momentValues();
    const db::DayRange days(period.first, period.last);
    const QString daySql = days.sql(QStringLiteral("tarih"));
    SumReader reader(database, error);
    Totals t;
    // The table name is put in as text because SQL cannot bind a name; kind and bounds stay bound
    // values, in that order.
    const QString bookSql = QStringLiteral("SELECT SUM(gelen) FROM %1 WHERE islem = ? AND tarih >= ? AND tarih < ?");
    if (reader.run(bookSql.arg(QStringLiteral("kasa")), QVariantList{books::kind::Sale} + moments))
        t.nakit = reader.money(0);
    if (reader.run(bookSql.arg(QStringLiteral("pos")), QVariantList{books::kind::Sale} + moments))
        t.pos = reader.money(0);
    // Customers' cash counts up to 23:50:00 of the last day, whatever the times.
    const QVariantList collectionRange{db::toDb(period.first.startOfDay()),
                                       db::toDb(QDateTime(period.last, QTime(23, 50, 0)).addSecs(1))};
    // The upper bound is exclusive, which is why a second is added above: for a period ending on
    // the 3rd, a payment at 23:50:00 that day counts and one at 23:50:01 does not.
    if (reader.run(bookSql.arg(QStringLiteral("kasa")), QVariantList{books::kind::CustomerCash} + collectionRange))
        t.tahsilat = reader.money(0);
    // Only the sum is limited to lines on account. The CASE does this instead of a WHERE condition
    // so that the first time, last time and count still cover every sale line in the range.
    if (reader.run(QStringLiteral("SELECT SUM(CASE WHEN odemesi = ? THEN toplam ELSE 0 END), MIN(Tarih2), MAX(Tarih2),"
                                  " COUNT(*) FROM satislar WHERE Tarih2 >= ? AND Tarih2 < ?"),
                   QVariantList{QStringLiteral("VERESİYE")} + moments)) {
        t.veresiye = reader.money(0);
        // Without rows MIN and MAX are NULL, so the times stay invalid and momentText() later
        // prints them as empty.
        if (reader.whole(3) > 0) {
            t.ilk = db::dateTimeFromDb(reader.value(1));
            t.son = db::dateTimeFromDb(reader.value(2));
        }
    }
    Money lineTotal;
    // Bounded by the day column, not by Tarih2, so the time of day in the period does not narrow
    // the sale total and profit.
    if (reader.run(QStringLiteral("SELECT SUM(toplam), SUM(kar) FROM satislar WHERE ") + daySql,
                   days.values(db::DayRange::Column::Date))) {
        lineTotal = reader.money(0);
        t.kar1 = reader.money(1);
    }
    if (reader.run(QStringLiteral("SELECT SUM(toplam) FROM alislar WHERE ") + daySql,
                   days.values(db::DayRange::Column::Date)))
        t.dd = reader.money(0);
    // The expense table takes its day bounds as date-times, while sales and purchases take plain
    // dates; the form has to suit each table's own column.
    if (reader.run(QStringLiteral("SELECT SUM(gelen) FROM gider WHERE ") + daySql,
                   days.values(db::DayRange::Column::DateTime)))
        t.cc = reader.money(0);
    // Discounts are stored per receipt, not per sale line, so they need a query of their own; the
    // same row gives the receipt count.
    if (reader.run(QStringLiteral("SELECT COUNT(*), SUM(iskontotutari) FROM fisno WHERE Tarih2 >= ? AND Tarih2 < ?"),
                   moments)) {
        t.adisyon = reader.whole(0);
        t.isk = reader.money(1);
    }
    // A query that failed above merely left its fields at zero. This check keeps such partial
    // totals from being returned as real ones.
    if (reader.failed())
        return std::nullopt;
    // Combines two queries, so it waits until both are known to have succeeded: sale lines of 1000
    // and discounts of 50 give 950.
    t.toplam = lineTotal - t.isk;
    return t;
}

QString totalsText(const Totals &t, const Period &period)
{
    const auto amount = [](Money value) { return groupedAmount(value) + kLira; };
    // The expenses appear twice, once among the day's sums and again in the profit part, where
    // they explain the net: a profit of 300 with expenses of 80 and discounts of 50 leaves 170.
    // The customers' cash payments are computed but shown neither here nor in the sheet.
    QStringList lines{trtext::formatDate(period.first) + QStringLiteral(" ile  ") + trtext::formatDate(period.last) +
                          QStringLiteral(" TARİH ARASINDA "),
                      QStringLiteral(" GENEL RAPOR"), QString(), QString(), QString(), QString(),
                      QStringLiteral("ANALİZLER  :"), QStringLiteral("İlk fiş Zamanı : ") + momentText(t.ilk),
                      QStringLiteral("Son fiş Zamanı : ") + momentText(t.son),
                      QStringLiteral("Fiş Sayısı     : ") + QString::number(t.adisyon), QString(), QString(),
                      QStringLiteral("KASA BİLGİLERİ : "), QStringLiteral("Nakit satış    : ") + amount(t.nakit),
                      QStringLiteral("Pos satış      : ") + amount(t.pos),
                      QStringLiteral("Cari satış     : ") + amount(t.veresiye),
                      QStringLiteral("Toplam satışı  : ") + amount(t.toplam), QString(), QString(), QString(),
                      QStringLiteral("Masraflar Toplamı     : ") + amount(t.cc),
                      QStringLiteral("Alışlar satışı  : ") + amount(t.dd), QString(), QString(),
                      QStringLiteral("Kat     : ") + amount(t.kar1),
                      QStringLiteral("Masraflar Tolamı     : ") + amount(t.cc),
                      QStringLiteral("İskonto Tolamı     : ") + amount(t.isk),
                      QStringLiteral("Net kar  : ") + amount(t.netkar())};
    return linesText(lines);
}

spreadsheet::Table totalsSheet(const Totals &t)
{
    // The middle cell is left empty to match the three-cell heading. The amount goes in as a Money
    // value, not as formatted text, so its formatting is left to the sheet.
    const auto row = [](const QString &label, Money value) {
        return spreadsheet::Row{label, QVariant(), QVariant::fromValue(value)};
    };
    return {QStringLiteral("Z RAPORU"),
            {QStringLiteral("KASA BİLGİLERİ : "), QString(), QString()},
            {row(QStringLiteral("Nakit satış : "), t.nakit), row(QStringLiteral("Pos satış      : : "), t.pos),
             row(QStringLiteral("Cari satış     : "), t.veresiye), row(QStringLiteral("Toplam satışı  : "), t.toplam),
             row(QStringLiteral("Masraflar Toplamı     : "), t.cc), row(QStringLiteral("Alışlar: "), t.dd),
             row(QStringLiteral("Kar     : : "), t.kar1), row(QStringLiteral("Masraflar Toplamı     : "), t.cc),
             row(QStringLiteral("İskonto Toplamı  : "), t.isk), row(QStringLiteral("Net kar     : "), t.netkar())},
            {}};
}

// Only the period's first day is named, unlike the subject of the day-end mail, which gives both
// dates.
QString totalsMailSubject(const Period &period)
{
    return QStringLiteral("  POS  Programı ") + trtext::formatDate(period.first) + QStringLiteral("   li Satış Raporu ");
}

}  // namespace cash::dayend
