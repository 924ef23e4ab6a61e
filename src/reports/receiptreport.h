#pragma once

#include "core/db/database.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"
#include "reports/reportbasics.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace grid {
class GridProxy;
}

// The receipt report: the receipt headers of a period of date and time with
// their payment split, the lines of the receipt under the cursor, the totals
// of the receipts the list shows and the till summary printed from them.
namespace reports::receipts {

enum Column {
    NumberColumn, MomentColumn, CustomerColumn, UserColumn, TotalColumn, CashColumn, CardColumn,
    FirstMealCardColumn, AccountColumn = FirstMealCardColumn + kMealCards, GuestsColumn, DiscountColumn,
    BeforeDiscountColumn
};

// The receipts' columns, the meal cards captioned by their names; every
// filter matches any part of a cell.
grid::Columns columns(const QStringList &mealCards);
// The receipts whose moment (Tarih2) lies in the period, in posting order.
QString listSql();
QVariantList listValues(const db::MomentRange &period);

// The lines of one receipt, matched on its whole number, in line order;
// payments shaded, the meal cards' in red.
grid::Columns lineColumns(const QStringList &mealCards);
QString linesSql();
QVariantList linesValues(const QString &receiptNumber);

// "ALT TOPLAM" over the receipts the list shows.
struct Totals {
    Money total;
    Money cash;
    Money card;
    std::array<Money, kMealCards> mealCards{};
    Money account;
    double guests = 0;
    Money discount;
    Money beforeDiscount;

    Money otherPayments() const;
};
Totals totalsOf(const grid::GridProxy &shown);
// The guests' footer: "3 Kişi".
QString guestsText(double guests);
// The footer of TOPLAM, the plain sum: "1234,5".
QString totalText(const Totals &totals);
// The till summary of the receipts listed, on a line that breaks only after a
// figure's "T.L.", never between a caption and its figure.
QString summaryText(const Totals &totals);

// "FİŞ YAZICI YAZDIR": the till summary of the last totals.
QString printerSummary(const Totals &totals, const QDate &first, const QDate &last);

inline const QString kExportName = QStringLiteral(" genel Raporu.xls");
inline const QString kExported = QStringLiteral(" genel Raporu MASAÜSTÜNE başarıyla aktarılmıştır.");

}  // namespace reports::receipts
