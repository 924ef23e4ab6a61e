/*
 * Reads a period's takings, profit, sales, expenses and account payments with separate queries and
 * gathers them into one report. Two readings of the period run side by side: receipts, products
 * and payments are bounded by its exact moments, while profit and expenses take its days whole.
 * compute() calls the single readers one after another, returns nothing if one of them fails, and
 * adds up the expense total itself.
 */
#include "cash/dayend/dayend.h"

#include "books/moneybooks.h"
#include "books/salelines.h"
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::dayend {

namespace {

// Stands in the fisno column in place of a receipt's number; a text, because payments() compares
// that column as text.
const QString kCustomerCash = QStringLiteral("-1");
const QString kCustomerCard = QStringLiteral("-3");
// Cash taken at the till on an account sale: a part payment, or the whole
// sale paid at once. Their rows carry the receipt's number.
const QString kPartPaidAtTill = QStringLiteral("YAPILAN ÖDEME");
const QString kPaidAtTill = QStringLiteral("PEŞİN ÖDEME");

// Writes *error on failure alone, so a text already there outlives a success. It stops before the
// first row: callers move on with next() themselves.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    if (db::exec(query, sql, values))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// Takes only the dates, so a period from 08:00 to 18:00 still covers the whole day. The values go
// with the condition text of DayRange::sql(), which the callers take from an empty range.
QVariantList dayValues(const Period &period, db::DayRange::Column column)
{
    return db::DayRange(period.first, period.last).values(column);
}

Money moneyAt(const QSqlQuery &query, int column)
{
    return books::storedSum(query.value(column));
}

}  // namespace

// An end of 17:59:59 gives the exclusive bound 18:00:00, so fractions of that last second are in.
QVariantList Period::momentValues() const
{
    return db::MomentRange(from(), to()).values();
}

std::optional<ReceiptTotals> receiptTotals(const QSqlDatabase &database, const Period &period, const QString &cashier,
                                           QString *error)
{
    // The readings below go by position: five meal cards from column 4, the discounts at 9, the
    // two times at 10 and 11. A column put in between would shift them.
    QString sql = QStringLiteral(
        "SELECT COUNT(*), SUM(nakit), SUM(pos), SUM(cari), SUM(yemekkarti1), SUM(yemekkarti2), SUM(yemekkarti3),"
        " SUM(yemekkarti4), SUM(yemekkarti5), SUM(iskontotutari), MIN(Tarih2), MAX(Tarih2)"
        " FROM fisno WHERE Tarih2 >= ? AND Tarih2 < ?");
    QVariantList values = period.momentValues();
    if (!cashier.isEmpty()) {
        sql += QStringLiteral(" AND satisiyapan = ?");
        values << cashier;
    }
    QSqlQuery query(database);
    if (!run(query, sql, values, error) || !query.next()) {
        if (error && error->isEmpty())
            *error = query.lastError().text();
        return std::nullopt;
    }
    ReceiptTotals totals;
    totals.adisyon = query.value(0).toInt();
    totals.nakit = moneyAt(query, 1);
    totals.pos = moneyAt(query, 2);
    totals.veresiye = moneyAt(query, 3);
    for (int card = 0; card < kMealCards; ++card) {
        totals.mealCards[card] = moneyAt(query, 4 + card);
        totals.yemektoplam += totals.mealCards[card];
    }
    totals.isk = moneyAt(query, 9);
    // Without receipts MIN and MAX are NULL, so the two times are left invalid instead of being
    // converted.
    if (totals.adisyon > 0) {
        totals.earliest = db::dateTimeFromDb(query.value(10));
        totals.latest = db::dateTimeFromDb(query.value(11));
    }
    return totals;
}

std::optional<QList<ProductSold>> productsSold(const QSqlDatabase &database, const Period &period, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // A returned unit counts against the sales, as its amount does.
    const QString quantity = books::salelines::signedQuantity();
    // arg() fills both %1 marks, so the list is sorted by the net quantity it shows: 5 sold and 2
    // returned rank as 3. A product whose returns equal its sales stays in the list, with 0.
    if (!run(query,
             QStringLiteral("SELECT urun2, SUM(%1), SUM(toplam) FROM satislar WHERE Tarih2 >= ? AND Tarih2 < ?"
                            " GROUP BY urun2 ORDER BY SUM(%1) DESC, urun2")
                 .arg(quantity),
             period.momentValues(), error))
        return std::nullopt;
    QList<ProductSold> products;
    while (query.next())
        products.append({query.value(0).toString(), Quantity::fromStored(query.value(1).toDouble()),
                         moneyAt(query, 2)});
    return products;
}

std::optional<QList<ExpenseRow>> expenses(const QSqlDatabase &database, const Period &period, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!run(query,
             QStringLiteral("SELECT aciklama, gelen FROM gider WHERE ") + db::DayRange({}, {}).sql(QStringLiteral("tarih")) +
                 QStringLiteral(" ORDER BY no"),
             dayValues(period, db::DayRange::Column::DateTime), error))
        return std::nullopt;
    QList<ExpenseRow> rows;
    while (query.next())
        rows.append({query.value(0).toString(), moneyAt(query, 1)});
    return rows;
}

