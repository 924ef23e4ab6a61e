#pragma once

#include "cash/dayend/dayend.h"
#include "platform/spreadsheet/spreadsheet.h"

// The report totals: a condensed day-end report that takes its cash and
// card sales from the money books.
namespace cash::dayend {

struct Totals {
    Money nakit;     // cash book, "Satış" rows
    Money pos;       // card book, "Satış" rows
    Money veresiye;  // sale lines on account
    Money toplam;    // sale lines of the period's days less the discounts
    Money isk;       // receipt discounts
    Money tahsilat;  // customers' cash payments, the days up to 23:50:00
    Money kar1;      // profit of the sale lines of the period's days
    Money cc;        // expenses
    Money dd;        // purchases
    int adisyon = 0;  // receipts of the period
    QDateTime ilk;    // first and last sale line
    QDateTime son;

    Money netkar() const { return kar1 - (cc + isk); }
};

std::optional<Totals> computeTotals(const QSqlDatabase &database, const Period &period, QString *error = nullptr);

// The printed and mailed text.
QString totalsText(const Totals &totals, const Period &period);
// The sheet "Z RAPORU": a label and an amount a row.
spreadsheet::Table totalsSheet(const Totals &totals);
QString totalsMailSubject(const Period &period);

}  // namespace cash::dayend
