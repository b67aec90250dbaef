#pragma once

#include "platform/gui/FormDialog.h"
#include "registers/QtEditCycle.h"
#include "registers/RegisterSettings.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace registers {

class RefusedMove;

// "Register Communication Settings": the register list with each register's comms settings. Browses a
// register, adds and changes one with the two-step buttons of the edit cycle, deletes one with its data, and
// picks one for the operation that opened it (its caption `title`, its command button's `verb`; bRegSelectOk
// says a register was picked). Some procedures pick controls by the first letters of their names ("bt", "cb",
// "tb"), so the names are part of the form's behaviour.
class frCommSettings : public platform::FormDialog {
    Q_OBJECT
public:
    frCommSettings(QString title, QString verb, QWidget* parent = nullptr);

    void LoadFormDefaults();
    void populate_cbRegno();
    void populate_cbRegType();
    void readRegisterParams(const QString& regno);
    void SetNonButtonState(bool state, bool include_regtype);
    void SetNonLabelState(bool state);
    void DisableNonTcpThings(bool add_Ecr);
    void clearFields();
    void tbRegno_Validate(bool& Cancel);
    void opTransport_Click(int16_t Index);

    void btAddRegister_Click();
    void btChangeDetails_Click();
    void btDeleteRegister_Click();
    void btCommand_Click();
    void btROMVersion_Click();
    void cbRegno_Click();
    void btChangeSerialToTcp_Click();
    void cmdChangeRegType_Click();

    bool bRegSelectOk = false; // the command button closed the form with the comms record of a register
    bool usrCancel = false;
    bool regnoAlreadyDefined = false;
    QString ECRDeveloperName, ECRModel, ECRTavikBaseVersion, ECRDeveloperVersion, ECRBuildOptions,
        ECRSoftwareBuildDate;

public slots:
    // Also run by name by HandleUnloadMode when the user abandons pending edits on closing.
    void btCancel_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QString shownRegisterNumber() const; // the cbRegno entry up to its first blank
    QString shownRegisterType() const;   // the cbRegisterType entry up to its first blank
    int16_t selectedTransport() const;
    RegisterEntries entries() const;
    bool refuseNumber(const QString& typed); // the two messages of the number check; true when refused
    void showButtonsForRegister(bool on);
    void saveChangedDetails();  // the save of a change; a refused write leaves the change open
    void writeChangedDetails(); // the row of the save
    void endChange();           // the form back to browsing after the save

    QLabel* labelRegNo;
    QComboBox* cbRegno;
    QLineEdit* tbRegno;
    QLabel* lblRegType;
    QComboBox* cbRegisterType;
    QGroupBox* frTransportType;
    std::array<QRadioButton*, 3> opTransport{};
    std::array<QLabel*, 7> lblSerial{};
    std::array<QLabel*, 4> lblCommon{};
    std::array<QLabel*, 3> lblTcp{};
    QComboBox *cbPortNumber, *cbBaudRate, *cbCommsLog, *cbLogoWidth, *cbParity, *cbDataBits, *cbStopBits,
        *cbModemTimeout, *cbRetries;
    QLineEdit *tbModemNumber, *tbRegisterName, *tbNetworkName, *tbNetworkPassword;
    QCheckBox* chkModemHangup;
    QLabel* labelLocalIP;
    QPushButton *cmdChangeRegType, *btChangeSerialToTcp, *btDeleteRegister, *btAddRegister, *btChangeDetails,
        *btROMVersion, *btCancel, *btCommand;
    const QString title;
    const QString verb;
    bool checkingNumber = false;
    RefusedMove* refusedMove = nullptr; // the number check's refusal keeps the focus and the click
    std::unique_ptr<EditCycle> cycle;
};

} // namespace registers
