// The department editor's row mapping: one department row of tblDepartments to the entries and back.
#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/FieldRules.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/FormControls.h"
#include "editors/common/gui/RecordBinding.h"
#include "editors/departments/DepartmentStore.h"
#include "editors/departments/frmDepartments.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/DropDownCombo.h"
#include "platform/gui/MaskedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

using editors::Binding;
using editors::Rule;
using editors::SaveOutcome;

namespace {
// The position of "Open & Preset" in the list that fillFixedLists gives cboDeptEntryType, counted
// from 0.
constexpr int kOpenAndPreset = 3;
constexpr int kLightCyan = 10;
} // namespace

// Ties each column to its control, a conversion rule and the value for a new department. The one
// table serves load, write and setDefaults, so a column added here is covered in both directions.
// DeptNum is left out on purpose: as the key it is handled by hand in Primary2Right and
// Primary2Db.
void frmDepartments::buildBinding() {
    const QList<platform::dao::FieldInfo> fields =
        database::dbWorking.tableDef(QStringLiteral("tblDepartments")).Fields();
    binding = std::make_unique<editors::RecordBinding>(fields);
    editors::RecordBinding& b = *binding;
    const auto number = [&](const char* column, QWidget* box, const char* newValue) {
        b.add(Binding{QString::fromLatin1(column), Rule::NumberText, {box}, QString::fromLatin1(newValue)});
    };
    const auto position = [&](const char* column, QWidget* combo, const QVariant& newValue) {
        b.add(Binding{QString::fromLatin1(column), Rule::ListPosition, {combo}, newValue, 0});
    };
    const auto flag = [&](const char* column, QWidget* box, bool newValue) {
        b.add(Binding{QString::fromLatin1(column), Rule::Flag, {box}, newValue});
    };

    // The code and descriptions have no new value here: SetEntryDefaults empties them only for an add.
    b.add(Binding{QStringLiteral("DEPTDescription"), Rule::Text, {txtDesc}, QVariant()});
    b.add(Binding{QStringLiteral("DEPTDispDesc"), Rule::Text, {txtDispDesc}, QVariant()});
    // Group 1 and an unticked Minus belong together as the new values, because a group of 0 goes
    // with a ticked Minus.
    number("Group", mebGroup, "1");
    flag("Discount", chkMinus, false);
    number("Price", mebPrice, "0");
    b.add(Binding{QStringLiteral("KeyAttribute"), Rule::KeyColour, {cboKeyAttribute}, kLightCyan});
    number("Halo", mebHalo, "17");
    number("PromoGroup", mebPromoGroup, "0");
    b.add(Binding{QStringLiteral("PointsX"), Rule::PaddedText, {mebPointsX}, QStringLiteral("0"), 3});
    QList<QWidget*> tax;
    for (QCheckBox* c : chkTaxable)
        tax << c;
    // Six boxes share this one column, and their order in the list tells them apart. Reordering
    // them would attach stored tax settings to the wrong boxes.
    b.add(Binding{QStringLiteral("ProgramTax"), Rule::Bits, tax, 0});
    position("ProgramSICS", cboSICS, 0);
    position("CommissionNo", cboCommissionGroup, QVariant()); // a new department keeps the group shown
    position("ProgramAmountEntry", cboDeptEntryType, kOpenAndPreset);
    position("ProgramItemVP", cboItemVP, 0);
    position("ProgramReceiptType", cboReceiptType, 0);
    position("TareTableScaleEntry", cboScale, 0);
    position("TareTableTareNo", cboTareTableNo, 0);
    position("KP1", cboKP[1], 0);
    position("KP2", cboKP[2], 0);
    flag("ProgramPrintOnClerkReport", chkPrintOnClkReport, false);
    flag("PS2PrintOnReceipt", chkPrintOnReceipt, true);
    flag("GamingAllowAccrue", chkAllowAccrue, false);
    flag("GamingAllowRedeem", chkAllowRedeem, false);
    flag("GamingUseMultiplier", chkUsePointsMultiplier, false);

    // The descriptions keep to their columns, so a save never meets a text longer than the column.
    for (const platform::dao::FieldInfo& field : fields) {
        // A column without a positive size is skipped, since a maximum length of 0 would stop all
        // typing in the box.
        if (field.size <= 0 || field.type != platform::dao::dbText) continue;
        const auto is = [&field](const char* column) {
            return field.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
        };
        QLineEdit* box = is("DEPTDescription") ? txtDesc : is("DEPTDispDesc") ? txtDispDesc : nullptr;
        if (!box) continue;
        box->setMaxLength(field.size);
        box->setCursorPosition(0); // a new limit leaves the caret, and the view, at the end of the text
    }
}

void frmDepartments::reportGone(const QString& number) {
    editors::reportGone(QStringLiteral("The department ") + number, windowTitle());
}

