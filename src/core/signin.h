#pragma once

#include <QString>

#include <array>

// The signed-in user as the sign-in hands it to the sales screen.
namespace signin {

enum class Role { Manager, Staff, StaffNoSale, Courier, Waiter, Other };

// "Yönetici", "Personel", "Personel-SatisYok", "Paketci", "Garson"; exact text.
Role roleOf(const QString &roleText);

struct User {
    int no = 0;                    // yetki.no
    QString kullanici;             // login name
    QString ad;                    // display name; the login name when empty
    QString roleText;              // yetki.yetki as stored
    Role role = Role::Other;
    std::array<bool, 10> flags{};  // yetki1 .. yetki10
};

// What the sign-in needs of the sales screen. The checkout implements it and
// the program wires it; the core does not know the sales screen.
class SalesScreenPort {
public:
    virtual ~SalesScreenPort() = default;
    // Shows the sales screen for the user, setting every role-dependent
    // button afresh.
    virtual void showSignedIn(const User &user) = 0;
    // Hides it for a change of user.
    virtual void hideForUserChange() = 0;
};

}  // namespace signin
