/*
 * Reads a posted receipt back from the sales history and turns it into text rows for the print
 * scratch tables, either as a reprint or as an invoice. findReceipt builds the PastReceipt that
 * the rest work on, and invoiceFigures splits its line sum into net and VAT. Both fill functions
 * take their printed totals from those figures, build the rows in memory first, then write line
 * rows and one footer row in a single transaction. A false or empty result means a refusal or a
 * failed query, with the reason in *error.
 */
#include "checkout/pastsales.h"

#include "accounts/customers.h"
#include "books/ledger.h"
#include "books/salelines.h"
#include "checkout/amountwords.h"
#include "checkout/receiptprint.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace checkout::pastsales {

namespace {

// The invoice has four boxes for its VAT classes; further rates share the last.
constexpr int kVatBoxes = 4;

// Text that is no number counts as a rate of 0, so such a line is treated as free of VAT and its
// net equals its total.
double rateOf(const QString &text)
{
    return trtext::parseNumber(text).value_or(0);
}

// The line's net amount: quantity × unit price without its VAT.
double netOf(const PastLine &line)
{
    // 118,00 at rate 18 gives 118 / 1.18 = 100. The result is left unrounded because the callers
    // round at different points: invoiceFigures per line for the net and per rate for the base.
    return line.total().toDouble() / (1 + rateOf(line.vatRate) / 100);
}

QString printed(Money amount)
{
    // The zeros in the pattern force a digit before the decimals, so half a lira reads "0,50".
    return amount.text(QStringLiteral("###,###,##0.00"));
}

// "%18 KDV 18,00 (matrah 100,00)".
QString classText(const VatClass &vatClass)
{
    // The first percent sign stays as a literal and %1 after it is the rate. The three texts go in
    // with one arg call, so a percent sign inside a stored rate is not taken for another
    // placeholder.
    return QStringLiteral("%%1 KDV %2 (matrah %3)")
        .arg(vatClass.rate.trimmed(), printed(vatClass.vat), printed(vatClass.base));
}

bool fillLines(QSqlDatabase &printDatabase, const QList<db::Fields> &lines, QString *error)
{
    // Stops at the first row that fails. Rows before it are already written by then, so this must
    // run inside the caller's transaction, which is not committed after a false.
    for (const db::Fields &line : lines) {
        if (!db::appendRow(printDatabase, printing::kLineTable, line, error))
            return false;
    }
    return true;
}

}  // namespace

Money PastReceipt::lineSum() const
{
    // Carries no sign for a return: whoever counts sales multiplies by countedSign. A receipt
    // without lines gives zero.
    Money sum;
    for (const PastLine &line : lines)
        sum += line.total();
    return sum;
}

Quantity PastReceipt::quantitySum() const
{
    // Adds the bare quantities whatever the products are: 2 of one and 0,5 of another give 2,5.
    Quantity sum;
    for (const PastLine &line : lines)
        sum += line.quantity;
    return sum;
}

bool PastReceipt::hasCustomer() const
{
    // Goes by the code alone. A receipt with a customer name but a code that yields no account
    // number counts as having no customer.
    return books::ledger::accountNumber(customerCode).has_value();
}

bool PastReceipt::isReturn() const
{
    // Trimmed because the comparison is exact and spaces around the stored text would hide a
    // return. The constant is the one paymentKindOf gives for the return tab.
    return paymentKind.trimmed() == books::salelines::kReturnKind;
}

std::optional<PastReceipt> findReceipt(const QSqlDatabase &database, int number, QString *error)
{
    // Header and lines come from two independent queries, so `found` speaks for the header only:
    // lines stored under a number without a header row are still returned.
    PastReceipt receipt;
    receipt.number = number;
    QSqlQuery header(database);
    if (!db::exec(header,
                  QStringLiteral("SELECT tarih, saat, odemesi, musteriadi, musterikodu, toplam, satisiyapan"
                                 " FROM fisno WHERE fisno = ? ORDER BY tarih DESC, no DESC"),
                  {number}, error))
        return std::nullopt;
    // Only the first row is read; the descending order of the query is what makes it the latest.
    if (header.next()) {
        receipt.found = true;
        receipt.date = db::dateFromDb(header.value(0));
        receipt.time = header.value(1).toString();
        receipt.paymentKind = header.value(2).toString();
        receipt.customerName = header.value(3).toString();
        receipt.customerCode = header.value(4).toString();
        receipt.headerTotal = Money::fromStored(header.value(5).toDouble());
        receipt.seller = header.value(6).toString();
    }

    QSqlQuery lines(database);
    if (!db::exec(lines,
                  QStringLiteral("SELECT barkod2, urun2, adet, fiyat, urunlernosu, teslim, grub2, aciklama"
                                 " FROM satislar WHERE fisno = ? ORDER BY no"),
                  {QString::number(number)}, error))
        return std::nullopt;
    while (lines.next()) {
        PastLine line;
        line.barcode = lines.value(0).toString();
        line.name = lines.value(1).toString();
        // NULL would convert to 0 and wipe out the line's total, so it is caught first and counts
        // as one unit. A stored 0 stays 0.
        line.quantity = lines.value(2).isNull() ? Quantity::units(1) : Quantity::fromStored(lines.value(2).toDouble());
        line.unitPrice = Money::fromStored(lines.value(3).toDouble());
        line.productNo = lines.value(4).toString();
        line.vatRate = lines.value(5).toString();
        line.group = lines.value(6).toString();
        line.variants = lines.value(7).toString();
        receipt.lines.append(line);
    }
    return receipt;
}

