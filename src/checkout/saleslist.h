#pragma once

#include "checkout/saleline.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The sales list browser over the stored sale lines `satislar`: sorted and
// filtered by a column chosen from a fixed list, one line changed or
// deleted, or every line deleted. Changes need the manager role, which each
// change checks itself, and leave audit rows.
namespace checkout::saleslist {

// The columns the list sorts and filters by, in the order of its choice
// lists ("Satış no göre" … "Toplama göre").
enum class Field { No, Date, Barcode, Product, Customer, Quantity, Price, Total };
QStringList fieldChoices();
QString columnOf(Field field);

struct Query {
    Field sortBy = Field::No;
    bool descending = false;
    std::optional<Field> filterBy;  // none: every line
    QString filterValue;            // as typed: "12,5", "15.01.2024", a name
};

// The statement of the list and its bound values. A filter value that is
// no number (date) for a number (date) column finds nothing.
QString listSql(const Query &query, QVariantList *values);

inline const QString kManagerOnly = QStringLiteral("Bu işlemi yalnız yönetici yapabilir.");
inline const QString kDeletedJournalText = QStringLiteral("KASA Satışı silindi");
inline const QString kAuditDeleted = QStringLiteral("Satış listesinden silindi");
inline const QString kAuditEdited = QStringLiteral("Satış listesinde düzenlendi");
inline const QString kAuditAllDeleted = QStringLiteral("Tüm satışlar silindi");
inline const QString kEmptyBoxRefusal = QStringLiteral("Boş alan bırakmayın");
// Another till deleted the line first.
inline const QString kLineGone = QStringLiteral("Satış satırı bulunamadı; başka bir kasada silinmiş olabilir.");

// The values the edit form stores into a line.
struct LineEdit {
    QString barcode;   // barkod2
    QString product;   // urun2
    QString customer;  // musteriadi
    Quantity quantity; // adet
    Money price;       // fiyat; toplam becomes quantity × price
};

// Each in one transaction, with the audit row; `user` is the acting user.
// Refused for a user who is no manager and for a line another till
// deleted first.
core::Result updateLine(QSqlDatabase database, qint64 no, const LineEdit &edit, const QString &user,
                        const QDateTime &at);
// Also books the deleted line's total out of the cash journal.
core::Result deleteLine(QSqlDatabase database, qint64 no, const QString &user, const QDateTime &at);
// Only after a copy of the main database was made and checked.
core::Result deleteAll(QSqlDatabase database, const QString &user, const QDateTime &at);

}  // namespace checkout::saleslist
