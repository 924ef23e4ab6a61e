#pragma once

#include "core/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The users of table `yetki`: the checks and writes behind the user screens.
// Passwords are stored only as hashes, and no two users share one, since the
// sign-in knows a user by the password alone.
namespace users {

// The login, first and last name hold at most this many characters, as
// every stored copy of a user's name (a sale's cashier) keeps.
inline constexpr int kNameLength = 50;

// The role combo's items, in order.
const QStringList &roles();
// The quick-switch codes "01" to "30".
const QStringList &modeCodes();
// Captions of the permission boxes, yetki1 first.
const std::array<QString, 10> &permissionCaptions();

// What the add and edit screens hold.
struct Entry {
    QString kullanici;            // login name
    QString ad;                   // display name
    QString soyad;
    QString password;
    QString confirm;
    QString gorevi;               // quick-switch code, may be empty
    QString role;                 // empty when none is chosen
    std::array<bool, 10> flags{};
};

// A stored user, without the password.
struct Account {
    int no = 0;
    QString kullanici;
    QString ad;
    QString soyad;
    QString gorevi;
    QString role;
    std::array<bool, 10> flags{};
};

enum class Problem {
    None,
    NoPermission,
    NameMissing,
    PasswordMissing,
    ConfirmMissing,
    RoleMissing,
    PasswordsDiffer,
    LoginTaken,
    PasswordTaken,
    ManagerRow,
    NotFound,
};

// What a write of the user screens came to, with the message and title the
// screen shows: critical icon when not done, information icon when done
// (empty message: nothing to show). `problem` names the check that refused,
// so that the form goes back to its box; None when done or failed.
struct Answer {
    core::Result result;
    Problem problem = Problem::None;
    bool ok() const { return result.ok(); }
};

std::optional<Account> load(QSqlDatabase database, int no);

Answer add(QSqlDatabase database, const Entry &entry);
// An empty password with an empty confirmation keeps the stored password.
Answer update(QSqlDatabase database, int no, const Entry &entry);
// Whether the row may be deleted; remove() checks it again.
Answer removable(QSqlDatabase database, int no);
Answer remove(QSqlDatabase database, int no);

// The user list: every column but the password, the key `no` first.
class AccountList : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    static constexpr int KeyColumn = 0;
    // The user's names, which may end with "…" where the list is narrow.
    static QList<int> nameColumns() { return {KeyColumn + 1, KeyColumn + 2, KeyColumn + 3}; }

    void refresh(QSqlDatabase database);
    // `no` of the row; 0 when there is no such row.
    int noAt(int row) const;
};

}  // namespace users
