/*
 * Builds the queries, grid columns and texts of the sale-line report and keeps no state of its
 * own. The text of listSql runs with the values of listValues, and its rows fill a grid laid out
 * by columns(); totalsOf then reads that grid's footers through the proxy, so its figures follow
 * the list's filters. quickTotals takes the other path: it sums the period in the database and
 * leaves the filters out. summaryText and quickTotalsText put the two results into words.
 */
#include "reports/salelinereport.h"

#include "books/salelines.h"
#include "core/grid/gridproxy.h"
#include "platform/turkishtext.h"
#include "reports/reportbasics.h"

#include <QColor>
#include <QSqlError>
#include <QSqlQuery>

namespace reports::salelines {

// The order is that of the Column enum, through which totalsOf picks its footers, and of the
// SELECT in listSql, so a column added or moved here has to move in both. The İADE shade is
// appended after the shared payment shades and, as the first match wins, cannot override them.
grid::Columns columns()
{
    using grid::Footer;
    using grid::Match;
    using grid::ValueKind;
    const QString money = QStringLiteral("#,##0.00");
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 60),
        grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), ValueKind::Date, 100),
        grid::Column(QStringLiteral("saat"), QStringLiteral("SAAT"), ValueKind::Text, 80),
        grid::Column(QStringLiteral("fisno"), QStringLiteral("FİŞ NO"), ValueKind::Text, 60).matching(Match::Equals),
        grid::Column(QStringLiteral("musterikod"), QStringLiteral("musterino"), ValueKind::Text, 90),
        grid::Column(QStringLiteral("musteriadi"), QStringLiteral("MÜSTERİ ADI"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("barkod2"), QStringLiteral("BARKOD"), ValueKind::Text, 110),
        grid::Column(QStringLiteral("urun2"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 180),
        grid::Column(QStringLiteral("grub2"), QStringLiteral("GRUP"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("adet"), QStringLiteral("MİKTAR"), ValueKind::Quantity, 70).totalled(Footer::Sum),
        grid::Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT"), ValueKind::Money, 80)
            .formatted(money)
            .totalled(Footer::Sum),
        grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 90)
            .formatted(money)
            .totalled(Footer::Sum),
        grid::Column(QStringLiteral("kar"), QStringLiteral("KAR"), ValueKind::Money, 80)
            .formatted(money)
            .totalled(Footer::Sum),
        grid::Column(QStringLiteral("odemesi"), QStringLiteral("ÖDEME"), ValueKind::Text, 110)
            .matching(Match::Equals)
            .shaded(shadedByStart(paymentShades() << Shade{QStringLiteral("İADE"), kRed})),
        grid::Column(QStringLiteral("satisiyapan"), QStringLiteral("PERSONEL"), ValueKind::Text, 100),
        grid::Column(QStringLiteral("imein"), QStringLiteral("İMEİ"), ValueKind::Text, 60),
        grid::Column(QStringLiteral("durum"), QStringLiteral("RENK - MARKA"), ValueKind::Money, 130)
            .formatted(money)
            .totalled(Footer::Sum),
        grid::Column(QStringLiteral("satisturu"), QStringLiteral("TÜR"), ValueKind::Text, 90)
            .shaded(shadedByStart({{QStringLiteral("PERAKENDE"), kPaleYellow},
                                   {QStringLiteral("PAKET"), QColor(128, 255, 128)},
                                   {QStringLiteral("GEL AL"), QColor(255, 255, 128)},
                                   {QStringLiteral("MASA"), kRed}})),
        grid::Column(QStringLiteral("aciklama"), QStringLiteral("ANA KATEGORİ"), ValueKind::Text, 130),
    };
}

QString listSql()
{
    // The period is not part of the text: its bound values come from listValues. Lines of the same
    // moment fall back on no, which keeps their order fixed from one reading to the next.
    return QStringLiteral("SELECT no, tarih, saat, fisno, musterikod, musteriadi, barkod2, urun2, grub2, %1 AS adet,"
                          " fiyat, toplam, kar, odemesi, satisiyapan, imein, durum, satisturu, aciklama"
                          " FROM satislar WHERE %2 ORDER BY Tarih2, no")
        .arg(books::salelines::signedQuantity(), db::MomentRange::sql(QStringLiteral("Tarih2")));
}

QVariantList listValues(const db::MomentRange &period)
{
    return period.values();
}