// Shows the department of the list's current row. The list supplies only the number, from its
// column 0; the entries are read afresh from the table, so changes made by another program are
// seen.
void frmDepartments::Primary2Right() {
    FS_SUB("Primary2Right");
    if (!database::AnyData(
            database::dbWorking.OpenRecordset(QStringLiteral("SELECT 1 FROM tblDepartments LIMIT 1")))) {
        SetEntryDefaults(false);
        return;
    }
    const QString number = vsFgDept->TextMatrix(vsFgDept->Row(), 0);
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblDepartments WHERE DeptNum = ?"), {number});
    if (!database::AnyData(rs)) {
        // Deleted by another program: say so and show the list as it now stands.
        if (lostRow) return;
        // Reading the list again may select a row and come back into this method. While the mark
        // is set, a second missing row returns quietly instead of reporting and rereading without
        // end. It is cleared afterwards, so a later loss is reported again.
        lostRow = true;
        reportGone(number);
        readListAgain();
        lostRow = false;
        return;
    }
    mebCode->setText(editors::numberText(rs.value(QStringLiteral("DeptNum"))));
    binding->load(rs);
    rs.Close();
}

// Saves the entries as a new row or over an existing one. The list on the left is changed only
// after the store succeeded, so a Gone or Refused result leaves it as it was.
SaveOutcome frmDepartments::Primary2Db(bool add, int dept_Num) {
    FS_FUNC_ARGS("Primary2Db",
                 QStringLiteral("(add=%1, dept_Num=%2)").arg(add ? "True" : "False").arg(dept_Num));
    const QString typed = mebCode->text().trimmed();
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblDepartments WHERE DeptNum = ?"), {dept_Num});
    if (add) {
        rs.AddNew();
        rs.setValue(QStringLiteral("DeptNum"), dept_Num);
    } else {
        // The row may have been deleted since it was shown. This is found before anything is
        // written, and the caller learns of it from the result.
        if (!database::AnyData(rs)) return SaveOutcome::Gone;
        rs.Edit();
    }
    binding->write(rs);
    // Must follow the binding's write, which would otherwise put its own value back. A HALO that
    // is not a number is stored as 0, not as the 17 of a new department.
    if (!editors::readsAsNumber(mebHalo->text())) rs.setValue(QStringLiteral("Halo"), 0);
    // Taken from the binding so that the list shows the group as it is saved, not the raw text of
    // the box.
    const QVariant group = binding->valueFor(QStringLiteral("Group"));
    const auto refused = [&] {
        // Lets pending repaints finish before the message box takes over.
        QApplication::processEvents();
        platform::prompter().msgBox(
            QStringLiteral("Something funny happened there.  The Department you tried to enter [") + typed +
                QStringLiteral("], already exists in the database."),
            platform::vbOKOnly + platform::vbExclamation, QStringLiteral("Error Adding Department"));
    };
    // The number is looked up again although mebCode_Validate already did so. Another program may
    // have added it in the meantime.
    if (editors::storeUnlessKeyTaken(rs, CodesExist(typed, add), refused,
                                     QStringLiteral("The department ") + QString::number(dept_Num)) ==
        SaveOutcome::Refused)
        return SaveOutcome::Refused;
    if (add) {
        vsFgDept->AddItem({QString::number(dept_Num), txtDesc->text(), editors::numberText(group)});
    } else {
        // Relies on the current row still being the department that was edited. Column 0 stays as
        // it is, since an edit does not change the number.
        vsFgDept->setTextMatrix(vsFgDept->Row(), 1, txtDesc->text());
        vsFgDept->setTextMatrix(vsFgDept->Row(), 2, editors::numberText(group));
    }
    return SaveOutcome::Saved;
}

// On an edit the answer is false without a lookup, because the department's own row would count as
// a duplicate. Text that is not a whole number also gives false.
bool frmDepartments::CodesExist(const QString& nDept, bool doing_add) {
    FS_FUNC_ARGS("CodesExist",
                 QStringLiteral("(nDept=%1, doing_add=%2)").arg(nDept, doing_add ? "True" : "False"));
    if (!doing_add) return false;
    const std::optional<int> number = editors::wholeNumber(nDept);
    return number && editors::departments::departmentExists(*number);
}

// The binding supplies the rest in both cases, such as group 1, price 0 and HALO 17 with Minus
// off.
void frmDepartments::SetEntryDefaults(bool is_add) {
    FS_SUB_ARGS("SetEntryDefaults", QStringLiteral("(is_add=%1)").arg(is_add ? "True" : "False"));
    if (is_add) {
        mebCode->setText(QString());
        txtDesc->setText(QString());
        txtDispDesc->setText(QString());
    }
    binding->setDefaults();
}

// The other half of the rule in mebGroup_Validate: ticking Minus sets the group to 0, and removing
// the tick gives 1, the lowest ordinary group.
void frmDepartments::chkMinus_Click() {
    FS_SUB("chkMinus_Click");
    if (chkMinus->isChecked()) {
        mebGroup->setText(QStringLiteral("0"));
        return;
    }
    mebGroup->setText(QStringLiteral("1"));
    editors::focusIfShown(mebGroup);
    // With the 1 selected, the next digit typed replaces it instead of being added to it.
    mebGroup->selectAll();
}
