/*
 * Asks for the number and description of one PLU menu and hands them to the PluMenuHeader it was
 * built with. Whether it adds or edits is read from registers::editState at load, so the caller
 * must set that before showing the dialog. When adding, Ok runs the number test again; when
 * editing, the box is locked and the test lets it pass. A cancel sets only the flag, so the owner
 * must look at it before using the other two values.
 */
#include "editors/condiments/frmAddEditMenus.h"

#include "base/FailSafe.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "platform/gui/MaskedEdit.h"
#include "platform/gui/WindowPlace.h"
#include "registers/EditState.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {
// Text that is no number gives 0, so readsAsNumber is asked first wherever 0 must not pass for an
// entry.
double typedValue(const QLineEdit* box) {
    return box->text().trimmed().toDouble();
}
} // namespace

frmAddEditMenus::frmAddEditMenus(PluMenuHeader& owner, QWidget* parent)
    : editors::condiments::HeaderDialog(parent), owner(owner) {
    setObjectName(QStringLiteral("frmAddEditMenus"));
    MaskEdBoxMenu = numberBox("MaskEdBoxMenu", "Menu #", "The Menu Number.", 240);
    addTest(MaskEdBoxMenu, [this](bool& Cancel) { MaskEdBoxMenu_Validate(Cancel); });
    finishLayout("The Name of the PLU Menu.", 900);
    editors::chainTabOrder({MaskEdBoxMenu, txtDescription, btOk, btCancel});
}

void frmAddEditMenus::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    const bool adding = registers::editState == registers::editAdding;
    MaskEdBoxMenu->setEnabled(adding);
    setWindowTitle(adding ? QStringLiteral("Add PLU Menu") : QStringLiteral("Edit PLU Menu"));
    QLineEdit* first = adding ? static_cast<QLineEdit*>(MaskEdBoxMenu) : txtDescription;
    editors::focusIfShown(first);
    QMetaObject::invokeMethod(
        this, [first] { editors::focusIfShown(first); }, Qt::QueuedConnection);
}

void frmAddEditMenus::MaskEdBoxMenu_Validate(bool& Cancel) {
    FS_SUB("MaskEdBoxMenu_Validate");
    failedTest = false;
    // failedTest is already false here, so a locked number passes Ok whatever it holds.
    if (!MaskEdBoxMenu->isEnabled()) return;
    if (!editors::readsAsNumber(MaskEdBoxMenu->text())) {
        refuse(MaskEdBoxMenu, QString(), Cancel, true, true);
    } else if (const double number = typedValue(MaskEdBoxMenu); number < 1 || number > 50) {
        // Compared before rounding: 0.6 and 50.4 are refused although they would round to 1 and
        // 50, while 2.5 passes.
        refuse(MaskEdBoxMenu,
               QStringLiteral("Valid PLU Menu Numbers are between 1 and 50.  Please enter a valid number."),
               Cancel, true, true);
    }
}

bool frmAddEditMenus::okTests() {
    bool Cancel = false;
    MaskEdBoxMenu_Validate(Cancel);
    return !failedTest;
}

void frmAddEditMenus::writeResults() {
    // Rounded to the nearest whole number, a half to the even neighbour (2.5 gives 2, 3.5 gives 4).
    if (editors::readsAsNumber(MaskEdBoxMenu->text()))
        owner.MenuNumToAdd = int16_t(std::nearbyint(typedValue(MaskEdBoxMenu)));
    owner.MenuDescToAdd = txtDescription->text();
    owner.bAddEditPluMenuCancelled = false;
}

void frmAddEditMenus::writeCancelled() {
    owner.bAddEditPluMenuCancelled = true;
}
