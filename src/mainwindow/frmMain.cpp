#include "mainwindow/frmMain.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "database/Version.h"
#include "errortrap/ErrHdlr.h"
#include "link/CommsResult.h"
#include "link/TcpTransport.h"
#include "link/frmTLProgress.h"
#include "platform/EndProgram.h"
#include "platform/Prompter.h"
#include "platform/serial/SerialControl.h"
#include "platform/socket/SocketControl.h"
#include "registers/CommsParams.h"
#include "registers/Modem.h"
#include "registers/ModemClock.h"
#include "registers/RegSelect.h"
#include "retrieve/frmViewData.h"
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
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<frmMain>& theMainForm() {
    static QPointer<frmMain> m;
    return m;
}

template <typename T> T* named(QObject* parent, const char* name) {
    auto* child = parent->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(child);
    return child;
}

QCheckBox* box(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tip) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setMinimumSize(97, 23);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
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

QLineEdit* count(QWidget* parent, const char* name, const QString& tip) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignRight);
    t->setMaximumWidth(70);
    t->setToolTip(tip);
    return t;
}

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* separator(QMenu* menu, const char* name) {
    auto* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

const QString kTickAllTip = QStringLiteral("Ticks all boxes on this Tab except ECR RAM Image");
} // namespace

frmMain* mainForm() {
    return theMainForm().data();
}

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent), serialControl(std::make_unique<platform::SerialControl>()),
      socketControl(std::make_unique<platform::SocketControl>()) {
    setObjectName(QStringLiteral("frmMain"));
    comms::bindSocketEvents(*socketControl, comms::TlCt);
    registers::setModemWindow(this);
    buildControls();
    buildMenus();
    theMainForm() = this;
    database::setCountsDisplay(this);
    database::setBusyPointerHandler([](bool busy) {
        startup::setScreenPointer(busy ? startup::ScreenPointer::Hourglass : startup::ScreenPointer::Default);
    });
}

frmMain::~frmMain() {
    registers::setModemWindow(nullptr);
    if (comms::TlCt.MSComm == serialControl.get()) comms::TlCt.MSComm = nullptr;
    if (comms::TlCt.Winsock == socketControl.get()) comms::TlCt.Winsock = nullptr;
    database::setCountsDisplay(nullptr);
    database::setBusyPointerHandler({});
}

void frmMain::setTotalPLURecords(const QString& text) {
    named<QLineEdit>(this, "txtTotalPLURecords")->setText(text);
}
void frmMain::setModifiedPLURecords(const QString& text) {
    named<QLineEdit>(this, "txtModifiedPLURecords")->setText(text);
}
void frmMain::setProductsToolTip(const QString& text) {
    named<QPushButton>(this, "cmdEditProducts")->setToolTip(text);
}
void frmMain::setDepartmentsToolTip(const QString& text) {
    named<QPushButton>(this, "cmdEditDepartments")->setToolTip(text);
}

// Unloading the main window ends the program, after its closing question when option 30 is on.
void frmMain::unloadAfterCountFailure() {
    unloadSplash();
    bool cancel = false;
    Form_Unload(cancel);
}

void frmMain::setSplashUnloader(std::function<void()> unload) {
    splashUnloader = std::move(unload);
}

void frmMain::unloadSplash() {
    if (splashUnloader) splashUnloader();
    splashUnloader = nullptr;
}

void frmMain::setCommandLine(const QString& line) {
    commandLine = line;
    commandLineSet = true;
}

// The "ECR Files" tab of the Send and Get panels: TCP/IP settings, all files, Tick All.
void frmMain::addFilesTab(QTabWidget* tabs, const FilesTab& names) {
    auto* files = new QWidget(tabs);
    auto* filesGrid = new QGridLayout(files);
    filesGrid->addWidget(
        box(files, names.tcpConfig, QStringLiteral("TCP/IP Config"), QString::fromLatin1(names.tcpConfigTip)),
        0, 0);
    filesGrid->addWidget(
        box(files, names.allFiles, QStringLiteral("All ECR Files"), QString::fromLatin1(names.allFilesTip)),
        1, 0);
    filesGrid->setRowStretch(2, 1);
    filesGrid->addWidget(button(files, names.tickAll, QStringLiteral("Tick All"), kTickAllTip), 3, 1,
                         Qt::AlignRight);
    tabs->addTab(files, QStringLiteral("ECR Files"));
}

