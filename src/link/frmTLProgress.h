#pragma once

#include "platform/gui/FormDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace runstate {
class ProgressForm;
}

namespace comms {

// The progress window of a register operation. It only shows the ProgressForm model; its Stop
// button is the stop request, and only the program closes it: neither Esc nor the close box hides it.
class frmTLProgress : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmTLProgress(runstate::ProgressForm& model, QWidget* parent = nullptr);
    ~frmTLProgress() override;

    // Creates the window for the program-wide model and takes the references the runs use.
    static frmTLProgress* install(QWidget* mainWindow);

protected:
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    void refresh();
    void centre();

    runstate::ProgressForm& model;
    QLabel* curCmd;
    QProgressBar* bar;
    QLabel* info;
    QLabel* led;
    QPushButton* stop;
};

} // namespace comms
