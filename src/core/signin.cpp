#include "core/signin.h"

namespace signin {

Role roleOf(const QString &roleText)
{
    if (roleText == QStringLiteral("Yönetici"))
        return Role::Manager;
    if (roleText == QLatin1String("Personel"))
        return Role::Staff;
    if (roleText == QLatin1String("Personel-SatisYok"))
        return Role::StaffNoSale;
    if (roleText == QLatin1String("Paketci"))
        return Role::Courier;
    if (roleText == QLatin1String("Garson"))
        return Role::Waiter;
    return Role::Other;
}

}  // namespace signin
