/*
 * Builds the main window and ties its life to the rest of the program. The constructor creates the
 * controls and registers the form with the modem, run, count and busy-pointer code; Form_Load then
 * prepares the options and the working database, and the destructor withdraws the registrations.
 * Controls are reached by object name through findOwnChild, so the names given while building must
 * match those looked up later. User actions and timer ticks pass through startup::runHandler into
 * the handler methods. Closing by menu, close box or count failure ends in Form_Unload, which may
 * ask first and then ends the program.
 */
#include "mainwindow/frmMain.h"

#include "mainwindow/frmMainControls.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "database/Version.h"
#include "errortrap/ErrHdlr.h"
#include "link/CommsResult.h"
#include "link/TcpTransport.h"
#include "link/frmCommsResult.h"
#include "link/frmTLProgress.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "platform/gui/FormDialog.h"
#include "platform/gui/FormFit.h"
#include "platform/serial/SerialControl.h"
#include "platform/socket/SocketControl.h"
#include "registers/CommsParams.h"
#include "registers/Modem.h"
#include "registers/ModemClock.h"
#include "registers/RegSelect.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "startup/Help.h"
#include "startup/LocalNames.h"
#include "startup/QtStartupSupport.h"
#include "startup/StartupSequence.h"
#include "startup/frmConfig.h"
#include "startup/frmTLAboutUK.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A QPointer turns null by itself when the form is destroyed, so the destructor need not reset it
// and mainForm() never hands out a dangling pointer.
QPointer<frmMain>& theMainForm() {
    static QPointer<frmMain> m;
    return m;
}

QLabel* picture(QWidget* parent, const char* name, const QString& text) {
    auto* pic = new QLabel(text, parent);
    pic->setObjectName(QString::fromLatin1(name));
    pic->setAlignment(Qt::AlignCenter);
    pic->setFixedSize(180, 60);
    QFont f = pic->font();
    f.setPointSize(18);
    f.setBold(true);
    pic->setFont(f);
    pic->setStyleSheet(QStringLiteral("color: white; background-color: #1d4f91; border-radius: 6px;"));
    return pic;
}

} // namespace

using mainwindow::mainform::findOwnChild;
using mainwindow::mainform::kTickAllTip;

// Null before the constructor has reached its registration and again after the form is gone, so
// callers must test the result.
frmMain* mainForm() {
    return theMainForm().data();
}

// The order matters: both comms controls exist before the socket events are bound, and the widgets
// are built before the form becomes reachable through mainForm() and the counts display, whose
// setters look those widgets up by name.
frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), serialControl(std::make_unique<platform::SerialControl>()),
      socketControl(std::make_unique<platform::SocketControl>()) {
    platform::fitOnFirstShow(this);
    setObjectName(QStringLiteral("frmMain"));
    comms::bindSocketEvents(*socketControl, runstate::TlCt);
    registers::setModemWindow(this);
    mainwindow::setRunWindow(this);
    buildControls();
    buildMenus();
    connectPanelRules();
    connectLaunchers();
    theMainForm() = this;
    database::setCountsDisplay(this);
    // Captures nothing of the form, so it depends only on the startup pointer functions; the
    // destructor replaces it with an empty handler.
    database::setBusyPointerHandler([](bool busy) {
        startup::setScreenPointer(busy ? startup::ScreenPointer::Hourglass : startup::ScreenPointer::Default);
    });
}

// Withdraws what the constructor and Form_Load registered. The members are destroyed only after
// this body, so the serial and socket controls still exist while the pointers to them are being
// cleared.
frmMain::~frmMain() {
    registers::setModemWindow(nullptr);
    mainwindow::setRunWindow(nullptr);
    runstate::setBraskLabelWriter(nullptr);
    // TlCt is shared, so its pointers are cleared only if they refer to this form's own controls;
    // one that points to another control is left as it is.
    if (runstate::TlCt.MSComm == serialControl.get()) runstate::TlCt.MSComm = nullptr;
    if (runstate::TlCt.Winsock == socketControl.get()) runstate::TlCt.Winsock = nullptr;
    database::setCountsDisplay(nullptr);
    database::setBusyPointerHandler({});
    datafiles::setDatabaseSwitchWindow(nullptr);
}

