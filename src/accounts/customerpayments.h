#pragma once

#include "books/customerledger.h"
#include "books/moneybooks.h"
#include "core/result.h"
#include "platform/money.h"
#include "platform/report/fields.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The money movements of the customer account card: a payment taken in
// cash or by card, and cash handed to the customer on account. Each is one
// transaction: the customer-ledger row, the cash-journal row, the money-book
// row of a payment and the balance cache moved in place; the outcome is
// done only after the commit.
namespace accounts::payments {

// "Ödeme türü", in its list order.
using books::customerledger::Method;
const QStringList &methodTexts();

inline const QString kAmountNotNumber = QStringLiteral("Müşteri ödemesi rakam olmalıdır ÖRNEK : 45,60");
inline const QString kPaymentQuestion = QStringLiteral("MÜŞTERİ ÖDEMESİNİ ONAYLIYORMUSUNUZ ?");
inline const QString kPaymentQuestionTitle = QStringLiteral("MÜŞTERİ ÖDEMESİ");
inline const QString kPaymentDone = QStringLiteral("MÜŞTERİ ÖDEMESİ GERÇEKLEŞTİ!");
inline const QString kCashAmountMissing = QStringLiteral("Miktarı girin");
inline const QString kCashAmountNotNumber = QStringLiteral("Verilen tutar rakam olmalıdır ÖRNEK : 45,60");
inline const QString kCashGiven = QStringLiteral("MÜŞTERİYE TUTAR EKLENDİ ");
inline const QString kReceiptTemplate = QStringLiteral("tahsilat_makbuzu.fr3");

// The customer as the card shows it.
struct Payer {
    int no = 0;
    QString firstName;
    QString surname;
};

struct Movement {
    Method method = Method::Cash;  // payments only
    Money amount;
    QString note;
    QString user;  // the signed-in user, stamped on the journal and the book
    QDateTime at;
};

struct Booked {
    core::Result result = core::Result::done();
    Money balanceBefore;  // the cached balance the movement moved
    Money balanceAfter;
};

Booked takePayment(QSqlDatabase &database, const Payer &payer, const Movement &payment);
Booked giveCash(QSqlDatabase &database, const Payer &payer, const Movement &cash);

// The receipt's data set `zgecicifisbilgileri`: tutar the balance before,
// geneltoplam the amount paid, eskiborcu and sonborcu the balances before
// and after as text, cariadi the customer, mesaj the user, fisalti1 the note.
report::DataTable receiptData(const Payer &payer, const Movement &payment, const Booked &booked);

}  // namespace accounts::payments
