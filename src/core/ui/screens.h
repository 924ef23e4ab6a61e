#pragma once

#include <QPointer>
#include <QWidget>

// Screens are created once, on first use, and kept until they are closed
// for good (WA_DeleteOnClose or deleteLater), after which the next use
// creates them anew.
namespace screens {

template <typename Screen>
Screen &get()
{
    static QPointer<Screen> instance;
    if (!instance)
        instance = new Screen;
    return *instance;
}

// Shows a screen and brings it to the front.
template <typename Screen>
Screen &show()
{
    Screen &screen = get<Screen>();
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

}  // namespace screens
