#pragma once

#include "platform/gui/FormDialog.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class MaskedEdit;
}
namespace editors {
class EntryFocus;
}

// The small dialog that asks for the header of a slot block (a condiment table, a PLU menu): a number box,
// the dialog's own further boxes, a description, Ok and Cancel. Adding or editing is fixed at load by
// editState (2 adding). Nothing is written to the database here: the dialog tests what was typed and
// hands it back to its editor, whose members it writes.
//
// The boxes are painted yellow with their text selected while they have the focus and white after; a
// box's test runs when the focus leaves it for another box (Ok and Cancel run none). The close box counts
// as Cancel.
namespace editors::condiments {

class HeaderDialog : public platform::FormDialog {
public:
    QLineEdit* txtDescription = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;

    void btOk_Click();
    void btCancel_Click();

protected:
    explicit HeaderDialog(QWidget* parent);

    // A number box with the label above it: no input mask, at most 64 characters, display format "0".
    platform::MaskedEdit* numberBox(const char* name, const char* caption, const char* tip, int top);
    // The description box and the two buttons below the boxes; then the focus handling is installed.
    void finishLayout(const char* descriptionTip, int top);
    // Registers a box's test with the focus handling (it runs when the focus leaves the box).
    void addTest(QLineEdit* box, std::function<void(bool& Cancel)> test);

    // A refused number: the message (when there is one) in an "Entry Error" box, then the box gets the
    // focus when it is enabled, its whole text selected, the failed-test mark raised, a beep when asked.
    void refuse(QLineEdit* box, const QString& message, bool& Cancel, bool focus, bool beep);

    // What Ok runs: false keeps the dialog open.
    virtual bool okTests() = 0;
    virtual void writeResults() = 0;
    virtual void writeCancelled() = 0;

    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

    bool failedTest = false; // cleared at the start of each test, raised by a refusal

private:
    editors::EntryFocus* focus = nullptr;
    bool closing = false;
    const bool userCancel = false; // no Cancel here reloads stored values: the colouring always runs
};

} // namespace editors::condiments