QWidget* frmMain::buildSendPanel() {
    auto* panel = new QGroupBox(QStringLiteral("SEND TO REGISTER"), fraMainForm);
    panel->setObjectName(QStringLiteral("fraSend"));
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("sstSend"));

    addFilesTab(tabs, {"chkSendTcpConfig", "Send the Kelvoran TCP/IP Interface Configuration (7000 Jobs)",
                       "chkBlow", "Send ALL the ECRs Files (MC-B370/390 only)", "cmdClearSend"});

    auto* products = new QWidget(tabs);
    auto* productsGrid = new QGridLayout(products);
    productsGrid->addWidget(new QLabel(QStringLiteral("Products:"), products), 0, 0);
    productsGrid->addWidget(count(products, "txtTotalPLURecords",
                                  QStringLiteral("The total number of PLUs and EANs in the database")),
                            0, 1);
    productsGrid->addWidget(new QLabel(QStringLiteral("Modified:"), products), 1, 0);
    productsGrid->addWidget(count(products, "txtModifiedPLURecords",
                                  QStringLiteral("The number of modified PLUs and EANs in the database")),
                            1, 1);
    productsGrid->addWidget(
        box(products, "chkSendEanLinks", QStringLiteral("PLU Linked EANs"),
            QStringLiteral("This option sends PLU linked EAN information to the register.")),
        2, 0);
    productsGrid->setRowStretch(3, 1);
    tabs->addTab(products, QStringLiteral("Products"));

    // Carries no text: its double-click opens the options editor.
    lblStatus = new QLabel(panel);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setMinimumHeight(20);
    lblStatus->setWordWrap(true);
    lblStatus->installEventFilter(this);

    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(tabs, 1);
    layout->addWidget(lblStatus);
    return panel;
}

QWidget* frmMain::buildGetPanel() {
    auto* panel = new QGroupBox(QStringLiteral("RETRIEVE FROM  REGISTER"), fraMainForm);
    panel->setObjectName(QStringLiteral("fraGet"));
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("sstGet"));

    addFilesTab(tabs, {"chkGetTcpConfig", "Get the Kelvoran TCP/IP Interface Configuration", "chkSuck",
                       "Get ALL the ECRs Files (MC-B370/390 only)", "cmdClearGet"});

    auto* products = new QWidget(tabs);
    auto* productsGrid = new QGridLayout(products);
    productsGrid->addWidget(box(products, "chkGetEanLinks", QStringLiteral("PLU Linked EANs"),
                                QStringLiteral("Get PLU linked EAN information")),
                            0, 0);
    productsGrid->setRowStretch(1, 1);
    tabs->addTab(products, QStringLiteral("Products"));
    tabs->addTab(new QWidget(tabs), QStringLiteral("X/Z Reads"));
    tabs->addTab(new QWidget(tabs), QStringLiteral("GLU Sales"));

    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(tabs, 1);
    return panel;
}

QGroupBox* frmMain::buildEditFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Edit Database"), fraMainForm);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(button(frame, "cmdEditProducts", QStringLiteral("&Products"),
                           QStringLiteral("Edit Product Information")),
                    0, 0);
    grid->addWidget(button(frame, "cmdEditDepartments", QStringLiteral("&Departments"),
                           QStringLiteral("Edit Department Information")),
                    1, 0);
    grid->addWidget(button(frame, "cmdLocations", QStringLiteral("ECR Lo&cations"),
                           QStringLiteral("Add/Edit ECR Locations")),
                    0, 1);
    grid->addWidget(button(frame, "cmdTcpConfig", QStringLiteral("TCP/IP Con&fig"),
                           QStringLiteral("Edit Kelvoran TCP/IP Interface Configuration")),
                    1, 1);
    grid->setColumnStretch(2, 1);
    return frame;
}

