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

// The row a release ends on: the data row it fell on (gridRow), or, past the data rows, the end it went
// past: the heading (0) above them, one past the last below them, so a drag there still runs from the
// press to that end. Where there are no data rows, gridRow as it is.
int releaseRow(int gridRow, int y, int firstRowTop, int dataRows);

} // namespace registers
