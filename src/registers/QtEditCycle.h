#pragma once

#include <QString>

class QPushButton;

// The two-step buttons of an editor form: Add and Change enter their state on the first click and save
// on the second, and Cancel's caption names what it cancels. Each handler decides from its own button's
// caption; the cycle keeps the captions and the shared editState in step.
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

    EditCycle(QPushButton* add, QPushButton* change, QPushButton* cancel, Captions captions);

    bool addSaves() const;    // the Add button's next click saves
    bool changeSaves() const; // the Change button's next click saves
    Step cancelling() const;  // what the Cancel button's caption cancels

    void beginAdd();    // Add reads as its save, Cancel as "Cancel Add", editState 2
    void beginChange(); // Change reads as its save, Cancel as "Cancel Change", editState 1
    void endEdit();     // the captions of browsing, editState 0

private:
    QPushButton* add;
    QPushButton* change;
    QPushButton* cancel;
    Captions captions;
};

} // namespace registers
