#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Purchase invoices (table alislar) as the purchase screen checks them.
namespace accounts::purchases {

inline const QString kInvoiceNumberUsed =
    QStringLiteral("Bu fatura numarası daha önce kulanıldı.Fatura numanızı kontrol ediniz");

// True when table alislar holds the number (blanks around it ignored). A
// query that cannot run counts as unused: the check warns the user, it does
// not guard the purchase.
bool invoiceNumberUsed(const QSqlDatabase &database, const QString &number);

// The check the purchase screen registers for its invoice-number box with
// the on-screen keyboard: the message for a number already used.
std::optional<QString> invoiceNumberRefusal(const QSqlDatabase &database, const QString &number);

}  // namespace accounts::purchases
