/*
 * Turns a mouse press and release into row marking through the grid's own callback.
 */
#include "registers/RowMarking.h"

#include <utility>

namespace registers {

namespace {

void swap_em(int& m1, int& m2) {
    std::swap(m1, m2);
}

} // namespace

void markOnRelease(int pressRow, int releaseRow, bool pressOnRows,
                   const std::function<void(int row, int state)>& setRowSelect) {
    if (!pressOnRows) return;
    int first = pressRow;
    int last = releaseRow;
    // A drag upwards is turned round first: press on 5, release on 3 marks 3, 4 and 5.
    if (last < first) swap_em(first, last);
    if (first == last) {
        setRowSelect(first, selectToggle);
        return;
    }
    for (int r = first; r <= last; ++r)
        setRowSelect(r, selectMark);
}

} // namespace registers
