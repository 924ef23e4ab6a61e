#pragma once

#include "core/db/database.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The customer master `musteriler` and its ledger `musteriislemler`: the one
// service through which customers, ledger rows and the balance cache are
// written. A customer's balance is what the customer owes: the ledger's
// debits (`urunaldi`) less its credits (`odemesi`); `toplamborcu` keeps a
// copy of it. Writers pass the connection of their own transaction, so that
// the rows and the cache of one movement are stored together or not at all.
namespace accounts {

// One customer row, as the pickers, postings and account screens read it.
struct Customer {
    int no = 0;                // the key; every link holds it as text
    QString firstName;         // ad
    QString surname;           // soyad
    QString phone;             // telefon
    QString address;           // adres
    QDate addedOn;             // tarih
    Money limit;               // limit: the credit limit
    Money openingDebt;         // ilkborcu
    Money balance;             // toplamborcu: cached balance, positive when the customer owes
    Money bought;              // tumaldiklari: cached sum of the debits
    Money paid;                // tumodemeleri: cached sum of the credits
    QString cardNumber;        // kartno
    QString priceGroup;        // fiyatgrubu: "2" sells at price 3
    double points = 0;         // kar: loyalty points
    QString taxOffice;         // vergidairesi
    QString taxNumber;         // vergino
    QString withholding;       // stopaj

    // The number as the ledger and the sale hold it.
    QString code() const { return QString::number(no); }
    // Sold at the third sale price (`satis3`) rather than the first.
    bool paysPrice3() const { return priceGroup.trimmed() == QLatin1String("2"); }
    // First name, two blanks, surname: the customer as sales and lists name it.
    QString caption() const;
};

// Every customer in the order they were added; empty with *error when the
// query fails.
std::optional<QList<Customer>> allCustomers(const QSqlDatabase &database, QString *error = nullptr);

// The customer whose number the text holds; empty when there is none or the
// text is not a customer number.
std::optional<Customer> findCustomer(const QSqlDatabase &database, const QString &code, QString *error = nullptr);

// ---------------------------------------------------------------- adding

inline const QString kFirstNameMissing = QStringLiteral("Müşteri adı giriniz!");
inline const QString kEntryTitle = QStringLiteral("Dikkat");
inline const QString kCustomerAdded = QStringLiteral("Yeni müşteri başarıyla eklendi");
inline const QString kCustomerAddedTitle = QStringLiteral(" ");
inline const QString kLimitNotNumber = QStringLiteral("Limit bir tutar olmalıdır (ör: 500).");
inline const QString kOpeningDebtNotAmount = QStringLiteral("Eski borç rakam olmalıdır ÖRNEK : 45,60");
inline const QString kCustomerNotAdded = QStringLiteral("Müşteri eklenemedi. Hiçbir kayıt yazılmadı.");
inline const QString kOpeningRowKind = QStringLiteral("Devir");

// The add-customer screen's boxes as typed.
struct CustomerEntry {
    QString firstName;
    QString surname;
    QString phone;
    QString address;
    QString openingDebt;     // empty counts as 0
    QString limit;           // empty counts as 0
    QString cardNumber;
    bool secondPriceList = false;  // "2.Fiyat Geçerli olsun"
};

// Adds the customer with its opening row "Devir" in one transaction: the
// opening debt becomes `ilkborcu`, the cached balance and the opening row's
// debit. Refused, writing nothing, without a first name, or with an opening
// debt or a limit that is not an amount held to the kuruş. Done carries the new customer's number as its key.
core::Result addCustomer(QSqlDatabase &database, const CustomerEntry &entry,
                      const QDateTime &at = QDateTime::currentDateTime());

// ---------------------------------------------------------------- credit

enum class Credit {
    Within,     // balance up to the limit
    OverLimit,  // above the limit: warn and go on
    Refused,    // above the limit plus the extra limit: no sale
};

// Both comparisons are strict: a balance equal to a bound passes.
Credit creditOf(Money balance, Money limit, Money extraLimit);

// The read of a customer's credit limit, for a caller that sends it in a
// batch, and the limit out of the rows it gave (0 without the customer).
db::Bound creditLimitRead(int customerNo);
Money creditLimitOf(const QList<QVariantList> &rows);

// The extra limit of the settings (`musterilimiti`, whole lira); 0 when unset.
Money extraCreditLimit();

}  // namespace accounts
