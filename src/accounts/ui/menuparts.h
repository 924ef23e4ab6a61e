#pragma once

#include "core/ui/namedwidgets.h"

#include <QString>

class QWidget;

// What the customer and supplier screens share: the menus' large touch
// buttons, the preview of a printed list read straight from the database,
// and windows kept within the screen.
namespace menuparts {

inline const namedwidgets::KeyLook kMenuKey{.points = 14, .fitted = true, .least = {280, 90}};

// The template, prepared on the main database, in the print preview; a
// warning when it cannot be prepared.
void previewTemplate(const QString &fileName, const QString &title, QWidget *parent);

// The window at most as large as the screen it is on: a 1024 × 768 till
// shows every control.
void fitToScreen(QWidget *window);

}  // namespace menuparts
