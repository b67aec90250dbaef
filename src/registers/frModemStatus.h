#pragma once

#include "registers/ModemStatus.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace registers {

// The modem status form: shown modally by a run for a register whose modem number is a number other
// than the one the modem is connected to. It dials once when it is first shown, leaves the outcome in
// the main window's modemResult and closes itself; its Hangup button gives the dial up. Only the
// program closes it. A run creates one form for each dial.
class frModemStatus : public QDialog, private ModemStatusView {
    Q_OBJECT
public:
    explicit frModemStatus(QWidget* parent = nullptr);
    ~frModemStatus() override;

    void Form_Load();
    void Form_Activate();
    void cmdFrModemHangup_Click();
    void Form_QueryUnload(bool& Cancel, int UnloadMode);

    void reject() override; // Escape closes nothing

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setInfo(const QString& text) override;
    void unload() override;
    TextSink statusLabel();

    QLabel* lblFrModemInfo;
    QLabel* lblFrModemStatus;
    QPushButton* cmdFrModemHangup;
    bool hangupAsked =
        false; // the hang-up is being confirmed or carried out: the button reads "Stopping . . ."
    bool activated = false; // one dial for each form
    bool unloading = false; // the form closes once, whoever asks first
};

} // namespace registers
