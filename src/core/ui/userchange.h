#pragma once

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

// Closes every visible window not marked to stay and unloads the
// registry's screens; one that will not close while its work runs is
// hidden and kept.
void closeScreensOfUser();

// True while the door closes the screens: a screen asks nobody whether its
// unsaved work may go, since the user it belonged to has left.
bool underway();

// Ties closeScreensOfUser to every sign-out; the sign-in screen does it once
// when it is made, before anybody signs in.
void install();

}  // namespace userchange
