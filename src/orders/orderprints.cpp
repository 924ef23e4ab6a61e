/*
 * Turns a held sale, a table, a stored order or an order just saved into one printable slip, then
 * prints it after a delay. Each fill function builds a list of slip lines and a header row of
 * named fields, and hands both to a shared step that replaces what the print scratch tables held.
 * Those tables therefore hold one slip at a time, and the next fill overwrites it. Printing is a
 * separate step: the caller fills first, then schedules a template, and the timer prints it and
 * reports the outcome by signal.
 */
#include "orders/orderprints.h"

#include "core/db/database.h"
#include "platform/money.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace orders::prints {

namespace {

// Fills the header fields fisalti2 and fisalti3, which carry no data on order slips.
const QString kNothing = QStringLiteral(".");
const QString kBlank = QStringLiteral(" ");

// One printed line; VAT at the line's own rate.
struct SlipLine {
    QString barcode;
    QString name;
    Quantity quantity;
    // The fill functions build this struct from brace lists in field order. Price and total share
    // a type, so swapping them would still compile and print the wrong columns.
    Money price;
    Money total;
    QString vatRate;
};

// Column names and values of one row in the line table. The texts are trimmed, the amounts are
// already formatted as text, and birim stays a null string because no source fills it.
db::Fields lineRow(const SlipLine &line)
{
    return {{QStringLiteral("barkod"), line.barcode.trimmed()},
            {QStringLiteral("urun"), line.name.trimmed()},
            {QStringLiteral("adet"), line.quantity.text()},
            {QStringLiteral("birim"), QString()},
            {QStringLiteral("satis"), printing::lineAmount(line.price)},
            {QStringLiteral("toplam"), printing::lineAmount(line.total)},
            {QStringLiteral("kdv"), line.vatRate.trimmed()}};
}

// Adds up the stored line totals and does not multiply price by quantity again, so the sum agrees
// with the toplam values on the slip.
Money sumOf(const QList<SlipLine> &lines)
{
    Money sum;
    for (const SlipLine &line : lines)
        sum += line.total;
    return sum;
}

// The lines and one header row, in one transaction of the print database.
bool fillSlip(QSqlDatabase &printDatabase, const QList<SlipLine> &lines, const db::Fields &header, QString *error)
{
    db::Transaction transaction(printDatabase);
    // Clearing comes first, so that lines of the previous slip cannot mix with the new ones. Each
    // failed step returns before the commit.
    if (!printing::clearScratchTables(printDatabase, error))
        return false;
    for (const SlipLine &line : lines) {
        if (!db::appendRow(printDatabase, printing::kLineTable, lineRow(line), error))
            return false;
    }
    return db::appendRow(printDatabase, printing::kFooterTable, header, error) && transaction.commit(error);
}

// The header of a bill or a ticket: waiter and receipt number of the first line.
db::Fields orderHeader(const QList<SlipLine> &lines, const QString &footer, const QTime &now, const QString &customer,
                       const QString &waiter, const QString &receiptNumber, const QString &deliverTo)
{
    // tutar and geneltoplam get the same figure, since these slips show no discount. Lines the
    // caller left out for lack of a quantity are not in it.
    const QString total = printing::lineAmount(sumOf(lines));
    return {{QStringLiteral("fisalti9"), footer},
            {QStringLiteral("tutar"), total},
            {QStringLiteral("geneltoplam"), total},
            {QStringLiteral("saat"), trtext::formatTime(now).trimmed()},
            {QStringLiteral("sonborcu"), QStringLiteral("0")},
            {QStringLiteral("eskiborcu"), QStringLiteral("0")},
            {QStringLiteral("cariadi"), customer},
            {QStringLiteral("mesaj"), waiter},
            {QStringLiteral("fisalti1"), waiter},
            {QStringLiteral("fisno"), receiptNumber},
            {QStringLiteral("fisalti2"), kNothing},
            {QStringLiteral("fisalti3"), kNothing},
            {QStringLiteral("teslim"), deliverTo},
            {QStringLiteral("hizmetbarkodu"), kBlank}};
}

}  // namespace

