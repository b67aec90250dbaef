#pragma once

// What a Send or Retrieve run uses of the main window: the boxes of the send panel, the enabled
// state around a register, the Tick All buttons, the reset of a panel at the end of a run and the
// modem status form. The main window implements this and installs itself when it is built.
namespace mainwindow {

// The section boxes of the send panel.
enum class SendBox {
    Time,         // chkSendTime
    Logo,         // ChkSendLogo
    Dept,         // chkSendDept
    EanLinks,     // chkSendEanLinks
    FunctionText, // ChkSendFunctionText
    AllRam,       // chkSendAllRamData
    SrvParm,      // chkSendSRVparm
    AutoKeys,     // chkSendAutoKeys
    FreeKey,      // chkSendFreeKey
    DirectKey,    // chkSendDirectKey
    Condiment,    // chkSendCondimentFile
    PluMenu,      // chkSendPluMenuPreset
    TouchScreen,  // chkSendTouchScreen
    TcpConfig,    // chkSendTcpConfig
    Blow,         // chkBlow
};

enum class Panel { Send, Get };

// The section boxes of the retrieve panel.
enum class GetBox {
    Fds,          // chkGetAndUpdateFDS
    AllRam,       // chkGetAllRamData
    Suck,         // chkSuck
    Logo,         // chkGetlogo
    FunctionText, // chkGetFunctionText
    SrvParm,      // chkGetSRVParameters
    Condiment,    // chkGetCondiments
    PluMenu,      // chkGetPluMenus
    FreeKey,      // chkGetFreekeys
    DirectKey,    // chkGetDirectKeys
    AutoKeys,     // chkGetAutoKeys
    TouchScreen,  // chkGetTouchScreen
    TcpConfig,    // chkGetTcpConfig
    Dept,         // chkGetDepartments
    Plu,          // chkGetPLUs
    Ean,          // chkGetEANs
    EanLinks,     // chkGetEanLinks
};

// The members of the retrieve panel's sales and GLU option groups, by their index.
enum class SalesOption { XRead = 0, ZRead = 1, DontCall = 2, Clear = 3 };
enum class GluOption { DontRead = 0, ZRead = 1, XRead = 2 };

class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual bool sendBoxTicked(SendBox box) const = 0;
    virtual void tickSendBox(SendBox box) = 0; // runs the box's rule like a click
    // The retrieve panel: its boxes and its sales and GLU choices.
    virtual bool getBoxTicked(GetBox box) const = 0;
    virtual void untickGetBox(GetBox box) = 0;
    virtual void chooseSalesOption(SalesOption option) = 0;
    // The panels and run buttons; the menus and editor buttons.
    virtual void ChangeControlState(bool state) = 0;
    virtual void ChangeStateCommandButtons(bool state) = 0;
    virtual void sendTickAllToTickState(Panel panel) = 0; // cmdClearSend or cmdClearGet
    // The end of a run: the panel's boxes unticked and its options back to their defaults.
    virtual void untickAfterRun(Panel panel) = 0;
    // Shows the modem status form modally, which dials registers::dialNumber; true when connected.
    virtual bool showModemStatus() = 0;
    // The sales and GLU reads: the chosen member of optCallingSales and of optGluBuffer (-1 for none),
    // and the File menu's "Delete Files" item, kept disabled while a sales file is written.
    virtual int callingSalesOption() const = 0;
    virtual int gluBufferOption() const = 0;
    virtual void setDeleteFilesEnabled(bool on) = 0;
};

void setRunWindow(RunWindow* window);
// The installed main window; a run-time error when there is none.
RunWindow& runWindow();

// Held for the whole of a run: nothing starts while one runs, and the window's close is refused.
class RunGuard {
public:
    RunGuard();
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    static bool active();
};

} // namespace mainwindow
