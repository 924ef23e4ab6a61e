#pragma once

#include "core/db/bulkchange.h"
#include "core/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// Product groups (table `grub`): a name and the VAT rate proposed for the
// group's products. Products and purchase lines copy the group's name, so a
// group row is found by its name, the first in table order.
namespace products::groups {

inline const QString kDefaultVat = QStringLiteral("8");
inline constexpr int kNameLength = 50;  // what the name box takes

struct Group {
    QString grubu;
    QString kdv;  // as the list shows it: "8", "18", "8,5"
};

// Every group whose name holds the name filter (ignoring case, Turkish
// letters folded) and whose VAT text holds the VAT filter, in table order.
// A group without a name or a VAT is never listed.
QList<Group> list(const QSqlDatabase &database, const QString &nameFilter = {}, const QString &vatFilter = {});

// Every group name in table order, for the group choosers.
QStringList names(const QSqlDatabase &database);

// The VAT of the first group with exactly that name; "8" when there is none.
QString vatOf(const QSqlDatabase &database, const QString &name);

// A name as the group editor stores a new one: Turkish capitals.
QString upperName(const QString &name);

enum class Field { Name, Vat };

// What the editor's save says before it writes.
struct Check {
    std::optional<Field> refused;  // the box to go back to; nothing written
    QString message;               // refusal, or the warning of a VAT out of range
    QString vat;                   // the VAT to write: "8" in place of one out of range
};
Check check(const QString &name, const QString &vatText);

// Done with "Grup eklendi", "Grup düzenlendi" or "Grup silindi". The writes
// check the name and VAT again; a refused check writes nothing and is
// refused with the check's message. A chosen group no longer there is
// refused without a message: the editor closes quietly.
core::Result add(QSqlDatabase database, const QString &name, const QString &vatText);
// The first group named `chosen` gets the name as typed and the VAT.
core::Result rename(QSqlDatabase database, const QString &chosen, const QString &name, const QString &vatText);
core::Result remove(QSqlDatabase database, const QString &chosen);

// Refused without the permission or a VAT that is a number; failed when
// nothing was staged, or with kRegroupUnfinished when the rest is left to a
// running till.
struct Regrouped {
    core::Result result = core::Result::done();
    int examined = 0;  // every product
    int changed = 0;   // products whose group was exactly the old name
};

inline const QString kRegroupUnfinished =
    QStringLiteral("Grup değişikliği yarıda kaldı; kalan ürünler birkaç saniye içinde kendiliğinden değişecek: ");

// Moves every product whose group is exactly `oldName` to `target` with the
// VAT given. Whole or nothing, yet a sale never waits long for it: the
// products are staged, then moved in short steps (core/bulkchange.h) that
// `progress` follows; a change cut short after staging is completed by
// finishPending. Purchase lines keep their group.
Regrouped regroup(QSqlDatabase database, const QString &oldName, const QString &target, const QString &vatText,
                  const db::bulk::Progress &progress = {});
// The screen of the group change, where its user is told what became of a
// change whose program ended midway (core/db/writenotices.h).
inline const QString kRegroupKind = QStringLiteral("toplu-grup");

// What completes, on any running till, the changes of this kind that a run
// staged but did not finish.
QList<db::bulk::Finisher> finishers();
// Completes the group changes that a run before staged but did not finish.
bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop = nullptr);

}  // namespace products::groups
