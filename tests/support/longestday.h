#pragma once

#include "core/signin.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The longest values the shop's records may hold, beside an ordinary day
// (shopday): names of 50 letters, of Turkish capitals and of "W", customers
// with first and last names of 50 and addresses of 100, quick-key captions of
// 40, groups, pages, tables and regions of 50, amounts to 9.999.999,99,
// quantities to 9.999,999, stock of eight digits, balances of eight digits, a
// supplier's of thirteen and a credit limit of twelve, and every held-sale key
// taken by a sale of 49.999.999,95. Every list, card and key that shows them
// is filled to its edge.
//
// The same records (the same codes and numbers) hold short values in the
// ordinary shop: where each key stands and what each control shows while no
// long value is shown.
namespace longestday {

// Text of that many letters, repeated from its pattern.
QString turkishCapitals(int length);  // "ĞÜŞİÖÇ…"
QString wideLetters(int length);      // "WWW…"
QString address(int length);          // words with blanks, as an address is written

inline constexpr int kNameLength = 50;
inline constexpr int kAddressLength = 100;
inline constexpr int kKeyCaptionLength = 40;

// What the records hold.
struct Values {
    QString capitals;  // a name of Turkish capitals
    QString wide;      // a name of wide letters, opening a right-to-left run it never closes
    QString address;
    QStringList keyCaptions;  // of quick keys, in turn: with blanks between their words too
    QString mail;
    QString receipt;  // a receipt's number
    double price = 0;
    double quantity = 0;
    double stock = 0;  // a product's
    double balance = 0;
    double limit = 0;  // a customer's credit limit
    double supplierBalance = 0;  // what the shop owes its supplier, or is owed
    double pricePerKilogram = 0;
};
const Values &longest();
const Values &ordinary();

// Products: of a wide name, of a Turkish name, weighed by the kilogram.
inline const QString kWideProduct = QStringLiteral("8690000099901");
inline const QString kTurkishProduct = QStringLiteral("8690000099902");
inline const QString kWeighedProduct = QStringLiteral("2900009");
inline constexpr double kLargestPrice = 9999999.99;
inline constexpr double kLargestQuantity = 9999.999;
// Stock of eight digits: a shop's count of a small part it keeps by the box.
inline constexpr double kLargestStock = 99999999.999;
inline constexpr double kLargestBalance = 99999999.99;
// A credit limit of twelve digits: a shop sets a limit no sale reaches.
inline constexpr double kLargestLimit = 999999999999.99;
// A supplier's balance of thirteen digits, in its favour.
inline constexpr double kLargestSupplierBalance = -1234567891234.56;
// A sale held of five lines of the largest price: 49.999.999,95.
inline constexpr int kHeldSaleLines = 5;

// The customer of the longest name and address, its number and name as
// the sale shows it.
inline constexpr int kCustomer = 1;
inline const QString kCustomerPhone = QStringLiteral("05329876543");
QString customerName(const Values &values = longest());

// The supplier and the staff member of the longest names and figures.
inline constexpr int kSupplier = 2;
inline constexpr int kStaff = 2;

// The cashier of the longest names a user may have (login, first and last
// name of 50), a manager with every right, whose staff code is
// kCashierCode: signed in where a screen shows the user. The posted and
// held sales are theirs.
signin::User cashier(const Values &values = longest());
inline const QString kCashierCode = QStringLiteral("09");
inline const QString kCashierPassword = QStringLiteral("90909");

// The waiting delivery order and the open table (the table map's box
// index) that hold the longest lines.
inline constexpr int kOpenTable = 1;

// Writes the rows of those values into the database; on false, `error`
// says what failed.
bool fill(QSqlDatabase database, const Values &values, QString *error);

// Every table of records (rows numbered by a key of their own) that holds
// a row holds `rows` of them, its rows copied: every list, report and
// picker shows that many. A table that keeps a number once (the receipt
// numbers) keeps its rows. The copies of a product take codes of their own.
bool copyRowsUpTo(QSqlDatabase database, int rows, QString *error);
inline constexpr int kManyRows = 500;

// Names every table and region of the map: they are kept in the settings
// file, not the database.
void nameTablesAndRegions(const Values &values);

// Whether a text shows one of the longest values: a name, an address, the
// mail or the nines of the largest figures.
bool holdsLongestData(const QString &text);

}  // namespace longestday
