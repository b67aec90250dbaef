#pragma once

#include "platform/gui/FormDialog.h"
#include "registers/RegisterContext.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Change ECR to SmartCard Type": changes the register picked in cbRegno to its model's smart-card
// type in the working database. Opened modally (exec()) by the main window's menu command.
class frmChangeType : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmChangeType(QWidget* parent = nullptr);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void cbRegno_Click();
    void cmdConvert_Click();
    void cmdExit_Click();
    void enableButtons(bool on);

    bool bFirstActivation = true;
    // The register to convert: the one chosen in cbRegno, or the editors' last until then.
    registers::EditedRegister current = registers::editorsLastRegister();
    QLabel* lblRegisterNumber;
    QComboBox* cbRegno;
    QLabel* lblRegisterType;
    QLabel* lblRegisterName;
    QLineEdit* txtNewType;
    QPushButton* cmdConvert;
    QLabel* lblInfo;
    QPushButton* cmdExit;
};
