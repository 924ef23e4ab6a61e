#pragma once

class QWidget;

// Every change of user passes one door. Signing a user in first signs out
// the one before (core/currentuser.h); signing out closes every screen
// opened under that user. The windows of the till itself (the sign-in, the
// sales screen, the customer's screen) are marked to stay.
namespace userchange {

void keepAcrossUsers(QWidget *window);

// Closes every visible window not marked to stay; one that will not close
// while its work runs is hidden.
void closeScreensOfUser();

// Ties closeScreensOfUser to every sign-out; the sign-in screen does it once
// when it is made, before anybody signs in.
void install();

}  // namespace userchange
