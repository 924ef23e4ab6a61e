#pragma once

#include <functional>

class satis;

// What the program's menus, pages and keys open. The program makes this one
// registration at its start, and the tests of its doors make the same one,
// so that a wrong hookup here fails them.
namespace programopeners {

// The sales screen the openers work on, found each time one runs.
using SalesScreen = std::function<satis &()>;

// Every opener of the main menu, the reports, products, cash and
// getting-started menus and the settings screen, and the label printing of
// the product screens.
void registerAll(const SalesScreen &salesScreen);

// The sales screen's keys that open other parts' screens: F10's day-end
// report and the label key.
void hookSalesScreen(satis &sales);

}  // namespace programopeners
