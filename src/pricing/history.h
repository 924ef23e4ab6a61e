#pragma once

#include "platform/money.h"
#include "pricing/priceentry.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The history of the bulk price operations, and what pushing an operation
// back into the bulk price screen loads there: how a change is undone, a
// campaign ended or run again, a saved list applied.
namespace pricing::history {

inline const QString kChooseOperation = QStringLiteral("Listeden  fiyat değişiklik  işlemini seçin");
inline const QString kNothingToUse = QStringLiteral("Ürün değişiklik sayısı 0 .Kullanılacak ürün yok");
// An operation whose write a till is still running has only part of its
// rows in: it is neither shown nor pushed back until it ends.
inline const QString kStillBeingWritten = QStringLiteral(
    "%1 numaralı fiyat işlemi başka bir kasada hâlâ yazılıyor; ürünlerinin hepsi henüz kayıtlı değil. "
    "İşlem bitince yeniden deneyin.");

// The kind filter's items; the first, empty, lists every kind.
const QStringList &kindChoices();

// A row of `toplufiyatgenel`.
struct Operation {
    QString number;  // sirano
    QDate date;      // tarih
    QString time;    // saat
    QString kind;    // islem
    int products = 0;  // urunmiktari
    QString note;    // Not
};

// The operations dated on the days from `first` to `last`, both included,
// whose kind holds the filter text (letter case ignored the Turkish way; the
// text is only compared, so any character is taken as it stands); by date
// and time. False with the reason when the query failed.
bool operations(const QSqlDatabase &database, const QString &kindFilter, const QDate &first, const QDate &last,
                QList<Operation> *found, QString *error);
// The operation with that number; empty when there is none, or while its
// write is still under way.
std::optional<Operation> operation(const QSqlDatabase &database, const QString &number);

// A row of `toplufiyatdegisenler`.
struct Detail {
    QString barcode;   // barkod
    QString name;      // urun
    QString oldPrice;  // eskifiyati
    QString newPrice;  // yenifiyati
    QString group;     // grup
};
// The product rows of the operation with that number. False with the
// reason (kStillBeingWritten while its write is under way: taking back the
// rows written so far would leave the rest changed) when none is given.
bool details(const QSqlDatabase &database, const QString &number, QList<Detail> *found, QString *error);

// "BİTİR" and "YENİLE": they differ only on a campaign start.
enum class Button { Finish, Renew };

struct PushedRow {
    QString barcode;
    QString name;
    QString group;
    Money newPrice;
};
struct PushBack {
    PriceMode mode = PriceMode::Sale;  // the price the operation changed
    QList<PushedRow> rows;
};

// The rows the bulk price screen takes as its grid, each with the price to
// set: the price before the operation for a fixed change (sale or cost), a
// campaign end, and a campaign start with "BİTİR"; the operation's price for
// a campaign start with "YENİLE" and for every other kind (a saved list is
// applied). A row whose price is not a number is left out, and so is a
// code's second row when the price before is taken: the first holds it.
PushBack pushBack(const QString &kind, Button button, const QList<Detail> &details);

}  // namespace pricing::history
