#pragma once

#include <QString>

class QWidget;

// The program's one look: a single style sheet for every screen, applied to
// the application as it starts (in the program and in the tests that build
// screens alike) and again when the display size changes, its sizes
// shrinking with the display (screenfit). A screen's rules are kept under its
// class name; screens that share rules name them with `use`. A control that
// looks alike on any screen takes its mark as its property "class": "warning"
// (the warning red) or "heading" (a screen's heading).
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

}  // namespace look
