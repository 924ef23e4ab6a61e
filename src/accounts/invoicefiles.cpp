/*
 * Turns a spreadsheet into code and quantity texts for the invoice, and an invoice grid into text
 * for the printer. The two directions share no state. Printing does no arithmetic: it copies the
 * grid's cells and formats the totals it is given, so both should come from the same
 * recalculation.
 */
#include "accounts/invoicefiles.h"

#include "platform/turkishtext.h"

namespace accounts::purchases {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');
constexpr int kNameWidth = 14;
constexpr int kShortName = 7;

QString amount(Figure figure)
{
    return figure.text() + QStringLiteral(" T.L.");
}

}  // namespace

QList<SheetLine> sheetLines(const spreadsheet::Sheet &sheet)
{
    QList<SheetLine> lines;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const QString code = sheet.text(row, 0).trimmed();
        // The first blank code ends the reading, even if later rows hold codes, so a gap in the
        // sheet cuts off what follows it.
        if (code.isEmpty())
            break;
        const std::optional<Figure> quantity = Figure::parse(sheet.text(row, 1));
        // The quantity is rewritten in its shortest form, so "12,50" becomes "12,5". An empty or
        // unreadable cell counts as one piece.
        lines.append({code, quantity ? quantity->plainText() : QStringLiteral("1")});
    }
    return lines;
}

QString printout(const QString &businessName, const QDateTime &now, const QString &invoiceNumber,
                 const LineGrid &grid, int upToRow, const Totals &totals)
{
    QString text = kLineEnd + kTab + businessName;
    text += kLineEnd + QStringLiteral("              Tarih ") + trtext::formatDate(now.date()) + QStringLiteral("    Saat ")
            + trtext::formatTime(now.time()) + kLineEnd + kLineEnd;
    text += QStringLiteral("Fatura no") + kTab + invoiceNumber + kLineEnd + kLineEnd;
    text += QStringLiteral("   ÜRÜN ADI") + kTab + QStringLiteral("                 ADET  ") + QStringLiteral("FİYAT  ")
            + QStringLiteral("        TUTAR") + kLineEnd + kLineEnd;
    // The smaller bound keeps a row number beyond the grid from printing lines of empty cells.
    for (int row = 0; row < qMin(upToRow, grid.rowCount()); ++row) {
        const QString name = grid.cell(row, column::Name);
        // The name is cut to 14 characters, but the number of tabs is chosen from its full length.
        text += name.left(kNameWidth) + QStringLiteral("   ") + QString(name.size() < kShortName ? 1 : 3, kTab)
                + grid.cell(row, column::Quantity) + QStringLiteral(" X ") + grid.cell(row, column::Price)
                + QStringLiteral(" = ") + grid.cell(row, column::NetAmount) + kLineEnd;
    }
    text += kLineEnd + kLineEnd + QStringLiteral("ARA TOPLAM ") + kTab + amount(totals.subtotal) + kLineEnd;
    text += kLineEnd + QStringLiteral("KDV ") + kTab + kTab + amount(totals.vat) + kLineEnd;
    text += kLineEnd + QStringLiteral("İSKONTO ") + kTab + kTab + amount(totals.discounts) + kLineEnd;
    text += kLineEnd + QStringLiteral("GENEL TOPLAM ") + amount(totals.grand) + kLineEnd;
    return text;
}

}  // namespace accounts::purchases
