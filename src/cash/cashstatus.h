#pragma once

#include "books/moneybooks.h"
#include "core/result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Where the shop's money stands today, and the transfers between the books.
// Members are named after the boxes of the cash status screen that show them.
namespace cash::status {

// Today's figures end at 23:50:00; a row written later counts from the next
// day on, in the carried-over figures.
inline const QTime kDayEnd{23, 50, 0};

struct Figures {
    // "DEVREDEN KASA": the books up to the end of yesterday.
    Money a5d;  // NAKİT
    Money a6d;  // POS
    Money a9d;  // TOPLAM
    // "ANLIK KASA": today's takings.
    Money a5;         // NAKİT SATIŞ: the cash book's sale rows, returns refunded in cash taken off
    Money a20;        // NAKİT DİĞER: transfers and income into the cash book
    Money a6;         // POS: card sales
    Money a7;         // CARİ NAKİT: customer payments in cash
    Money a8;         // CARİ POS: customer payments by card
    Money a9;         // TOPLAM
    Money kar;        // KAR: profit of today's lines less today's receipt discounts
    int adisyon = 0;  // MÜŞTERİ SAYISI: today's receipts
    // "GÜN İÇİ ÖDEMELER": everything paid out today, and the expenses of it.
    Money a10;   // NAKİT ÖDEME
    Money a11;   // POSTAN ÖDEME
    Money a12;   // KREDİ KARTI İLE ÖDEME
    Money a140;  // TOPLAM ÖDEMELER
    Money a22;   // MASRAF NAKİT
    Money a21;   // MASRAF POS
    Money a13;   // MASRAF KREDİ KARTI
    Money a14;   // TOPLAM MASRAFLAR
    // "BORÇ DURUMU"
    Money a2;   // TOPTANCI: owed to suppliers
    Money a17;  // KREDİ KARTI: balance of the credit-card book
    Money a18;  // TOPLAM: a2 − a17
    // "ALACAK DURUMU"
    Money a1;  // VERESİYE: customers' debts
    Money a3;  // STOK: stock at cost
    Money a4;  // TOPLAM
    // "ÖZET KASA": carried over + today's inflows − today's outflows.
    Money a15;  // NAKİT
    Money a16;  // POS
    Money a19;  // TOPLAM
    Money ason;  // "ANALİZ": a4 + a19 − a18
};

// The figures as of `now`'s day; empty with *error when a query fails.
std::optional<Figures> compute(const QSqlDatabase &database, const QDateTime &now, QString *error = nullptr);

// Targets of a transfer, by the positions of the target box.
enum class Target { Cash = 0, Card = 1, CreditCard = 2, Expense = 3, HandedOver = 4 };

struct Transfer {
    int source = 0;  // position in the source box: NAKİT, POS, KREDİ KARTI
    int target = 0;  // position in the target box: those, MASRAF, NAKİT TESLİM
    QString note;
    QString amountText;
    QString user;
    QDateTime at;
};

// Checks, in order: the same book on both sides, an empty note, an amount
// that is no number. Then, in one transaction: the outgoing row of the
// source book ("Masraf" to MASRAF, with its expense ledger row, group "KASA
// ÇIKIŞ"), and the incoming row of a target book (none for MASRAF and NAKİT
// TESLİM, whose money leaves the books).
core::Result transfer(QSqlDatabase &database, const Transfer &transfer);

}  // namespace cash::status
