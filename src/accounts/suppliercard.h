#pragma once

#include "accounts/suppliers.h"
#include "books/ledger.h"
#include "books/moneybooks.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The entries of the supplier account card: a payment to the supplier, goods
// bought on credit and goods returned. Each is one ledger row (and, for a
// cash payment, one cash-journal row) stored together with the recomputed
// balance cache of the supplier, whose row is held first.
namespace accounts::suppliers {

enum class EntryKind { Payment, CreditPurchase, Return };

// "ÖDEME YÖNTEMİ" of the card, in its list order.
enum class PaymentMethod { Cash, CreditCard, Note, Cheque };
const QStringList &paymentMethodTexts();

struct CardEntry {
    EntryKind kind = EntryKind::Payment;
    PaymentMethod method = PaymentMethod::Cash;  // payments only
    Money amount;
    // "AÇIKLAMA YAZIN" of the credit purchase or the return.
    QString description;
    // "BELGE AÇIKLAMASI"; empty is written as "0".
    QString document;
    QDate documentDate;  // "BELGE TARİHİ"
};

// Messages of the card's entries, in the order the card asks them.
inline const QString kPaymentMissing = QStringLiteral("ÖNCE ÖDEME MİKTARI YAZIN");
inline const QString kPurchaseMissing = QStringLiteral("ÖNCE ALDIĞIN ÜRÜN MİKTARI YAZIN");
inline const QString kReturnMissing = QStringLiteral("ÖNCE İADE MİKTARI YAZIN");
inline const QString kMissingTitle = QStringLiteral("DİKKAT");
// An amount the box cannot hold, refused as the customer card refuses one.
inline const QString kPaymentNotAmount = QStringLiteral("Ödeme tutarı rakam olmalıdır ÖRNEK : 45,60");
inline const QString kPurchaseNotAmount = QStringLiteral("Alınan ürün tutarı rakam olmalıdır ÖRNEK : 45,60");
inline const QString kReturnNotAmount = QStringLiteral("İade tutarı rakam olmalıdır ÖRNEK : 45,60");
inline const QString kPaymentQuestion = QStringLiteral("TEDARİKCİ ÖDEMESİNİ ONAYLIYORMUSUNUZ ?");
inline const QString kPaymentQuestionTitle = QStringLiteral(" ÖDEME");
inline const QString kPurchaseQuestion = QStringLiteral("ALDIĞIN ÜRÜN MÜKTARINI ONAYLIYORMUSUNUZ ?");
inline const QString kReturnQuestion = QStringLiteral("İADEYİ ONAYLIYORMUSUNUZ ?");
inline const QString kPaymentDone = QStringLiteral("TEDARİKCİ ÖDEMESİ GERÇEKLEŞTİ!");
inline const QString kEntryDone = QStringLiteral("İŞLEM GERÇEKLEŞTİ!");

// The kind text (`islem`) of the entry's ledger row.
QString entryKindText(const CardEntry &entry, const QString &supplierName);

// The document stamp (`faturano`) of the card's rows: today's date as the
// program writes dates, then the hour and the minute, "15.03.20241437".
QString documentStamp(const QDateTime &now);

// What a cash payment to the supplier books besides its ledger row: a
// cash-journal row only (the till's cash book is not moved).
books::Booking cashPaymentBooking(const QString &supplierName);

// Stores the entry of supplier `no` (named `supplierName` in the row) in one
// transaction: the ledger row, the cash-journal row of a cash payment and
// the recomputed cache. Done with the card's message, and the ledger's sums
// after the entry in *after.
core::Result postCardEntry(QSqlDatabase &database, int no, const QString &supplierName, const CardEntry &entry,
                            const QString &userName, const QDateTime &now, books::ledger::Sums *after = nullptr);

}  // namespace accounts::suppliers
