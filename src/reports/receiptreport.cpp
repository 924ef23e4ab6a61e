/*
 * Provides the columns and statements for a list of receipts and for the lines of one receipt,
 * then sums the receipts shown and words the result for the screen and the receipt printer. The
 * listing is read with listSql() and listValues(), the lines with linesSql() and linesValues().
 * totalsOf() gathers its figures partly from the visible rows and partly from the footers that
 * columns() declares, so the two must change together. The text functions work from the finished
 * Totals and read neither grid nor database.
 */
#include "reports/receiptreport.h"

#include "books/salelines.h"
#include "core/grid/gridproxy.h"
#include "platform/turkishtext.h"

namespace reports::receipts {

namespace {

const QString kMoneyPattern = QStringLiteral("#,##0.00");
const QString kCrLf = QStringLiteral("\r\n");

// The Sum footer set here is what totalsOf() later reads back, so a column it takes from a footer
// has to be made this way.
grid::Column moneyColumn(const QString &field, const QString &caption, int width = 85)
{
    return grid::Column(field, caption, grid::ValueKind::Money, width)
        .formatted(kMoneyPattern)
        .totalled(grid::Footer::Sum);
}

Money footerMoney(const grid::GridProxy &shown, int column)
{
    // A footer holding something other than Money comes back as a default Money rather than as an
    // error.
    return shown.footerValue(column).value<Money>();
}

}  // namespace

grid::Columns columns(const QStringList &mealCards)
{
    using grid::ValueKind;
    // The order follows the Column enum, by which totalsOf() picks its cells and footers. The
    // first meal card is column 7, so the account column is 7 plus the number of cards.
    grid::Columns all{grid::Column(QStringLiteral("fisno"), QStringLiteral("FİŞ NO"), ValueKind::Number, 60),
                      grid::Column(QStringLiteral("Tarih2"), QStringLiteral("TARİH"), ValueKind::DateTime, 165),
                      grid::Column(QStringLiteral("musteriadi"), QStringLiteral("MÜŞTERİ"), ValueKind::Text, 120),
                      grid::Column(QStringLiteral("satisiyapan"), QStringLiteral("PERSONEL"), ValueKind::Text, 100),
                      // Its footer is the plain sum, which the screen writes.
                      grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 90)
                          .formatted(kMoneyPattern),
                      moneyColumn(QStringLiteral("nakit"), QStringLiteral("NAKİT")),
                      moneyColumn(QStringLiteral("pos"), QStringLiteral("POS"))};
    // Each card gets its column even when the list of names is shorter; it then has an empty
    // caption, and the columns after it keep their numbers. Card 0 reads the field yemekkarti1.
    for (int card = 0; card < kMealCards; ++card)
        all << moneyColumn(QStringLiteral("yemekkarti%1").arg(card + 1), mealCards.value(card), 100);
    all << moneyColumn(QStringLiteral("cari"), QStringLiteral("CARİ"))
        << grid::Column(QStringLiteral("notu"), QStringLiteral("KİŞİ"), ValueKind::Number, 55)
        << moneyColumn(QStringLiteral("iskontotutari"), QStringLiteral("İSKONTO"))
        << moneyColumn(QStringLiteral("nettoplam"), QStringLiteral("İSK. ÖNCESİ"), 115);
    return all;
}

QString listSql()
{
    // The meal card fields are written out one by one, so a change to kMealCards needs a change
    // here too. Receipts of the same moment are ordered by their row number, which keeps the
    // listing stable.
    return QStringLiteral("SELECT fisno, Tarih2, musteriadi, satisiyapan, toplam, nakit, pos, yemekkarti1,"
                          " yemekkarti2, yemekkarti3, yemekkarti4, yemekkarti5, cari, notu, iskontotutari,"
                          " nettoplam FROM fisno WHERE %1 ORDER BY Tarih2, no")
        .arg(db::MomentRange::sql(QStringLiteral("Tarih2")));
}

QVariantList listValues(const db::MomentRange &period)
{
    return period.values();
}

