#pragma once

#include <QPointer>
#include <QWidget>

// Screens are created once, on first use, and kept until they are closed
// for good (WA_DeleteOnClose or deleteLater) or unloaded by a change of
// user, after which the next use creates them anew.
namespace screens {

// Marks on the windows the registry made. A screen that a change of user
// unloads is marked at once: the next use makes a new one, even before the
// old one is gone.
void markMade(QWidget *screen);
bool isMade(const QWidget *window);
void markUnloaded(QWidget *screen);
bool isUnloaded(const QWidget *screen);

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
    if (!kept || isUnloaded(kept)) {
        kept = new Screen;
        markMade(kept);
    }
    return *kept;
}

// The screen when it has been created and is kept; nullptr otherwise.
template <typename Screen>
Screen *built()
{
    Screen *kept = instance<Screen>();
    return kept && !isUnloaded(kept) ? kept : nullptr;
}

// Whether the signed-in user may open the screen named `name`, by the one
// table of core/screenrights; a refusal is said over `from` (the active
// window when none).
bool permitted(const QString &name, QWidget *from);

// The same for a screen class, named as its class.
template <typename Screen>
bool permitted(QWidget *from = nullptr)
{
    static_assert(QtPrivate::HasQ_OBJECT_Macro<Screen>::Value, "a screen names itself through Q_OBJECT");
    return permitted(QString::fromLatin1(Screen::staticMetaObject.className()), from);
}

// A button that opens `screen` is enabled, each time its window is shown or
// activated, only for a user who may open that screen.
void gate(QWidget *button, const QString &screen);

// Shows a screen and brings it to the front, once the signed-in user may
// open it; nothing (and the refusal said over `from`) otherwise.
template <typename Screen>
Screen *show(QWidget *from = nullptr)
{
    if (!permitted<Screen>(from))
        return nullptr;
    Screen &screen = get<Screen>();
    screen.show();
    screen.raise();
    screen.activateWindow();
    return &screen;
}

}  // namespace screens
