#pragma once

#include "core/signin.h"

#include <QObject>
#include <QString>

namespace signin {

// The signed-in user and the role-dependent values the other screens read.
// Every sign-in sets all of them afresh, so nothing of the previous user's
// role survives a change of user; signing out clears them.
class CurrentUser : public QObject {
    Q_OBJECT
public:
    explicit CurrentUser(QObject *parent = nullptr);

    // Permission 1..10 of the user (columns yetki1..yetki10); false when
    // nobody is signed in or the number is out of range.
    bool Yetki(int permission) const;
    // The display name, stamped as the acting user.
    QString CurrentUserName() const { return m_user.ad; }
    bool IsManager() const { return m_signedIn && m_user.role == Role::Manager; }
    // The no-sale role may not post a sale by any path.
    bool NoSaleRole() const { return m_signedIn && m_user.role == Role::StaffNoSale; }
    // Settings taken at sign-in: keep the slides on the second monitor, and
    // tare the scale after each posted sale.
    bool KeepSlideshow() const { return m_keepSlideshow; }
    bool TareReset() const { return m_tareReset; }

    const User &user() const { return m_user; }
    bool isSignedIn() const { return m_signedIn; }

    // Signs the user before out (signedOut), then the user in (signedIn).
    void signIn(const User &user);
    void signOut();

signals:
    void signedIn();
    void signedOut();

private:
    User m_user;
    bool m_signedIn = false;
    bool m_keepSlideshow = false;
    bool m_tareReset = false;
};

// The program's one signed-in user.
CurrentUser &currentUser();

}  // namespace signin
