/*
 * Drives the buttons, grid and focus of a record form around one open add or edit. A click goes
 * through step, which either opens the cycle and calls begin, or runs the save hook, ends the
 * cycle and calls saved; a cancel ends it and calls cancelled. These three settle the widgets
 * before they call the form's hook, so a hook can override what they set. The EditCycle member
 * holds the state they share.
 */
#include "editors/common/gui/RecordCycle.h"

#include "platform/gui/FormDialog.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/RefusedWrite.h"

#include <QPushButton>

namespace editors {

// The cycle member is declared last in the class, so b and options are already filled when its
// captions are read; cycleOptions has been moved from by then. Add, Delete and Close may be null,
// but Edit and Cancel are used unchecked.
RecordCycle::RecordCycle(platform::FormDialog* owner, QWidget* recordGrid, RecordButtons buttons,
                         RecordCycleOptions cycleOptions, Hooks hooks, std::function<bool()> anyData)
    : form(owner), grid(recordGrid), b(buttons), options(std::move(cycleOptions)),
      formHooks(std::move(hooks)), hasData(std::move(anyData)),
      cycle(b.add, b.edit, b.cancel,
            registers::EditCycle::Captions{options.addCaption, options.okCaption, options.editCaption,
                                           options.okCaption, b.cancel->text(), b.cancel->text(),
                                           b.cancel->text()}) {
    cycle.setState(registers::editBrowsing);
}

void RecordCycle::addClicked() {
    step(registers::editAdding);
}

void RecordCycle::editClicked() {
    if (!b.edit->isEnabled()) return;
    step(registers::editEditing);
}

// One click of a step button, by the step the cycle has open: start from browsing, or save the add or
// edit this button opened. A click of the other step button while one is open does nothing.
void RecordCycle::step(int32_t state) {
    const bool adding = state == registers::editAdding;
    const registers::EditCycle::Step open = cycle.openStep();
    if (open == registers::EditCycle::Step::Browsing) {
        // The open step and the state are tested separately: with no step open but a state other
        // than browsing, the click is ignored.
        if (cycle.state() != registers::editBrowsing) return;
        adding ? cycle.beginAdd() : cycle.beginChange();
        begin(state);
    } else if ((adding ? cycle.addSaves() : cycle.changeSaves()) && cycle.state() == state) {
        if (!saves(state)) return; // refused: the add or edit stays open
        cycle.endEdit();
        saved(state);
    }
}

bool RecordCycle::saves(int32_t state) {
    if (!formHooks.save) return true;
    // Stays false unless the hook itself returns true, so a hook that is left before it returns
    // counts as refused.
    bool accepted = false;
    return registers::savedOrTold(options.savedWhat, [&] { accepted = formHooks.save(state); }) && accepted;
}

void RecordCycle::cancelClicked() {
    // Read before endEdit, since the cancel hook is told which state was open.
    const int32_t previous = cycle.state();
    if (cycle.openStep() == registers::EditCycle::Step::Browsing) {
        if (!b.close) form->Unload(); // a form without Close: Cancel closes it while browsing
        return;
    }
    cycle.endEdit();
    cancelled(previous);
}

void RecordCycle::browseButtons() {
    const bool data = hasData();
    if (b.add) b.add->setEnabled(true);
    b.edit->setEnabled(data);
    if (b.del) b.del->setEnabled(data);
    if (b.close) {
        b.cancel->setEnabled(false);
        b.close->setEnabled(true);
        form->setCancelButton(b.close);
    } else {
        b.cancel->setEnabled(true);
        form->setCancelButton(b.cancel);
    }
}

void RecordCycle::begin(int32_t state) {
    const bool adding = state == registers::editAdding;
    if (!adding && options.editTakesDefault) form->setDefaultButton(b.edit);
    b.cancel->setEnabled(true);
    form->setCancelButton(b.cancel);
    if (QPushButton* other = adding ? b.edit : b.add) other->setEnabled(false);
    if (b.del) b.del->setEnabled(false);
    if (b.close) b.close->setEnabled(false);
    grid->setEnabled(false);
    if (formHooks.begin) formHooks.begin(state);
}

void RecordCycle::saved(int32_t state) {
    // The focus leaves the entries before they are disabled, where the save ends it anyway.
    QPushButton* step = state == registers::editAdding ? b.add : b.edit;
    if (step->isEnabled() && step->isVisible()) step->setFocus(Qt::OtherFocusReason);
    if (state == registers::editEditing && options.editTakesDefault) form->setDefaultButton(b.add);
    browseButtons();
    // Overrides browseButtons: after a save there is a record to edit or delete, whatever hasData
    // answers before the hook has run.
    b.edit->setEnabled(true);
    if (b.del) b.del->setEnabled(true);
    grid->setEnabled(true);
    if (formHooks.saved) formHooks.saved(state);
}

void RecordCycle::cancelled(int32_t previous) {
    grid->setEnabled(true); // also when the list is empty
    if (options.cancelFocusesGrid && grid->isVisible()) grid->setFocus(Qt::OtherFocusReason);
    browseButtons();
    if (formHooks.cancel) formHooks.cancel(previous);
}

void RecordCycle::queryUnload(bool& Cancel, int UnloadMode) {
    // The state is copied to the shared registers::editState before HandleUnloadMode runs. The
    // cycle is released only when the closing goes ahead, so a cancelled unload leaves the add or
    // edit open.
    registers::editState = cycle.state();
    if (options.asksBeforeClosing) registers::HandleUnloadMode(*form, Cancel, UnloadMode);
    if (!Cancel) cycle.release();
}

} // namespace editors
