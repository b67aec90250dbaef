#pragma once

#include "editors/common/gui/EntryChecks.h"
#include "platform/dao/Dao.h"
#include "platform/gui/FormDialog.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace editors {
class EntryFocus;
class RecordBinding;
class RecordCycle;
} // namespace editors

// The editor of one register's TCP/IP interface settings: the network, T-Log, modem and ISP, e-mail and
// gaming or loyalty server settings of its tblTcpConfig row, with their entry checks. It edits the row
// that retrieval wrote and neither adds nor deletes rows; what it saves goes to the register with the
// next Send. Shown modally by the main window with nothing set beforehand.
//
// Split by theme: frmTcpConfig.cpp the form's life and edit cycle, frmTcpConfigLayout.cpp the controls,
// frmTcpConfigRecord.cpp the row and the gaming interface, frmTcpConfigChecks.cpp the entry checks.
class frmTcpConfig : public platform::FormDialog {
    Q_OBJECT
public:
    explicit frmTcpConfig(QWidget* parent = nullptr);
    ~frmTcpConfig() override;

    void cbRegno_Click();
    void btEdit_Click();
    Q_INVOKABLE void btCancel_Click(); // also run by name by the unload question
    void btClose_Click();
    void cmdEditTransactionID_Click();
    void cboGamingInterface_Click();

    // The row.
    void Primary2Text(platform::dao::Recordset& rs);
    void Primary2Db(platform::dao::Recordset& rs);
    void writeRow(platform::dao::Recordset& rs, const QString& regno);
    void ResetDataBoxes();
    void ChangeControlState(bool state, const QColor& back_colour);

    // Points scaling and the gaming interface.
    void SetEntryDivisor();
    QString dispNum(int64_t Num) const;
    void RefreshLevelBoxes();
    void ChangeStateComputaGameThings(bool state);

    // Entry checks.
    bool HandleNumericEntryValidate(QLineEdit* my_Control, int64_t high_Num, int decimals,
                                    const QString& who_am_I);
    bool HandleInputValidate(QLineEdit* my_Control);
    int HandleTransIdValidate();
    void InitTransIdThings();
    void ChangeStateTransIdThings(bool state);
    void SetDuzuzOn(QLineEdit* my_Control);
    void ValidateEntries();

    const editors::EditorFlags& flags() const { return f; }
    int16_t pointsDecimals = 0;
    int32_t pointsDivisor = 1;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;

private:
    // Layout.
    struct Field; // a caption and its text box or list, in a row of a page
    struct Check; // a check box of a page
    void buildControls();
    QLabel* caption(QWidget* parent, const char* text);
    void addFields(QWidget* parent, QGridLayout* grid, int column, std::initializer_list<Field> fields);
    QList<QCheckBox*> addChecks(QWidget* parent, std::initializer_list<Check> checks);
    QWidget* buildTcpPage();
    QWidget* buildModemPage();
    QWidget* buildEmailPage();
    QWidget* buildServerPage();
    QWidget* buildAccruePage();
    QWidget* buildRedeemPage();
    QWidget* buildMiscPage();
    void buildFocusTables();
    void setTabOrder();
    void fillLists();

    // Record.
    void buildBinding();
    void showNoData();
    void rescalePoints();
    void cboGamingPointsTab_LostDuzuz();
    bool hasRow() const;

    // Checks.
    struct RateCheck {
        QLineEdit* box;
        QString title;
        bool selectOnRefusal; // on leaving the box
    };
    // The rates and the addresses with their message titles and texts, in the order the accept checks them.
    QList<RateCheck> rateChecks() const;
    QList<QPair<QLineEdit*, QString>> addressChecks() const;
    bool acceptTransIds();
    void rateValidate(QLineEdit* box, const QString& who_am_I, bool selectOnRefusal, bool& Cancel);
    void levelValidate(QLineEdit* box, bool& Cancel);
    void addressValidate(QLineEdit* box, const QString& message, bool& Cancel);
    void txtISPPhoneNumber_Validate(bool& Cancel);
    bool storableEntries();

    // Edit cycle.
    void beginEdit();
    bool acceptEdit();
    void afterSave();
    void afterCancel();
    void SSTabTcp_GotDuzuz(int page);

    editors::EditorFlags f;
    bool bFirstActivation = false;
    platform::dao::Recordset rsTcpConfig;
    QLocale locale; // one locale for every number shown and typed
    int labelCount = 0;
    std::unique_ptr<editors::RecordBinding> binding;
    std::unique_ptr<editors::RecordCycle> cycle;
    editors::EntryFocus* focus = nullptr;

public:
    // Controls, by the names the settings editor uses.
    QGroupBox* Frame1 = nullptr;
    QLabel* lblRegisterNumber = nullptr;
    QComboBox* cbRegno = nullptr;
    QLabel* lblRegisterType = nullptr;
    QLabel* lblRegisterName = nullptr;
    QLabel* lblNoData = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btClose = nullptr;
    QTabWidget* SSTabTcp = nullptr;
    QTabWidget* SSTabGaming = nullptr;

