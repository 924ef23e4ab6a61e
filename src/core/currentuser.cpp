#include "core/currentuser.h"

#include "core/ayarmodul.h"
#include "core/settingschoices.h"

namespace signin {

CurrentUser::CurrentUser(QObject *parent) : QObject(parent) {}

bool CurrentUser::Yetki(int permission) const
{
    if (!m_signedIn || permission < 1 || permission > static_cast<int>(m_user.flags.size()))
        return false;
    return m_user.flags[permission - 1];
}

// The two settings are read from the file as it stands at the sign-in. The
// user before is signed out first, whatever way the new one came in.
void CurrentUser::signIn(const User &user)
{
    signOut();
    m_user = user;
    m_signedIn = true;
    m_keepSlideshow = settings::isYes(settings::key::KeepSlideshow,
                                      ayarmodul::ReadProgramSetting(settings::key::KeepSlideshow));
    m_tareReset = settings::isYes(settings::key::TareAfterSale,
                                  ayarmodul::ReadProgramSetting(settings::key::TareAfterSale));
    emit signedIn();
}

void CurrentUser::signOut()
{
    const bool wasSignedIn = m_signedIn;
    m_user = User();
    m_signedIn = false;
    m_keepSlideshow = false;
    m_tareReset = false;
    if (wasSignedIn)
        emit signedOut();
}

CurrentUser &currentUser()
{
    static CurrentUser user;
    return user;
}

}  // namespace signin
