#pragma once

#include "core/signin.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Rules of the sales screen that need no window: what a role may see and
// do, who the couriers and waiters are.
namespace checkout {

// The role-dependent state of the sales screen. Every sign-in sets all of
// it, so nothing of the previous user's role survives a change of user.
struct RoleButtons {
    bool saveCommandVisible = false;  // vkCommand8 "KAYDET"
    bool menuVisible = false;         // menu "MENÜ"
    bool userChangeVisible = true;    // kullanicidegis "ÇIKIŞ"
    bool cancelVisible = true;        // satisiptal "SATIŞ İPTAL"
};

// Roles other than manager and the two staff roles (couriers, waiters,
// unknown text) get the plain staff state.
RoleButtons roleButtonsFor(signin::Role role);

inline constexpr int kStaffButtons = 4;
inline const QString kCourierRole = QStringLiteral("Paketci");
inline const QString kWaiterRole = QStringLiteral("Garson");

// Display names of the first four users of the role, by user number.
// Empty when the query fails.
QStringList staffNames(const QSqlDatabase &database, const QString &roleText);

}  // namespace checkout
