#pragma once

#include "core/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The audit log `suphelisatislar`: one row for each amount taken back or
// corrected after the fact. Writers pass the connection of their own
// transaction, so an audit row is stored with the change it records.
namespace books::audit {

inline const QString kPaymentRepaired = QStringLiteral("Ödeme düzeltme");
inline const QString kLedgerAmountEdited = QStringLiteral("Cari tutar düzeltme");
inline const QString kLedgerRowDeleted = QStringLiteral("Cari hareket silme");

// One audit row. A column left empty here stays empty in the row.
struct Row {
    std::optional<QString> customerCode;  // musterikod
    double quantity = 1;                  // adet
    QString reason;                       // odemesi
    QDate day;                            // tarih
    Money price;                          // fiyat: the amount before, or the unit price
    Money total;                          // toplam: the amount after, or the line's total
    Money profit;                         // kar
    std::optional<QString> stock;         // urunstok
    std::optional<QString> customerName;  // musteriadi
    QString item;                         // urun2
    std::optional<QString> group;         // grub2
    QString user;                         // satisiyapan, trimmed and cut to 50 characters
    QDateTime at;                         // saat is its time of day
    std::optional<QString> barcode;       // barkod2
    std::optional<QString> productNo;     // urunlernosu
    QString reference;                    // fisno
    bool stamped = false;                 // Tarih2 = at
};

bool append(QSqlDatabase &database, const Row &row, QString *error = nullptr);
// The INSERT that append() runs, for a caller's write batch.
db::Bound rowInsert(const Row &row);

// A payment part of a posted receipt raised afterwards (the day-end
// repair of receipts whose parts fall short of their total): the part's
// name in urun2, the old amount in fiyat and the new one in toplam.
struct PaymentRepair {
    QString receiptNumber;
    QString part;  // "NAKİT" or "POS"
    Money before;
    Money after;
    QString cashier;  // who took the sale
};

bool logPaymentRepair(QSqlDatabase &database, const PaymentRepair &repair, const QString &userName,
                      const QDateTime &at, QString *error = nullptr);

// A ledger amount corrected or a ledger row deleted on a statement.
struct Correction {
    QString table;
    int rowNo = 0;
    QString account;
    QString kind;                 // the row's islem
    // An edit: the amount on its side before and after. A delete: the
    // row's effect on the balance (debit less credit), and no after.
    Money before;
    std::optional<Money> after;
    QString userName;
    QDateTime at;
};

// The account in musterikod, the row's kind in urun2, its table in grub2,
// its number in fisno, the old amount in fiyat and the new one in toplam
// (0 for a deleted row).
bool logLedgerCorrection(QSqlDatabase &database, const Correction &correction, QString *error = nullptr);

}  // namespace books::audit
