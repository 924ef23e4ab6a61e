#pragma once

#include <QList>

// How a list's columns share the width of its view, whatever the rows hold:
// every figure (amount, quantity, date, code) whole; a name as wide as its
// longest text while there is room, else narrower, its text ending with
// "…", but never narrower than a readable share of it; the list never asks
// for more room than its columns were given.
namespace grid {

struct ColumnRoom {
    int chosen = 0;  // the width the screen or the user gave it
    int least = 0;   // what must show whole: its caption, footer and figures
    int wanted = 0;  // what its longest text needs; 0 while it shows none
    bool name = false;   // its text may end with "…"
    bool fills = false;  // a name that takes whatever the others leave
    // The least with its caption on two lines; 0 where it does not wrap.
    int leastWrapped = 0;
    // A name's readable share: its text up to about a dozen letters, never
    // given up; 0 for a figure or a name that shows none.
    int readable = 0;
};

// The width of each column in a view `room` wide. Figures take what they
// need. Names take their chosen width, more up to what they want while the
// view has room, less (down to their readable share and caption) where the
// figures would otherwise leave the view; a filling name takes the rest.
// Then the figures take no more than they need; where the captions are wider
// than the view, they go on two lines: first the names', then the figures'.
// Where even that is too wide, the list scrolls, every name at its readable
// share and every column at its least: the columns at its end go out of
// view first.
QList<int> fittedWidths(const QList<ColumnRoom> &columns, int room);

}  // namespace grid
