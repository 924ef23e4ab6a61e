/*
 * Turns a finished report into the texts that people read: the printout, the mail's body and
 * subject, and the SMS. The printout and mail body collect their lines in a list, use empty
 * entries as blank lines, and pass the list to linesText() at the end. Sums of the cash summary go
 * through plainAmount(), while single products, expenses and payments use bareAmount(). Nothing is
 * queried here; all figures come from the Report passed in.
 */
#include "cash/dayend/reporttexts.h"

#include "platform/turkishtext.h"

namespace cash::dayend {

namespace {

// The amount helpers already end with a blank, so together they give three before the unit: "12,50
// T.L.".
const QString kLira = QStringLiteral("  T.L.");

// Each empty entry becomes one empty line once the list is joined.
QStringList blanks(int count)
{
    return QStringList(count, QString());
}

// The heading follows the last date directly, so it must bring its own leading blank.
QString rangeLine(const Period &period, const QString &heading)
{
    return trtext::formatDate(period.first) + QStringLiteral(" ile  ") + trtext::formatDate(period.last) + heading;
}

}  // namespace

QString plainAmount(Money amount)
{
    return amount.plainText() + QLatin1Char(' ');
}

QString groupedAmount(Money amount)
{
    return amount.text() + QLatin1Char(' ');
}

QString bareAmount(Money amount)
{
    return amount.text(QStringLiteral("0.##"));
}

// A period without receipts has no first or last time; the label is then printed with nothing
// after it instead of a made-up date.
QString momentText(const QDateTime &moment)
{
    return moment.isValid() ? trtext::formatDateTime(moment) : QString();
}

// The lines "a" and "b" give "\na\nb\n". An empty list still gives two line breaks.
QString linesText(const QStringList &lines)
{
    return QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The layout is plain text: the indents and the padding before the colons are part of the strings
// and line up only in a fixed-width font.
QString printedText(const Report &report, const Period &period, bool withProducts)
{
    const ReceiptTotals &r = report.receipts;
    QStringList lines{QStringLiteral("     ") + rangeLine(period, QStringLiteral(" TARİH ARASINDA ")),
                      QStringLiteral("     GENEL RAPOR")};
    lines << blanks(4);
    lines << QStringLiteral("    ANALİZLER  :") << QStringLiteral("    İlk Satış Zamanı    : ") + momentText(r.earliest)
          << QStringLiteral("    Son Satış Zamanı    : ") + momentText(r.latest)
          << QStringLiteral("    Müşteri Sayısı      : ") + QString::number(r.adisyon);
    lines << blanks(2);
    lines << QStringLiteral("    KASA BİLGİLERİ : ")
          << QStringLiteral("    Nakit satış    : ") + plainAmount(r.nakit) + kLira
          << QStringLiteral("    Pos satış      : ") + plainAmount(r.pos) + kLira
          << QStringLiteral("    Cari satış     : ") + plainAmount(r.veresiye) + kLira
          << QStringLiteral("    Yemek kartları : ") + plainAmount(r.yemektoplam) + kLira
          << QStringLiteral("    Toplam satışı  : ") + plainAmount(r.toplam()) + kLira;
    lines << blanks(1);
    lines << QStringLiteral("    İskontolar     : ") + plainAmount(r.isk) + kLira;
    lines << blanks(2);
    // The switch covers the product section with its heading only. Expenses and payments are
    // printed either way, and their headings appear even when the lists are empty.
    if (withProducts) {
        lines << QStringLiteral("     SATILAN ÜRÜNLER :") << QStringLiteral("   --------------------- :");
        // Each product adds two entries, its own line and an empty one, so the list is double
        // spaced. Expenses and payments below do the same.
        for (const ProductSold &product : report.products)
            lines << QStringLiteral("    ") + product.quantity.text() + QStringLiteral(" Adet ") + product.name +
                         QStringLiteral(" Toplam ") + bareAmount(product.total)
                  << QString();
    }
    lines << QString() << QStringLiteral("     GİDERLERR :") << QStringLiteral("   --------------------- :");
    for (const ExpenseRow &expense : report.expenses)
        lines << QStringLiteral("    ") + expense.note + QStringLiteral("   ") + bareAmount(expense.amount) << QString();
    lines << QStringLiteral(" MÜŞTERİ - FİRMA") << QStringLiteral("   --------------------- :");
    for (const PaymentRow &payment : report.payments)
        lines << payment.kind + QStringLiteral("   ") + payment.party + QStringLiteral("    ") + payment.account +
                     QStringLiteral("   ") + bareAmount(payment.amount)
              << QString();
    return linesText(lines);
}

// The wording is close to the printout's but not shared with it: many labels here use a plain i or
// s where the printout has the Turkish letter, and the meal cards are listed one by one. A changed
// label has to be changed in both.
QString mailBody(const Report &report, const Period &period, const QStringList &cardNames)
{
    const ReceiptTotals &r = report.receipts;
    QStringList lines{rangeLine(period, QStringLiteral(" TARiH ARASINDA ")), QStringLiteral(" GENEL RAPOR")};
    lines << blanks(3);
    lines << QStringLiteral("ANALiZLER  :") << QStringLiteral("ilk Adisyon Zamani: ") + momentText(r.earliest)
          << QStringLiteral("Son Adisyon Zamani : ") + momentText(r.latest)
          << QStringLiteral("Adisyon Sayisi     : ") + QString::number(r.adisyon)
          << QStringLiteral("Müsteri Sayisi     : 0");
    lines << blanks(2);
    lines << QStringLiteral("KASA BiLGiLERi : ") << QStringLiteral("Nakit satis    : ") + plainAmount(r.nakit) + kLira
          << QStringLiteral("Pos satis     : ") + plainAmount(r.pos) + kLira
          << QStringLiteral("Yemek Kartlari : ") + plainAmount(r.yemektoplam) + kLira
          << QStringLiteral("Cari satis     : ") + plainAmount(r.veresiye) + kLira
          << QStringLiteral("Toplam satis  : ") + plainAmount(r.toplam()) + kLira;
    lines << blanks(3);
    lines << QStringLiteral("YEMEK KARTLARI  :");
    // value() returns an empty string past the end of the list, so with fewer names than cards the
    // remaining amounts are still listed, after a blank name.
    for (int card = 0; card < kMealCards; ++card)
        lines << cardNames.value(card) + QStringLiteral(" : ") + plainAmount(r.mealCards[card]) + kLira;
    lines << blanks(1);
    // Products are not listed in the body; this closing heading points to the attachment for them.
    lines << QStringLiteral(" ÜRÜN BAZINDA RAPOR  EKTEDİR :") << QStringLiteral(" --------------------- :");
    return linesText(lines);
}

// Both dates are given even when the period is a single day, so the same date then appears twice.
QString mailSubject(const Period &period)
{
    return QStringLiteral(" Bralno POS  Programı ") + trtext::formatDate(period.first) + QLatin1Char(' ') +
           trtext::formatDate(period.last) + QStringLiteral(" li Satış Raporu ");
}

// Joined directly rather than through linesText(), so no line breaks are spent before the first
// line or after the last. Receipt counts, times and discounts are left out to keep the message
// short.
QString smsText(const Report &report, const Period &period)
{
    const ReceiptTotals &r = report.receipts;
    return QStringList{rangeLine(period, QStringLiteral(" TARiH ARASINDA ")), QStringLiteral("KASA BiLGiLERi:"),
                       QStringLiteral("Nakit satis:") + plainAmount(r.nakit) + QStringLiteral(" T.L."),
                       QStringLiteral("Pos satis:") + plainAmount(r.pos) + QStringLiteral("  T.L."),
                       QStringLiteral("Yemek Kartlari:") + plainAmount(r.yemektoplam) + QStringLiteral(" T.L."),
                       QStringLiteral("Cari satis:") + plainAmount(r.veresiye) + QStringLiteral(" T.L."),
                       QStringLiteral("Toplam satis:") + plainAmount(r.toplam()) + QStringLiteral(" T.L.")}
        .join(QLatin1Char('\n'));
}

}  // namespace cash::dayend
