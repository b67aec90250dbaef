/*
 * Drives the add and edit buttons of an editor form through start, save and cancel, calling the
 * form's hooks at each change and keeping the shared editState in step.
 */
#include "editors/common/gui/EditCycle.h"

#include "registers/EditState.h"

#include <QPushButton>

namespace editors {

// The shared state is read into found before setState overwrites it.
EditCycle::EditCycle(QList<Step> stepButtons, Hooks formHooks)
    : steps(std::move(stepButtons)), hooks(std::move(formHooks)), found(registers::editState) {
    setState(registers::editBrowsing);
}

EditCycle::~EditCycle() {
    release();
}

// Works once only, so the destructor cannot overwrite a state set by another form after an
// explicit release.
void EditCycle::release() {
    if (released) return;
    released = true;
    registers::editState = found;
}

void EditCycle::setState(int32_t state) {
    current = state;
    registers::editState = state;
}

void EditCycle::click(QPushButton* button) {
    for (const Step& step : steps) {
        if (step.button != button) continue;
        const QString caption = button->text();
        // Caption and state must agree, so a start caption does nothing while another step is
        // open.
        if (caption == step.startCaption && current == registers::editBrowsing) {
            setState(step.state);
            button->setText(step.saveCaption);
            if (hooks.begin) hooks.begin(step.state);
        } else if (caption == step.saveCaption && current == step.state) {
            // The save hook runs with the step still open; without a hook the save counts as
            // accepted.
            if (hooks.save && !hooks.save(step.state)) return; // refused: the add or edit stays open
            button->setText(step.startCaption);
            setState(registers::editBrowsing);
            if (hooks.saved) hooks.saved(step.state);
        }
        return;
    }
}

void EditCycle::cancel() {
    const int32_t previous = current;
    setState(registers::editBrowsing);
    for (const Step& step : steps)
        step.button->setText(step.startCaption);
    if (hooks.cancel) hooks.cancel(previous);
}

} // namespace editors
