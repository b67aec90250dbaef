/*
 * Moves an editor form's buttons between browsing, adding and changing, setting the captions, the
 * open step and the shared editState together. The constructor notes the editState it finds and
 * release() puts it back, so cycles that overlap must be released innermost first.
 */
#include "registers/QtEditCycle.h"

#include "registers/EditState.h"

#include <QPushButton>

namespace registers {

EditCycle::EditCycle(QPushButton* addButton, QPushButton* changeButton, QPushButton* cancelButton, Captions c)
    : add(addButton), change(changeButton), cancel(cancelButton), captions(std::move(c)), found(editState) {}

EditCycle::~EditCycle() {
    release();
}

void EditCycle::setState(int32_t state) {
    current = state;
    editState = state;
}

void EditCycle::release() {
    // The destructor calls this again after an explicit release; a second restore would overwrite
    // whatever editState another form has set since.
    if (released) return;
    released = true;
    editState = found;
}

void EditCycle::beginAdd() {
    if (add) add->setText(captions.saveAdd);
    cancel->setText(captions.cancelAdd);
    cancel->setEnabled(true);
    opened = Step::Adding;
    setState(editAdding);
}

void EditCycle::beginChange() {
    change->setText(captions.saveChange);
    cancel->setText(captions.cancelChange);
    opened = Step::Changing;
    setState(editEditing);
}

void EditCycle::endEdit() {
    if (add) add->setText(captions.add);
    change->setText(captions.change);
    cancel->setText(captions.cancel);
    cancel->setEnabled(true);
    opened = Step::Browsing;
    setState(editBrowsing);
}

} // namespace registers