std::optional<int> lastReceiptNumber(const QSqlDatabase &database, QString *error)
{
    // Ordered by `no`, not by the receipt number: if 57 was stored and then 12, the answer is 12.
    // The limit clause comes from the dialect of the connected database.
    QSqlQuery query(database);
    const db::Dialect dialect = db::Dialect::of(database);
    if (!db::exec(query, QStringLiteral("SELECT fisno FROM fisno ORDER BY no DESC") + dialect.limit(1), {}, error))
        return std::nullopt;
    // An empty table gives 0, which callers can tell from the empty optional of a failed query.
    return query.next() ? query.value(0).toInt() : 0;
}

InvoiceParty partyOf(const QSqlDatabase &database, const QString &customerCode)
{
    // The third value lands in taxNo, so the telephone is printed wherever the tax number goes
    // unless the user changes it.
    const std::optional<accounts::Customer> customer = accounts::findCustomer(database, customerCode);
    if (!customer)
        return {};
    return {trtext::isolated(customer->firstName) + QLatin1Char(' ') + trtext::isolated(customer->surname), customer->address, customer->phone};
}

InvoiceFigures invoiceFigures(const PastReceipt &receipt)
{
    // Net is rounded per line, but a class base is rounded once over all lines of its rate, so the
    // two can differ by some kuruş. Three lines of 1,00 at 18 have a net of 0,8475 each:
    // figures.net is 3 × 0,85 = 2,55 with VAT 0,45, while the class shows base 2,54 and VAT 0,46.
    InvoiceFigures figures;
    struct Sums {
        QString rate;
        double net = 0;
        Money gross;
    };
    // Keyed by the parsed number, so differently written texts of one rate share a class, and
    // walking the map yields the lowest rate first.
    std::map<double, Sums> byRate;
    double net = 0;
    for (const PastLine &line : receipt.lines) {
        figures.total += line.total();
        net += Money::fromStored(netOf(line)).toDouble();
        Sums &sums = byRate[rateOf(line.vatRate)];
        // The first line of a rate names the class. A blank rate is named "0", since rateOf counts
        // it so.
        if (sums.rate.isEmpty())
            sums.rate = line.vatRate.trimmed().isEmpty() ? QStringLiteral("0") : line.vatRate.trimmed();
        sums.net += netOf(line);
        sums.gross += line.total();
    }
    // The sum of rounded amounts is still a double, so it is rounded again to drop its binary
    // remainder. VAT is then the difference, which makes net plus VAT equal the total exactly.
    figures.net = Money::fromStored(net);
    figures.vat = figures.total - figures.net;
    for (const auto &[rate, sums] : byRate) {
        // VAT is again taken as the difference, so base plus VAT gives back the gross of the
        // class.
        const Money base = Money::fromStored(sums.net);
        figures.classes.append({sums.rate, base, sums.gross - base});
    }
    return figures;
}

bool fillReprintTables(QSqlDatabase &printDatabase, const PastReceipt &receipt, const InvoiceParty &party,
                       const QString &footer, QString *error)
{
    // Checked before anything is written, so a refusal leaves the scratch tables as they were.
    if (receipt.lines.isEmpty()) {
        if (error)
            *error = kEmptyListRefusal;
        return false;
    }
    QList<db::Fields> lines;
    for (const PastLine &line : receipt.lines)
        lines.append(db::Fields{{QStringLiteral("barkod"), line.barcode.trimmed()},
                      {QStringLiteral("urun"), line.name},
                      {QStringLiteral("adet"), line.quantity.text()},
                      {QStringLiteral("birim"), QStringLiteral("0")},
                      {QStringLiteral("satis"), printing::lineAmount(line.unitPrice)},
                      {QStringLiteral("toplam"), printing::lineAmount(line.total())},
                      {QStringLiteral("kdv"), line.vatRate.trimmed()}});
    // The printed total is the line sum, not receipt.headerTotal, which is the total after
    // discounts.
    const InvoiceFigures figures = invoiceFigures(receipt);
    // A receipt stores no balance of its customer and no part paid at once:
    // those figures stay empty, and the receipt leaves their captions off.
    // Its number and the customer's address and telephone go where the
    // receipt prints them.
    const db::Fields info{{QStringLiteral("fisalti9"), footer},
                          {QStringLiteral("tutar"), printed(figures.net)},
                          {QStringLiteral("kdv"), printed(figures.vat)},
                          {QStringLiteral("geneltoplam"), printed(figures.total)},
                          {QStringLiteral("saat"), receipt.time},
                          {QStringLiteral("eskiborcu"), QString()},
                          {QStringLiteral("sonborcu"), QString()},
                          {QStringLiteral("cariadi"), receipt.customerName + party.name},
                          {QStringLiteral("fisalti1"), QString()},
                          {QStringLiteral("teslim"), party.address},
                          {QStringLiteral("hizmetbarkodu"), party.taxNo},
                          {QStringLiteral("fisalti2"), party.taxNo},
                          {QStringLiteral("fisalti10"), receipt.paymentKind},
                          {QStringLiteral("mesaj"), receipt.seller},
                          {QStringLiteral("fisno"), QString::number(receipt.number)},
                          {QStringLiteral("iskonto"), QStringLiteral("0")}};
    // The old rows must go first or they would be printed with the new ones. The chain stops at
    // the first failure, so the commit is reached only when the clearing, all lines and the footer
    // succeeded.
    db::Transaction transaction(printDatabase);
    return printing::clearScratchTables(printDatabase, error) && fillLines(printDatabase, lines, error)
        && db::appendRow(printDatabase, printing::kFooterTable, info, error) && transaction.commit(error);
}

