#pragma once

namespace platform {

// Makes the program Turkish whatever the machine's locale: Turkish becomes
// the default locale (numbers "12,5" and "1.234,50", day and month names),
// and Qt's own texts (standard buttons, file dialogs, calendars) come from
// Qt's Turkish translations. Call once the application object exists.
// False when those translations are not installed: Qt's texts then stay
// English, the locale is set all the same.
bool useTurkish();

}  // namespace platform
