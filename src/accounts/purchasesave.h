#pragma once

#include "accounts/purchaseinvoice.h"
#include "core/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Saving a purchase invoice ("KAYDET"): the checks of the invoice on the
// screen, then, in one transaction, the supplier's balance cache, one ledger
// row, each product's prices and stock, one purchase line per invoice line,
// the cash-journal row and the money-book row of what was paid now.
namespace accounts::purchases {

inline const QString kNoLines = QStringLiteral("Alış faturanıza ürünlerinizi ekleyin");
inline const QString kNoSupplier = QStringLiteral("Tedarikci firmayı Seçin");
inline const QString kEmptyField = QStringLiteral("Lütfen boş alan bırakmayın");
inline const QString kEmptyFieldTitle = QStringLiteral("UYARI");
inline const QString kSaveQuestion = QStringLiteral("ALIŞ FATURASI KAYIT EDİLSİNMİ  ?");
inline const QString kSaveQuestionTitle = QStringLiteral("   ");
inline const QString kPurchaseSaved = QStringLiteral("Alış faturası kaydedilmiştir");
inline const QString kReturnSaved = QStringLiteral("Alış İADE faturası kaydedilmiştir");
inline const QString kSavedTitle = QStringLiteral("    ");
inline const QString kNotSaved = QStringLiteral("Alış faturası kaydedilemedi. Hiçbir kayıt yazılmadı.");
// The supplier box before a supplier is chosen.
inline const QString kNoSupplierCaption = QStringLiteral("TEDARİKCİ SEÇİN");

// One invoice line as it is saved.
struct SavedLine {
    QString barcode;
    QString name;
    QString group;
    Figure quantity;
    Figure salePrice;
    Figure total;
    std::optional<Figure> netCost;  // none for a line of quantity 0
    // The product's cost and sale price as the line was filled with them:
    // a figure still equal to its price leaves the product's price stored.
    products::pricechange::Shown shown{};
};

struct Invoice {
    Mode mode = Mode::Purchase;
    Payment payment = Payment::Cash;
    QString supplierCode;  // firmarakam
    QString supplierName;
    QString number;        // faturano
    QDate date;            // faturatarihi
    Figure paidNow;        // P: counts in a purchase only
    QList<SavedLine> lines;
    // G: the sum of the line totals as they are booked, each to the kuruş;
    // the ledger and the supplier's balance get exactly what the lines hold.
    Money total() const;
};

// The header of the screen as the checks read it.
struct InvoiceHeader {
    Mode mode = Mode::Purchase;
    Payment payment = Payment::Cash;
    QString supplierCode;
    QString supplierName;
    QString number;
    QDate date;
    QString paidNow;  // the box's text
};

struct Check {
    enum class Result { Ready, NoLines, NoSupplier, EmptyField, Unreadable };
    Result result = Result::Ready;
    QString message;
    Invoice invoice;  // when ready
    bool ready() const { return result == Result::Ready; }
};

inline const QString kInvoiceNumberUsed =
    QStringLiteral("Bu fatura numarası daha önce kulanıldı.Fatura numanızı kontrol ediniz");

// True when the supplier already has purchase lines under the number
// (blanks around it ignored). A query that cannot run counts as unused: the
// save checks again inside its transaction.
bool invoiceNumberUsed(const QSqlDatabase &database, const QString &supplierCode, const QString &number);
// The check the invoice-number box registers with the on-screen keyboard.
std::optional<QString> invoiceNumberRefusal(const QSqlDatabase &database, const QString &supplierCode,
                                            const QString &number);

// The invoice number made when none was typed: the date as the program
// writes dates followed by the hour and the minute, "15.03.20241437".
QString generatedNumber(const QDateTime &now);

// The checks before the question, in order. The cursor goes to the entry
// row, empty line discounts become "0", the lines are recalculated, and the
// invoice to store is taken from the grid; a missing number is made.
Check checkInvoice(InvoiceEntry &entry, const InvoiceHeader &header, const QDateTime &now);

// Writes the invoice, all or nothing. Refused when the supplier already has
// an invoice of that number, or the user may not change products (it
// changes prices and stock). A product's sale price or cost still as the
// line showed it stays as stored; `moved` receives what the user is told of
// the prices found changed elsewhere (empty when none).
core::Result saveInvoice(QSqlDatabase &database, const Invoice &invoice, const QString &userName,
                        const QDateTime &now, QString *moved = nullptr);

}  // namespace accounts::purchases