bool fillHeldSaleSlip(QSqlDatabase &printDatabase, const held::HeldSale &sale, const QString &footer, QString *error)
{
    QList<SlipLine> lines;
    for (const checkout::SaleLine &line : sale.lines)
        lines.append({line.barcode, line.name, line.quantity, line.unitPrice, line.lineTotal, line.vatRate});
    // The total comes from the sale itself and is not summed from its lines.
    const db::Fields header{{QStringLiteral("fisalti8"), held::ticketBarcode(sale.key)},
                            {QStringLiteral("fisalti9"), footer},
                            {QStringLiteral("geneltoplam"), printing::plainAmount(sale.total)}};
    return fillSlip(printDatabase, lines, header, error);
}

bool fillTableBill(QSqlDatabase &database, QSqlDatabase &printDatabase, int table, const QString &tableName,
                   const QString &footer, const QTime &now, QString *error)
{
    std::optional<QList<tablemap::TableLine>> stored;
    {
        // The lines billed are the lines marked: no till adds one in between.
        db::Transaction transaction(database, db::Begin::ForWriting);
        // The lock is tried only on an active transaction and reports its own error through the
        // pointer. When the transaction did not start, its error has to be copied by hand.
        if (!transaction.isActive() || !db::Dialect::of(database).lockTable(database, QStringLiteral("masalar"), error)) {
            if (!transaction.isActive())
                *error = transaction.error();
            return false;
        }
        stored = tablemap::linesOf(database, table, error);
        // The order matters: read, stop on an empty table, and only then mark. An empty table
        // leaves without a mark and without a commit.
        if (!stored || stored->isEmpty() || !tablemap::markBilled(database, table, error))
            return false;
        // The mark is committed before the print database is touched, so a slip that then fails to
        // fill leaves the lines marked billed.
        if (!transaction.commit()) {
            *error = transaction.error();
            return false;
        }
    }
    QList<SlipLine> lines;
    for (const tablemap::TableLine &line : *stored) {
        if (line.quantity)
            lines.append({line.barcode, line.name, *line.quantity, line.price, line.total, line.vatRate});
    }
    // Waiter and receipt number come from the first stored line, even if that line has no quantity
    // and is not printed.
    const tablemap::TableLine &first = stored->first();
    // The bill names the table by the number its box shows, everywhere.
    const int number = tablemap::tableNumber(table);
    db::Fields header = orderHeader(lines, footer, now, QStringLiteral("MASA %1").arg(number), first.waiter,
                                    first.receiptNumber, tableName);
    header.append({QStringLiteral("fisalti4"), QString::number(number)});
    return fillSlip(printDatabase, lines, header, error);
}

bool fillOrderTicket(const QSqlDatabase &database, QSqlDatabase &printDatabase, OrderKind kind, const QString &order,
                     const QString &footer, const QTime &now, QString *error)
{
    QSqlQuery query(database);
    // The table name and sort order are put into the text because SQL cannot bind them as
    // parameters. The order key is bound.
    if (!db::exec(query,
                  QStringLiteral("SELECT barkod, urun, miktar, fiyat, toplam, kdv, garson, fisno FROM %1 WHERE masa = ?"
                                 " ORDER BY %2")
                      .arg(delivery::tableOf(kind), db::Dialect::of(database).insertionOrder()),
                  {order.trimmed()})) {
        *error = query.lastError().text();
        return false;
    }
    QList<SlipLine> lines;
    QString waiter;
    QString receiptNumber;
    bool any = false;
    while (query.next()) {
        if (!any) {
            waiter = query.value(6).toString().trimmed();
            receiptNumber = query.value(7).toString();
            any = true;
        }
        // A row without a quantity is not printed, but it still counts as found and can supply the
        // waiter and receipt number.
        if (!query.value(2).isNull())
            lines.append({query.value(0).toString(), query.value(1).toString(),
                          Quantity::fromStored(query.value(2).toDouble()), Money::fromStored(query.value(3).toDouble()),
                          Money::fromStored(query.value(4).toDouble()), query.value(5).toString()});
    }
    // Tests for rows, not for printable lines: an order whose rows all lack a quantity still gets
    // a slip with its header.
    if (!any)
        return false;
    return fillSlip(printDatabase, lines,
                    orderHeader(lines, footer, now, QStringLiteral("MASA ") + order.trimmed(), waiter, receiptNumber,
                                kBlank),
                    error);
}

