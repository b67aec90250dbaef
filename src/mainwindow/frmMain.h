#pragma once

#include "database/Counts.h"
#include "datafiles/CustomerDatabases.h"
#include "mainwindow/RunWindow.h"
#include "mainwindow/frmMainLaunchers.h"
#include "registers/ModemWindow.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

namespace platform {
class SerialControl;
class SocketControl;
} // namespace platform

// The main window. This holds its start-up and end handlers and the controls they set or read;
// the option panels, runs and editor launchers are added by the main window's own subsystem.
class frmMain : public QMainWindow,
                private database::CountsDisplay,
                private registers::ModemWindow,
                private mainwindow::RunWindow,
                private datafiles::DatabaseSwitchWindow {
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void Form_Load();
    void Form_Activate();
    void Form_GotDuzuz();
    void Form_Unload(bool& Cancel);
    void lblStatus_DblClick();
    void mnuH_About_Click();
    void mnuH_Help_Click();
    void mnuF_exit_Click();

    // The command line that the load tests for "-c"; the program's own unless a test sets it.
    void setCommandLine(const QString& commandLine);
    // Unloads the form that showed this window (the splash form); its load calls it.
    void setSplashUnloader(std::function<void()> unload);

    // The modem connection: hang-up, the Hangup button of the "Modem Connected" frame and its menu
    // item, and the one-second tick of the connection clock.
    void handleModemHangup(const registers::TextSink& lab, bool force_Hangup) override;
    void cmdHangupModem_Click();
    void mnuHangupModem_Click();
    void Timer1_Timer();

    bool modemResult = false; // the modem status form's outcome: the register can be talked to

    // The option panels: their group operations ("0" unticks, "1" ticks) and the enabled state of
    // the panels and run buttons, and of the menus and editor buttons, around a register of a run.
    void ChangeValueSendChkBoxes(const QString& Value, bool include_products, bool include_AllRam);
    void ChangeValueGetChkBoxes(const QString& Value, bool include_products, bool include_AllRam);
    void ChangeControlState(bool state) override;
    void ChangeStateCommandButtons(bool state) override;

    // The runs started from the window.
    void CmdSend_Click();
    void cmdEditECR_Click();
    void cmdRetrieve_Click();

    // The editor launchers of the "Edit Database" frame; the Edit menu's items run them too.
    void cmdLocations_Click();
    void cmdLogoText_Click();
    void cmdFunctionText_Click();
    void cmdFreeKey_Click();
    void cmdDirectKeys_Click();
    void cmdAutoKeys_Click();
    void cmdEditProducts_Click();
    void cmdEditDepartments_Click();
    void cmdCondiments_Click();
    void cmdPluMenus_Click();
    void cmdModemConfig_Click();
    void cmdTcpConfig_Click();
    void mnuEditModems_Click();
    void mnuCopyDataFiles_Click();

    // The menu commands the window carries out itself.
    void mnuFileOpen_Click();
    void mnuPrintReports_Click();
    void mnuSupport_Click();

    // Switches the program to another database and refreshes the window.
    bool ChangeCurrentDatabase(const QString& sBuffer, const QString& sNewDatabase, bool show_message);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectLaunchers();
    void launch(mainwindow::EditorForm form);
    QWidget* buildSendPanel();
    QWidget* buildSendFilesTab(QWidget* parent);
    QWidget* buildSendProductsTab(QWidget* parent);
    QWidget* buildGetPanel();
    QWidget* buildGetFilesTab(QWidget* parent);
    QWidget* buildGetProductsTab(QWidget* parent);
    QWidget* buildSalesTab(QWidget* parent);
    QWidget* buildGluTab(QWidget* parent);
    QGroupBox* buildEditFrame();
    void connectPanelRules();

    // The rules of the panels' controls.
    void chkSendAllRamData_Click(bool ticked);
    void sendSectionBoxTicked();
    void optSendPluOption_Click(int Index);
    void cmdClearSend_Click();
    void cmdClearGet_Click();
    void optGetAllRegisterData_Click(int Index);
    void sstSend_Click();
    enum class TickAll { Tick, Untick }; // what a panel's Tick All button does next, as it reads
    void setTickAllState(mainwindow::Panel panel, TickAll state);
    void setBox(const char* name, bool ticked);
    bool ticked(const char* name) const;
    void choose(QButtonGroup* group, int index);

    // What the run uses of the window.
    bool sendBoxTicked(mainwindow::SendBox box) const override;
    void tickSendBox(mainwindow::SendBox box) override;
    void sendTickAllToTickState(mainwindow::Panel panel) override;
    void untickAfterRun(mainwindow::Panel panel) override;
    bool showModemStatus() override;
    bool getBoxTicked(mainwindow::GetBox box) const override;
    void untickGetBox(mainwindow::GetBox box) override;
    void chooseSalesOption(mainwindow::SalesOption option) override;
    // The sales and GLU reads' side (frmMainSales.cpp).
    int callingSalesOption() const override;
    int gluBufferOption() const override;
    void setDeleteFilesEnabled(bool on) override;

    void fitToEdition();
    void setInitialStates();
    void showAllFilesBoxes();
    void reportDatabaseState(bool opened);

    // The product and department counts of the database layer.
    void setTotalPLURecords(const QString& text) override;
    void setModifiedPLURecords(const QString& text) override;
    void setProductsToolTip(const QString& text) override;
    void setDepartmentsToolTip(const QString& text) override;
    void unloadAfterCountFailure() override;

    void unloadSplash();

    // What a switch of database refreshes.
    void setMainCaption(const QString& caption) override;
    void setEditDatabaseCaption(const QString& caption) override;
    void setAllFilesBoxesVisible(bool visible) override;
    void setPharmacyImportVisible(bool visible) override;

    // What the registers and modems use of the window.
    platform::SerialControl& MSComm1() override;
    platform::SocketControl& Winsock1() override;
    void setModemFrameVisible(bool visible) override;
    void setHangupCaption(const QString& caption) override;
    void setModemStatusText(const QString& text) override;
    void setTimer1Enabled(bool on) override;
    void setRunButtonsEnabled(bool on) override;
    void setModemResult(bool ok) override;
    QGroupBox* buildModemFrame();

    QString commandLine;
    bool commandLineSet = false;
    std::function<void()> splashUnloader;
    bool configOnlyMode = false;
    bool shownOnce = false;
    bool bLauncherBusy = false;          // a launcher is checking its data or its editor is open
    TickAll sendTickAll = TickAll::Tick; // cmdClearSend
    TickAll getTickAll = TickAll::Tick;  // cmdClearGet
    // The Hangup button has hung up and reads "Stopping..." until the next dial gives it its caption back.
    bool hangupStopping = false;

    QGroupBox* fraMainForm = nullptr;
    QLabel* lblStatus = nullptr;
    QTimer* Timer1 = nullptr;
    std::unique_ptr<platform::SerialControl> serialControl; // MSComm1
    std::unique_ptr<platform::SocketControl> socketControl; // Winsock1
    QButtonGroup* optSendPluOption = nullptr;
    QButtonGroup* optGetAllRegisterData = nullptr;
    QButtonGroup* optCallingSales = nullptr;
    QButtonGroup* optGluBuffer = nullptr;
};

// The one main window of the program, while it exists.
frmMain* mainForm();