void frmMain::setTotalPLURecords(const QString& text) {
    findOwnChild<QLineEdit>(this, "txtTotalPLURecords")->setText(text);
}
void frmMain::setModifiedPLURecords(const QString& text) {
    findOwnChild<QLineEdit>(this, "txtModifiedPLURecords")->setText(text);
}
void frmMain::setProductsToolTip(const QString& text) {
    findOwnChild<QPushButton>(this, "cmdEditProducts")->setToolTip(text);
}
void frmMain::setDepartmentsToolTip(const QString& text) {
    findOwnChild<QPushButton>(this, "cmdEditDepartments")->setToolTip(text);
}

// Unloading the main window ends the program, after its closing question when option 30 is on.
void frmMain::unloadAfterCountFailure() {
    unloadSplash();
    // The answer is not passed on: if the user chooses Cancel, Form_Unload returns early and the
    // program simply stays open, as there is no close event to refuse here.
    bool cancel = false;
    Form_Unload(cancel);
}

void frmMain::setSplashUnloader(std::function<void()> unload) {
    splashUnloader = std::move(unload);
}

// Runs the stored function at most once. It is emptied afterwards, so both Form_Load and
// unloadAfterCountFailure can call this in either order, and with no function set nothing happens.
void frmMain::unloadSplash() {
    if (splashUnloader) splashUnloader();
    splashUnloader = nullptr;
}

void frmMain::setCommandLine(const QString& line) {
    commandLine = line;
    // A separate flag lets an empty line count as given: Form_Load then uses that empty line
    // instead of falling back on programCommandLine().
    commandLineSet = true;
}

void frmMain::buildControls() {
    fraMainForm = new QGroupBox(this);
    fraMainForm->setObjectName(QStringLiteral("fraMainForm"));
    setCentralWidget(fraMainForm);

    auto* panels = new QHBoxLayout;
    // Equal stretch factors make the send and get panels share the extra width evenly.
    panels->addWidget(buildSendPanel(), 1);
    panels->addWidget(buildGetPanel(), 1);

    // The edition's picture and the modem panel stand in the row of the editor buttons, which is as
    // high as the modem panel, so that the option panels above keep the rest of the height.
    auto* foot = new QHBoxLayout;
    foot->addWidget(picture(fraMainForm, "picPalquinMain", QStringLiteral("Palquin")));
    foot->addWidget(picture(fraMainForm, "picKelvoLinkMain", QStringLiteral("KelvoLink")));
    foot->addWidget(picture(fraMainForm, "picTavikLink", QStringLiteral("TavikLink")));
    auto* hospital = new QLabel(QStringLiteral("Hospital Pharmacy"), fraMainForm);
    hospital->setObjectName(QStringLiteral("lblQuilbyHospital"));
    foot->addWidget(hospital);
    foot->addWidget(buildEditFrame(), 1);
    foot->addWidget(buildModemFrame());

    auto* layout = new QVBoxLayout(fraMainForm);
    layout->addLayout(panels, 1);
    layout->addLayout(foot);

    // Written only by the progress layer's BraskProgressLabel; never shown.
    auto* info = new QLabel(fraMainForm);
    info->setObjectName(QStringLiteral("lbInfo"));
    info->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only connects the tick; the interval is set in setInitialStates and the timer runs once
    // setTimer1Enabled(true) starts it.
    connect(Timer1, &QTimer::timeout, this, [this] { startup::runHandler([this] { Timer1_Timer(); }); });
}

// "Modem Connected": how long the connection has lasted and the number dialled, and its Hangup button.
QGroupBox* frmMain::buildModemFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Modem Connected"), fraMainForm);
    frame->setObjectName(QStringLiteral("fraModemStatus"));
    // At 15 twips to the pixel, 1815 / 15 = 121.
    frame->setFixedSize(121, 121); // 1815 by 1815 twips
    // The selector names the frame itself, so the background is not inherited by the labels and
    // the button inside it, which carry their own style sheets.
    frame->setStyleSheet(
        QStringLiteral("QGroupBox#fraModemStatus { background-color: rgb(128, 255, 255); }"));
    const auto caption = [frame](const char* name, const QString& text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        return l;
    };
    // The value labels start empty; setModemStatusText and Timer1_Timer fill them later by object
    // name.
    const auto value = [frame](const char* name) {
        auto* l = new QLabel(frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral(
            "color: white; background-color: rgb(255, 0, 0); font-weight: bold; border: 1px solid black;"));
        return l;
    };
    auto* hangup = new QPushButton(QStringLiteral("&Hangup"), frame);
    hangup->setObjectName(QStringLiteral("cmdHangupModem"));
    hangup->setToolTip(QStringLiteral("Stop Comms and hangup the modem."));
    hangup->setStyleSheet(QStringLiteral("background-color: rgb(255, 192, 192);"));
    connect(hangup, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdHangupModem_Click(); }); });
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(1);
    layout->addWidget(caption("lblDuration", QStringLiteral("Duration")));
    layout->addWidget(value("lblModemStatus"));
    layout->addWidget(caption("lblDestination", QStringLiteral("Destination")));
    layout->addWidget(value("lblConnectedTo"));
    layout->addWidget(hangup);
    return frame;
}

