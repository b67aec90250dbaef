/*
 * Links a form's named controls to the register lookups: the combo entry gives a register number,
 * the database gives its name and type, and these go back to the labels and the comms record. The
 * getters give empty text when a control is absent, but filling the combo and the labels needs
 * those controls to exist. The grid helpers at the end convert between grid rows, which count the
 * heading, and model rows, which do not.
 */
#include "registers/QtRegisterContext.h"

#include "base/FailSafe.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/RegisterContext.h"
#include "runstate/comms_t.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>

namespace registers {

namespace {

template <typename T> T* control(const QWidget& form, const char* name) {
    return form.findChild<T*>(QString::fromLatin1(name));
}

QString selectedEntry(const QWidget& form, const char* combo) {
    const QComboBox* cb = control<QComboBox>(form, combo);
    return cb && cb->currentIndex() >= 0 ? cb->currentText() : QString();
}

} // namespace

void GUIpopulate_cbRegno(QWidget& current_Form, int16_t fds_File, bool include_Reg_Names,
                         bool only_Tcp_Regs) {
    FS_SUB_ARGS("GUIpopulate_cbRegno", current_Form.objectName());
    QComboBox* cb = control<QComboBox>(current_Form, "cbRegno");
    const RegisterComboList list = registerComboList(fds_File, include_Reg_Names, only_Tcp_Regs);
    {
        // A combo selects its first item as it is filled: the form's handler runs once, for the pick below.
        const QSignalBlocker quiet(cb);
        cb->clear();
        cb->addItems(list.entries);
        // With the signals still blocked, the selection is cleared so that the pick below is a
        // real change. Were entry 0 already current, setting index 0 would emit nothing and the
        // form's handler would not run.
        cb->setCurrentIndex(-1);
    }
    if (!list.entries.isEmpty()) cb->setCurrentIndex(list.selectIndex);
}

QString GetRegisterNumber(const QWidget& current_Form) {
    return registerNumberOfEntry(selectedEntry(current_Form, "cbRegno"));
}

QString GetRegisterType(const QWidget& current_Form, bool Get_From_Database, const QString& reg_Num) {
    if (Get_From_Database) return registerTypeFromDatabase(reg_Num);
    return registerNumberOfEntry(selectedEntry(current_Form, "cbRegisterType"));
}

QString GetRegisterName(const QWidget& current_Form, bool Get_From_Database, const QString& reg_Num) {
    if (Get_From_Database) return registerNameFromDatabase(reg_Num);
    const QLabel* label = control<QLabel>(current_Form, "lblRegisterName");
    return label ? label->text() : QString();
}

void LoadRegDetailsFrame(QWidget& current_Form) {
    FS_SUB_ARGS("LoadRegDetailsFrame", current_Form.objectName());
    const QString regno = GetRegisterNumber(current_Form);
    // Without a selection the database is not asked; an empty result from either branch blanks
    // both labels, so no earlier register's details stay on show.
    const auto details = regno.isEmpty() ? std::nullopt : registerDetails(regno);
    control<QLabel>(current_Form, "lblRegisterName")->setText(details ? details->name : QString());
    control<QLabel>(current_Form, "lblRegisterType")
        ->setText(details ? QString::number(details->regtype) : QString());
}

EditedRegister takeChosenRegister(QWidget& current_Form) {
    LoadRegDetailsFrame(current_Form);
    const QString regno = GetRegisterNumber(current_Form);
    // The type comes from the database rather than from the label just filled; text that is not a
    // number becomes 0.
    const EditedRegister chosen{regno, int16_t(GetRegisterType(current_Form, true, regno).toInt())};
    comms::TlCt.regno = chosen.regno;
    comms::TlCt.regtype = chosen.regtype;
    return chosen;
}

void SelectGridRow(platform::FlexGrid* grid, bool no_highlight) {
    // Rows() includes the heading, so 1 means that there is no data row to select.
    if (grid->Rows() <= 1) return;
    // Grid row 3 is model row 2. Row 0, the heading, is first raised to 1 and so selects model row
    // 0.
    const QModelIndex current = grid->model()->index(qMax(grid->Row(), 1) - 1, 0);
    grid->setCurrentIndex(current);
    grid->selectRow(current.row());
    grid->setHighLight(!no_highlight);
}

void UpdateCurrentPosn(QTableView* grid, bool mouse_Posn) {
    // indexAt expects viewport coordinates, so the global pointer position is mapped first; a
    // pointer outside the cells gives an invalid index.
    const QModelIndex index =
        mouse_Posn ? grid->indexAt(grid->viewport()->mapFromGlobal(QCursor::pos())) : grid->currentIndex();
    // Only the row is shifted for the heading: model row 4, column 2 is kept as 5 and 2. An
    // invalid index is kept as 0 and 0.
    gridCurrentRow = int16_t(index.isValid() ? index.row() + 1 : 0);
    gridCurrentCol = int16_t(index.isValid() ? index.column() : 0);
}

} // namespace registers
