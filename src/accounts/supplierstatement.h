#pragma once

#include "accounts/suppliers.h"
#include "core/result.h"
#include "books/statement.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The supplier's statement on its account card: the statement of the
// supplier ledger, the movements whose amount may be corrected, and the link
// from an invoice row to the purchase report.
namespace accounts::suppliers {

// The side of the amount a movement's kind lets the card correct: debits of
// registrations, purchases and carried-over rows; credits of cash and card
// payments and goods returned. None for every other kind (notes, cheques,
// opening rows still "Firma kaydı", return invoices).
std::optional<books::statement::Side> editableSide(const QString &kind);

// How the statement corrects the supplier's rows: the sides above, and a
// cash payment of the card moves the cash journal with it.
const books::statement::Rules &correctionRules();

inline const QString kNotANumber = QStringLiteral("Sayı Girin ");
inline const QString kDeleteMovementQuestion = QStringLiteral("  İŞLEM SİLİNSİNMİ  ?  ");
inline const QString kChooseInvoice = QStringLiteral("Alış Faturası seçiniz");

// The amount typed for the movement of supplier `no`, as the statement
// showed it, stored on the side its kind allows, audited, with the cache
// recomputed; only while the movement is as shown.
core::Result editMovement(QSqlDatabase &database, int no, const books::statement::Line &shown,
                           const QString &amountText, const QDateTime &at);
core::Result deleteMovement(QSqlDatabase &database, int no, const books::statement::Line &shown,
                             const QDateTime &at);

// A purchase or return invoice row of the statement, for the purchase
// report to preview, reverse and reload.
struct InvoiceLink {
    QString supplierCode;
    QString number;
    bool isReturn = false;
    QDate day;
};
std::optional<InvoiceLink> invoiceLink(const QString &supplierCode, const books::statement::Line &line);

}  // namespace accounts::suppliers
