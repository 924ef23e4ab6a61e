#pragma once

#include <QString>

class QWidget;

namespace grid::ui {
class ListGrid;
}

// What the customer and supplier lists share: moving through the rows,
// finding a row by the start of a column, and keeping the current row over
// a reload or a delete. Rows are the grid's model rows.
namespace accountlist {

// The four picture buttons: first, previous, next, last row.
QWidget *moveButtons(grid::ui::ListGrid *list, QWidget *parent);

// The first shown row whose column begins with the text (Turkish letters
// folded) becomes current; false when there is none.
bool goToPrefix(grid::ui::ListGrid *list, int column, const QString &text);

// After a load: the row whose key column holds `key` is current again, or
// the first shown row.
void keepCurrent(grid::ui::ListGrid *list, int keyColumn, int key);

// The shown position of the current row, and after a delete and a reload
// the row at that position (or the last) made current.
int shownPosition(grid::ui::ListGrid *list);
void goToPosition(grid::ui::ListGrid *list, int position);

}  // namespace accountlist
