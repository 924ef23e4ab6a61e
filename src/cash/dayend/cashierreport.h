#pragma once

#include "cash/dayend/dayend.h"

// One cashier's shift, or everyone's: the till movements of the cash
// journal, the cash that went into and out of the till, the sales by
// payment kind and what should be in the till.
namespace cash::dayend {

struct JournalRow {
    QDateTime tarih;
    QString saat;
    QString satisiyapan;
    QString islem;  // AÇIKLAMA
    Money gelen;
    Money cikan;
    Money farkbakiye;
};

// Journal rows of the period with a non-zero balance whose kind contains
// `filter` and whose cashier contains `cashier` (any cashier when empty),
// without regard to case.
std::optional<QList<JournalRow>> journalRows(const QSqlDatabase &database, const Period &period,
                                             const QString &filter, const QString &cashier, QString *error = nullptr);

// Each stored row counts once: the books' sale rows hold the cash and card
// returns already (their negative rows), so the returns are shown, never
// taken off again.
struct CashierFigures {
    Money cashSales;    // nakdim: cash book "Satış", its returns in it
    Money cardSales;    // posum: card book "Satış", its returns in it
    Money credit;       // veresiyem
    Money returns;      // iadetoplami, as a positive amount, whatever way refunded
    Money split;        // the split payments that include an account part
    Money accountParts; // what went on account: the receipts' account parts, returns to it below zero
    Money cashIn;       // journal: put into the till
    Money cashOut;      // journal: taken out
    Money cardCollections;  // journal rows whose kind starts with "P"

    Money inTill() const { return cashSales + cashIn - cashOut; }
    // Every receipt once: by cash, by card, on account.
    Money salesTotal() const { return cashSales + cardSales + accountParts; }
};

// The sales of the period from the sale lines and the books (of one
// cashier when `cashier` is not empty), with the journal rows' movements.
std::optional<CashierFigures> cashierFigures(const QSqlDatabase &database, const Period &period,
                                             const QString &cashier, const QList<JournalRow> &journal,
                                             QString *error = nullptr);

// The result lines of the screen by their label names: toplammaliyet,
// toplampos, toplamsatis, toplamstok, toplam, postaolan.
QList<QPair<QString, QString>> cashierResultLines(const CashierFigures &figures);
// The printed report; `cashierShown` is the cashier list's text.
QString cashierPrintedText(const CashierFigures &figures, const QList<JournalRow> &journal, const Period &period,
                           const QString &cashierShown);

}  // namespace cash::dayend
