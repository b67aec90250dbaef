#pragma once

#include "registers/ModemConfig.h"
#include "registers/QtEditCycle.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace registers {

class RefusedMove;

// The modem setups editor "Modem Setup Utility": lists the stored setups, shows one, adds, changes and
// deletes them with two-step buttons, and programs a modem with the setup shown ("Program Modem").
class frModemConfig : public QDialog {
    Q_OBJECT
public:
    explicit frModemConfig(QWidget* parent = nullptr);
    ~frModemConfig() override;

    void Form_Load();
    void populate_cboModemConfigName();
    void cboModemConfigName_Click();
    void Primary2Text(const std::optional<ModemSetup>& rs);
    void clearFields();
    void SetNonButtonState(bool state);
    [[nodiscard]] bool SaveData(bool add); // false: the disk refused it, and the user was told
    void btAddSetup_Click();
    void btChangeDetails_Click();
    void btDeleteSetup_Click();
    void btCommand_Click();
    void Form_QueryUnload(bool& Cancel, int UnloadMode);

    bool usrCancel = false;

public slots:
    // Also run by name by HandleUnloadMode when pending edits are abandoned.
    void btCancel_Click();

public:
    void reject() override; // Escape is the Cancel button

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses the button that has the focus, else Program Modem; Escape the Cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void watchFocus();
    void gotDuzuz(QWidget* control);
    bool lostDuzuz(QWidget* control); // true: a refused name keeps the focus in its box
    bool txtModemConfigName_KeyPress(const QString& typed);
    void txtModemConfigName_Validate(bool& Cancel);
    [[nodiscard]] bool refuseName();
    ModemSetup setupShown() const;
    QString currentSetupName() const;

    QComboBox* cboModemConfigName;
    QLineEdit* txtModemConfigName;
    std::array<QRadioButton*, preambleCount> optPreamble;
    QCheckBox* chkWaitPreamble;
    std::array<QLineEdit*, 3> txtString;
    std::array<QCheckBox*, 3> chkWaitString;
    std::array<QRadioButton*, postambleCount> optPostamble;
    QComboBox* cboProfileNumber;
    QCheckBox* chkWaitPostamble;
    QComboBox* cboPortNumber;
    QComboBox* cboModemBaudRate;
    QComboBox* cboModemParity;
    QComboBox* cboModemDataBits;
    QComboBox* cboModemStopBits;
    QPushButton* btDeleteSetup;
    QPushButton* btAddSetup;
    QPushButton* btChangeDetails;
    QPushButton* btCancel;
    QPushButton* btCommand;
    QLabel* lblModemStatus;
    std::unique_ptr<EditCycle> cycle;

    bool programming = false; // a "Program Modem" run is going on: the form cannot close
    bool validating = false;
    RefusedMove* refusedMove = nullptr; // the name check's refusal keeps the focus and the click
    bool closingByCode = false;
};

} // namespace registers
