#pragma once

#include "platform/gui/FormDialog.h"
#include "registers/RegisterContext.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;
class QEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class FlexGrid;
}

// What the key, function-text and logo editors share: the "Current ECR" frame with its register
// combo and labels, the register chosen there, the start and the close of such a form, and the grid of
// the free-key and function-text editors.
namespace keys {

struct RegisterFrame {
    QGroupBox* frame = nullptr;
    QComboBox* cbRegno = nullptr;
    QLabel* lblRegisterName = nullptr;
    QLabel* lblRegisterType = nullptr;
};
// The frame at (left, top) in twips; `onChoice` runs on every selection of a register.
RegisterFrame registerFrame(QWidget* form, int left, int top, std::function<void()> onChoice);

// A key editor: a modal form that works on the register picked in its "Current ECR" frame at the top
// left, opened with nothing set beforehand.
class RegisterForm : public platform::FormDialog {
public:
    QComboBox* cbRegno = nullptr;
    QLabel* lblRegisterName = nullptr;
    QLabel* lblRegisterType = nullptr;

protected:
    // The form under its name and caption, in the editors' small font, with its frame; `onPick` runs on
    // every pick of a register.
    RegisterForm(QWidget* parent, const QString& name, const QString& caption, std::function<void()> onPick);
    // The end of Form_Load: the combo lists the registers (by file directory entry `fdsFile`) and has
    // the focus, and from now on the form may close.
    void listRegisters(int16_t fdsFile);
    // Close: nothing while the form is loading; else `lastUsed` is the register the next form starts
    // on, and the form unloads.
    void closeRemembering(const QString& lastUsed);
    // The register chosen in the combo becomes the form's register, its name and type show in the labels.
    void takeChosenRegister();
    // The register the form works on: the one chosen last, or the editors' last until then.
    const registers::EditedRegister& currentRegister() const { return current; }

    QGroupBox* fraCurrentECR = nullptr;
    bool bFirstActivate = true;

private:
    registers::EditedRegister current = registers::editorsLastRegister();
};

// The grid of the free-key and function-text editors, under the register frame and `width` twips wide;
// its current row is followed, and its keys and clicks go through `form`'s event filter.
platform::FlexGrid* keyGrid(QWidget* form, const QString& name, int width);

// Under the grid, made 20 rows high, the help text and under that the Close button; the form, `width`
// twips wide, ends under the button and opens in the middle of the screen.
void layOutUnderGrid(QWidget* form, platform::FlexGrid* grid, QLabel* help, QPushButton* close, int width);

// The grid's part of its form's event filter: Enter runs `edit` on the current row, a right-click pops
// up `menu` on the row under the mouse, and the focus coming back (not from the menu) takes the grid's
// current row. True for an event taken.
bool keyGridEvent(platform::FlexGrid* grid, QObject* watched, QEvent* event, QMenu* menu,
                  const std::function<void()>& edit);

// A grid `rows` data rows high: the heading row's height times rows, plus 50 twips.
void sizeGridRows(platform::FlexGrid* grid, int rows);

// The grid row a right-click at `pos` (viewport co-ordinates) lands on becomes current and is kept in
// gridCurrentRow/gridCurrentCol (row 0 on the heading or below the last row); then `menu` pops up.
void rightClickMenu(platform::FlexGrid* grid, const QPoint& pos, QMenu* menu);

} // namespace keys
