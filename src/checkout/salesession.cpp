/*
 * Holds one sale in memory and tells its views about changes through signals, so data runs from a
 * caller's change through the stored lines or header to the slots. Changing lines or the header
 * leaves the totals as they were until RecalculateTotals derives them again from both. The receipt
 * number and today's count live beside the sale and can be read from the database; a reset counts
 * again only when the count in hand is not from today.
 */
#include "checkout/salesession.h"

#include "checkout/receipts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"

namespace checkout {

SaleSession::SaleSession(QObject *parent)
    : QObject(parent)
{
}

void SaleSession::insertLineAtTop(const SaleLine &line)
{
    emit lineAboutToBeAdded(0);
    m_lines.prepend(line);
    emit lineAdded(0);
}

void SaleSession::appendLine(const SaleLine &line)
{
    // Before the append the count is the new line's index, after it the count less one is: with
    // three lines in the sale both signals carry 3.
    emit lineAboutToBeAdded(lineCount());
    m_lines.append(line);
    emit lineAdded(lineCount() - 1);
}

void SaleSession::updateLine(int index, const SaleLine &line)
{
    if (index < 0 || index >= lineCount())
        return;
    m_lines[index] = line;
    emit lineChanged(index);
}

void SaleSession::removeLine(int index)
{
    if (index < 0 || index >= lineCount())
        return;
    emit lineAboutToBeRemoved(index);
    m_lines.removeAt(index);
    emit lineRemoved(index);
}

void SaleSession::setEntryCode(const QString &code)
{
    if (m_entryCode == code)
        return;
    m_entryCode = code;
    emit entryCodeChanged();
}

void SaleSession::setHeader(const SaleHeader &header)
{
    m_header = header;
    emit headerChanged();
}

bool SaleSession::holdsWork() const
{
    const OrderContext &order = m_header.order;
    // A reopened order counts only once it has a loaded version; the other conditions count alone.
    return !isEmpty() || order.TableLoaded || order.OrderLoaded
        || (order.OrderReopened && !order.LoadedVersion.isEmpty());
}

// Each line's figures are exact products rounded once to the kuruş before
// they are summed, so the sum shown is the sum of the figures shown.
void SaleSession::RecalculateTotals()
{
    SaleTotals totals;
    for (int index = 0; index < lineCount(); ++index) {
        SaleLine &line = m_lines[index];
        const Money lineTotal = line.quantity * line.unitPrice;
        const bool changed = lineTotal != line.lineTotal;
        line.lineTotal = lineTotal;
        totals.lineSum += lineTotal;
        totals.listPriceTotal += line.quantity * line.listPrice;
        totals.points += line.points;
        if (changed)
            emit lineChanged(index);
    }
    // With 2 pieces listed at 10 and sold at 9 and a general discount of 3, the line discount is
    // 20 - 18 = 2 and the net 20 - (2 + 3) = 15.
    totals.lineDiscount = totals.listPriceTotal - totals.lineSum;
    totals.generalDiscount = m_header.generalDiscount;
    totals.net = totals.listPriceTotal - (totals.lineDiscount + totals.generalDiscount);
    // Stored only after the loop, so a slot run directly by lineChanged above still reads the
    // previous totals.
    m_totals = totals;
    emit totalsChanged();
}

void SaleSession::setAmountToPay(Money net)
{
    m_totals.net = net;
    emit totalsChanged();
}

void SaleSession::ResetSaleScreen()
{
    emit saleAboutToBeReset();
    m_lines.clear();
    m_entryCode.clear();
    // The waiter or courier chosen last stays chosen for the next order.
    const QString staff = m_header.order.AssignedStaff;
    m_header = SaleHeader();
    m_header.order.AssignedStaff = staff;
    m_totals = SaleTotals();
    emit saleReset();
    // m_countedOn starts as a null date, which equals no real day, so the first reset counts too.
    if (m_countedOn != QDate::currentDate())
        CountTodaysReceipts();
}

void SaleSession::setReceiptNumber(int number)
{
    if (m_receiptNumber == number)
        return;
    m_receiptNumber = number;
    emit receiptNumberChanged(number);
}

void SaleSession::RefreshReceiptNumber()
{
    if (const auto next = receipts::nextNumber(database()))
        setReceiptNumber(*next);
}

void SaleSession::CountTodaysReceipts()
{
    QString error;
    const auto count = receipts::countOn(database(), QDate::currentDate(), &error);
    if (!count) {
        emit todaysReceiptCountUnread(error);
        return;
    }
    setTodaysReceiptCount(*count, QDate::currentDate());
}

void SaleSession::setTodaysReceiptCount(int count, const QDate &day)
{
    // A count taken before midnight and handed over after it is dropped; m_countedOn then keeps
    // its old day and the next reset counts afresh.
    if (day != QDate::currentDate())
        return;
    m_countedOn = day;
    m_todaysReceiptCount = count;
    emit todaysReceiptCountChanged(count);
}

bool SaleSession::canPost()
{
    return !signin::currentUser().NoSaleRole();
}

void SaleSession::announceEntry(int index, Quantity quantityAdded, bool merged)
{
    emit lineEntered(index, quantityAdded, merged);
}

QSqlDatabase SaleSession::database() const
{
    return connection::Db();
}

SaleSession &currentSale()
{
    static SaleSession session;
    return session;
}

QString saleInTheWay(const SaleSession &sale)
{
    if (!sale.holdsWork())
        return {};
    return sale.header().order.holdsOrder() ? kOrderOnScreen : kSaleOnScreen;
}

}  // namespace checkout
