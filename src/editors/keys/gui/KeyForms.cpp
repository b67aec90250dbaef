/*
 * Builds the parts shared by the key editors: the register frame, the base form around it and the
 * grid with its mouse and key handling. A pick in the combo calls the form's callback, which is
 * expected to call takeChosenRegister before using currentRegister. The grid helpers publish the
 * current cell through UpdateCurrentPosn or the gridCurrentRow and gridCurrentCol globals, so an
 * edit or a menu command finds its row there. A form using keyGrid must pass the events its filter
 * receives to keyGridEvent.
 */
#include "editors/keys/gui/KeyForms.h"

#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "startup/QtStartupSupport.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace keys {

RegisterFrame registerFrame(QWidget* form, int left, int top, std::function<void()> onChoice) {
    RegisterFrame f;
    f.frame = editors::frame(form, QStringLiteral("fraCurrentECR"), "Current ECR", left, top, 4455, 855);
    editors::label(f.frame, QStringLiteral("lblRegister"), "Register:", 120, 360, 735);
    f.cbRegno = editors::combo(f.frame, QStringLiteral("cbRegno"), 900, 300, 1800, false);
    f.lblRegisterName = editors::label(f.frame, QStringLiteral("lblRegisterName"), "", 2790, 360, 1050);
    f.lblRegisterType = editors::label(f.frame, QStringLiteral("lblRegisterType"), "", 3900, 360, 495);
    editors::tip(f.lblRegisterType, "The selected Register Type");
    QObject::connect(f.cbRegno, &QComboBox::currentIndexChanged, form,
                     [onChoice = std::move(onChoice)](int index) {
                         // Qt reports index -1 when a combo is emptied or loses its selection;
                         // that is no choice of a register.
                         if (index >= 0) onChoice();
                     });
    return f;
}

RegisterForm::RegisterForm(QWidget* parent, const QString& name, const QString& caption,
                           std::function<void()> onPick)
    : platform::FormDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    const RegisterFrame ecr = registerFrame(this, 120, 60, std::move(onPick));
    fraCurrentECR = ecr.frame;
    cbRegno = ecr.cbRegno;
    lblRegisterName = ecr.lblRegisterName;
    lblRegisterType = ecr.lblRegisterType;
}

void RegisterForm::listRegisters(int16_t fdsFile) {
    registers::GUIpopulate_cbRegno(*this, fdsFile, true, false);
    editors::focusIfShown(cbRegno);
    // Cleared only after the combo is filled, so a close asked for by a handler running during the
    // fill is ignored by closeRemembering.
    bFirstActivate = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void RegisterForm::closeRemembering(const QString& lastUsed) {
    if (bFirstActivate) return;
    registers::lastRegisterNumberUsed = lastUsed;
    Unload();
}

void RegisterForm::takeChosenRegister() {
    // The namespace must be spelled out: the bare name would find this method itself.
    current = registers::takeChosenRegister(*this);
}

platform::FlexGrid* keyGrid(QWidget* form, const QString& name, int width) {
    auto* grid = new platform::FlexGrid(form);
    grid->setObjectName(name);
    // The register frame ends at 60 + 855 = 915 twips, which leaves 105 above the grid.
    grid->move(platform::twips(120), platform::twips(1020));
    grid->setFixedWidth(platform::twips(width));
    // Both filters are needed: Qt sends keys and focus to the grid itself, but mouse presses to
    // its viewport.
    grid->installEventFilter(form);
    grid->viewport()->installEventFilter(form);
    grid->SelChange = [grid] { registers::UpdateCurrentPosn(grid, false); };
    return grid;
}

// Works from top to bottom, each position taken from the final height of the control above, so the
// grid is sized first. The help label must already have its height when this is called, and
// centring waits for the form's size.
void layOutUnderGrid(QWidget* form, platform::FlexGrid* grid, QLabel* help, QPushButton* close, int width) {
    sizeGridRows(grid, 20);
    const int below = grid->y() + grid->height() + platform::twips(120);
    help->move(help->x(), below);
    close->move(close->x(), below + help->height() + platform::twips(60));
    form->setFixedSize(platform::twips(width), close->y() + close->height() + platform::twips(120));
    editors::centreOnScreen(form);
}

bool keyGridEvent(platform::FlexGrid* grid, QObject* watched, QEvent* event, QMenu* menu,
                  const std::function<void()>& edit) {
    // Back from the pop-up menu the grid keeps the position of the right-click.
    if (watched == grid && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        registers::UpdateCurrentPosn(grid, false);
    if (watched == grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The position is brought up to date before edit runs, because edit works on the
            // current row. Returning true keeps Enter from the grid.
            registers::UpdateCurrentPosn(grid, false);
            edit();
            return true;
        }
    }
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The press arrives in viewport co-ordinates, which is what indexAt expects.
            rightClickMenu(grid, mouse->position().toPoint(), menu);
            return true;
        }
    }
    // Also reached after a focus event, so the grid still does its own focus handling.
    return false;
}

void sizeGridRows(platform::FlexGrid* grid, int rows) {
    // Takes the default row height, so rows resized singly do not count: 20 rows of 20 pixels give
    // 400 pixels plus the 50 twips.
    grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * rows + platform::twips(50));
}

void rightClickMenu(platform::FlexGrid* grid, const QPoint& pos, QMenu* menu) {
    const QModelIndex index = grid->indexAt(pos);
    if (index.isValid()) grid->setCurrentIndex(index);
    // Model rows count from 0 and grid rows from 1, with 0 for the heading: the third data row has
    // index 2 and is kept as 3. Set after setCurrentIndex, whose selection change can run
    // SelChange, so that the clicked cell has the last word.
    registers::gridCurrentRow = int16_t(index.isValid() ? index.row() + 1 : 0);
    registers::gridCurrentCol = int16_t(index.isValid() ? index.column() : 0);
    menu->popup(grid->viewport()->mapToGlobal(pos));
}

} // namespace keys
