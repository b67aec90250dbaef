#include "editors/keys/gui/KeyForms.h"

#include "editors/common/gui/FormControls.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/FormDialog.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegisterContext.h"
#include "runstate/comms_t.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>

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
                         if (index >= 0) onChoice();
                     });
    return f;
}

void takeChosenRegister(QWidget& form) {
    registers::LoadRegDetailsFrame(form);
    comms::TlCt.regno = registers::GetRegisterNumber(form);
    comms::TlCt.regtype = int16_t(registers::GetRegisterType(form, true, comms::TlCt.regno).toInt());
}

void sizeGridRows(platform::FlexGrid* grid, int rows) {
    grid->setFixedHeight(grid->verticalHeader()->defaultSectionSize() * rows + platform::twips(50));
}

void rightClickMenu(platform::FlexGrid* grid, const QPoint& pos, QMenu* menu) {
    const QModelIndex index = grid->indexAt(pos);
    if (index.isValid()) grid->setCurrentIndex(index);
    registers::gridCurrentRow = int16_t(index.isValid() ? index.row() + 1 : 0);
    registers::gridCurrentCol = int16_t(index.isValid() ? index.column() : 0);
    menu->popup(grid->viewport()->mapToGlobal(pos));
}

} // namespace keys