// Unwanted controls are hidden, not deleted, so lookups by name still find them:
// cmdHangupModem_Click, for example, still clears the hidden chkSendEanLinks and chkGetEanLinks.
void frmMain::fitToEdition() {
    findOwnChild<QLabel>(this, "picPalquinMain")->show();
    findOwnChild<QLabel>(this, "picKelvoLinkMain")->hide();
    findOwnChild<QLabel>(this, "picTavikLink")->hide();
    for (const char* name :
         {"chkGetTcpConfig", "chkSendTcpConfig", "chkGetEanLinks", "chkSendEanLinks", "chkBlow", "chkSuck"})
        findOwnChild<QCheckBox>(this, name)->hide();
    findOwnChild<QPushButton>(this, "cmdTcpConfig")->hide();
    findOwnChild<QPushButton>(this, "cmdLocations")->hide();
    for (const char* name :
         {"mnuTcpConfig", "mnuImportScalePLUData", "mnuScaleSeparator", "mnuSupportSeparator", "mnuSupport"})
        findOwnChild<QAction>(this, name)->setVisible(false);
    // The one menu item here whose visibility depends on a stored option, so the configuration
    // must be readable before this runs.
    findOwnChild<QAction>(this, "mnuChangeType")
        ->setVisible(base::getConfig(base::cfgConvertToTavikSmart).toBool());
    setWindowTitle(startup::mainWindowCaption());
    findOwnChild<QAction>(this, "mnuH_About")->setText(startup::aboutMenuCaption());
}

// Called from Form_Load after fitToEdition, once the widgets exist. It leaves the modem panel
// hidden and the clock stopped, as no call is up yet.
void frmMain::setInitialStates() {
    setPharmacyImportVisible(!base::getConfig(base::cfgQldPharmacyCode).toString().isEmpty());

    findOwnChild<QGroupBox>(this, "fraModemStatus")->hide();
    // 1000 ms, so the connection time is redrawn once a second while the timer runs.
    Timer1->setInterval(1000);
    Timer1->stop();
    findOwnChild<QGroupBox>(this, "Frame3")->setTitle(startup::editDatabaseCaption());
    findOwnChild<QAction>(this, "mnuHangupModem")->setEnabled(false);
    findOwnChild<QTabWidget>(this, "sstGet")->setCurrentIndex(0);
    findOwnChild<QTabWidget>(this, "sstSend")->setCurrentIndex(0);
    // A QMenu's own visibility is that of its popup; the entry in the parent menu is hidden
    // through its menuAction.
    findOwnChild<QMenu>(this, "mnuKelvoranPrograms")->menuAction()->setVisible(false);
}

// A successful opening clears the label, so an earlier failure text does not linger.
void frmMain::reportDatabaseState(bool opened) {
    lblStatus->setText(opened ? QString() : startup::databaseNotOpenedText);
}

