#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Customers as the order desk knows them: by their telephone number, with
// up to three delivery addresses. A number is always compared whole and
// exactly, as a bound value.
namespace accounts::callers {

inline const QString kCustomerRegistered = QStringLiteral("Müşteri kayıt edildi");
inline const QString kCustomerEdited = QStringLiteral("Müşteri Bilgileri Düzenlendi");
inline const QString kNoCustomerWithPhone = QStringLiteral("Bu telefon numarasıyla kayıtlı müşteri bulunamadı.");

// Longest texts stored for a caller.
inline constexpr int kNameLength = 50;
inline constexpr int kPhoneLength = 50;
inline constexpr int kAddressLength = 100;

struct Caller {
    int no = 0;
    QString firstName;  // ad
    QString surname;    // soyad
    QString phone;      // telefon
    QString address;    // adres
    QString address2;   // adres2
    QString address3;   // adres3
    Money balance;      // toplamborcu

    // First name, a blank and surname, as the call log names the caller.
    QString name() const { return firstName + QLatin1Char(' ') + surname; }
};

// The first customer (lowest number) whose telephone is exactly `phone`.
// Empty with no error when there is none.
std::optional<Caller> findByPhone(const QSqlDatabase &database, const QString &phone, QString *error);

// The registration screen's boxes.
struct Entry {
    QString name;
    QString phone;
    QString address;
    QString address2;
    QString address3;
};

// A new customer from a caller: the name as first name, a blank surname,
// a limit of 500 and nothing owed. Each text is cut to its stored length.
core::Result registerCaller(QSqlDatabase &database, const Entry &entry, const QDate &today);

// The name and addresses of the first customer with the entry's telephone;
// refused when no customer has it.
core::Result editCaller(QSqlDatabase &database, const Entry &entry);

// Gives the customer the telephone number; refused when the customer is
// gone.
core::Result assignPhone(QSqlDatabase &database, int customerNo, const QString &phone);

// The phone customer list: number (hidden), first name, surname,
// telephone and address of every customer.
inline const QString kPhoneListSql = QStringLiteral("SELECT no, ad, soyad, telefon, adres FROM musteriler ORDER BY no");

}  // namespace accounts::callers
