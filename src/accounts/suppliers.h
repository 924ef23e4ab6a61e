#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The supplier master `toptanci` and what its ledger's rows say (the ledger
// `toptanciislemleri` is books::ledger::suppliers()). A supplier's balance
// is what the business owes it: the ledger's debits (`aldiklarin`) less its
// credits (`odemelerin`); `borcun` keeps a copy.
namespace accounts::suppliers {

// One supplier row.
struct Supplier {
    int no = 0;        // the key; every link holds it as text
    QString firma;     // firm name
    QString yetkili;   // contact person
    QString tel1;
    QString fax;       // the card calls it the mobile telephone
    QString adres;
    QString mail;      // the card calls it the tax office
    QString site;      // the card calls it the tax number
    Money borcun;      // cached balance: what the business owes
    Money aldiklarin;  // cached sum of the debits
    Money odemelerin;  // cached sum of the credits (`ödemelerin`)

    QString code() const { return QString::number(no); }
};

// The supplier with that number; empty when there is none or the query fails.
std::optional<Supplier> findSupplier(const QSqlDatabase &database, int no, QString *error = nullptr);

// Every supplier in the order they were added; empty with *error when the
// query fails.
std::optional<QList<Supplier>> allSuppliers(const QSqlDatabase &database, QString *error = nullptr);

// ---------------------------------------------------------------- ledger

// Kinds of ledger row (`islem`) that readers test by their text or its start.
namespace kind {
inline const QString Registered = QStringLiteral("Firma kaydı");
inline const QString CarriedOver = QStringLiteral("Devir");
inline const QString PurchaseInvoice = QStringLiteral("Ürün alındı A.F.");
inline const QString ReturnInvoice = QStringLiteral("Ürün iade A.Fat.");
inline const QString CreditPurchase = QStringLiteral("Ürün alındı");
inline const QString GoodsReturned = QStringLiteral("iade ürün verildi");
inline const QString CashPayment = QStringLiteral("KASA ");
inline const QString CardPayment = QStringLiteral("POS KASA ");
}  // namespace kind

// Writers keep this much of a row's kind.
inline constexpr int kTextLength = 50;
// `fisno` of the payments the card writes.
inline const QString kPaymentMark = QStringLiteral("-1");

// Turns every opening row "Firma kaydı" into a carried-over row "Devir":
// its debt moves from `borcun` to `aldiklarin`. The supplier list runs it
// when it opens. The number of rows rewritten, or empty with *error.
std::optional<int> carryOverOpeningRows(QSqlDatabase &database, QString *error = nullptr);

// ---------------------------------------------------------------- master

inline const QString kEntryTitle = QStringLiteral("Dikkat");
inline const QString kNameMissing = QStringLiteral("Firma adı giriniz!");
inline const QString kOpeningDebtNotNumber = QStringLiteral("TOPNCI BORCUNUZU RAKAM GİRİNİZ");
inline const QString kSupplierAdded = QStringLiteral("Yeni toptancı başarıyla eklendi");
inline const QString kSupplierAddedTitle = QStringLiteral("    ");
inline const QString kNotStored = QStringLiteral("Kayıt yapılamadı. Hiçbir değişiklik yazılmadı.");

// The contact details as the add screen and the card show them.
struct Details {
    QString firma;
    QString yetkili;
    QString tel1;
    QString fax;
    QString adres;
    QString mail;
    QString site;
};

// Adds the supplier and its opening row "Firma kaydı" in one transaction:
// the opening debt goes into `borcun` of both, the sums stay 0. An empty
// opening debt counts as 0, an empty contact person is stored as a blank.
// Refused, writing nothing, without a firm name or with an opening debt
// that is not an amount. Done carries the new supplier's number as its key.
core::Result addSupplier(QSqlDatabase &database, const Details &details, const QString &openingDebt,
                    const QDateTime &at = QDateTime::currentDateTime());

// Stores the card's details into the supplier's row, refused with
// kSupplierGone when another till deleted it. The ledger keeps the names its
// rows were written with.
inline const QString kDetailsStored = QStringLiteral("Tedarikci hesabı güncellendi!");
inline const QString kSupplierGone = QStringLiteral("Tedarikçi bulunamadı; başka bir kasada silinmiş olabilir.");
core::Result updateDetails(QSqlDatabase &database, int no, const Details &details);

// Deletes the supplier when its cached balance is 0; its ledger rows stay.
inline const QString kHasBalance = QStringLiteral("Bakiyesi olan Toptancı  silinemez!");
inline const QString kDeleteQuestion = QStringLiteral("Toptacıyı silmek istediğinize eminmisiniz ?");
inline const QString kDeleted = QStringLiteral("Toptancı silindi!");
bool mayDelete(const Supplier &supplier);
core::Result deleteSupplier(QSqlDatabase &database, int no);

}  // namespace accounts::suppliers
