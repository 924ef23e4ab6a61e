#pragma once

#include "books/moneybooks.h"
#include "core/db/database.h"

#include <QSqlDatabase>
#include <QString>

// What the customer ledger's rows say (books::ledger::customers() writes
// them), what a customer's payment books beside its row, and the loyalty
// points kept beside the balance.
namespace books::customerledger {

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

// How a customer pays on the account.
enum class Method { Cash, Card };

// What a customer's payment books besides its ledger row: the money book of
// its method and the cash journal. `reference` is the book row's `fisno`:
// the card's own marker, or the receipt of a payment taken at the till.
Booking paymentBooking(Method method, const QString &customerName, const QString &note,
                       const QString &reference = books::reference::Manual);
// What cash handed to the customer books: a cash-journal row only.
Booking cashGivenBooking(const QString &customerName);

// The loyalty points `kar` moved by `points` (negative takes them back).
bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error = nullptr);
// The UPDATE addPoints runs.
db::Bound pointsChange(int customerNo, double points);

}  // namespace books::customerledger
