#pragma once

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
    DatabaseFailed,
};

// The outcome with the message the screen shows: critical icon when
// refused, information icon when done (empty text: nothing to show).
struct Result {
    Problem problem = Problem::None;
    QString text;
    QString title;
    bool ok() const { return problem == Problem::None; }
};

std::optional<Account> load(QSqlDatabase database, int no);

Result add(QSqlDatabase database, const Entry &entry);
// An empty password with an empty confirmation keeps the stored password.
Result update(QSqlDatabase database, int no, const Entry &entry);
// Whether the row may be deleted; remove() checks it again.
Result removable(QSqlDatabase database, int no);
Result remove(QSqlDatabase database, int no);

// The user list: every column but the password, the key `no` first.
class AccountList : public QSqlQueryModel {
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    static constexpr int KeyColumn = 0;

    void refresh(QSqlDatabase database);
    // `no` of the row; 0 when there is no such row.
    int noAt(int row) const;
};

}  // namespace users
