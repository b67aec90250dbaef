#pragma once

#include <functional>

// How the register grids mark rows with the mouse. Grid rows count the heading as row 0; a row outside
// the data rows (the heading, or -1 for no row) is passed on too, and the grid's setRowSelect skips it.
namespace registers {

enum selectState : int { selectMark = 0, selectUnmark = 1, selectToggle = 2 };

// The release after a press: a click on one row toggles it, a drag marks every row from the press to the
// release (either way up) and never unmarks one. A press that did not fall on a data row does nothing.
void markOnRelease(int pressRow, int releaseRow, bool pressOnRows,
                   const std::function<void(int row, int state)>& setRowSelect);

} // namespace registers
