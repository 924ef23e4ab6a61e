#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

// The day-end (Z) report: what a period brought in by payment kind, its
// discounts, profit, expenses and net, the products sold and the payments
// made to or taken from customers and suppliers.
namespace cash::dayend {

// The period of a report: the first and last day and the times of day on
// them; both ends are included to the second.
struct Period {
    QDate first;
    QDate last;
    QTime start{0, 0, 0};
    QTime end{23, 59, 59};

    static Period day(const QDate &date) { return {date, date}; }
    QDateTime from() const { return QDateTime(first, start); }
    QDateTime to() const { return QDateTime(last, end); }
    // The bound values of "column >= ? AND column < ?" on a date-and-time
    // column: the end's second is taken whole.
    QVariantList momentValues() const;
};

inline constexpr int kMealCards = 5;

// Totals of the receipt headers of the period (of one cashier, or all).
struct ReceiptTotals {
    Money nakit;
    Money pos;
    Money veresiye;                              // the parts on account
    std::array<Money, kMealCards> mealCards{};  // multinet, setcart, sodexo, ticket, winwin
    Money yemektoplam;                           // all meal cards
    Money isk;                                   // discounts
    int adisyon = 0;                             // receipts
    QDateTime earliest;                          // invalid without receipts
    QDateTime latest;

    Money toplam() const { return nakit + pos + veresiye + yemektoplam; }
};

// A product's sales of the period, its returns taken off.
struct ProductSold {
    QString name;
    Quantity quantity;
    Money total;
};

struct ExpenseRow {
    QString note;
    Money amount;
};

// One payment to or from an account: TÜR, FİRMA, HESAP, TUTAR.
struct PaymentRow {
    QString kind;     // "MÜŞTERİ" or "FİRMA"
    QString party;    // customer or supplier name
    QString account;  // "NAKİT" or "POS"
    Money amount;
};

struct Report {
    ReceiptTotals receipts;
    Money kar;     // profit of the sale lines of the period's days, all cashiers
    Money gider;   // expenses of the period's days
    QList<ProductSold> products;  // all cashiers, most sold (net of returns) first
    QList<ExpenseRow> expenses;   // in the order entered
    QList<PaymentRow> payments;   // customers first, then suppliers, oldest first

    // KAZANÇ − (İNDİRİM + GİDERLER).
    Money netkar() const { return kar - (receipts.isk + gider); }
};

// Everyone's receipts when `cashier` is empty; the cashier choice narrows
// only the receipt totals. Empty, with *error, when a query fails.
std::optional<Report> compute(const QSqlDatabase &database, const Period &period, const QString &cashier,
                              QString *error = nullptr);

// The parts of the report read one by one (the screen's inner steps).
std::optional<ReceiptTotals> receiptTotals(const QSqlDatabase &database, const Period &period,
                                           const QString &cashier, QString *error = nullptr);
std::optional<QList<ProductSold>> productsSold(const QSqlDatabase &database, const Period &period,
                                               QString *error = nullptr);
std::optional<QList<ExpenseRow>> expenses(const QSqlDatabase &database, const Period &period,
                                          QString *error = nullptr);
std::optional<QList<PaymentRow>> payments(const QSqlDatabase &database, const Period &period,
                                          QString *error = nullptr);

// The display names of the users, in table order, for the cashier list.
QStringList cashiers(const QSqlDatabase &database);

}  // namespace cash::dayend
