#pragma once

#include "core/result.h"
#include "books/statement.h"
#include "core/db/database.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// What the customer list, the account card, the statement and the
// payment-day report change or read of a customer's account besides its
// money movements (accounts/customerpayments.h). Each change is one
// transaction; the outcome tells the screen what to say.
namespace accounts {

// ---------------------------------------------------------------- list

// Total of every customer's cached balance.
std::optional<Money> totalReceivables(const QSqlDatabase &database, QString *error = nullptr);

// Opening rows of the older layout ("Kayıt oldu", the opening debt kept in
// `ilkborcu`) become "Devir" rows with the debt as their debit. The number
// of rows rewritten.
inline const QString kOlderOpeningKind = QStringLiteral("Kayıt oldu");
std::optional<int> convertOlderOpeningRows(QSqlDatabase &database, QString *error = nullptr);

inline const QString kHasBalance = QStringLiteral("Bakiyesi olan müşteri silinemez!");
inline const QString kDeleteQuestion = QStringLiteral("Müşteriyi silmek istediğinize eminmisiniz ?");
inline const QString kCustomerDeleted = QStringLiteral("Müşteri silindi!");
// Deletes the customer when its stored balance is 0; the ledger rows stay.
core::Result deleteCustomer(QSqlDatabase &database, int customerNo);

// The telephones of every customer that has one, in table order, for the
// bulk SMS; *anyCustomer tells whether there is a customer at all.
inline const QString kNoCustomers = QStringLiteral("KAYIT YOK");
inline const QString kNoTelephones =
    QStringLiteral("Müşteri telefonu bukunamadı.Müşterilerinize telefon numarası ekleyin");
std::optional<QStringList> customerTelephones(const QSqlDatabase &database, bool *anyCustomer,
                                              QString *error = nullptr);

// ---------------------------------------------------------------- card

// The account card's boxes as typed.
struct CardDetails {
    QString firstName;
    QString surname;
    QString phone;
    QString address;
    QString limit;
    QString balance;      // "Borcu": stored as the cached balance
    QString cardNumber;
    QString taxOffice;
    QString taxNumber;
    QString withholding;  // stopaj: empty is "0"
    QString points;       // Puan: empty is 0
    bool secondPriceList = false;
    // The balance the card showed when it was filled: a balance left as
    // shown keeps the stored one, which another till may have moved since.
    std::optional<Money> shownBalance;
};

inline const QString kDetailsSaved = QStringLiteral("Müşteri hesabı güncellendi!");
inline const QString kBalanceNotNumber = QStringLiteral("Borç bir tutar olmalıdır (ör: 12,50).");
inline const QString kPointsNotNumber = QStringLiteral("Puan bir sayı olmalıdır.");
inline const QString kWithholdingNotNumber = QStringLiteral("Stopaj bir tam sayı olmalıdır.");
inline const QString kBalanceMoved =
    QStringLiteral("Müşterinin borcu başka bir kasada değişti; kart yenilendi, borcu yeniden girin.");
inline const QString kCustomerGone = QStringLiteral("Müşteri bulunamadı; başka bir kasada silinmiş olabilir.");
// Stores the details, the customer's row held; refused, writing nothing,
// when the limit, the balance or the points are not numbers, when the
// customer is gone, or when a balance typed over the one shown meets a
// balance another till has moved since (kBalanceMoved).
core::Result saveDetails(QSqlDatabase &database, int customerNo, const CardDetails &details);

// The payment report: every row of the customer in the period, in date
// order, gets the running balance before it in `sonborcu` and after it in
// `ilkborcu`, counted from 0 at the first day.
core::Result writeRunningBalances(QSqlDatabase &database, const QString &customerCode, const db::DayRange &period);

// ---------------------------------------------------------------- statement

// Which amount of a ledger row the statement lets a manager correct, by the
// row's kind: the debit of opening, cash-given and numbered sale rows, the
// credit of payments; sale lines and the other postings none.
std::optional<books::statement::Side> correctableSide(const QString &kind);

// How the statement corrects the customer's rows: the sides above, and the
// account card's payments and cash given move the money books and the
// journal with them.
const books::statement::Rules &correctionRules();

inline const QString kNotANumber = QStringLiteral("Sayı Girin ");
inline const QString kRowDeleteQuestion = QStringLiteral("  İŞLEM SİLİNSİNMİ  ?  ");

// The typed amount of the customer's row, as the statement showed it,
// stored on its side, or the row deleted; audited, with the cache recomputed
// from the whole ledger, in one transaction, for a manager only, and only
// while the row is as shown.
core::Result changeAmount(QSqlDatabase &database, int customerNo, const books::statement::Line &shown,
                           const QString &typed, const QDateTime &at);
core::Result deleteRow(QSqlDatabase &database, int customerNo, const books::statement::Line &shown,
                        const QDateTime &at);

// The period choices of the statement, in their list order.
enum class Preset { AllTime, Today, LastWeek, LastMonth, LastYear, FromNewYear, FromMonthStart, BetweenDates };
const QStringList &presetTexts();
// From the choice's first day up to today, today included. "Tüm zamanlar"
// and "İki Tarih Arası" start on 01.01.2015.
books::statement::Period presetPeriod(Preset preset, const QDate &today);

// What the customer's purchases of the period cost then and would cost at
// today's prices of the customer's price list (the third sale price for the
// second list, else the first); a returned line (negative total) counts
// against both, and a line whose product is gone counts at its own total.
struct InflationDifference {
    Money sold;
    Money atTodaysPrices;
    Money loss() const { return atTodaysPrices - sold; }
};
std::optional<InflationDifference> inflationDifference(const QSqlDatabase &database, const QString &customerCode,
                                                       const db::DayRange &period, QString *error = nullptr);
QString inflationMessage(const db::DayRange &period, const InflationDifference &difference);

// ---------------------------------------------------------------- payment days

// Every customer with its balance and its last payment without a note in
// the period, if any.
struct PaymentDay {
    int no = 0;
    QString firstName;
    QString surname;
    Money balance;
    std::optional<QDateTime> lastPaidAt;
    Money lastPaid;
};
inline const QString kNoPayment = QStringLiteral("ÖDEME YAPMADI");
std::optional<QList<PaymentDay>> paymentDays(const QSqlDatabase &database, const db::DayRange &period,
                                             QString *error = nullptr);

}  // namespace accounts
