#pragma once

#include <QPointer>
#include <QWidget>

// Screens are created once, on first use, and kept until they are closed
// for good (WA_DeleteOnClose or deleteLater), after which the next use
// creates them anew.
namespace screens {

template <typename Screen>
QPointer<Screen> &instance()
{
    static QPointer<Screen> kept;
    return kept;
}

template <typename Screen>
Screen &get()
{
    QPointer<Screen> &kept = instance<Screen>();
    if (!kept)
        kept = new Screen;
    return *kept;
}

// The screen when it has been created and is kept; nullptr otherwise.
template <typename Screen>
Screen *built()
{
    return instance<Screen>();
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
