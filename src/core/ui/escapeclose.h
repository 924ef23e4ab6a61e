#pragma once

class QWidget;

// Escape closes the window it reaches when no control of the window took
// it, as the screens' "KAPAT" and "GERİ" do; a window that would lose
// unsaved work asks in its close event. Dialogs reject on Escape by
// themselves. The program installs this once.
namespace escapeclose {

void install();

// A window that Escape must leave open (the sales screen, the sign-in).
void keepOpen(QWidget *window);

}  // namespace escapeclose
