#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace runstate {
class ProgressForm;
}

namespace comms {

// The progress window of a register operation. It only shows the ProgressForm model; its Stop
// button is the stop request, and only the program closes it.
class frmTLProgress : public QDialog {
    Q_OBJECT
public:
    explicit frmTLProgress(runstate::ProgressForm& model, QWidget* parent = nullptr);
    ~frmTLProgress() override;

    // Creates the window for the program-wide model and takes the references the runs use.
    static frmTLProgress* install(QWidget* mainWindow);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    void centre();

    runstate::ProgressForm& model;
    QLabel* curCmd;
    QProgressBar* bar;
    QLabel* info;
    QLabel* led;
    QPushButton* stop;
    bool closingFromCode = false;
};

} // namespace comms
