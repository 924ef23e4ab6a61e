#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The customer ledger `musteriislemler` and the balance cache on the
// customer row. Each function runs on the caller's connection and inside the
// caller's transaction; amounts are stored as numbers rounded to the kuruş.
namespace accounts::ledger {

// Kinds of row (`islem`) that readers select by their exact text.
namespace kind {
inline const QString Opening = QStringLiteral("Devir");
inline const QString InvoiceIssued = QStringLiteral("Fatura kesildi");
inline const QString ReturnGiven = QStringLiteral("İade verdi");
inline const QString PartPayment = QStringLiteral("YAPILAN ÖDEME");
inline const QString PaidAtOnce = QStringLiteral("PEŞİN ÖDEME");
inline const QString GeneralDiscount = QStringLiteral("GENEL İSKONTO");
inline const QString BoughtBack = QStringLiteral(" Alış Yapıldı");
inline const QString BuyBackPaidInCash = QStringLiteral("ALIŞ PEŞİN ÖDEME YAPILDI");
// The account part of a split payment; the receipt number follows.
inline const QString SplitPayment = QStringLiteral(" Adisyon Ödemesi ");
// The account card's movements: the note follows the text.
inline const QString Payment = QStringLiteral("Ödeme yaptı ");
inline const QString CashGiven = QStringLiteral("Nakit Verildi ");
}  // namespace kind

// `fisno` of the account card's movements.
namespace reference {
inline const QString CashPayment = QStringLiteral("-1");
inline const QString CashGiven = QStringLiteral("-2");
inline const QString CardPayment = QStringLiteral("-3");
}  // namespace reference

// One movement of a customer.
struct Row {
    QDateTime at;                      // tarih
    QString customerCode;              // musterikod: the customer's number as text
    QString customerName;              // musteriadi, as the writer cuts it
    QString kind;                      // islem
    Money debit;                       // urunaldi: raises the balance
    Money credit;                      // odemesi: lowers it
    std::optional<QString> reference;  // fisno: receipt number or marker; none leaves it empty
};

// Appends the rows, in order, with `ilkborcu` 0.
bool appendRows(QSqlDatabase &database, const QList<Row> &rows, QString *error = nullptr);

// Debits less credits over every row of the customer; 0 for a customer
// without rows. Empty with *error when the query fails.
std::optional<Money> balance(const QSqlDatabase &database, const QString &customerCode, QString *error = nullptr);

// Holds the customer's row until the caller's transaction ends, so that
// a balance read afterwards cannot be moved by another till before the
// cache is written. *found tells whether the customer exists.
bool lockCustomer(QSqlDatabase &database, int customerNo, bool *found, QString *error = nullptr);

// The cached balance set to the amount.
bool setBalance(QSqlDatabase &database, int customerNo, Money balance, QString *error = nullptr);

// The loyalty points `kar` moved by `points` (negative takes them back).
bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error = nullptr);

// The three cached sums recomputed from the whole ledger: debits, credits
// and their difference, each rounded to the kuruş; all 0 without rows.
bool recomputeCache(QSqlDatabase &database, int customerNo, QString *error = nullptr);

// Moves the cache in place by the amounts (a payment lowers the balance and
// raises the credits, cash handed out raises the balance and the debits).
struct CacheChange {
    Money balance;  // toplamborcu
    Money bought;   // tumaldiklari
    Money paid;     // tumodemeleri
};
bool adjustCache(QSqlDatabase &database, int customerNo, const CacheChange &change, QString *error = nullptr);

// One movement posted whole: the customer's row held, the balance read,
// the rows appended under the customer's number, and, when `movesBalance`, the cached balance set to the
// balance read plus the rows' debits less their credits, so that the cache
// stays equal to the ledger; then the points added. A customer number
// without a customer row still gets the rows; the cache and points then
// stay as they are.
struct Movement {
    int customerNo = 0;
    QList<Row> rows;
    bool movesBalance = true;
    double points = 0;
};

struct Posted {
    bool customerFound = false;
    Money balanceBefore;  // the ledger's balance before the rows
    Money balanceAfter;   // and after them
};
std::optional<Posted> post(QSqlDatabase &database, const Movement &movement, QString *error = nullptr);

}  // namespace accounts::ledger