void frmMain::buildControls() {
    fraMainForm = new QGroupBox(this);
    fraMainForm->setObjectName(QStringLiteral("fraMainForm"));
    setCentralWidget(fraMainForm);

    auto* header = new QHBoxLayout;
    header->addWidget(picture(fraMainForm, "picPalquinMain", QStringLiteral("Palquin")));
    header->addWidget(picture(fraMainForm, "picKelvoLinkMain", QStringLiteral("KelvoLink")));
    header->addWidget(picture(fraMainForm, "picTavikLink", QStringLiteral("TavikLink")));
    auto* hospital = new QLabel(QStringLiteral("Hospital Pharmacy"), fraMainForm);
    hospital->setObjectName(QStringLiteral("lblQuilbyHospital"));
    header->addWidget(hospital);
    header->addStretch();

    header->addWidget(buildModemFrame());

    auto* panels = new QHBoxLayout;
    panels->addWidget(buildSendPanel(), 1);
    panels->addWidget(buildGetPanel(), 1);

    auto* layout = new QVBoxLayout(fraMainForm);
    layout->addLayout(header);
    layout->addLayout(panels, 1);
    layout->addWidget(buildEditFrame());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, [this] { startup::runHandler([this] { Timer1_Timer(); }); });
}

// "Modem Connected": how long the connection has lasted and the number dialled, and its Hangup button.
QGroupBox* frmMain::buildModemFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Modem Connected"), fraMainForm);
    frame->setObjectName(QStringLiteral("fraModemStatus"));
    frame->setFixedSize(121, 121); // 1815 by 1815 twips
    frame->setStyleSheet(
        QStringLiteral("QGroupBox#fraModemStatus { background-color: rgb(128, 255, 255); }"));
    const auto caption = [frame](const char* name, const QString& text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        return l;
    };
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

void frmMain::buildMenus() {
    auto* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "mnuImportScalePLUData", QStringLiteral("Import Scale PLU Data"));
    separator(file, "mnuScaleSeparator");
    separator(file, "zzz");
    item(file, "mnuImportQldPharmacyData", QStringLiteral("Import Qld Pharmacy Data"));
    file->addSeparator();
    auto* exit = item(file, "mnuF_exit", QStringLiteral("Exit"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &frmMain::mnuF_exit_Click);

    auto* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, "mnuTcpConfig", QStringLiteral("Edit TCP/IP Configurations"));

    auto* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    item(tools, "mnuChangeType", QStringLiteral("Change ECR Type to SmartCard"));
    auto* hangupModem = item(tools, "mnuHangupModem", QStringLiteral("&Hangup Modem"));
    connect(hangupModem, &QAction::triggered, this,
            [this] { startup::runHandler([this] { mnuHangupModem_Click(); }); });
    auto* viewStoredData = item(tools, "mnuViewStoredData", QStringLiteral("View Currency of Stored Data"));
    connect(viewStoredData, &QAction::triggered, this,
            [this] { startup::runHandler([this] { retrieve::frmViewData::showModal(this); }); });

    auto* programs = menuBar()->addMenu(QStringLiteral("&Kelvoran Programs"));
    programs->setObjectName(QStringLiteral("mnuKelvoranPrograms"));

    auto* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    auto* contents = item(help, "mnuH_Help", QStringLiteral("Help..."));
    contents->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(contents, &QAction::triggered, this,
            [this] { startup::runHandler([this] { mnuH_Help_Click(); }); });
    auto* about = item(help, "mnuH_About", QStringLiteral("&About..."));
    connect(about, &QAction::triggered, this,
            [this] { startup::runHandler([this] { mnuH_About_Click(); }); });
    separator(help, "mnuSupportSeparator");
    item(help, "mnuSupport", QStringLiteral("Support"));
}

void frmMain::fitToEdition() {
    named<QLabel>(this, "picPalquinMain")->show();
    named<QLabel>(this, "picKelvoLinkMain")->hide();
    named<QLabel>(this, "picTavikLink")->hide();
    for (const char* name :
         {"chkGetTcpConfig", "chkSendTcpConfig", "chkGetEanLinks", "chkSendEanLinks", "chkBlow", "chkSuck"})
        named<QCheckBox>(this, name)->hide();
    named<QPushButton>(this, "cmdTcpConfig")->hide();
    named<QPushButton>(this, "cmdLocations")->hide();
    for (const char* name :
         {"mnuTcpConfig", "mnuImportScalePLUData", "mnuScaleSeparator", "mnuSupportSeparator", "mnuSupport"})
        named<QAction>(this, name)->setVisible(false);
    named<QAction>(this, "mnuChangeType")
        ->setVisible(startup::getConfig(startup::cfgConvertToTavikSmart).toBool());
    setWindowTitle(startup::mainWindowCaption());
    named<QAction>(this, "mnuH_About")->setText(startup::aboutMenuCaption());
}

