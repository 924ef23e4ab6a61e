/*
 * Reads the audit log of a period, joins each row to its product and adds up what the list then
 * shows. The values of a row, the list in columns() and the enum Column the totals read by all
 * follow one order, so they have to change together. rows gives nullopt for a failed query but an
 * empty list for a period without entries. The totals are not asked of the database: both total
 * lines and the sheet go through the rows of the proxy again, so they follow its filters.
 */
#include "reports/auditreport.h"

#include "books/salelines.h"
#include "core/grid/gridoutput.h"
#include "core/grid/gridproxy.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"

#include <QSqlError>
#include <QSqlQuery>

namespace reports::audit {

grid::Columns columns()
{
    using grid::Match;
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("an"), QStringLiteral("TARİH"), ValueKind::DateTime, 165),
            grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKODU"), ValueKind::Text, 110)
                .matching(Match::EndsWith),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 170),
            grid::Column(QStringLiteral("grub"), QStringLiteral("GRUBU"), ValueKind::Text, 90),
            grid::Column(QStringLiteral("odemesi"), QStringLiteral("İŞLEM"), ValueKind::Text, 130),
            grid::Column(QStringLiteral("satisiyapan"), QStringLiteral("SATAN PERSONEL"), ValueKind::Text, 150),
            grid::Column(QStringLiteral("adet"), QStringLiteral("ADET"), ValueKind::Quantity, 60),
            grid::Column(QStringLiteral("fiyat"), QStringLiteral("FİYATI"), ValueKind::Money, 75),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAMİ"), ValueKind::Money, 95),
            grid::Column(QStringLiteral("kar"), QStringLiteral("KAR"), ValueKind::Money, 70),
            grid::Column(QStringLiteral("saat"), QStringLiteral("SAAT"), ValueKind::Text, 80),
            grid::Column(QStringLiteral("fisno"), QStringLiteral("FİŞ NO"), ValueKind::Text, 70)
                .matching(Match::EndsWith)};
}

// The day is chosen by the database; the time of day, a text of its own
// column, here, the same way on both engines.
std::optional<QList<QVariantList>> rows(const QSqlDatabase &database, const db::MomentRange &period,
                                        QString *error)
{
    const db::Dialect dialect = db::Dialect::of(database);
    // The product's present barcode, name and group win, and each falls back on its own to the
    // text stored in the log row when the join finds none. The day condition is only text here;
    // its dates are bound in exec below.
    const QString sql =
        QStringLiteral("SELECT s.tarih, s.saat, COALESCE(u.barkod, s.barkod2), COALESCE(u.urun, s.urun2),"
                       " COALESCE(u.grub, s.grub2), s.odemesi, s.satisiyapan, %1, s.fiyat, s.toplam, s.kar, s.fisno"
                       " FROM suphelisatislar s LEFT JOIN urunler u ON %2 WHERE %3 ORDER BY s.no DESC")
            .arg(books::salelines::signedQuantity(QStringLiteral("s.adet"), QStringLiteral("s.toplam")),
                 dialect.keyMatchesText(QStringLiteral("u.no"), QStringLiteral("s.urunlernosu")),
                 db::DayRange({}, {}).sql(QStringLiteral("s.tarih")));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, sql,
                  db::DayRange(period.from().date(), period.to().date()).values(db::DayRange::Column::Date))) {
        if (error)
            *error = QStringLiteral("Şüpheli işlemler okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    QList<QVariantList> found;
    while (query.next()) {
        const QString time = query.value(1).toString().trimmed();
        const QTime parsed = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
        // A time that does not parse counts as midnight, so its row is kept only if 00:00 of that
        // day lies in the period.
        const QDateTime at(db::dateFromDb(query.value(0)), parsed.isValid() ? parsed : QTime(0, 0));
        // The query returned whole days, so the first and last are cut here. For 5 May 08:00 to 6
        // May 12:00, a row of 5 May 07:30 is dropped and one of 6 May 12:00:00 stays, as both ends
        // belong to the period.
        if (at < period.from() || at > period.to())
            continue;
        found.append({at, query.value(2), query.value(3), query.value(4), query.value(5), query.value(6),
                      query.value(7), query.value(8), query.value(9), query.value(10), time, query.value(11)});
    }
    return found;
}

QStringList reasonChoices()
{
    // The blank entry must stay first, because goodsTotals drops it by position; a reason added
    // behind it is also added up in the totals.
    return {QString(),
            QStringLiteral("Adet değişti"),
            QStringLiteral("Fiyat değişti"),
            QStringLiteral("Listeden çıkarma"),
            QStringLiteral("Satış iptali"),
            QStringLiteral("İade alma")};
}

namespace {

struct GoodsTotals {
    int rows = 0;
    Quantity quantity;
    Money amount;
};

GoodsTotals goodsTotals(const grid::GridProxy &shown)
{
    // The five named choices and one the box does not offer make six reasons. They are compared as
    // whole texts, so a reason spelled otherwise is not counted.
    static const QStringList goodsReasons = reasonChoices().mid(1) << QStringLiteral("Adisyon iptali");
    const grid::GridModel &model = *shown.grid();
    GoodsTotals totals;
    for (const int row : shown.shownRows()) {
        if (!goodsReasons.contains(model.text(row, ReasonColumn)))
            continue;
        ++totals.rows;
        totals.quantity += model.quantity(row, QuantityColumn);
        totals.amount += model.money(row, TotalColumn);
    }
    return totals;
}

}  // namespace

QString countText(const grid::GridProxy &shown)
{
    const GoodsTotals totals = goodsTotals(shown);
    return QStringLiteral(" Toplam %1 işlemde %2 Adet ürün işlem gördü ").arg(totals.rows).arg(totals.quantity.text());
}

QString amountText(const grid::GridProxy &shown)
{
    const GoodsTotals totals = goodsTotals(shown);
    // Tests the rows, not the amount: two rows of 10 and -10 still get the second text, with a
    // zero sum.
    if (totals.rows == 0)
        return QStringLiteral(" Toplam  0   T.L. şüpheli işlem yaptınız");
    return QStringLiteral(" Toplam şüpheli işlem : %1  T.L.").arg(reports::amountText(totals.amount, kPlainAmount));
}

spreadsheet::Table sheet(const grid::GridProxy &shown)
{
    spreadsheet::Table table = grid::shownTable(shown, grid::allColumns(*shown.grid()), QStringLiteral("ListView1"));
    // The amount text takes the place of the table's own footer, as ordinary rows behind the data.
    table.footer.clear();
    table.rows << spreadsheet::Row() << spreadsheet::Row{amountText(shown)};
    return table;
}

}  // namespace reports::audit