// Runs the start-up steps in a fixed order: options and edition first, then the workgroup check,
// the workspace, the database upgrade and finally the opening of the database. The splash is taken
// down before the database is opened, and the progress and result forms are installed last.
void frmMain::Form_Load() {
    FS_SUB_ARGS("Form_Load", QStringLiteral("()"));
    using namespace startup;
    base::bMainLoaded = true;
    base::bFirstActivation = true;
    base::bDeveloperMachine = isDeveloperMachine(base::computerName);
    ForceRunTimeError();
    reloadDataFolderOptions();
    // Only stores the mode; Form_Activate acts on it when the window is first activated.
    configOnlyMode = optionsOnlyCommandLine(commandLineSet ? commandLine : programCommandLine());
    fitToEdition();
    // Checked before takeWorkspace, so that a missing workgroup file ends the program with a
    // message and no database work is begun.
    if (!QFileInfo::exists(base::workgroupFile)) {
        platform::prompter().msgBox(workgroupMissingMessage(), platform::vbOKOnly + platform::vbCritical,
                                    QStringLiteral("Error Opening Database"));
        platform::EndProgram::now(0);
    }
    takeWorkspace();
    // The hourglass shows only when there is a database file to work on. The upgrade is called in
    // either case, and the pointer goes back to the default afterwards.
    if (!base::databasePath.isEmpty() && QFileInfo::exists(base::databasePath))
        setScreenPointer(ScreenPointer::Hourglass);
    upgradeWorkingDatabase();
    setScreenPointer(ScreenPointer::Default);
    runstate::pluSendOption = 3;
    runstate::stepOverallProgress = false;
    database::commsLogOpen = false;
    base::bDebugMode = base::getConfig(base::cfgDebuggingMode).toBool();
    findOwnChild<QLabel>(this, "picPalquinMain")->setToolTip(versionToolTip(database::dbVersionNumber));
    findOwnChild<QPushButton>(this, "cmdClearGet")->setToolTip(kTickAllTip);
    findOwnChild<QPushButton>(this, "cmdClearSend")->setToolTip(kTickAllTip);
    setInitialStates();
    // winId() makes Qt create the native window if there is none yet, so the help gets a real
    // handle even before the form is shown.
    SetAppHelp(static_cast<quintptr>(winId()));
    unloadSplash();
    registers::lastRegisterNumberUsed.clear();
    // The upgrade above must be over before this opening, and the PLU counts are refreshed only
    // after it.
    reportDatabaseState(openWorkingDatabase());
    database::UpdatePLUCountDisplay();
    comms::frmTLProgress::install(this);
    comms::frmCommsResult::install(this);
    datafiles::setDatabaseSwitchWindow(this);
    // Looks the form up at each call instead of capturing this, so a text that arrives when the
    // form is gone is dropped.
    runstate::setBraskLabelWriter([](const QString& text) {
        if (frmMain* main = mainForm()) findOwnChild<QLabel>(main, "lbInfo")->setText(text);
    });
}

// Acts once after Form_Load has set bFirstActivation. Both the window-activate event and the first
// showing call it, and whichever comes second returns at the first test.
void frmMain::Form_Activate() {
    FS_SUB_ARGS("Form_Activate", QStringLiteral("()"));
    if (!base::bFirstActivation) return;
    // Cleared before the dialog opens: exec() runs its own event loop, and an activation arriving
    // there would otherwise open a second editor.
    base::bFirstActivation = false;
    if (!configOnlyMode) return;
    startup::configFormDone = false;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    frmConfig editor(this);
    editor.exec();
    // Keeps events flowing until configFormDone is set, even if exec() has already returned.
    // WaitForMoreEvents sleeps between events instead of spinning; if the flag is set already, the
    // loop is skipped.
    while (!startup::configFormDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    platform::EndProgram::now(0);
}

// Called at each activation of the window, so the counts are fresh when the user comes back from
// another window.
void frmMain::Form_GotDuzuz() {
    FS_SUB_ARGS("Form_GotDuzuz", QStringLiteral("()"));
    database::UpdatePLUCountDisplay();
}

void frmMain::showAllFilesBoxes() {
    setAllFilesBoxesVisible(base::getConfig(base::cfgEnableGetAllFiles).toBool());
}

void frmMain::lblStatus_DblClick() {
    FS_SUB_ARGS("lblStatus_DblClick", QStringLiteral("()"));
    {
        // The inner block destroys the editor before showAllFilesBoxes reads the option again, so
        // the boxes follow what was just configured.
        frmConfig editor(this);
        editor.exec();
    }
    showAllFilesBoxes();
}

// Cancel is only ever set to True here, so the caller must start it as False. The question comes
// before any closing step, so after Cancel the help, the serial port and the database are still as
// they were.
void frmMain::Form_Unload(bool& Cancel) {
    FS_SUB_ARGS("Form_Unload", QStringLiteral("(Cancel)"));
    if (base::getConfig(base::cfgExitConfirmation).toBool()) {
        platform::prompter().beep();
        platform::prompter().beep();
        // The second button, Cancel, is the default, so pressing Enter without reading keeps the
        // program open.
        const int answer = platform::prompter().msgBox(startup::closingMessage(),
                                                       platform::vbOKCancel + platform::vbQuestion +
                                                           platform::vbDefaultButton2,
                                                       startup::closingTitle());
        if (answer == platform::vbCancel) {
            Cancel = true;
            return;
        }
    }
    startup::QuitHelp();
    if (serialControl->portOpen()) serialControl->setPortOpen(false);
    startup::closeWorkingDatabase();
    platform::EndProgram::now(0);
}

void frmMain::mnuH_About_Click() {
    FS_SUB_ARGS("mnuH_About_Click", QStringLiteral("()"));
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    frmTLAboutUK about(this);
    about.exec();
}

void frmMain::mnuH_Help_Click() {
    FS_SUB_ARGS("mnuH_Help_Click", QStringLiteral("()"));
    startup::ShowContentsTab();
}

void frmMain::mnuF_exit_Click() {
    // Goes through closeEvent, so the menu item obeys the same run check and closing question as
    // the close box.
    close();
}

// A run owns the window until it ends: its close box is refused meanwhile.
void frmMain::closeEvent(QCloseEvent* event) {
    if (mainwindow::RunGuard::active()) {
        event->ignore();
        return;
    }
    bool cancel = false;
    startup::runHandler([&] { Form_Unload(cancel); });
    if (cancel)
        event->ignore();
    else
        event->accept();
}

// The event is still passed to QMainWindow after the handlers, which keeps Qt's own activation
// work intact.
bool frmMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        startup::runHandler([this] {
            Form_Activate();
            Form_GotDuzuz();
        });
    }
    return QMainWindow::event(event);
}

