#pragma once

#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The supplier master `toptanci` and its ledger `toptanciislemleri`: the one
// service through which suppliers, their ledger rows and the balance cache
// are written. A supplier's balance is what the business owes it: the
// ledger's debits (`aldiklarin`) less its credits (`odemelerin`); `borcun`
// keeps a copy. Writers pass the connection of their own transaction, so that
// the rows and the cache of one movement are stored together or not at all.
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

// A supplier's number taken from text ("17", " 17 "); empty for anything
// else, "0" (no supplier chosen) included.
std::optional<int> supplierNumber(const QString &code);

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

inline constexpr int kTextLength = 50;
// `fisno` of the payments the card writes.
inline const QString kPaymentMark = QStringLiteral("-1");

// One ledger row. A missing amount or `borcun` is left empty in the row,
// as a stock-setting invoice leaves them.
struct Row {
    QDateTime at;                       // tarih
    QString supplierCode;               // firmano
    QString supplierName;               // firmadi, cut to 50 characters
    std::optional<QString> kind;        // islem, cut by the writer
    std::optional<Money> bought;        // aldiklarin: raises the balance
    std::optional<Money> paid;          // odemelerin: lowers it
    std::optional<Money> openingDebt;   // borcun
    QString document;                   // faturano, cut to 50 characters
    std::optional<QString> reference;   // fisno
};

bool appendRow(QSqlDatabase &database, const Row &row, QString *error = nullptr);

struct Sums {
    Money bought;
    Money paid;
    Money balance() const { return bought - paid; }
};

// The ledger's sums over the supplier's rows; 0 for a supplier without rows.
std::optional<Sums> ledgerSums(const QSqlDatabase &database, const QString &supplierCode, QString *error = nullptr);

// The three cached fields recomputed from the ledger of supplier `no`;
// the sums stored, or empty with *error.
std::optional<Sums> recomputeCache(QSqlDatabase &database, int no, QString *error = nullptr);

// Moves the cache in place (a purchase invoice): a supplier without a row
// is left alone. *found tells whether the row was there.
struct CacheChange {
    Money bought;   // aldiklarin
    Money paid;     // ödemelerin
    Money balance;  // borcun
};
bool adjustCache(QSqlDatabase &database, int no, const CacheChange &change, bool *found = nullptr,
                 QString *error = nullptr);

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

// What a write of the supplier screens came to, with the message to show.
struct Outcome {
    enum class Status { Done, Refused, Failed };
    Status status = Status::Failed;
    int no = 0;     // the supplier written
    QString title;  // of the message
    QString text;
    bool done() const { return status == Status::Done; }
};

// Adds the supplier and its opening row "Firma kaydı" in one transaction:
// the opening debt goes into `borcun` of both, the sums stay 0. An empty
// opening debt counts as 0, an empty contact person is stored as a blank.
// Refused, writing nothing, without a firm name or with an opening debt
// that is not an amount.
Outcome addSupplier(QSqlDatabase &database, const Details &details, const QString &openingDebt,
                    const QDateTime &at = QDateTime::currentDateTime());

// Stores the card's details into the supplier's row. The ledger keeps the
// names its rows were written with.
inline const QString kDetailsStored = QStringLiteral("Tedarikci hesabı güncellendi!");
Outcome updateDetails(QSqlDatabase &database, int no, const Details &details);

// Deletes the supplier when its cached balance is 0; its ledger rows stay.
inline const QString kHasBalance = QStringLiteral("Bakiyesi olan Toptancı  silinemez!");
inline const QString kDeleteQuestion = QStringLiteral("Toptacıyı silmek istediğinize eminmisiniz ?");
inline const QString kDeleted = QStringLiteral("Toptancı silindi!");
bool mayDelete(const Supplier &supplier);
Outcome deleteSupplier(QSqlDatabase &database, int no);

}  // namespace accounts::suppliers
