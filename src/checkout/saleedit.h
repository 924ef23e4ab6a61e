#pragma once

#include "checkout/saleline.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Editing a posted sale: the receipt is taken out of the sales history with
// everything its posting wrote reversed, and its lines go back onto the
// sales screen, from where the cashier posts the sale again.
namespace checkout {
class SaleSession;
}

namespace checkout::saleedit {

// Permission 10: the past sales.
constexpr int kPermission = 10;

inline const QString kEditedKind = QStringLiteral("DÜZENLEME");
inline const QString kAlreadyEdited = QStringLiteral(" DÜZENLENMİŞ SATIŞ TEKRAR DÜZENLENEMEZ");
inline const QString kEditQuestion =
    QStringLiteral("SATIŞI DÜZENLERKEN SATIŞ TAMAMEN SİLİNİR.DÜZENLEMENİZ İÇİN EKRANA ALINIR SATŞ DÜZENLENSİNMİ ?  ");
inline const QString kNoPermission = QStringLiteral("Geçmiş satışları düzenleme yetkiniz yok.");
inline const QString kNoReceipt = QStringLiteral("Düzenlenecek fiş bulunamadı.");
inline const QString kNotEdited = QStringLiteral("SATIŞ DÜZENLENEMEDİ. Hiçbir kayıt değişmedi.");
// The customer ledger row that takes the receipt's rows back.
inline const QString kLedgerCancel = QStringLiteral("SATIŞ İPTAL");
// The audit reason of an edited sale.
inline const QString kAuditReason = QStringLiteral("Satış düzenleme");

struct Request {
    int receiptNumber = 0;
    QString userName;        // who edits, stamped on the rows written
    bool recipesOn = false;  // recipe ingredients were deducted with the sale
    QDateTime at;
};

struct ReceiptReversal {
    core::Result outcome = core::Result::refused(QString());
    QList<SaleLine> lines;  // the receipt's lines, for the sales screen
};

// In one transaction: the receipt's money-book rows and customer ledger
// rows taken back by rows of the opposite amount, the customer's cached
// balance and points moved back, stock and recipe ingredients moved back
// (the other way for a return), an audit row per line, and the receipt's
// lines and header deleted. The lines are read from the stored sale lines
// first, so a product deleted since loses no line. Checks permission 10 of
// the signed-in user itself.
ReceiptReversal reverseReceipt(QSqlDatabase database, const Request &request);

// The sale in progress becomes a walk-in cash sale of the lines at their
// stored unit prices, with the product's current details where the product
// still exists; each line is one the kitchen has had, and never goes to a
// kitchen again. The sale names the receipt it was taken back from.
void loadIntoSale(SaleSession &sale, const QSqlDatabase &database, const QList<SaleLine> &lines, int receiptNumber);

}  // namespace checkout::saleedit
