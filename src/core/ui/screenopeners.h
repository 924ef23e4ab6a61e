#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a button opens in a screen of another subsystem. The core's screens
// know no screen of a later subsystem: the program registers, by place
// ("servis/Command6" …), what a press opens; a place without an opener says
// that its screen is not ready yet.
namespace screenopeners {

using Opener = std::function<void()>;

// Registers, or with an empty opener removes, what a place opens.
void set(const QString &place, Opener opener);

// Runs the opener of a place; false when it has none.
bool run(const QString &place);
// Whether something opens the place.
bool has(const QString &place);

// "Bu ekran henüz hazır değil." for a screen that does not exist yet.
void showNotReady(QWidget *parent);

}  // namespace screenopeners
