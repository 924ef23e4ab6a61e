#pragma once

class QWidget;

namespace orders::ui {

// Kitchen sends that were cut off while their tickets printed (the program
// ended, or lost the database, before it could settle them): for each, the
// waiter is told which lines of which order may not have reached which
// kitchen, and chooses whether they are sent again. Every road to the
// kitchen asks first: the start of the sales screen, each send, and the
// load of a table from the map.
void settleLeftSends(QWidget *parent);

}  // namespace orders::ui
