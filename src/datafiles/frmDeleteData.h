#pragma once

#include "platform/gui/FormDialog.h"

#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Delete Data": removes all products and departments at once, or one register with every row that
// belongs to it. Opened modally after the warning of the Delete Data Files command; it stays open for
// several deletions. An option carried out, or with nothing left to delete, stays disabled, and the
// selection falls back to "Don't Delete Any Data" after every deletion.
class frmDeleteData : public platform::FormDialog {
public:
    explicit frmDeleteData(QWidget* parent = nullptr);

    // Installs the form as the one the Delete Data Files command opens (over the active window).
    static void install();

    void cbRegno_Click();
    void btDelete_Click();
    void btCancel_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void DisplayNoDataMessage();
    void fillRegisterList();
    void selectNothing(); // "Don't Delete Any Data"

    QGroupBox* Frame2;
    QComboBox* cbRegno;
    QLabel* lblRegisterName;
    QLabel* lblRegisterType;
    QGroupBox* Frame5;
    QRadioButton* optDeleteData[3];
    QPushButton* btDelete;
    QPushButton* btCancel;
    QLabel* lblNoData;

    bool bFirstActivate = true;
    QString selectedRegno;
    int selectedRegtype = 0;
};