// The first showing activates the window also where no window manager hands it the focus.
void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce) return;
    shownOnce = true;
    // A zero delay puts the call off until the event loop runs again, after the showing is done.
    // With this as context, Qt drops the call if the form is destroyed first.
    QTimer::singleShot(0, this, [this] { startup::runHandler([this] { Form_Activate(); }); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblStatus && event->type() == QEvent::MouseButtonDblClick) {
        startup::runHandler([this] { lblStatus_DblClick(); });
        // Returning true consumes the double click, so the label itself does not see it.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// SEND is the window's default button, but Qt honours a default button in a dialog only: in this main
// window Enter on a control that takes no Enter of its own (a box, an option, a tab) pressed nothing.
void frmMain::keyPressEvent(QKeyEvent* event) {
    if (!platform::pressFormKey(event, this, findOwnChild<QPushButton>(this, "cmdSend"), nullptr))
        QMainWindow::keyPressEvent(event);
}

// The form keeps ownership; the reference is valid only as long as the form lives.
platform::SerialControl& frmMain::MSComm1() {
    return *serialControl;
}

platform::SocketControl& frmMain::Winsock1() {
    return *socketControl;
}

// On a screen too narrow for both, the modem panel takes the edition picture's room while it shows, so
// that the editor buttons keep theirs. The picture leaves first and comes back once the panel has come
// or gone, where it fits: shown together for a moment, they would widen the window past the screen.
void frmMain::setModemFrameVisible(bool visible) {
    auto* edition = findOwnChild<QLabel>(this, "picPalquinMain");
    edition->hide();
    findOwnChild<QGroupBox>(this, "fraModemStatus")->setVisible(visible);
    QLayout* layout = fraMainForm->layout();
    // The hidden picture is not in the layout's hint, so its width and one spacing are added by
    // hand. With a hint of 900, a spacing of 6 and a picture of 110 the sum is 1016: on a screen
    // with room for 1000 the picture stays hidden, with room for 1016 or more it returns. When the
    // panel goes, the picture returns without this test.
    const int withPicture = layout->sizeHint().width() + layout->spacing() + edition->sizeHint().width();
    if (!visible || withPicture <= platform::roomOnScreen(this).width()) edition->show();
}

void frmMain::setHangupCaption(const QString& caption) {
    findOwnChild<QPushButton>(this, "cmdHangupModem")->setText(caption);
    // A new caption arms the button again; until then cmdHangupModem_Click ignores further clicks.
    hangupStopping = false;
}

void frmMain::setModemStatusText(const QString& text) {
    findOwnChild<QLabel>(this, "lblModemStatus")->setText(text);
}

void frmMain::setTimer1Enabled(bool on) {
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

// A hang-up keeps the run buttons from a moment's use; while a run goes on they are the run's.
void frmMain::setRunButtonsEnabled(bool on) {
    // Applies to switching off and on alike, so a hang-up in the middle of a run cannot enable the
    // buttons before the run has ended.
    if (mainwindow::RunGuard::active()) return;
    for (const char* name : {"cmdSend", "cmdRetrieve"})
        findOwnChild<QPushButton>(this, name)->setEnabled(on);
}

void frmMain::setModemResult(bool ok) {
    modemResult = ok;
}

// Hangs up when forced, or when a call is up and the register asks for it; with no call only the
// serial port is closed. The menu item is there only while a call is up.
void frmMain::handleModemHangup(const registers::TextSink& lab, bool force_Hangup) {
    FS_SUB_ARGS("handleModemHangup", force_Hangup ? QStringLiteral("True") : QStringLiteral("False"));
    registers::commsParams_t& params = registers::CommsParams;
    if (force_Hangup || params.modemConnected) {
        // When a call is up, force_Hangup is False and modemHangup is False, nothing happens: the
        // call stays up and the port stays open, because the closing branch belongs to the outer
        // test.
        if (force_Hangup || params.modemHangup) {
            // HangupModem works on TlCt, so TlCt must point to this form's serial control first.
            runstate::TlCt.MSComm = serialControl.get();
            (void)registers::HangupModem(runstate::TlCt, true, lab);
            // The result of HangupModem is ignored: the call counts as ended either way, which
            // also disables the menu item below.
            params.modemConnected = false;
            params.connectedModemNumber.clear();
        }
    } else if (serialControl->portOpen()) {
        serialControl->setPortOpen(false);
    }
    findOwnChild<QAction>(this, "mnuHangupModem")->setEnabled(params.modemConnected);
}

// Stops the clock and sets the stop flags before hanging up, then hides the panel, clears the
// ticked sections and reports the result. Both the button and the menu item come here.
void frmMain::cmdHangupModem_Click() {
    FS_SUB("cmdHangupModem_Click");
    auto* hangup = findOwnChild<QPushButton>(this, "cmdHangupModem");
    if (hangupStopping) return; // hung up already, no dial since
    setRunButtonsEnabled(false);
    registers::StopTiming();
    // Set before the hang-up, so that code testing these flags while it is in progress already
    // sees the stop.
    runstate::bStopComms = true;
    registers::bHangupRequested = true;
    QFont small = hangup->font();
    small.setPointSize(8);
    hangup->setFont(small);
    hangup->setText(QStringLiteral("Stopping..."));
    // Set before the call below, so that a second click handled during the hang-up returns at
    // once.
    hangupStopping = true;
    // The sink writes the hang-up's messages into the panel's status label, so the panel is hidden
    // only after this returns.
    handleModemHangup([this](const QString& text) { setModemStatusText(text); }, true);
    setModemFrameVisible(false);
    // The user stopped the comms: the rest of a run sends and reads nothing more, so the hidden
    // linked-EAN boxes go too, which the group operations leave alone while a run has them disabled.
    ChangeValueSendChkBoxes(QStringLiteral("0"), true, true);
    ChangeValueGetChkBoxes(QStringLiteral("0"), true, true);
    // Unticked one by one by name, in addition to the two group calls above.
    for (const char* name : {"chkSendEanLinks", "chkGetEanLinks"})
        setBox(name, false);
    setRunButtonsEnabled(true);
    // The time is read after StopTiming above, so the result row gives the length of the ended
    // connection.
    QString duration =
        QStringLiteral("Duration of connection ") + registers::connectionTimeText() + QLatin1Char('.');
    comms::RefreshCommsResult(registers::CommsParams.regno, QStringLiteral("Hangup Modem"), true, duration);
    database::logComms = false;
}

void frmMain::mnuHangupModem_Click() {
    FS_SUB("mnuHangupModem_Click");
    // The earlier pointer is put back instead of the default, so an hourglass that was already
    // showing stays. This also holds when the click handler returns at once because the line was
    // hung up already.
    const startup::ScreenPointer before = startup::screenPointer();
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    cmdHangupModem_Click();
    startup::setScreenPointer(before);
}

// The connection clock: no event pumping of its own, the timer's event is one already.
void frmMain::Timer1_Timer() {
    // Both labels are written afresh from the current values on each tick, so a late tick only
    // delays the display and no counting error builds up.
    setModemStatusText(registers::connectionTimeText());
    findOwnChild<QLabel>(this, "lblConnectedTo")->setText(registers::lastDialledNumber);
}