void frmMain::setInitialStates() {
    const bool pharmacy = !startup::getConfig(startup::cfgQldPharmacyCode).toString().isEmpty();
    named<QLabel>(this, "lblQuilbyHospital")->setVisible(pharmacy);
    named<QAction>(this, "zzz")->setVisible(pharmacy);
    named<QAction>(this, "mnuImportQldPharmacyData")->setVisible(pharmacy);

    named<QGroupBox>(this, "fraModemStatus")->hide();
    Timer1->setInterval(1000);
    Timer1->stop();
    named<QGroupBox>(this, "Frame3")->setTitle(startup::editDatabaseCaption());
    named<QAction>(this, "mnuHangupModem")->setEnabled(false);
    named<QTabWidget>(this, "sstGet")->setCurrentIndex(0);
    named<QTabWidget>(this, "sstSend")->setCurrentIndex(0);
    named<QMenu>(this, "mnuKelvoranPrograms")->menuAction()->setVisible(false);
}

void frmMain::reportDatabaseState(bool opened) {
    lblStatus->setText(opened ? QString() : startup::databaseNotOpenedText);
}

void frmMain::Form_Load() {
    FS_SUB_ARGS("Form_Load", QStringLiteral("()"));
    using namespace startup;
    bMainLoaded = true;
    bFirstActivation = true;
    bDeveloperMachine = isDeveloperMachine(computerName);
    ForceRunTimeError();
    reloadDataFolderOptions();
    configOnlyMode = optionsOnlyCommandLine(commandLineSet ? commandLine : programCommandLine());
    fitToEdition();
    if (!QFileInfo::exists(workgroupFile)) {
        platform::prompter().msgBox(workgroupMissingMessage(), platform::vbOKOnly + platform::vbCritical,
                                    QStringLiteral("Error Opening Database"));
        platform::EndProgram::now(0);
    }
    takeWorkspace();
    if (!databasePath.isEmpty() && QFileInfo::exists(databasePath))
        setScreenPointer(ScreenPointer::Hourglass);
    upgradeWorkingDatabase();
    setScreenPointer(ScreenPointer::Default);
    mainwindow::pluSendOption = 3;
    comms::stepOverallProgress = false;
    database::commsLogOpen = false;
    bDebugMode = getConfig(cfgDebuggingMode).toBool();
    named<QLabel>(this, "picPalquinMain")->setToolTip(versionToolTip(database::dbVersionNumber));
    named<QPushButton>(this, "cmdClearGet")->setToolTip(kTickAllTip);
    named<QPushButton>(this, "cmdClearSend")->setToolTip(kTickAllTip);
    setInitialStates();
    SetAppHelp(static_cast<quintptr>(winId()));
    unloadSplash();
    registers::lastRegisterNumberUsed.clear();
    reportDatabaseState(openWorkingDatabase());
    database::UpdatePLUCountDisplay();
    comms::frmTLProgress::install(this);
}

