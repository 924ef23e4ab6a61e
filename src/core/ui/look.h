#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// The program's one look: a single style sheet for every screen, applied to
// the application as it starts (in the program and in the tests that build
// screens alike) and again when the display size changes, its sizes
// shrinking with the display (screenfit). A screen's rules are kept under its
// class name; screens that share rules name them with `use`. A control that
// looks alike on any screen takes its mark as its property "class": "warning"
// (the warning red), "heading" (a screen's heading), "strong" (bold text and
// nothing more), "keyframe" (the dark frame a touch keyboard stands on),
// "floating" (a frame shown over the sales screen), "typing" (a list's cell
// being typed over), "password" (a password box) or "message" (the program's
// message boxes). A screen's own control is named by its object name.
namespace look {

// The whole sheet at the display's present size.
QString programStyleSheet();

// Gives the running application the sheet; nothing without widgets.
void apply();

// The screen takes the rules it shares with others of its kind: "cash",
// "report", "supplier" (the supplier and customer screens), "picker" (the
// touch pickers) or "page" (the page colour alone, which every kind has).
// Called as the screen is built, before it is shown.
void use(QWidget *screen, const QString &shared);

// Sets a property the sheet's rules read and has the control drawn by them
// again: for a mark that changes while the control is shown.
void mark(QWidget *control, const char *property, const QVariant &value);

}  // namespace look
