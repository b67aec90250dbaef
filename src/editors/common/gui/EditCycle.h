#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QPushButton;

// The two-step add and edit of the editor forms. A step button starts an add or edit when it shows its
// start caption ("&Add") and saves when it shows its save caption ("&Ok"); the caption decides, as the
// forms have always done. Cancel abandons what is open.
//
// Each form keeps its own state here (0 browsing, 1 editing, 2 adding) and every change is written to the
// shared editState as well, which the unload question reads. A form opened over another (the linked-EAN
// editor over the product editor) sets editState to 0; when it closes, its cycle puts back the value it
// found, so the form below does not lose its pending edit.
//
// The form's own work goes into hooks: begin (controls on, defaults, focus), save (checks and write;
// false keeps the add or edit open with its entries), saved (requery, select, focus) and cancel (reload
// the stored record).
namespace editors {

class EditCycle {
public:
    struct Step {
        QPushButton* button = nullptr;
        QString startCaption; // "&Add"
        QString saveCaption;  // "&Ok"
        int32_t state = 0;    // 2 adding, 1 editing
    };
    struct Hooks {
        std::function<void(int32_t state)> begin;
        std::function<bool(int32_t state)> save;
        std::function<void(int32_t state)> saved;
        std::function<void(int32_t previous)> cancel;
    };

    EditCycle(QList<Step> steps, Hooks hooks);
    ~EditCycle();
    EditCycle(const EditCycle&) = delete;
    EditCycle& operator=(const EditCycle&) = delete;

    int32_t state() const { return current; }
    void setState(int32_t state); // this form's state and the shared editState

    // The click of a step button: start or save by its caption; any other caption does nothing.
    void click(QPushButton* button);
    void cancel(); // browse again, captions back; the cancel hook gets the state that was open
    // The form closes: editState gets back the value found when the form opened (also on destruction).
    void release();

private:
    QList<Step> steps;
    Hooks hooks;
    int32_t current = 0;
    int32_t found; // editState when the form opened
    bool released = false;
};

} // namespace editors
