#pragma once

#include <QString>

class QWidget;

// What became of the long writes of the signed-in user whose program ended
// midway (core/db/writenotices.h), told on the screen of those writes: each
// time the window opens, once it stands, a warning for each notice.
namespace writenotices {

void tellOnOpen(QWidget *window, const QString &screen);

}  // namespace writenotices