bool fillSavedOrderTicket(QSqlDatabase &printDatabase, const SavedOrderTicket &ticket, QString *error)
{
    QList<SlipLine> lines;
    for (const checkout::SaleLine &line : ticket.lines)
        lines.append({line.barcode, line.name, line.quantity, line.unitPrice, line.lineTotal, line.vatRate});
    // The total less an eighth of it, to the kuruş, half away from zero.
    const Money withoutEighth = ticket.total.scaled(7, 8);
    // For a total of 80.00, tutar shows 70.00 while geneltoplam keeps 80.00.
    db::Fields header{{QStringLiteral("fisalti5"), QString::number(ticket.receiptsToday)},
                      {QStringLiteral("fisalti9"), ticket.footer},
                      {QStringLiteral("tutar"), printing::plainAmount(withoutEighth)},
                      {QStringLiteral("geneltoplam"), ticket.total.text()},
                      {QStringLiteral("saat"), trtext::formatTime(ticket.now).trimmed()},
                      {QStringLiteral("sonborcu"), QStringLiteral("0")},
                      {QStringLiteral("eskiborcu"), printing::plainAmount(ticket.customerBalance)},
                      {QStringLiteral("cariadi"), ticket.customerName.trimmed()},
                      {QStringLiteral("mesaj"), ticket.userName},
                      {QStringLiteral("fisalti1"), ticket.courier},
                      {QStringLiteral("fisno"), ticket.receiptNumber},
                      {QStringLiteral("fisalti2"), kNothing},
                      {QStringLiteral("fisalti3"), kNothing},
                      {QStringLiteral("teslim"), ticket.address},
                      {QStringLiteral("hizmetbarkodu"), ticket.phone}};
    // Without a payment kind the field is left out of the row altogether, not written as blank
    // text.
    if (ticket.payment)
        header.append({QStringLiteral("fisalti10"), *ticket.payment});
    return fillSlip(printDatabase, lines, header, error);
}

QString slipName(const QString &templateName)
{
    if (templateName == kHeldSaleSlip)
        return QStringLiteral("Bekletme fişi");
    if (templateName == kTableBill)
        return QStringLiteral("Adisyon");
    // Every other template name ends here, so a new slip needs its own branch to be named
    // correctly in failure messages.
    return QStringLiteral("Sipariş fişi");
}

SlipPrinter::SlipPrinter(const QString &timerName, int delayMs, QObject *parent)
    : QObject(parent)
    , timer(new QTimer(this))
{
    timer->setObjectName(timerName);
    timer->setSingleShot(true);
    timer->setInterval(delayMs);
    connect(timer, &QTimer::timeout, this, [this] {
        // Cleared first, so an error from an earlier print does not outlive a good one. The print
        // runs before the signal goes out, so a slot can already read errorString() and failure().
        m_error.clear();
        emit printed(printing::printTemplate(m_template, report::kReceiptQueue, &m_error));
    });
}

QString SlipPrinter::failure() const
{
    // Combines the template last scheduled with the error of the last print. The two belong
    // together until schedule() is called again, so read it while handling printed().
    return report::notPrinted(slipName(m_template), m_error);
}

void SlipPrinter::schedule(const QString &templateName)
{
    m_template = templateName;
    // Starting a running timer restarts its delay. With 300 ms, calls at 0 and 200 ms give one
    // print at 500 ms, using the second template.
    timer->start();
}

}  // namespace orders::prints