QStringList paymentChoices(const QStringList &mealCards)
{
    // The ten fixed entries put the first meal card at index 10. Combined payments need entries of
    // their own because the payment column matches whole: PEŞİN does not find PEŞİN + POS.
    return QStringList{QString(),
                       QStringLiteral("PEŞİN"),
                       QStringLiteral("İADE"),
                       QStringLiteral("POS"),
                       QStringLiteral("VERESİYE"),
                       QStringLiteral("İNDİRİMLİ"),
                       QStringLiteral("PEŞİN + POS"),
                       QStringLiteral("PEŞİN + VERESİYE"),
                       QStringLiteral("POS + VERESİYE"),
                       QStringLiteral("PEŞİN + POS + VERESİYE")}
         + mealCards;
}

QStringList saleKindChoices()
{
    // The four kinds are spelled like the starts that columns() shades by, so a change of spelling
    // concerns both places.
    return {QString(), QStringLiteral("PERAKENDE"), QStringLiteral("PAKET"), QStringLiteral("GEL AL"),
            QStringLiteral("MASA")};
}

Totals totalsOf(const grid::GridProxy &shown)
{
    // These three columns need their Footer::Sum in columns(): value<>() hands back a
    // default-constructed amount when a footer holds nothing it can convert, so a missing sum
    // would not show as an error.
    return {shown.rowCount(), shown.footerValue(QuantityColumn).value<Quantity>(),
            shown.footerValue(TotalColumn).value<Money>(), shown.footerValue(ProfitColumn).value<Money>()};
}

// A total of 125,43 with a profit of 25,43 leaves a cost of 100,00 and gives "25,43". Digits are
// cut, not rounded: a profit of 2,00 on a cost of 3,00 comes to 66.6666666667 and reads "66,66".
QString markupText(Money total, Money profit)
{
    const Money cost = total - profit;
    // Keeps the division below from a zero divisor; a total and profit that are both zero end here
    // too.
    if (cost.isZero())
        return {};
    if (profit.isBeyondLimit() || cost.isBeyondLimit())
        return Money::beyondText();
    const double markup = 100.0 * double(profit.kurus()) / double(cost.kurus());
    QString text = QString::number(markup, 'f', 10);
    // Ten decimals guarantee a point in the text, so the loop stops there at the latest:
    // 100.0000000000 becomes "100." and keeps the zeros of the whole number.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // The cut can land just behind the comma: "1234,5" becomes "1234," and then "1234". Zeros were
    // stripped before the cut, so 10,001 still reads "10,00".
    text = text.left(5);
    if (text.endsWith(QLatin1Char(',')))
        text.chop(1);
    return text;
}

QString summaryText(const Totals &totals)
{
    // The line count fills %1 first, then the pair fills %2 and %3; the bare percent sign before
    // %3 stays as it is. With a cost of zero nothing follows it.
    return QStringLiteral("Toplam %1 işlemde %2 Adet ürün satıldı  KAR % %3")
        .arg(totals.lines)
        .arg(totals.quantity.text(), markupText(totals.total, totals.profit));
}

std::optional<Totals> quickTotals(const QSqlDatabase &database, const db::MomentRange &period, QString *error)
{
    QSqlQuery query(database);
    // Has to be set before the query runs; a single row is read once, so no rows need caching.
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT COUNT(*), SUM(%1), SUM(toplam), SUM(kar) FROM satislar WHERE %2")
                            .arg(books::salelines::signedQuantity(), db::MomentRange::sql(QStringLiteral("Tarih2")));
    // An aggregate without GROUP BY gives one row even for a period with no lines, so a failing
    // next() means an error and not an empty period.
    if (!db::exec(query, sql, period.values()) || !query.next()) {
        if (error)
            *error = QStringLiteral("Toplamlar okunamadı: ") + query.lastError().text();
        return std::nullopt;
    }
    return Totals{query.value(0).toInt(), Quantity::fromStored(query.value(1).toDouble()),
                  Money::fromStored(query.value(2).toDouble()), Money::fromStored(query.value(3).toDouble())};
}

QString quickTotalsText(const Totals &totals)
{
    return QStringLiteral("Satış adet %1 Toplam Satışınız %2 Toplam Kazancınız %3")
        .arg(totals.quantity.text(QStringLiteral("###0")),
             amountText(totals.total, QStringLiteral("###0.00")), amountText(totals.profit, QStringLiteral("###0.00")));
}

}  // namespace reports::salelines
