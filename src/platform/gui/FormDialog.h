#pragma once

#include <QDialog>

class QKeyEvent;
class QPushButton;

// A form as the forms of this program behave: loaded when first shown, told of every activation, asked
// before it closes by any way (close box, Unload), with one default button that Enter presses and one
// cancel button that Esc presses while it is enabled; without a cancel button Esc does nothing.
//
// A form derives from FormDialog, builds its controls in its constructor and does its set-up in
// Form_Load, which runs once, just before the form is first shown (so members set by the opener after
// construction are there). The launcher shows it modally with exec().
namespace platform {

// Form layouts are given in twips, 15 to the pixel on the screens the forms were laid out for.
constexpr int twips(int t) {
    return (t + 7) / 15;
}
void placeTwips(QWidget* w, int left, int top, int width, int height);
// The Tab key runs through the controls in the order given.
void chainTabOrder(const QList<QWidget*>& order);

// The keys of a form's window: Esc presses the cancel button while it is enabled and shown, and nothing
// else; Enter presses the button that has the focus, else the default button. Either button may be
// none. True when the key was Esc or Enter: the window takes them, whether they pressed a button or not.
bool pressFormKey(QKeyEvent* event, QWidget* window, QPushButton* byDefault, QPushButton* cancel);

class FormDialog : public QDialog {
public:
    enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1 };

    explicit FormDialog(QWidget* parent = nullptr);

    void setCancelButton(QPushButton* button); // nullptr: Esc presses nothing
    QPushButton* cancelButton() const { return cancel; }
    void setDefaultButton(QPushButton* button); // the one button Enter presses
    QPushButton* defaultButton() const { return byDefault; }

    void Unload(); // closes the form through Form_QueryUnload
    bool isLoaded() const { return loaded; }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Setting Cancel keeps the form open.
    virtual void Form_QueryUnload(bool& Cancel, int UnloadMode) {
        Q_UNUSED(Cancel);
        Q_UNUSED(UnloadMode);
    }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    QPushButton* cancel = nullptr;
    QPushButton* byDefault = nullptr;
    bool loaded = false;
    int pendingMode = vbFormControlMenu;
};

} // namespace platform
