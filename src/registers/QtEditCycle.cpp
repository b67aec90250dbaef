#include "registers/QtEditCycle.h"

#include "registers/EditState.h"

#include <QPushButton>

namespace registers {

EditCycle::EditCycle(QPushButton* addButton, QPushButton* changeButton, QPushButton* cancelButton, Captions c)
    : add(addButton), change(changeButton), cancel(cancelButton), captions(std::move(c)), found(editState) {}

EditCycle::~EditCycle() {
    release();
}

bool EditCycle::addSaves() const {
    return add && add->text() != captions.add;
}

bool EditCycle::changeSaves() const {
    return change->text() != captions.change;
}

EditCycle::Step EditCycle::cancelling() const {
    if (captions.cancelAdd == captions.cancel && captions.cancelChange == captions.cancel) {
        if (current == editAdding) return Step::Adding;
        if (current == editEditing) return Step::Changing;
        return Step::Browsing;
    }
    if (cancel->text() == captions.cancelAdd) return Step::Adding;
    if (cancel->text() == captions.cancelChange) return Step::Changing;
    return Step::Browsing;
}

void EditCycle::setState(int32_t state) {
    current = state;
    editState = state;
}

void EditCycle::release() {
    if (released) return;
    released = true;
    editState = found;
}

void EditCycle::beginAdd() {
    if (add) add->setText(captions.saveAdd);
    cancel->setText(captions.cancelAdd);
    cancel->setEnabled(true);
    setState(editAdding);
}

void EditCycle::beginChange() {
    change->setText(captions.saveChange);
    cancel->setText(captions.cancelChange);
    setState(editEditing);
}

void EditCycle::endEdit() {
    if (add) add->setText(captions.add);
    change->setText(captions.change);
    cancel->setText(captions.cancel);
    cancel->setEnabled(true);
    setState(editBrowsing);
}

} // namespace registers
