#pragma once

#include "checkout/saleline.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSqlDatabase>

namespace checkout {

// The sale in progress. The sales screen's grid is a view of it; the order,
// account and device code read and change it through these functions and
// follow it through the signals. Line indexes are 0-based, index 0 being
// the grid's first line (the newest scanned one).
//
// Changing lines does not re-total: callers run RecalculateTotals after
// their change, which is the one re-total of the sale.
class SaleSession : public QObject {
    Q_OBJECT
public:
    explicit SaleSession(QObject *parent = nullptr);

    const QList<SaleLine> &lines() const { return m_lines; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const SaleLine &line(int index) const { return m_lines.at(index); }

    // A scanned line goes on top, so the newest stands first.
    void insertLineAtTop(const SaleLine &line);
    // A line loaded from an order, a held or a past sale goes to the bottom,
    // so loaded lines stand oldest first.
    void appendLine(const SaleLine &line);
    void updateLine(int index, const SaleLine &line);
    void removeLine(int index);

    // The code waiting in the entry row for the scale panel.
    QString entryCode() const { return m_entryCode; }
    void setEntryCode(const QString &code);

    const SaleHeader &header() const { return m_header; }
    void setHeader(const SaleHeader &header);

    // Work of the user who made it is on the screen: lines, or a table or an
    // order that was loaded from its stored rows or is being paid. Every
    // road that puts something else on the screen (a table, an order, a
    // held or a past sale, the next user) waits until it is finished.
    bool holdsWork() const;

    // Line totals, list-price total, line and general discounts, the amount
    // to pay and the points, from the lines as they stand.
    void RecalculateTotals();
    const SaleTotals &totals() const { return m_totals; }
    // A rounded amount to pay, kept until the next re-total.
    void setAmountToPay(Money net);

    // Back to an empty walk-in cash sale with no order, customer choice or
    // meal card, and today's receipt count refreshed; the staff chosen last
    // for orders stays.
    void ResetSaleScreen();

    // Receipt number shown between sales: the highest stored one + 1.
    int receiptNumber() const { return m_receiptNumber; }
    void setReceiptNumber(int number);
    void RefreshReceiptNumber();

    // Receipts stored today. A posting hands over the count it got with its
    // receipt; the screen's reset counts only when no count of today is in
    // hand. A count that could not be read is said (todaysReceiptCountUnread)
    // and read again at the next reset.
    int todaysReceiptCount() const { return m_todaysReceiptCount; }
    // A count of today is in hand.
    bool hasTodaysReceiptCount() const { return m_countedOn == QDate::currentDate(); }
    void CountTodaysReceipts();
    void setTodaysReceiptCount(int count, const QDate &day);

    // Users of the no-sale role may not post by any path; posting checks
    // this where it starts.
    static bool canPost();

    // Announces a product entered by its code (scanned, typed or picked): a
    // new line at the index or a quantity added to it.
    void announceEntry(int index, Quantity quantityAdded, bool merged);

signals:
    // Each change of the lines is announced before and after it is made,
    // so that views see the count change in step.
    void lineAboutToBeAdded(int index);
    void lineAdded(int index);
    void lineChanged(int index);
    void lineAboutToBeRemoved(int index);
    void lineRemoved(int index);
    void entryCodeChanged();
    void headerChanged();
    void totalsChanged();
    // Every line, the header and the totals are replaced at once.
    void saleAboutToBeReset();
    void saleReset();
    void receiptNumberChanged(int number);
    void todaysReceiptCountChanged(int count);
    // Today's receipts could not be counted: `driverText` says why.
    void todaysReceiptCountUnread(const QString &driverText);
    // The pole display and the second monitor follow the entered products.
    void lineEntered(int index, Quantity quantityAdded, bool merged);

private:
    QSqlDatabase database() const;

    QList<SaleLine> m_lines;
    QString m_entryCode;
    SaleHeader m_header;
    SaleTotals m_totals;
    int m_receiptNumber = 1;
    int m_todaysReceiptCount = 0;
    QDate m_countedOn;
};

// The program's one sale in progress.
SaleSession &currentSale();

inline const QString kSaleOnScreen =
    QStringLiteral("Satış ekranında bitmemiş bir satış var. Önce satışı kaydedin, bekletin ya da iptal edin.");
inline const QString kOrderOnScreen = QStringLiteral(
    "Satış ekranında bir masa ya da sipariş var. Önce onu gönderin ya da kaydedin, ya da ondan vazgeçin; "
    "masa ve sipariş bekletilemez.");

// Why the sale on the screen cannot make way (SaleSession::holdsWork):
// what to do with it first, which for a table or an order is never to hold
// it; empty when nothing is in the way.
QString saleInTheWay(const SaleSession &sale);

}  // namespace checkout
