// The department editor's entry checks: each entry's check as the focus leaves it, and ValidateEntries.
#include "base/FailSafe.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/departments/DepartmentStore.h"
#include "editors/departments/frmDepartments.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/QtFormHelpers.h"

#include <QCheckBox>

using editors::readsAsNumber;
using editors::refuseBox;
using editors::refuseEntry;

namespace {

// Text that does not parse gives 0, the same as a typed 0, so the group check asks readsAsNumber
// before it trusts this value.
double valueOf(const QLineEdit* box) {
    return box->text().trimmed().toDouble();
}

} // namespace

// Nothing is checked unless a record cycle is open. The tests run from form to range to use, so
// the table is asked only about a number from 1 to 99.
void frmDepartments::mebCode_Validate(bool& Cancel) {
    FS_SUB("mebCode_Validate");
    const QString typed = mebCode->text().trimmed();
    if (!cycle->isOpen()) return;
    f.bValidationFailed = false;
    if (f.bUserCancel) return;
    const QString range = QStringLiteral("Please enter a valid Department Number between 1 and 99.");
    // A whole number only: "7.6" reads as a number but would be stored as a key.
    const std::optional<int> number = editors::wholeNumber(typed);
    // This branch has to come first, because the later ones dereference the optional. "abc" stops
    // here, "100" goes on to the range message, and "12" reaches the lookup.
    if (!number) {
        refuseBox(
            mebCode,
            QStringLiteral("The Department Number cannot be blank or contain non-numeric characters.  ") +
                range,
            Cancel, f);
    } else if (*number < 1 || *number > 99) {
        refuseBox(mebCode, range, Cancel, f);
    } else if (editors::departments::departmentExists(*number)) {
        refuseBox(mebCode, QStringLiteral("Department Number ") + typed + QStringLiteral(" already exists."),
                  Cancel, f);
    }
}

void frmDepartments::txtDesc_Validate(bool& Cancel) {
    FS_SUB("txtDesc_Validate");
    f.bValidationFailed = false;
    if (f.bUserCancel || !txtDesc->text().isEmpty()) return;
    refuseEntry(QStringLiteral("The Department Description cannot be left blank. ") +
                QStringLiteral("Please enter a Description up to 16 characters."));
    // refuseEntry is given neither Cancel nor f, unlike refuseBox, so both are set by hand. Cancel
    // answers the caller that handles the focus; the flag is what ValidateEntries reads, since it
    // ignores Cancel.
    Cancel = true;
    f.bValidationFailed = true;
}

// Group 10 and group 0 both mean a Minus department and both end as "0" with Minus ticked. A typed
// 10 is rewritten to 0 by the first block, then accepted by the zero case of the second. A typed 5
// unticks Minus and passes.
void frmDepartments::mebGroup_Validate(bool& Cancel) {
    FS_SUB("mebGroup_Validate");
    f.bValidationFailed = false;
    if (!f.bUserCancel) {
        const QString entry = mebGroup->text();
        const bool number = readsAsNumber(entry);
        // The box only, never the Minus box's own click rule.
        if (number && valueOf(mebGroup) == 10) {
            // If chkMinus_Click ran on these changes, removing the tick would write 1 into the
            // group and a typed 5 would be lost.
            chkMinus->setChecked(true);
            mebGroup->setText(QStringLiteral("0"));
        } else if (number && valueOf(mebGroup) != 0) {
            chkMinus->setChecked(false);
        }
        // The value is read from the box again from here on, since the block above may have
        // replaced 10 with 0. The earlier number result still holds, because "0" is a number too.
        if (!number) {
            refuseBox(
                mebGroup,
                QStringLiteral("The Department Group cannot be left blank.  ") +
                    QStringLiteral("Valid Department Groups for Standard ECR's are between 1 and 10.  ") +
                    QStringLiteral("Availability of Groups 11 to 18 depend on ECR initialisation."),
                Cancel, f);
        } else if (valueOf(mebGroup) < 1 || valueOf(mebGroup) > 18) {
            // A stored group outside the range that the box still shows is kept.
            if (valueOf(mebGroup) == 0)
                chkMinus->setChecked(true);
            else if (!editors::showsStoredText(mebGroup))
                refuseBox(mebGroup, QStringLiteral("Please enter a valid Department Group between 1 and 18."),
                          Cancel, f);
        }
    }
    // The cancel mark is cleared here whether or not it made this check skip its work. The code
    // and description checks read it and leave it as it is.
    f.bUserCancel = false;
}

void frmDepartments::mebPromoGroup_Validate(bool& Cancel) {
    FS_SUB("mebPromoGroup_Validate");
    // Cleared before the shared rule runs, so that a refusal left by another entry is not taken
    // for this one's.
    f.bValidationFailed = false;
    editors::checkPromoGroup(mebPromoGroup, Cancel, f);
}

void frmDepartments::mebPointsX_Validate(bool& Cancel) {
    FS_SUB("mebPointsX_Validate");
    f.bValidationFailed = false;
    editors::checkPointsMultiplier(mebPointsX, Cancel, f);
}

void frmDepartments::mebHalo_Validate(bool& Cancel) {
    FS_SUB("mebHalo_Validate");
    (void)editors::refuseUnlessNumber(mebHalo, Cancel, f);
}

void frmDepartments::mebPrice_Validate(bool& Cancel) {
    FS_SUB("mebPrice_Validate");
    (void)editors::refuseUnlessNumber(mebPrice, Cancel, f);
}

// Builds an ordered list of steps and hands it to runChecks. Each step reports whether its entry
// passed and names the box it belongs to, so the order of the list is the order of the checks.
void frmDepartments::ValidateEntries(bool edit) {
    FS_SUB_ARGS("ValidateEntries", QStringLiteral("(edit=%1)").arg(edit ? "True" : "False"));
    bool ignored = false; // the handlers' own Cancel is not looked at here
    const auto step = [&](void (frmDepartments::*check)(bool&), QWidget* box) {
        // The member pointer is captured by value because the parameter is gone once step returns.
        // The variable ignored may be held by reference, as it lives until runChecks has returned.
        return editors::CheckStep{[this, check, &ignored] {
                                      (this->*check)(ignored);
                                      return !f.bValidationFailed;
                                  },
                                  box};
    };
    QList<editors::CheckStep> steps;
    // The code is checked for a new department only. On an edit the department's own number is
    // already in the table, and the check would refuse it as a duplicate.
    if (!edit) steps << step(&frmDepartments::mebCode_Validate, mebCode);
    steps << step(&frmDepartments::txtDesc_Validate, txtDesc);
    // A blank display description takes the description's text. The step cannot fail, so it has no
    // box, and it stands after the description's own check.
    steps << editors::CheckStep{[this] {
                                    if (txtDispDesc->text().isEmpty())
                                        registers::fillBox(txtDispDesc, txtDesc->text());
                                    return true;
                                },
                                nullptr};
    steps << step(&frmDepartments::mebGroup_Validate, mebGroup)
          << step(&frmDepartments::mebPromoGroup_Validate, mebPromoGroup)
          << step(&frmDepartments::mebPointsX_Validate, mebPointsX);
    // Price and HALO are judged by the rule's return value. Their handlers drop that value and do
    // not clear bValidationFailed themselves, so the flag is not used for these two steps.
    steps << editors::CheckStep{[this, &ignored] {
                                    return editors::refuseUnlessNumber(mebPrice, ignored, f);
                                },
                                mebPrice}
          << editors::CheckStep{[this, &ignored] { return editors::refuseUnlessNumber(mebHalo, ignored, f); },
                                mebHalo};
    (void)editors::runChecks(steps);
}
