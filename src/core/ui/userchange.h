#pragma once

#include <QString>

class QWidget;

// Every change of user passes one door. Signing a user in first signs out
// the one before (core/currentuser.h); signing out closes every screen
// opened under that user and unloads the screens of the registry
// (core/ui/screens.h), shown or hidden, so that nothing one user typed and
// left unsaved reaches the next. The windows of the till itself (the
// sign-in, the sales screen, the customer's screen) are marked to stay; a
// screen that serves the till whoever is signed in (the main menu, the
// order screen with its phone feeds) is closed but kept loaded.
namespace userchange {

void keepAcrossUsers(QWidget *window);
void keepLoaded(QWidget *screen);

// A screen whose work can be neither finished for the user who leaves nor
// cut off (a long write, a mail under way, the sale on the till) names it:
// the user does not change until it has ended. A window that stays across
// users counts too: its work would pass to the next user.
class WorkUnderWay {
public:
    virtual ~WorkUnderWay() = default;
    // Empty while nothing runs; otherwise the screen and what it does.
    virtual QString workUnderWay() const = 0;
};

inline const QString kCannotChangeUser = QStringLiteral("Süren iş bitmeden kullanıcı değiştirilemez:");

// Every way of changing the user asks first: false, with the work that
// runs said over `from`, while a screen of the user's has work under way.
bool readyForChange(QWidget *from);

// Closes every visible window not marked to stay and unloads the
// registry's screens. A screen in a mode of its user finishes it as it
// closes; one that still will not close is hidden and kept.
void closeScreensOfUser();

// True while the door closes the screens: a screen asks nobody whether its
// unsaved work may go, since the user it belonged to has left.
bool underway();

// Ties closeScreensOfUser to every sign-out; the sign-in screen does it once
// when it is made, before anybody signs in.
void install();

}  // namespace userchange