grid::Columns lineColumns(const QStringList &mealCards)
{
    using grid::ValueKind;
    // Shades are tried in order and the first matching start wins. The cards come after the
    // general payments, so a card whose name begins with POS takes the colour of POS, not red.
    QList<Shade> shades = paymentShades();
    for (const QString &card : mealCards) {
        if (!card.isEmpty())
            shades << Shade{card, kRed};
    }
    return {grid::Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 60),
            grid::Column(QStringLiteral("adet"), QStringLiteral("MİKTAR"), ValueKind::Quantity, 65),
            grid::Column(QStringLiteral("urun2"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 200),
            grid::Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT"), ValueKind::Money, 80).formatted(kMoneyPattern),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 85)
                .formatted(kMoneyPattern),
            grid::Column(QStringLiteral("kar"), QStringLiteral("KAR"), ValueKind::Money, 80).formatted(kMoneyPattern),
            grid::Column(QStringLiteral("satisiyapan"), QStringLiteral("GARSON"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("odemesi"), QStringLiteral("ÖDEMESİ"), ValueKind::Text, 110)
                .shaded(shadedByStart(shades)),
            grid::Column(QStringLiteral("masa"), QStringLiteral("MASA"), ValueKind::Text, 60),
            grid::Column(QStringLiteral("notu"), QStringLiteral("NOT"), ValueKind::Text, 100)};
}

QString linesSql()
{
    // The quantity comes from the shared signed expression, renamed adet so that the column finds
    // it. The single placeholder is the receipt number from linesValues().
    return QStringLiteral("SELECT no, %1 AS adet, urun2, fiyat, toplam, kar, satisiyapan, odemesi, masa, notu"
                          " FROM satislar WHERE fisno = ? ORDER BY no")
        .arg(books::salelines::signedQuantity());
}

QVariantList linesValues(const QString &receiptNumber)
{
    // The statement compares for equality, so blanks around the number would otherwise count as
    // part of it.
    return {receiptNumber.trimmed()};
}

Money Totals::otherPayments() const
{
    Money sum;
    for (const Money &card : mealCards)
        sum += card;
    return sum;
}

Totals totalsOf(const grid::GridProxy &shown)
{
    Totals totals;
    const grid::GridModel &model = *shown.grid();
    // TOPLAM and KİŞİ are declared without a footer sum, so they are added up here over the
    // visible rows; the other figures are read from their footers below.
    for (const int row : shown.shownRows()) {
        totals.total += model.money(row, TotalColumn);
        totals.guests += model.number(row, GuestsColumn);
    }
    totals.cash = footerMoney(shown, CashColumn);
    totals.card = footerMoney(shown, CardColumn);
    for (int card = 0; card < kMealCards; ++card)
        totals.mealCards[size_t(card)] = footerMoney(shown, FirstMealCardColumn + card);
    totals.account = footerMoney(shown, AccountColumn);
    totals.discount = footerMoney(shown, DiscountColumn);
    totals.beforeDiscount = footerMoney(shown, BeforeDiscountColumn);
    return totals;
}

QString guestsText(double guests)
{
    // At most two decimals, and none for a whole number.
    return trtext::formatNumber(guests, QStringLiteral("0.##")) + QStringLiteral(" Kişi");
}

QString totalText(const Totals &totals)
{
    return amountText(totals.total, kPlainAmount);
}

// A line of captions and their figures, each "… T.L.": broken only after
// one, never between a caption and its figure.
QString keptWithFigures(const QString &line)
{
    // A space stays breakable only if the text before it, trimmed, ends with T.L.; the others
    // become non-breaking. In "NAKİT 5,00  T.L. POS" the spaces before T.L. are replaced and the
    // one before POS is kept. Trimming lets a run of several spaces after T.L. stay breakable
    // throughout. One character replaces one, so the length and the index hold during the loop.
    QString kept = line;
    for (qsizetype at = 0; at < kept.size(); ++at) {
        if (kept.at(at) == QLatin1Char(' ') && !QStringView(kept).left(at).trimmed().endsWith(u"T.L."))
            kept[at] = QChar::Nbsp;
    }
    return kept;
}

QString summaryText(const Totals &totals)
{
    // The figures are filled in before the spaces are replaced, so blanks inside them are held
    // together as well. Each figure must stay followed by T.L., the only place where the line may
    // break.
    return keptWithFigures(QStringLiteral("Toplam Satışınız : %1  T.L.  NAKİT %2  T.L. POS %3  T.L. DİĞER ÖDEMELER %4  T.L."
                          " CARİ %5  T.L. İSKONTO TOPLAMI : %6  T.L. ")
        .arg(totalText(totals), amountText(totals.cash), amountText(totals.card),
             amountText(totals.otherPayments(), kPlainAmount), amountText(totals.account), amountText(totals.discount)));
}

QString printerSummary(const Totals &totals, const QDate &first, const QDate &last)
{
    // The captions are padded with spaces so that the colons line up in a fixed-width font. Meal
    // cards and discount have no line of their own here.
    const QStringList lines{QString(),
                            trtext::formatDate(first) + QStringLiteral(" ile  ") + trtext::formatDate(last)
                                + QStringLiteral(" TARİH ARASINDA "),
                            QStringLiteral(" GENEL RAPOR"),
                            QString(),
                            QString(),
                            QString(),
                            QString(),
                            QStringLiteral("KASA BİLGİLERİ : "),
                            QStringLiteral("Nakit satış    : ") + amountText(totals.cash) + QStringLiteral("  T.L."),
                            QStringLiteral("Pos satış      : ") + amountText(totals.card) + QStringLiteral("  T.L."),
                            QStringLiteral("Cari satış     : ") + amountText(totals.account) + QStringLiteral("  T.L."),
                            QStringLiteral("Toplam satışı  : ") + amountText(totals.total) + QStringLiteral("  T.L.")};
    // The first line end closes the last line, and the other two leave blank lines after the text.
    return lines.join(kCrLf) + kCrLf + kCrLf + kCrLf;
}

}  // namespace reports::receipts
