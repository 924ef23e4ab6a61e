/*
 * Maps a role to the state of the screen's buttons and reads the names of a role's users from
 * `yetki`. Neither function keeps state between calls.
 */
#include "checkout/salesscreenrules.h"

#include "core/db/database.h"

#include <QSqlQuery>

namespace checkout {

RoleButtons roleButtonsFor(signin::Role role)
{
    // The defaults are the plain staff state, so only the manager's case changes anything.
    RoleButtons buttons;
    switch (role) {
    case signin::Role::Manager:
        buttons.saveCommandVisible = true;
        buttons.menuVisible = true;
        buttons.userChangeVisible = false;
        break;
    case signin::Role::StaffNoSale:
    case signin::Role::Staff:
    case signin::Role::Courier:
    case signin::Role::Waiter:
    case signin::Role::Other:
        break;
    }
    return buttons;
}

QStringList staffNames(const QSqlDatabase &database, const QString &roleText)
{
    QStringList names;
    if (!database.isOpen())
        return names;
    QSqlQuery query(database);
    // Sorting comes before the limit, so the lowest user numbers are the ones kept.
    if (!db::exec(query,
                  QStringLiteral("SELECT ad FROM yetki WHERE yetki = ? ORDER BY no")
                      + db::Dialect::of(database).limit(kStaffButtons),
                  {roleText}))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

}  // namespace checkout
