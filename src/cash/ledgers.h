#pragma once

#include "books/moneybooks.h"
#include "core/result.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// The expense ledger `gider` and the income ledger `gelir`. A new entry is
// booked in three places at once: the ledger row, a cash-journal row and a
// row of the money book chosen; an expense paid by a customer also credits
// the customer's account through the customer ledger. An edit reverses what
// the entry booked (the credit included) and books it afresh; a delete
// reverses it and removes the ledger row. Books and journal are never
// changed in place: a reversal is a new row of the same kind with the amount
// negated, so the day's totals by kind fall back too; the customer ledger
// takes a credit back with a debit row.
namespace cash::ledgers {

enum class Ledger { Expense, Income };  // gider, gelir

struct Input {
    QString amountText;     // tutar, with the decimal comma
    QString note;           // notum
    int bookPosition = 0;   // v1: NAKİT, POS, KREDİ KARTI; any other books no book row
    QString user;
    QDateTime at;
    // Expense only.
    QString group;          // grub
    Money carriedIn;        // sonborcu: the list total carried into this entry
    QString customerNo;     // musno: the customer who paid the expense; empty (or "0") for none
    QString customerName;   // musterisec
};

// Said of the amount box: empty, or holding what is no amount.
inline const QString kAmountEmpty = QStringLiteral("Tutar kısmı boş olamaz.");
inline const QString kAmountNotANumber =
    QStringLiteral("Tutar kısmına yazılan bir tutar değil. Tutarı rakamla ve tek virgülle yazın (örnek: 1.250,50).");

// Checks (an empty note first, then an empty amount or one that is no
// number), then everything in one transaction.
core::Result add(QSqlDatabase &database, Ledger ledger, const Input &input);
// Said to the later of two tills changing one entry, once the first has
// deleted it.
inline const QString kEntryGone =
    QStringLiteral("Bu kayıt başka bir kasada silinmiş; liste yenilendi.");

// An entry as the list showed it.
struct Listed {
    QString no;
    Money amount;              // gelen
    QString note;              // aciklama
    std::optional<int> book;   // kasa
    // Expense only.
    Money carriedIn;           // eskibakiye
    QString group;             // grub
    QString customerNo;        // musno
    QString customerName;      // musadi
};

// The entry listed, held until the change ends and changed only while it
// is as listed: refused with an empty message for no entry chosen, with
// kEntryGone when another till deleted it, with core::kChangedElsewhere
// when another till changed it since it was listed.
core::Result edit(QSqlDatabase &database, Ledger ledger, const Listed &listed, const Input &input);
core::Result remove(QSqlDatabase &database, Ledger ledger, const Listed &listed, const QString &user,
                     const QDateTime &at);
// Whether a refusal means the list no longer shows the stored entries.
bool listIsStale(const core::Result &result);

// The list, newest first: the whole ledger, or the days of a period (both
// ends included). Expense columns tarih, eskibakiye, gelen, sonbakiye,
// aciklama, grub, no, kasa, musno, musadi; income tarih, eskibakiye, gelen,
// sonbakiye, aciklama, no, kasa.
QString listSql(Ledger ledger, bool withPeriod);
QVariantList listValues(Ledger ledger, const QDate &first, const QDate &last);

// The expense row a transfer to "MASRAF" books, with the time of day and the
// group "KASA ÇIKIŞ"; the transfer writes its book row itself and no journal row.
bool appendTransferExpense(QSqlDatabase &database, books::Book source, Money amount, const QString &note,
                           const QDateTime &at, QString *error = nullptr);

// The printed expense list ("FİŞ YAZICI YAZDIR") of the rows shown.
struct PrintedRow {
    QString date;
    QString note;
    QString group;
    Money amount;
};
QString expensePrintText(const QList<PrintedRow> &rows, const QString &totalText);

}  // namespace cash::ledgers

// The expense groups `gidergrub`, offered on the expense screen.
namespace cash::expensegroups {

struct Group {
    QString no;
    QString name;
};

// Every group whose name holds the text (Turkish letters folded), in the
// table's order; an empty text lists all.
std::optional<QList<Group>> list(const QSqlDatabase &database, const QString &search, QString *error = nullptr);
// Adds and renames store the name in Turkish capitals ("i" as "İ"). Done
// with what to say; a rename or removal of a group that is gone (another
// till removed it) is done with nothing to say.
inline const QString kGroupAdded = QStringLiteral("Grup eklendi");
inline const QString kGroupRenamed = QStringLiteral("Grub düzenlendi");
inline const QString kGroupRemoved = QStringLiteral("Grub silindi");
core::Result add(QSqlDatabase &database, const QString &name);
core::Result rename(QSqlDatabase &database, const QString &no, const QString &name);
core::Result remove(QSqlDatabase &database, const QString &no);

}  // namespace cash::expensegroups
