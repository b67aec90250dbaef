#pragma once

#include <QString>

#include <cstdint>

class QPushButton;

// The two-step buttons of an editor form: Add and Change enter their state on the first click and save
// on the second, and Cancel's caption names what it cancels. Each handler decides by the step the cycle
// has open (browsing, adding or changing), never by a caption; the cycle keeps the captions and the
// shared editState in step with it.
//
// Each form keeps its own state here as well (0 browsing, 1 editing, 2 adding), written through to the
// shared editState. A form opened over another (the linked-EAN editor over the product editor) sets
// editState to 0; release() (at close, and on destruction) puts back the value found when the cycle
// was made, so the form below does not lose its pending edit.
namespace registers {

class EditCycle {
public:
    struct Captions {
        QString add, saveAdd;       // "Add New Setup" / "Save New Setup"
        QString change, saveChange; // "Change Details" / "Save Details"
        QString cancel = QStringLiteral("Cancel");
        QString cancelAdd = QStringLiteral("Cancel Add");
        QString cancelChange = QStringLiteral("Cancel Change");
    };
    enum class Step { Browsing, Adding, Changing };

    // `add` may be nullptr on a form that adds nothing.
    EditCycle(QPushButton* add, QPushButton* change, QPushButton* cancel, Captions captions);
    ~EditCycle();
    EditCycle(const EditCycle&) = delete;
    EditCycle& operator=(const EditCycle&) = delete;

    bool addSaves() const { return opened == Step::Adding; }      // the Add button's next click saves
    bool changeSaves() const { return opened == Step::Changing; } // the Change button's next click saves
    Step openStep() const { return opened; }                      // what the Cancel button cancels

    void beginAdd();    // adding: Add reads as its save, Cancel as "Cancel Add", editState 2
    void beginChange(); // changing: Change reads as its save, Cancel as "Cancel Change", editState 1
    void endEdit();     // browsing: the captions of browsing, editState 0

    // The form's state number, which a form may mark (the register settings' type change) without
    // opening or closing a step.
    int32_t state() const { return current; }
    void setState(int32_t state); // this form's state and the shared editState
    void release();               // editState back to the value found; once

private:
    QPushButton* add;
    QPushButton* change;
    QPushButton* cancel;
    Captions captions;
    Step opened = Step::Browsing;
    int32_t current = 0;
    int32_t found;
    bool released = false;
};

} // namespace registers