    QLineEdit* txtGatewayAddress = nullptr;
    QLineEdit* txtDNSServerAddress = nullptr;
    QGroupBox* fraTLog = nullptr;
    QLineEdit* txtTLogServerAddress = nullptr;
    QCheckBox* chkTLogSendingEnabled = nullptr;

    QComboBox* cboModemBaudRate = nullptr;
    QComboBox* cboModemRetries = nullptr;
    QComboBox* cboModemTimeout = nullptr;
    QComboBox* cboModemHoldoff = nullptr;
    QComboBox* cboConnectUsing = nullptr;
    QLineEdit* txtISPPhoneNumber = nullptr;
    QLineEdit* txtISPUserName = nullptr;
    QLineEdit* txtISPPassword = nullptr;

    QLineEdit* txtSMTPServer = nullptr;
    QLineEdit* txtEmailRecipient = nullptr;

    QComboBox* cboGamingInterface = nullptr;
    QLineEdit* txtGamingSystemID = nullptr;
    QLineEdit* txtGamingServerPort = nullptr;
    QLineEdit* txtGamingServerAddress = nullptr;
    QLineEdit* txtGamingRegisterName = nullptr;
    QComboBox* cboMCRTrack = nullptr;
    QComboBox* cboGamingPointsTab = nullptr;
    QGroupBox* fraTransactionIDs = nullptr;
    QPushButton* cmdEditTransactionID = nullptr;
    bool transIdsUnlocked = false; // the ID boxes are open and the button reads "OK"
    QLabel* lblTransIdLow = nullptr;
    QLabel* lbltransIdHigh = nullptr;
    QLabel* lblTransIdCurrent = nullptr;
    QLineEdit* txtGamingTransIdLow = nullptr;
    QLineEdit* txtGamingTransIdHigh = nullptr;
    QLineEdit* txtGamingTransIdCurrent = nullptr;

    QGroupBox* fraAccrue = nullptr;
    QComboBox* cboGamingAccrueAcc = nullptr;
    QLineEdit* txtGamingAccrueConv = nullptr;
    QComboBox* cboGamingAccrueRounding = nullptr;
    QLineEdit* txtGamingAccrueMinLevel = nullptr;
    QLineEdit* txtGamingAccrueMaxLevel = nullptr;
    QLineEdit* txtGamingAccrueMultiple = nullptr;
    QLineEdit* txtGamingComputaGameReConvertRate = nullptr;

    QGroupBox* fraRedeem = nullptr;
    QComboBox* cboGamingRedeemAcc = nullptr;
    QLineEdit* txtGamingRedeemConv = nullptr;
    QComboBox* cboGamingRedeemRounding = nullptr;
    QLineEdit* txtGamingRedeemMinLevel = nullptr;
    QLineEdit* txtGamingRedeemMaxLevel = nullptr;
    QLineEdit* txtGamingRedeemMultiple = nullptr;
    QGroupBox* Frame2 = nullptr;
    QCheckBox* chkGamingAllowVoids = nullptr;
    QCheckBox* chkGamingAllowRefunds = nullptr;
    QCheckBox* chkGamingPreCheckPoints = nullptr;
    QCheckBox* chkGamingAllowPPtsOnServerTimeout = nullptr;
    QCheckBox* chkGamingSuppressErrorOnServerTimeout = nullptr;
    QCheckBox* chkGamingDisallowPartPPts = nullptr;
    QCheckBox* chkDisallowPartVisaTend = nullptr;
    QCheckBox* chkGamingRestrictPPtsToAccruePoints = nullptr;
    QCheckBox* chkGamingRestrictPPtsToOncePerTransaction = nullptr;

    QComboBox* cboGamingServerTimeout = nullptr;
    QComboBox* cboGamingCountdownTimer = nullptr;
    QComboBox* cboGamingServerRedeemTimeout = nullptr;
    QComboBox* cboGamingMemberPricelevel = nullptr;
    QComboBox* cboGamingPointsCalc = nullptr;
    QComboBox* cboGamingCardDigitsToDisplay = nullptr;
    QComboBox* cboGamingPosnEqualSign = nullptr;
    QCheckBox* chkAllowManualCardEntryMGRmode = nullptr;
    QCheckBox* chkAllowManualCardEntryVOIDmode = nullptr;
    QCheckBox* chkAllowManualCardEntryREGmode = nullptr;
    QCheckBox* chkAllowPPtsOnManualCardEntryREGmode = nullptr;

    QList<QLineEdit*> levelBoxes() const; // accrual min, max, multiple, then redemption's
};
