/*
 * Turns a posted sale into a printed receipt in two stages. printReceipt writes the sale into the
 * scratch tables of the print database and picks a template, then a single-shot timer runs print,
 * which sends that template to the receipt queue. The template name is kept in a member between
 * the stages, so the tables and the name must both be ready before the timer starts. The helpers
 * in the unnamed namespace work out the row values; VAT shares are computed in double and rounded
 * only when they become Money or text.
 */
#include "checkout/receiptprint.h"

#include "checkout/payment.h"
#include "checkout/receipts.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QTimer>

namespace checkout {

namespace {

using printing::plainAmount;

// Printed in place of both the given and the change amount when sale.given is not above zero.
const QString kNothingGiven = QStringLiteral(".");
constexpr int kPrintDelayMs = 400;

double vatRateOf(const SaleLine &line)
{
    // A rate text that does not parse counts as 0, so such a line adds no VAT and its net equals
    // its gross.
    return trtext::parseNumber(line.vatRate).value_or(0);
}

// The part of a gross amount that is VAT at a rate.
double vatIn(double gross, double rate)
{
    // The gross already contains the VAT, so it is divided out, not added on: 120.00 at rate 20
    // has a net of 100.00 and a VAT of 20.00.
    return gross - gross / (1 + rate / 100);
}

// An empty code counts as a walk-in just like kWalkInCustomerCode; infoRow then leaves both
// balances at "0".
bool isWalkIn(const SaleHeader &header)
{
    return header.customerCode.trimmed().isEmpty() || header.customerCode.trimmed() == kWalkInCustomerCode;
}

// The net figures are shares of a VAT rate and print rounded.
db::Fields lineRow(const SaleLine &line)
{
    const double rate = vatRateOf(line);
    // Kept unrounded, because it is multiplied by the quantity below and a rounded unit would
    // multiply its rounding error. A price of 11.00 at rate 10 gives 10.00.
    const double netUnit = line.unitPrice.toDouble() / (1 + rate / 100);
    return {{QStringLiteral("barkod"), line.barcode.trimmed()},
            {QStringLiteral("urun"), line.name},
            {QStringLiteral("adet"), line.quantity.text()},
            {QStringLiteral("birim"), QString()},
            {QStringLiteral("satis"), printing::lineAmount(line.unitPrice)},
            {QStringLiteral("toplam"), printing::lineAmount(line.lineTotal)},
            {QStringLiteral("kdv"), trtext::formatNumber(rate, QStringLiteral("0.###"))},
            {QStringLiteral("kdvdahil"), trtext::formatAmount(netUnit * line.quantity.toDouble())},
            {QStringLiteral("kdvharic"), trtext::formatAmount(netUnit)}};
}

// VAT of the receipt: each line at its own rate, scaled down with the
// general discount so it stays the VAT of what is paid; rounded once.
Money receiptVat(const PostedSale &sale)
{
    double vat = 0;
    Money lineSum;
    for (const SaleLine &line : sale.lines) {
        vat += vatIn(line.lineTotal.toDouble(), vatRateOf(line));
        lineSum += line.lineTotal;
    }
    // An empty sale, or lines that cancel each other out, would make the division below divide by
    // zero.
    if (lineSum.isZero())
        return Money();
    // Lines of 120.00 at 20 and 110.00 at 10 hold 20 + 10 = 30 of VAT in 230.00; if the discount
    // brings the total to 207.00, the VAT becomes 30 * 207 / 230 = 27.00.
    return Money::fromStored(vat * static_cast<double>(sale.totals.net.kurus())
                             / static_cast<double>(lineSum.kurus()));
}

// The payment kind the receipt header stored, never the tab the screen
// was on (a split all by card is "POS"); a discounted-list sale, stored as
// a cash sale, names none.
QString paymentOnPaper(const PostedSale &sale)
{
    const bool discountedCash = sale.header.paymentTab == PaymentTab::DiscountedList
                             && sale.paymentKind == paymentKindOf(PaymentTab::Cash);
    return discountedCash ? QString() : sale.paymentKind;
}

db::Fields infoRow(const PostedSale &sale, const QString &footer, std::optional<int> daySequence)
{
    const SaleHeader &header = sale.header;
    const Money total = sale.totals.net;
    const Money vat = receiptVat(sale);
    QString previous = QStringLiteral("0");
    QString after = QStringLiteral("0");
    if (!isWalkIn(header)) {
        const Money balance = header.previousBalance;
        previous = plainAmount(balance);
        // The new balance is calculated here from the header, not read back from the account:
        // 100.00 with a total of 30.00 prints 130.00, or 70.00 on a return.
        after = plainAmount(header.paymentTab == PaymentTab::Return ? balance - total : balance + total);
    }
    const bool given = sale.given > Money();
    return {{QStringLiteral("fisalti9"), footer},
            {QStringLiteral("geneltoplam"), plainAmount(total)},
            {QStringLiteral("saat"), trtext::formatTime(sale.postedAt.time()).trimmed()},
            {QStringLiteral("eskiborcu"), previous},
            {QStringLiteral("sonborcu"), after},
            {QStringLiteral("fisalti10"), paymentOnPaper(sale)},
            {QStringLiteral("cariadi"), header.customerName},
            {QStringLiteral("mesaj"), sale.userName},
            {QStringLiteral("fisalti1"), plainAmount(sale.paidNow)},
            {QStringLiteral("fisno"), QString::number(sale.receiptNumber)},
            {QStringLiteral("fisalti2"), given ? QStringLiteral("Verilen       : ") + plainAmount(sale.given) : kNothingGiven},
            {QStringLiteral("fisalti3"), given ? QStringLiteral("Para Üstü  : ") + plainAmount(sale.change) : kNothingGiven},
            {QStringLiteral("teslim"), header.customerAddress},
            {QStringLiteral("hizmetbarkodu"), header.customerPhone},
            {QStringLiteral("fisalti4"), trtext::cutToLength(sale.tableName, 10)},
            {QStringLiteral("fisalti5"), daySequence ? QString::number(*daySequence) : QString()},
            {QStringLiteral("kdv"), plainAmount(vat)},
            {QStringLiteral("tutar"), plainAmount(total - vat)}};
}

}  // namespace

QString receiptTemplateFor(const PostedSale &sale)
{
    const QString code = sale.header.customerCode2.trimmed();
    // A code of "0" means the same as an empty one, so both get the plain receipt.
    return code.isEmpty() || code == QLatin1String("0") ? kReceiptTemplate : kAccountReceiptTemplate;
}

bool fillReceiptTables(QSqlDatabase &printDatabase, const PostedSale &sale, const QString &footer,
                       std::optional<int> daySequence, QString *error)
{
    // Clearing and filling belong to one transaction. Each failure returns before the commit at
    // the end, so a half-written receipt is not committed.
    db::Transaction transaction(printDatabase);
    if (!printing::clearScratchTables(printDatabase, error))
        return false;
    for (const SaleLine &line : sale.lines) {
        if (!db::appendRow(printDatabase, printing::kLineTable, lineRow(line), error))
            return false;
    }
    return db::appendRow(printDatabase, printing::kFooterTable, infoRow(sale, footer, daySequence), error)
           && transaction.commit(error);
}

ReceiptPrinter::ReceiptPrinter(QObject *parent)
    : QObject(parent)
    , fastyaz(new QTimer(this))
{
    // A repeating timer would print the same receipt again at every interval.
    fastyaz->setSingleShot(true);
    fastyaz->setInterval(kPrintDelayMs);
    connect(fastyaz, &QTimer::timeout, this, &ReceiptPrinter::print);
}

void ReceiptPrinter::printReceipt(const PostedSale &sale)
{
    // The receipt is stored, so the day's count already includes it; a
    // count that could not be read is not printed.
    std::optional<int> daySequence = receipts::countOn(connection::Db(), sale.postedAt.date());
    // The receipt being printed is itself one of the day's, so a count of 0 is raised to 1; an
    // empty count stays empty and prints as blank.
    if (daySequence)
        daySequence = qMax(*daySequence, 1);
    printing::PrintDatabase print;
    QString error = print.error();
    // The text already in error explains a database that did not open; once it is open,
    // fillReceiptTables reports its own failure into the same variable.
    if (!print.isOpen() || !fillReceiptTables(print.database(), sale, printing::receiptFooter(), daySequence, &error)) {
        fail(error);
        // The timer is not started on this path, so finished has to be emitted here or a listener
        // would wait for a print that never comes.
        emit finished();
        return;
    }
    m_template = receiptTemplateFor(sale);
    fastyaz->start();
}

void ReceiptPrinter::print()
{
    QString error;
    if (printing::printTemplate(m_template, report::kReceiptQueue, &error) != report::PrintOutcome::Printed)
        fail(error);
    // Emitted after fail, so a listener has the reason before it hears that the job ended.
    emit finished();
}

void ReceiptPrinter::fail(const QString &reason)
{
    // A print failure does not touch the posted sale, and the message tells the cashier so, to
    // keep the sale from being entered twice.
    emit failed(QStringLiteral("Fiş yazdırılamadı: %1\nSatış kaydedildi.").arg(reason));
}

}  // namespace checkout
