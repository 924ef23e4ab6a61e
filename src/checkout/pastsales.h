#pragma once

#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// A posted receipt read back from the sales history (`fisno` and its
// `satislar` lines), and what its reprint and its invoice print.
namespace checkout::pastsales {

// One stored sale line as the past-sale screen shows it.
struct PastLine {
    QString barcode;     // barkod2, as stored (leading zeros kept)
    QString name;        // urun2
    Quantity quantity;   // adet; 1 when none is stored
    Money unitPrice;     // fiyat
    QString productNo;   // urunlernosu
    QString vatRate;     // teslim: the line's VAT rate as text
    QString group;       // grub2
    QString variants;    // aciklama
    // quantity × unit price, before any general discount.
    Money total() const { return quantity * unitPrice; }
};

struct PastReceipt {
    int number = 0;
    bool found = false;      // a header row exists
    QDate date;              // tarih
    QString time;            // saat
    QString paymentKind;     // odemesi
    QString customerName;    // musteriadi
    QString customerCode;    // musterikodu
    QString seller;          // satisiyapan
    Money headerTotal;       // toplam: the grand total after discounts
    QList<PastLine> lines;   // in the order they were stored

    // The line sum L and the quantity sum of the lines.
    Money lineSum() const;
    Quantity quantitySum() const;
    bool hasCustomer() const;
    // A return's lines count below zero wherever sales are counted (its
    // header total is stored so); the lines themselves keep what was sold.
    bool isReturn() const;
    qint64 countedSign() const { return isReturn() ? -1 : 1; }
};

// The receipt under that number: its header (the latest one when the
// number was stored twice) and its lines. Found nothing: `found` false and
// no lines. Empty with *error when a query fails.
std::optional<PastReceipt> findReceipt(const QSqlDatabase &database, int number, QString *error = nullptr);

// The number of the receipt stored last; 0 without receipts; nothing, with
// the driver's text in *error, when it could not be read.
std::optional<int> lastReceiptNumber(const QSqlDatabase &database, QString *error = nullptr);

// The name, address and tax number printed on the invoice; the screen
// fills them from the customer and the user may change them.
struct InvoiceParty {
    QString name;     // firma
    QString address;  // adres
    QString taxNo;    // adres2
};

// The customer's name, address and telephone for the invoice boxes; empty
// for a walk-in receipt or an unknown customer.
InvoiceParty partyOf(const QSqlDatabase &database, const QString &customerCode);

// The VAT of one rate present on the invoice's lines.
struct VatClass {
    QString rate;   // as the lines store it
    Money base;     // net of VAT
    Money vat;
};

struct InvoiceFigures {
    Money total;              // T: the line sum
    Money net;                // N: the lines' net amounts, each rounded to the kuruş
    Money vat;                // T − N
    QList<VatClass> classes;  // one per rate on the lines, lowest rate first
};

// Each line at its own rate: net = quantity × unit price / (1 + rate / 100).
InvoiceFigures invoiceFigures(const PastReceipt &receipt);

// Empties the print scratch tables and writes the reprint of the receipt.
// Refused (false, *error "Boş liste yazdırılamaz") for a receipt without lines.
inline const QString kEmptyListRefusal = QStringLiteral("Boş liste yazdırılamaz");
bool fillReprintTables(QSqlDatabase &printDatabase, const PastReceipt &receipt, const InvoiceParty &party,
                       const QString &footer, QString *error = nullptr);

// The template a reprint uses: "fiscari.fr3" for a customer's receipt.
QString reprintTemplate(const PastReceipt &receipt);

// Empties the print scratch tables and writes the invoice of the receipt,
// with its total in words and its VAT per rate.
inline const QString kInvoiceTemplate = QStringLiteral("fatura.fr3");
bool fillInvoiceTables(QSqlDatabase &printDatabase, const PastReceipt &receipt, const InvoiceParty &party,
                       const QString &footer, const QDateTime &at, QString *error = nullptr);

}  // namespace checkout::pastsales
