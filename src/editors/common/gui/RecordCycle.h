#pragma once

#include "registers/QtEditCycle.h"

#include <QString>

#include <cstdint>
#include <functional>

class QPushButton;
class QWidget;

namespace platform {
class FormDialog;
} // namespace platform

// The edit cycle of a record editor (a grid of records beside the entries of the current one), over the
// two-step registers::EditCycle: the buttons' enabling in each state, the Enter and Esc roles, the grid
// locked while an add or edit is open, and the unload question. The form keeps what its own Part adds in the
// hooks.
//
//   browse   Add, Edit (with records), Delete (with records), Close; Esc presses Close (or Cancel when the
//            form has no Close button: Cancel then closes the form)
//   add/edit the step button reads "&Ok"; the other step button, Delete and Close disabled; Cancel enabled
//            and pressed by Esc; the grid disabled
// With editTakesDefault, Edit becomes the Enter button while an edit is open and Add again after a save;
// a cancelled edit leaves Edit the Enter button.
//
// A step button starts an add or edit while the cycle is browsing and saves the add or edit it opened
// (it then reads "&Ok"); the captions only show the step. The form's own work goes into hooks: begin
// (controls on, defaults, focus), save (checks and write; false keeps the add or edit open with its entries),
// saved (requery, select, focus) and cancel (reload the stored record). A save whose write the disk refuses
// is told (savedWhat) and keeps the add or edit open as a false does: the save hook writes in one
// statement or one transaction, so nothing of it was kept.
//
// Use: the form's button handlers call addClicked / editClicked / cancelClicked, its Form_QueryUnload
// calls queryUnload, and the form sets the browse state with browseButtons() after loading.
//
// A form of one record per register (no Add, no Delete) passes nullptr for them, and its register combo
// as the list that is locked while the edit is open.
namespace editors {

struct RecordButtons {
    QPushButton* add = nullptr; // nullptr: the form adds no records
    QPushButton* edit = nullptr;
    QPushButton* del = nullptr; // nullptr: the form deletes no records
    QPushButton* cancel = nullptr;
    QPushButton* close = nullptr; // nullptr: Cancel closes the form while browsing
};

struct RecordCycleOptions {
    bool editTakesDefault = false;
    bool asksBeforeClosing = true; // the pending-edits question (HandleUnloadMode)
    bool cancelFocusesGrid = true; // Cancel ends with the focus in the grid
    QString addCaption = QStringLiteral("&Add");
    QString editCaption = QStringLiteral("&Edit");
    QString okCaption = QStringLiteral("&Ok");
    // What a save writes, as the box names it when the disk refuses the save ("The auto key").
    QString savedWhat = QStringLiteral("The changes");
};

class RecordCycle {
public:
    struct Hooks {
        std::function<void(int32_t state)> begin;
        std::function<bool(int32_t state)> save;
        std::function<void(int32_t state)> saved;
        std::function<void(int32_t previous)> cancel;
    };

    RecordCycle(platform::FormDialog* form, QWidget* grid, RecordButtons buttons, RecordCycleOptions options,
                Hooks hooks, std::function<bool()> hasData);

    int32_t state() const { return cycle.state(); }
    bool isOpen() const { return cycle.openStep() != registers::EditCycle::Step::Browsing; } // an add or edit
    registers::EditCycle& edits() { return cycle; }

    void addClicked();
    void editClicked(); // nothing unless Edit is enabled
    void cancelClicked();
    void browseButtons(); // the browse state's buttons for the list as it now stands
    void queryUnload(bool& Cancel, int UnloadMode);

private:
    void step(int32_t state);
    [[nodiscard]] bool saves(int32_t state);
    void begin(int32_t state);
    void saved(int32_t state);
    void cancelled(int32_t previous);

    platform::FormDialog* form;
    QWidget* grid; // the list of records, or the register combo
    RecordButtons b;
    RecordCycleOptions options;
    Hooks formHooks;
    std::function<bool()> hasData;
    registers::EditCycle cycle;
};

} // namespace editors
