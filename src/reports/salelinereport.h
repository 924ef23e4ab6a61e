#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace grid {
class GridProxy;
}

// The sale-line report: the posted sale lines of a period of date and time,
// narrowed in the list by group, user, payment kind, sale type and any
// column's text, with their totals and the quick totals of the period.
namespace reports::salelines {

enum Column {
    NoColumn, DateColumn, TimeColumn, ReceiptColumn, CustomerCodeColumn, CustomerColumn, BarcodeColumn,
    ProductColumn, GroupColumn, QuantityColumn, PriceColumn, TotalColumn, ProfitColumn, PaymentColumn,
    UserColumn, ImeiColumn, ReceiptTotalColumn, SaleKindColumn, CategoryColumn
};

// The list's columns: the receipt number and the payment kind match whole,
// the others any part; payment kinds and sale types shaded by their start.
grid::Columns columns();

// The lines whose moment (Tarih2) lies in the period, both ends taken whole,
// in the order they were posted; a returned line's quantity below zero.
QString listSql();
QVariantList listValues(const db::MomentRange &period);

// The payment-kind choices: none, the kinds the till writes, then the five
// meal cards (empty ones kept). The sale types: none and the four kinds.
QStringList paymentChoices(const QStringList &mealCards);
QStringList saleKindChoices();

// "ALT TOPLAM": from the lines the list shows.
struct Totals {
    int lines = 0;
    Quantity quantity;
    Money total;
    Money profit;
};
Totals totalsOf(const grid::GridProxy &shown);
QString summaryText(const Totals &totals);
// The markup 100 × profit ÷ (amount − profit) cut to five characters
// ("25,43"); empty when the amount is all profit.
QString markupText(Money total, Money profit);

// "ALT TOPLAM (hızlı)": the sums of every line of the period, whatever the
// list's filters. Nothing, with the reason, when the query fails.
std::optional<Totals> quickTotals(const QSqlDatabase &database, const db::MomentRange &period,
                                  QString *error = nullptr);
QString quickTotalsText(const Totals &totals);

inline const QString kNothingShown = QStringLiteral("Ekranda kayıt yok");
inline const QString kExportName = QStringLiteral(" Satış Raporu.xls");
inline const QString kExported = QStringLiteral(" Satış Raporu MASAÜSTÜNE başarıyla aktarılmıştır.");
inline const QString kPrintTitle = QStringLiteral(" Satış Raporu");

}  // namespace reports::salelines
