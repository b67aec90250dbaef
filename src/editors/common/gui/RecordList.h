#pragma once

#include <QString>

#include <functional>

namespace platform {
class FlexGrid;
class RecordGridModel;
} // namespace platform

// The steps the record editors take on their grid of records, in the grid's rows (row 0 the heading,
// 1 the first record). Each form's ReQueryData, FlexGridMoveNext and sort handlers are these steps plus
// the flags of its own.
namespace editors {

// Makes the row current and scrolls it into view.
void showRow(platform::FlexGrid* grid, int row);
// Makes the row whose first column reads `key` current and shows it; false (nothing changes) when no
// row does.
bool showKey(platform::FlexGrid* grid, const QString& key);
// The row after `row`, or the first after the last: where the grid goes once an edit is saved.
void moveToNextRow(platform::FlexGrid* grid, int row);
// The list read again in its own order, without a sort mark, with `row` current (after a delete the
// row above it, the first staying the first); a row the list no longer has gives the nearest one.
// `load` (when set) shows that row's record in the entries before it is scrolled into view.
void requeryList(platform::FlexGrid* grid, platform::RecordGridModel* list, int& row, bool isDelete,
                 const std::function<void()>& load);

} // namespace editors
