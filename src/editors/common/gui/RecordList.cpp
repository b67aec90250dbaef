/*
 * Picks which row of a record grid becomes current, and scrolls to it, after a key search, a save
 * or a requery.
 */
#include "editors/common/gui/RecordList.h"

#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"

#include <QHeaderView>

#include <algorithm>

namespace editors {

void showRow(platform::FlexGrid* grid, int row) {
    grid->setRow(row);
    grid->ShowCell(row, 0);
}

bool showKey(platform::FlexGrid* grid, const QString& key) {
    const int row = grid->FindRow(key, 1, 0);
    if (row < 1) return false;
    showRow(grid, row);
    return true;
}

void moveToNextRow(platform::FlexGrid* grid, int row) {
    if (grid->Rows() < 2) return;
    showRow(grid, row >= grid->Rows() - 1 ? 1 : row + 1);
}

void requeryList(platform::FlexGrid* grid, platform::RecordGridModel* list, int& row, bool isDelete,
                 const std::function<void()>& load) {
    // The caller's row changes too: deleting row 4 leaves it at 3.
    if (isDelete && row != 1) row -= 1;
    list->resetOrder();
    grid->horizontalHeader()->setSortIndicatorShown(false);
    if (grid->Rows() < 2) return;
    // The return above keeps the upper bound at 1 or more, as clamp requires. With 5 rows, a row
    // of 7 becomes 4.
    grid->setRow(std::clamp(row, 1, grid->Rows() - 1));
    if (load) load();
    grid->ShowCell(grid->Row(), 0);
}

} // namespace editors