std::optional<QList<PaymentRow>> payments(const QSqlDatabase &database, const Period &period, QString *error)
{
    QList<PaymentRow> rows;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // A row qualifies by its marker in fisno or by its kind in islem, since the payments taken at
    // the till carry a real receipt number. The four texts are bound in that order, two for each
    // list.
    if (!run(query,
             QStringLiteral("SELECT musteriadi, fisno, odemesi FROM musteriislemler"
                            " WHERE tarih >= ? AND tarih < ? AND (fisno IN (?, ?) OR islem IN (?, ?))"
                            " ORDER BY tarih, no"),
             period.momentValues() + QVariantList{kCustomerCash, kCustomerCard, kPartPaidAtTill, kPaidAtTill},
             error))
        return std::nullopt;
    while (query.next()) {
        // A row not marked as a card payment counts as cash, the till payments with a receipt
        // number among them.
        const bool cash = query.value(1).toString() != kCustomerCard;
        rows.append({QStringLiteral("MÜŞTERİ"), query.value(0).toString(),
                     cash ? QStringLiteral("NAKİT") : QStringLiteral("POS"), moneyAt(query, 2)});
    }
    if (!run(query,
             QStringLiteral("SELECT firmadi, islem, odemelerin FROM toptanciislemleri"
                            " WHERE tarih >= ? AND tarih < ? ORDER BY tarih, no"),
             period.momentValues(), error))
        return std::nullopt;
    while (query.next()) {
        const QString kind = query.value(1).toString();
        // The beginning of the kind decides: "KAS" is cash, "POS" is card, and other supplier
        // movements are left out.
        const bool cash = kind.startsWith(QLatin1String("KAS"));
        if (!cash && !kind.startsWith(QLatin1String("POS")))
            continue;
        rows.append({QStringLiteral("FİRMA"), query.value(0).toString(),
                     cash ? QStringLiteral("NAKİT") : QStringLiteral("POS"), moneyAt(query, 2)});
    }
    return rows;
}

std::optional<Report> compute(const QSqlDatabase &database, const Period &period, const QString &cashier,
                              QString *error)
{
    Report report;
    const std::optional<ReceiptTotals> receipts = receiptTotals(database, period, cashier, error);
    if (!receipts)
        return std::nullopt;
    report.receipts = *receipts;

    QSqlQuery query(database);
    if (!run(query, QStringLiteral("SELECT SUM(kar) FROM satislar WHERE ") + db::DayRange({}, {}).sql(QStringLiteral("tarih")),
             dayValues(period, db::DayRange::Column::Date), error) ||
        !query.next())
        return std::nullopt;
    report.kar = moneyAt(query, 0);

    // All three run before the check below; if more than one fails, *error holds the reason of the
    // last to fail.
    auto products = productsSold(database, period, error);
    auto expenseRows = expenses(database, period, error);
    auto paymentRows = payments(database, period, error);
    if (!products || !expenseRows || !paymentRows)
        return std::nullopt;
    report.products = std::move(*products);
    report.expenses = std::move(*expenseRows);
    report.payments = std::move(*paymentRows);
    // Added up from the listed rows, so the total and the list agree.
    for (const ExpenseRow &row : std::as_const(report.expenses))
        report.gider += row.amount;
    return report;
}

QStringList cashiers(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    QStringList names;
    // A failed query gives the same empty list as a table without users, and no reason is
    // reported.
    if (!run(query, QStringLiteral("SELECT ad FROM yetki ORDER BY no"), {}, nullptr))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

}  // namespace cash::dayend
