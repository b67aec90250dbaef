#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QWidget;

namespace platform {
class FlexGrid;
}

// What the key, function-text and logo editors share: the "Current ECR" frame with its register
// combo and labels, the choice of a register into the comms record, and the grid settings of the
// free-key and function-text grids.
namespace keys {

struct RegisterFrame {
    QGroupBox* frame = nullptr;
    QComboBox* cbRegno = nullptr;
    QLabel* lblRegisterName = nullptr;
    QLabel* lblRegisterType = nullptr;
};
// The frame at (left, top) in twips; `onChoice` runs on every selection of a register.
RegisterFrame registerFrame(QWidget* form, int left, int top, std::function<void()> onChoice);

// The register chosen in the form's combo becomes TlCt.regno and TlCt.regtype, and its name and type
// show in the labels.
void takeChosenRegister(QWidget& form);

// A grid `rows` data rows high: the heading row's height times rows, plus 50 twips.
void sizeGridRows(platform::FlexGrid* grid, int rows);

// The grid row a right-click at `pos` (viewport co-ordinates) lands on becomes current and is kept in
// gridCurrentRow/gridCurrentCol (row 0 on the heading or below the last row); then `menu` pops up.
void rightClickMenu(platform::FlexGrid* grid, const QPoint& pos, QMenu* menu);

} // namespace keys
