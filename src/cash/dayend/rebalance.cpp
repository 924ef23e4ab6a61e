/*
 * Loads the receipts of two days into memory, works out for each how far its payment parts fall
 * short of the amount due, and writes the shortfall into one of those parts. Reading is finished
 * before the first update, and both happen inside one transaction. Each update is followed by its
 * audit row, and a failure at either step leaves the function before the commit.
 */
#include "cash/dayend/rebalance.h"

#include "books/moneybooks.h"
#include "books/audit.h"
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::dayend {

namespace {

struct Receipt {
    QVariant key;
    QString number;
    QString cashier;
    Money due;
    Money paid;
    Money cash;
    Money card;
};

bool readReceipts(QSqlDatabase &database, const QDate &today, const QString &cashier, QList<Receipt> *receipts,
                  QString *error)
{
    // The empty DayRange only supplies the condition's text; its dates are bound separately below.
    // Columns are later read by position, so a change to this list must be matched in the reading
    // loop.
    QString sql = QStringLiteral(
        "SELECT no, fisno, satisiyapan, nettoplam, iskontotutari, nakit, pos, cari, yemekkarti1, yemekkarti2,"
        " yemekkarti3, yemekkarti4, yemekkarti5 FROM fisno WHERE ") +
                  db::DayRange({}, {}).sql(QStringLiteral("tarih"));
    // Values must follow the order of the placeholders: the day bounds first, then the cashier
    // when one is given.
    QVariantList values = db::DayRange(today.addDays(-1), today).values(db::DayRange::Column::Date);
    if (!cashier.isEmpty()) {
        sql += QStringLiteral(" AND satisiyapan = ?");
        values << cashier;
    }
    sql += QStringLiteral(" ORDER BY no");
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, sql, values, error))
        return false;
    while (query.next()) {
        Receipt receipt{query.value(0), query.value(1).toString(), query.value(2).toString(),
                        books::storedSum(query.value(3)) - books::storedSum(query.value(4)), Money(),
                        books::storedSum(query.value(5)), books::storedSum(query.value(6))};
        // Columns 5 to 12 are nakit, pos, cari and the five yemekkarti columns. Cash and card are
        // summed here as well as kept on their own.
        for (int column = 5; column <= 12; ++column)
            receipt.paid += books::storedSum(query.value(column));
        receipts->append(receipt);
    }
    return true;
}

}  // namespace

std::optional<QList<Repair>> rebalanceReceipts(QSqlDatabase &database, const QDate &today, const QString &cashier,
                                               const QString &userName, const QDateTime &at, QString *error)
{
    // The receipts read are held until their repairs are written.
    db::Transaction transaction(database, QStringLiteral("fisno"));
    QList<Receipt> receipts;
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return std::nullopt;
    }
    if (!readReceipts(database, today, cashier, &receipts, error))
        return std::nullopt;

    QList<Repair> repairs;
    QSqlQuery update(database);
    for (const Receipt &receipt : std::as_const(receipts)) {
        const Money gap = receipt.due - receipt.paid;
        // An overpaid receipt has a negative gap and is skipped here too. A gap of exactly 1,00
        // stays; 1,01 is repaired.
        if (gap <= kRebalanceTolerance)
            continue;
        const bool onCash = receipt.cash > Money();
        if (!onCash && !(receipt.card > Money()))
            continue;
        // With 100 due, 30 in cash and 50 by card, the gap is 20: cash goes from 30 to 50, card
        // stays at 50, and the parts add up to 100.
        const Money before = onCash ? receipt.cash : receipt.card;
        const Repair repair{receipt.number, onCash ? QStringLiteral("NAKİT") : QStringLiteral("POS"), before,
                            before + gap};
        const QString sql = onCash ? QStringLiteral("UPDATE fisno SET nakit = ? WHERE no = ?")
                                   : QStringLiteral("UPDATE fisno SET pos = ? WHERE no = ?");
        if (!db::exec(update, sql, {repair.after.toDouble(), receipt.key}, error))
            return std::nullopt;
        if (!books::audit::logPaymentRepair(
                database, {repair.receiptNumber, repair.part, repair.before, repair.after, receipt.cashier}, userName,
                at, error))
            return std::nullopt;
        repairs.append(repair);
    }
    // With no repairs there is nothing to commit. The caller then gets an empty list, which means
    // success, unlike the empty optional of a failure.
    if (!repairs.isEmpty() && !transaction.commit(error))
        return std::nullopt;
    return repairs;
}

}  // namespace cash::dayend
