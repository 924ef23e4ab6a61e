#include "checkout/salesscreenrules.h"

#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlQuery>

namespace checkout {

RoleButtons roleButtonsFor(signin::Role role)
{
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

FeedAddress feedAddress(const QString &hostSetting, const QString &portSetting)
{
    constexpr int kShortestHost = 6;
    FeedAddress address;
    address.host = hostSetting.trimmed();
    bool numeric = false;
    portSetting.trimmed().toUShort(&numeric);
    address.port = numeric ? portSetting.trimmed() : QStringLiteral("80");
    address.enabled = hostSetting.size() >= kShortestHost;
    return address;
}

QString feedEventLine(const QDateTime &at, const QString &event)
{
    return QStringLiteral("TARİH=") + trtext::formatDate(at.date()) + QStringLiteral("=SAAT=")
         + trtext::formatTime(at.time()) + event;
}

QStringList staffNames(const QSqlDatabase &database, const QString &roleText)
{
    QStringList names;
    if (!database.isOpen())
        return names;
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT ad FROM yetki WHERE yetki = ? ORDER BY no LIMIT %1").arg(kStaffButtons),
                  {roleText}))
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

}  // namespace checkout
