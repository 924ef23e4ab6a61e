#pragma once

#include "accounts/statement.h"
#include "accounts/suppliers.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The supplier's statement on its account card: the shared statement over
// the supplier ledger, the movements whose amount may be corrected, and the
// link from an invoice row to the purchase report.
namespace accounts::suppliers {

const statement::LedgerShape &ledgerShape();

// The side of the amount a movement's kind lets the card correct: debits of
// registrations, purchases and carried-over rows; credits of cash and card
// payments and goods returned. None for every other kind (notes, cheques,
// opening rows still "Firma kaydı", return invoices).
std::optional<statement::Side> editableSide(const QString &kind);

inline const QString kNotANumber = QStringLiteral("Sayı Girin ");
inline const QString kDeleteMovementQuestion = QStringLiteral("  İŞLEM SİLİNSİNMİ  ?  ");
inline const QString kChooseInvoice = QStringLiteral("Alış Faturası seçiniz");

// The amount typed for the movement `rowNo` of supplier `no` stored on the
// side its kind allows, audited, with the cache recomputed.
statement::Outcome editMovement(QSqlDatabase &database, int no, int rowNo, const QString &amountText,
                                const statement::AuditWriter &audit, const QDateTime &at);
statement::Outcome deleteMovement(QSqlDatabase &database, int no, int rowNo, const statement::AuditWriter &audit,
                                  const QDateTime &at);

// A purchase or return invoice row of the statement, for the purchase
// report to preview, reverse and reload.
struct InvoiceLink {
    QString supplierCode;
    QString number;
    bool isReturn = false;
    QDate day;
};
std::optional<InvoiceLink> invoiceLink(const QString &supplierCode, const statement::Line &line);

}  // namespace accounts::suppliers