void frmMain::Form_Activate() {
    FS_SUB_ARGS("Form_Activate", QStringLiteral("()"));
    if (!startup::bFirstActivation) return;
    startup::bFirstActivation = false;
    if (!configOnlyMode) return;
    startup::configFormDone = false;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    frmConfig editor(this);
    editor.exec();
    while (!startup::configFormDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    platform::EndProgram::now(0);
}

void frmMain::Form_GotDuzuz() {
    FS_SUB_ARGS("Form_GotDuzuz", QStringLiteral("()"));
    database::UpdatePLUCountDisplay();
}

void frmMain::showAllFilesBoxes() {
    const bool allFiles = startup::getConfig(startup::cfgEnableGetAllFiles).toBool();
    named<QCheckBox>(this, "chkBlow")->setVisible(allFiles);
    named<QCheckBox>(this, "chkSuck")->setVisible(allFiles);
}

void frmMain::lblStatus_DblClick() {
    FS_SUB_ARGS("lblStatus_DblClick", QStringLiteral("()"));
    {
        frmConfig editor(this);
        editor.exec();
    }
    showAllFilesBoxes();
}

void frmMain::Form_Unload(bool& Cancel) {
    FS_SUB_ARGS("Form_Unload", QStringLiteral("(Cancel)"));
    if (startup::getConfig(startup::cfgExitConfirmation).toBool()) {
        platform::prompter().beep();
        platform::prompter().beep();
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
    if (comms::TlCt.MSComm && comms::TlCt.MSComm->portOpen()) comms::TlCt.MSComm->setPortOpen(false);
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
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    bool cancel = false;
    startup::runHandler([&] { Form_Unload(cancel); });
    if (cancel)
        event->ignore();
    else
        event->accept();
}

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
    QTimer::singleShot(0, this, [this] { startup::runHandler([this] { Form_Activate(); }); });
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblStatus && event->type() == QEvent::MouseButtonDblClick) {
        startup::runHandler([this] { lblStatus_DblClick(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

platform::SerialControl& frmMain::MSComm1() {
    return *serialControl;
}

platform::SocketControl& frmMain::Winsock1() {
    return *socketControl;
}

void frmMain::setModemFrameVisible(bool visible) {
    named<QGroupBox>(this, "fraModemStatus")->setVisible(visible);
}

void frmMain::setHangupCaption(const QString& caption) {
    named<QPushButton>(this, "cmdHangupModem")->setText(caption);
}

void frmMain::setModemStatusText(const QString& text) {
    named<QLabel>(this, "lblModemStatus")->setText(text);
}

void frmMain::setTimer1Enabled(bool on) {
    if (on)
        Timer1->start();
    else
        Timer1->stop();
}

// The run buttons are the main window's own; until they are built there is nothing to switch.
void frmMain::setRunButtonsEnabled(bool on) {
    for (const char* name : {"cmdSend", "cmdRetrieve"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(on);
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
        if (force_Hangup || params.modemHangup) {
            comms::TlCt.MSComm = serialControl.get();
            (void)registers::HangupModem(comms::TlCt, true, lab);
            params.modemConnected = false;
            params.connectedModemNumber.clear();
        }
    } else if (serialControl->portOpen()) {
        serialControl->setPortOpen(false);
    }
    named<QAction>(this, "mnuHangupModem")->setEnabled(params.modemConnected);
}

void frmMain::cmdHangupModem_Click() {
    FS_SUB("cmdHangupModem_Click");
    auto* hangup = named<QPushButton>(this, "cmdHangupModem");
    if (hangup->text() == QLatin1String("Stopping...")) return; // hung up already, no dial since
    if (hangup->text() != QLatin1String("&Hangup")) {
        database::logComms = false;
        return;
    }
    setRunButtonsEnabled(false);
    registers::StopTiming();
    comms::bStopComms = true;
    registers::bHangupRequested = true;
    QFont small = hangup->font();
    small.setPointSize(8);
    hangup->setFont(small);
    hangup->setText(QStringLiteral("Stopping..."));
    handleModemHangup([this](const QString& text) { setModemStatusText(text); }, true);
    setModemFrameVisible(false);
    setRunButtonsEnabled(true);
    QString duration =
        QStringLiteral("Duration of connection ") + registers::connectionTimeText() + QLatin1Char('.');
    comms::RefreshCommsResult(registers::CommsParams.regno, QStringLiteral("Hangup Modem"), true, duration);
    database::logComms = false;
}

void frmMain::mnuHangupModem_Click() {
    FS_SUB("mnuHangupModem_Click");
    const startup::ScreenPointer before = startup::screenPointer();
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    cmdHangupModem_Click();
    startup::setScreenPointer(before);
}

// The connection clock: no event pumping of its own, the timer's event is one already.
void frmMain::Timer1_Timer() {
    setModemStatusText(registers::connectionTimeText());
    named<QLabel>(this, "lblConnectedTo")->setText(registers::lastDialledNumber);
}
