#pragma once

namespace grid::ui {

class ListGrid;

// Writes the list's cell being edited before its rows are used: false,
// with the cell kept open as typed and the word said, when its figure does
// not read or its writer refused it. Every key that uses rows a person may
// be typing into asks this first.
bool endEditing(ListGrid *list);

}  // namespace grid::ui