QString reprintTemplate(const PastReceipt &receipt)
{
    return receipt.hasCustomer() ? kAccountReceiptTemplate : kReceiptTemplate;
}

bool fillInvoiceTables(QSqlDatabase &printDatabase, const PastReceipt &receipt, const InvoiceParty &party,
                       const QString &footer, const QDateTime &at, QString *error)
{
    // Writes the same tables as the reprint, but several footer columns carry something else here:
    // `teslim` holds the total in words, and four others hold the VAT boxes. The time printed is
    // that of `at`, not the receipt's.
    QList<db::Fields> lines;
    for (const PastLine &line : receipt.lines) {
        // For 2 × 11,80 at 18 the unit net is 10,00, written to `kdvharic`, while `kdvdahil` gets
        // the net of the whole line, 20,00. The two are worked out separately, so with uneven
        // prices the printed unit net times the quantity may not match the line net.
        const double netUnit = line.unitPrice.toDouble() / (1 + rateOf(line.vatRate) / 100);
        lines.append(db::Fields{{QStringLiteral("barkod"), line.barcode.trimmed()},
                      {QStringLiteral("urun"), line.name},
                      {QStringLiteral("adet"), line.quantity.text()},
                      {QStringLiteral("birim"), QString()},
                      {QStringLiteral("satis"), printing::lineAmount(line.unitPrice)},
                      {QStringLiteral("toplam"), printing::lineAmount(line.total())},
                      {QStringLiteral("kdv"), line.vatRate.trimmed()},
                      {QStringLiteral("kdvharic"), trtext::formatAmount(netUnit)},
                      {QStringLiteral("kdvdahil"), printed(Money::fromStored(netOf(line)))}});
    }
    const InvoiceFigures figures = invoiceFigures(receipt);
    // Starts as four empty texts, so an invoice with fewer rates leaves the remaining boxes blank.
    QStringList classBoxes(kVatBoxes);
    for (qsizetype i = 0; i < figures.classes.size(); ++i) {
        // With five rates, indexes 0 to 2 get a box each and indexes 3 and 4 both land in box 3,
        // joined by "; ". No rate is dropped, and the lowest rates come first.
        QString &box = classBoxes[std::min<qsizetype>(i, kVatBoxes - 1)];
        box += (box.isEmpty() ? QString() : QStringLiteral("; ")) + classText(figures.classes[i]);
    }
    const db::Fields info{{QStringLiteral("fisalti9"), footer},
                          {QStringLiteral("tutar"), printed(figures.net)},
                          {QStringLiteral("kdv"), printed(figures.vat)},
                          {QStringLiteral("geneltoplam"), printed(figures.total)},
                          {QStringLiteral("saat"), trtext::formatTime(at.time())},
                          {QStringLiteral("cariadi"), party.name},
                          {QStringLiteral("fisalti1"), party.address},
                          {QStringLiteral("fisalti2"), party.taxNo},
                          {QStringLiteral("fisno"), QString::number(receipt.number)},
                          {QStringLiteral("teslim"), rakamiyaziyacevirme::amountInWords(figures.total.toDouble())},
                          {QStringLiteral("iskontotutari"), classBoxes[0]},
                          {QStringLiteral("verilen"), classBoxes[1]},
                          {QStringLiteral("kalan"), classBoxes[2]},
                          {QStringLiteral("hizmetbarkodu"), classBoxes[3]}};
    db::Transaction transaction(printDatabase);
    return printing::clearScratchTables(printDatabase, error) && fillLines(printDatabase, lines, error)
        && db::appendRow(printDatabase, printing::kFooterTable, info, error) && transaction.commit(error);
}

}  // namespace checkout::pastsales
