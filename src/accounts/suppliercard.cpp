#include "accounts/suppliercard.h"

#include "cash/moneybooks.h"
#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>

namespace accounts::suppliers {

namespace {

// The return entry keeps a longer description than every other writer.
constexpr int kReturnTextLength = 250;

const QString kPaymentWord = QStringLiteral(" ÖDEME ");
const QString kJournalPayment = QStringLiteral(" Toptancıya ödeme yaptınız");

QString methodPrefix(PaymentMethod method)
{
    return method == PaymentMethod::Cash ? kind::CashPayment : kind::CardPayment;
}

}  // namespace

const QStringList &paymentMethodTexts()
{
    static const QStringList texts{QStringLiteral("PEŞİN"), QStringLiteral("KREDİ KARTI"), QStringLiteral("SENET"),
                                   QStringLiteral("ÇEK")};
    return texts;
}

QString entryKindText(const CardEntry &entry, const QString &supplierName)
{
    const QString document = entry.document.isEmpty() ? QStringLiteral("0") : entry.document;
    switch (entry.kind) {
    case EntryKind::Payment:
        if (entry.method == PaymentMethod::Note || entry.method == PaymentMethod::Cheque)
            return (paymentMethodTexts().at(int(entry.method)) + kPaymentWord + QLatin1Char(' ') + document)
                .left(kTextLength);
        return (methodPrefix(entry.method) + supplierName + kPaymentWord + QLatin1Char(' ') + document)
            .left(kTextLength);
    case EntryKind::CreditPurchase:
        return (entry.description + QLatin1Char('-') + document).left(kTextLength);
    case EntryKind::Return:
        return (entry.description + QLatin1Char('-') + document).left(kReturnTextLength);
    }
    return {};
}

QString documentStamp(const QDateTime &now)
{
    return trtext::formatDate(now.date()) + now.time().toString(QStringLiteral("HHmm"));
}

std::optional<Sums> postCardEntry(QSqlDatabase &database, int no, const QString &supplierName, const CardEntry &entry,
                                  const QString &userName, const QDateTime &now, QString *error)
{
    const QDateTime at(entry.documentDate.isValid() ? entry.documentDate : now.date(), now.time());
    Row row;
    row.at = at;
    row.supplierCode = QString::number(no);
    row.supplierName = supplierName;
    row.kind = entryKindText(entry, supplierName);
    row.openingDebt = Money();
    row.document = documentStamp(now);
    const bool payment = entry.kind == EntryKind::Payment;
    row.bought = entry.kind == EntryKind::CreditPurchase ? entry.amount : Money();
    row.paid = entry.kind == EntryKind::CreditPurchase ? Money() : entry.amount;
    if (payment)
        row.reference = kPaymentMark;

    db::Transaction transaction(database);
    if (!transaction.isActive()) {
        if (error)
            *error = database.lastError().text();
        return std::nullopt;
    }
    if (!appendRow(database, row, error))
        return std::nullopt;
    if (payment && entry.method == PaymentMethod::Cash) {
        cash::JournalRow journal;
        journal.at = at;
        journal.text = kind::CashPayment + supplierName + kJournalPayment;
        journal.out = entry.amount;
        journal.user = userName;
        if (!cash::appendJournalRow(database, journal, error))
            return std::nullopt;
    }
    const std::optional<Sums> sums = recomputeCache(database, no, error);
    if (!sums)
        return std::nullopt;
    if (!transaction.commit()) {
        if (error)
            *error = database.lastError().text();
        return std::nullopt;
    }
    return sums;
}

}  // namespace accounts::suppliers
