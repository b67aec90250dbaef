// The main window's two option panels, their rules, and the enabled state of the window around a
// register of a run. A box's rule is its `toggled` handler, so it runs whenever the box changes,
// by a click or by code, nested inside the rule or operation that changed it.
#include "mainwindow/frmMain.h"

#include "base/FailSafe.h"
#include "database/Counts.h"
#include "mainwindow/frmMainControls.h"
#include "platform/Prompter.h"
#include "runstate/MainWindowState.h"
#include "startup/QtStartupSupport.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace mainwindow::mainform;

namespace {

// The fourteen send section boxes other than "ECR RAM Image", in the order the RAM image rule
// unticks them.
constexpr const char* kSendSectionBoxes[] = {"chkBlow",
                                             "chkSendTime",
                                             "chkSendDept",
                                             "chkSendEanLinks",
                                             "ChkSendLogo",
                                             "ChkSendFunctionText",
                                             "chkSendFreeKey",
                                             "chkSendTcpConfig",
                                             "chkSendDirectKey",
                                             "chkSendAutoKeys",
                                             "chkSendPluMenuPreset",
                                             "chkSendCondimentFile",
                                             "chkSendTouchScreen",
                                             "chkSendSRVparm"};

// The returned text is the Qt object name that ticked() and setBox() look up, so it must match the
// name given in the build methods letter for letter. Case counts: the logo and function text boxes
// start with "Chk", the others here with "chk".
const char* sendBoxName(mainwindow::SendBox box) {
    using mainwindow::SendBox;
    // Without a default label, a compiler that checks enum switches can report a new SendBox value
    // that has no case here.
    switch (box) {
    case SendBox::Time:
        return "chkSendTime";
    case SendBox::Logo:
        return "ChkSendLogo";
    case SendBox::Dept:
        return "chkSendDept";
    case SendBox::EanLinks:
        return "chkSendEanLinks";
    case SendBox::FunctionText:
        return "ChkSendFunctionText";
    case SendBox::AllRam:
        return "chkSendAllRamData";
    case SendBox::SrvParm:
        return "chkSendSRVparm";
    case SendBox::AutoKeys:
        return "chkSendAutoKeys";
    case SendBox::FreeKey:
        return "chkSendFreeKey";
    case SendBox::DirectKey:
        return "chkSendDirectKey";
    case SendBox::Condiment:
        return "chkSendCondimentFile";
    case SendBox::PluMenu:
        return "chkSendPluMenuPreset";
    case SendBox::TouchScreen:
        return "chkSendTouchScreen";
    case SendBox::TcpConfig:
        return "chkSendTcpConfig";
    case SendBox::Blow:
        return "chkBlow";
    }
    return "";
}

// One check box as data. The name becomes the object name by which the rules find the box. In a
// caption "&&" shows as one ampersand, because a single "&" would mark a shortcut letter.
struct BoxSpec {
    const char* name;
    const char* caption;
    const char* tip;
};

// Fills one grid column from row 0 downwards, so the order of the list is the order on screen. Six
// entries take rows 0 to 5.
void addColumn(QGridLayout* grid, QWidget* parent, int column, std::initializer_list<BoxSpec> boxes) {
    int row = 0;
    for (const BoxSpec& b : boxes)
        grid->addWidget(box(parent, b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.tip)),
                        row++, column);
}

// The group must get its name before buttons are added, because member() builds their names from
// it. It is exclusive, so checking one button unchecks the previous one, and both changes are
// signalled. The owner is the window, not the tab that shows the buttons.
QButtonGroup* optionGroup(QObject* owner, const char* name) {
    auto* g = new QButtonGroup(owner);
    g->setObjectName(QString::fromLatin1(name));
    g->setExclusive(true);
    return g;
}

// One member of a control array: its name carries the index in parentheses.
QRadioButton* member(QButtonGroup* group, QWidget* parent, int index, const char* caption, const char* tip) {
    // For the group "optSendPluOption" and index 3 the button is named "optSendPluOption(3)".
    auto* b = option(parent, group->objectName() + QStringLiteral("(%1)").arg(index),
                     QString::fromLatin1(caption), QString::fromLatin1(tip));
    // The index is also the button's id in the group, so button(3) and the id passed by idToggled
    // mean the same option, wherever it stands on screen.
    group->addButton(b, index);
    return b;
}

} // namespace

// Creates the boxes but connects nothing; connectPanelRules() finds them later by name. A box
// added here also needs an entry in kSendSectionBoxes, ChangeControlState() and, if a run reads
// it, sendBoxName().
QWidget* frmMain::buildSendFilesTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* grid = new QGridLayout(tab);
    addColumn(
        grid, tab, 0,
        {{"chkSendTime", "PCs Date &&Time", "This option sets the register date & time to your computers."},
         {"ChkSendLogo", "Receipt Logo",
          "This option programs your company name etc to be printed on the receipt."},
         {"ChkSendFunctionText", "Function Text", "This option sends the Function Text to the register."},
         {"chkSendSRVparm", "SRV Parameters", "Send the Service Parameters"},
         {"chkSendCondimentFile", "Condiment Tables", "Send Condiment Tables"},
         {"chkSendPluMenuPreset", "PLU Menu Preset", "Send PLU Menu Presets"}});
    addColumn(grid, tab, 1,
              {{"chkSendFreeKey", "Free Key Table", "Send Free Key Table"},
               {"chkSendDirectKey", "Direct Keys", "Send Direct Key Table"},
               {"chkSendAutoKeys", "Auto Keys", "Send Automatic Sequencing Keys"},
               {"chkSendTouchScreen", "Touch Screen", "Send Touch Screen Keyboard Information"}});
    addColumn(grid, tab, 2,
              {{"chkSendAllRamData", "ECR RAM Image", "Send a RAM Image to the ECR"},
               {"chkSendTcpConfig", "TCP/IP Config",
                "Send the Kelvoran TCP/IP Interface Configuration (7000 Jobs)"},
               {"chkBlow", "All ECR Files", "Send ALL the ECRs Files (MC-B370/390 only)"}});
    // At the tab's bottom right, beside the lowest boxes of the first columns rather than below them.
    grid->setRowStretch(6, 1);
    // Starts at row 3, just under the three boxes of this column, and spans four rows, 3 to 6. Row
    // 6 takes the spare height, so the bottom alignment puts the button at the tab's lower edge.
    grid->addWidget(button(tab, "cmdClearSend", QStringLiteral("Tick All"), kTickAllTip), 3, 2, 4, 1,
                    Qt::AlignRight | Qt::AlignBottom);
    return tab;
}

// Creates optSendPluOption, which buildSendPanel() extends with a further member and
// connectPanelRules() connects, so this has to run before both of those steps. The ids run 0, 4,
// 1, 3 down the frame; code must go by id and not by position.
QWidget* frmMain::buildSendProductsTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* frame = new QGroupBox(QStringLiteral("Send PLU && EAN Options"), tab);
    frame->setObjectName(QStringLiteral("fraSendPluOptions"));
    optSendPluOption = optionGroup(this, "optSendPluOption");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(
        member(optSendPluOption, frame, 0, "ALL",
               "Sends ALL PLU's and/or EAN's after deleting the files and sales in the register. The "
               "Modified Flag is also cleared."),
        0, 0);
    grid->addWidget(count(frame, "txtTotalPLURecords",
                          QStringLiteral("The total number of PLUs and EANs in the database")),
                    0, 1);
    grid->addWidget(member(optSendPluOption, frame, 4, "MODIFIED only",
                           "Sends the modified PLU's and/or EAN's to the register."),
                    1, 0);
    grid->addWidget(count(frame, "txtModifiedPLURecords",
                          QStringLiteral("The number of modified PLUs and EANs in the database")),
                    1, 1);
    grid->addWidget(
        member(optSendPluOption, frame, 1, "MODIFIED only && Clear Flag",
               "Sends the modified PLU's and/or EAN's to the register, then clears the modified flag."),
        2, 0, 1, 2);
    grid->addWidget(member(optSendPluOption, frame, 3, "Don't send Plu's or EAN's", "Send nothing."), 3, 0, 1,
                    2);
    // Sending no products is the starting choice. The group was created above and has no handler
    // yet, so this does not run optSendPluOption_Click() and does not write
    // runstate::pluSendOption.
    optSendPluOption->button(3)->setChecked(true);

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(box(tab, "chkSendDept", QStringLiteral("Dept Information"),
                         QStringLiteral("This option sends Department information to the register.")));
    boxes->addWidget(box(tab, "chkSendEanLinks", QStringLiteral("PLU Linked EANs"),
                         QStringLiteral("This option sends PLU linked EAN information to the register.")));
    boxes->addStretch();
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(frame);
    layout->addLayout(boxes);
    return tab;
}

// Builds the tabs first, because the Products tab creates the option group that the hidden member
// below joins. The panel must exist before connectPanelRules() looks up its controls.
QWidget* frmMain::buildSendPanel() {
    auto* panel = new QGroupBox(QStringLiteral("SEND TO REGISTER"), fraMainForm);
    panel->setObjectName(QStringLiteral("fraSend"));
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("sstSend"));
    tabs->addTab(buildSendFilesTab(tabs), QStringLiteral("ECR Files"));
    tabs->addTab(buildSendProductsTab(tabs), QStringLiteral("Products"));

    // "Plu DELETIONS" belongs to the group but lies outside the panel: nothing shows or chooses it.
    auto* deletions = member(optSendPluOption, panel, 2, "Plu DELETIONS", "");
    // ChangeControlState() leaves id 2 out of its list, so this member stays disabled when the
    // rest of the group is enabled again after a run.
    deletions->hide();
    deletions->setEnabled(false);

    auto* test = box(panel, "ChkTest", QStringLiteral("CommsTest"),
                     QStringLiteral("Tests to see if communications are possible."));
    // Starts ticked, which is the state the rule in connectPanelRules() restores whenever the box
    // is unticked.
    test->setChecked(true);
    auto* send = button(panel, "cmdSend", QStringLiteral("SEND"), {});
    send->setDefault(true);

    // Carries no text: its double-click opens the options editor.
    lblStatus = new QLabel(panel);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // A label without text asks for hardly any height; the minimum keeps an area that can be
    // double-clicked.
    lblStatus->setMinimumHeight(20);
    lblStatus->setWordWrap(true);
    // QLabel has no double-click signal, so the window watches the label's events through its own
    // event filter.
    lblStatus->installEventFilter(this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(test);
    bottom->addWidget(send);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    return panel;
}

// The retrieve boxes have names of their own that do not follow the send names exactly, for
// example "chkGetFreekeys" against "chkSendFreeKey". getBoxName() and the lists further down rely
// on these spellings.
QWidget* frmMain::buildGetFilesTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* grid = new QGridLayout(tab);
    addColumn(grid, tab, 0,
              {{"chkGetAndUpdateFDS", "File Data Structure", "Get File Data Structure"},
               {"chkGetlogo", "Receipt Logo", "Get Reciept LOGO"},
               {"chkGetFunctionText", "Function Text", "Get Function Text"},
               {"chkGetSRVParameters", "SRV Parameters", "Get Service Parameters"},
               {"chkGetCondiments", "Condiment Tables", "Get Condiment Tables"},
               {"chkGetPluMenus", "PLU Menu Preset", "Get PLU Menu Presets"}});
    addColumn(grid, tab, 1,
              {{"chkGetFreekeys", "Free Key Table", "Get Free Keys (Keyboard Layout)"},
               {"chkGetDirectKeys", "Direct Keys", "Get Direct Keys (Presets)"},
               {"chkGetAutoKeys", "Auto Keys", "Get Automatic Sequencing Keys"},
               {"chkGetTouchScreen", "Touch Screen", "Get Touch Screen Keyboard Information"}});
    addColumn(
        grid, tab, 2,
        {{"chkGetAllRamData", "ECR RAM Image", "Get a RAM Image of the ECR (NO Separate Files)"},
         {"chkGetTcpConfig", "TCP/IP Config", "Get the Kelvoran TCP/IP Interface Configuration (7000 Jobs)"},
         {"chkSuck", "All ECR Files", "Get ALL the ECRs Files (MC-B370/390 only)"}});
    // At the tab's bottom right, beside the lowest boxes of the first columns rather than below them.
    grid->setRowStretch(6, 1);
    // Same placement as on the send side: rows 3 to 6 of the third column, aligned to the lower
    // right corner.
    grid->addWidget(button(tab, "cmdClearGet", QStringLiteral("Tick All"), kTickAllTip), 3, 2, 4, 1,
                    Qt::AlignRight | Qt::AlignBottom);
    return tab;
}

// The four options are shortcuts that tick or untick whole sets of boxes through
// optGetAllRegisterData_Click(). The single boxes beside them can still be changed afterwards, and
// doing so does not move the chosen option.
QWidget* frmMain::buildGetProductsTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* frame = new QGroupBox(QStringLiteral("Data Groups"), tab);
    frame->setObjectName(QStringLiteral("fraGetDataGroup"));
    optGetAllRegisterData = optionGroup(this, "optGetAllRegisterData");
    auto* options = new QVBoxLayout(frame);
    options->addWidget(
        member(optGetAllRegisterData, frame, 3, "PLU's && Depts Only", "Get Dept and PLU files only."));
    options->addWidget(
        member(optGetAllRegisterData, frame, 0, "Include PLU's && Dept's",
               "Get Logo, Func text, Free Key, Direct Key, SRV Parm, Condiments, PLU Menus and Touch "
               "Screen, Dept and PLU files."));
    options->addWidget(
        member(optGetAllRegisterData, frame, 1, "Exclude PLU's && Dept's",
               "Get Logo, Func text, Free Key, Direct Key, SRV Parm, Condiments, PLU Menus and Touch "
               "Screen  files."));
    options->addWidget(member(optGetAllRegisterData, frame, 2, "None", "Don't get any data"));
    // Set before any handler is connected, so "None" is shown without running the clearing that
    // choosing it later causes.
    optGetAllRegisterData->button(2)->setChecked(true);

    auto* boxes = new QVBoxLayout;
    for (const BoxSpec& b :
         {BoxSpec{"chkGetDepartments", "Departments", "Get Departments"},
          BoxSpec{"chkGetPLUs", "PLUs", "Get PLUs"}, BoxSpec{"chkGetEANs", "EANs", "Get EANs"},
          BoxSpec{"chkGetEanLinks", "PLU Linked EANs", "Get PLU Linked EANs"}})
        boxes->addWidget(box(tab, b.name, QString::fromLatin1(b.caption), QString::fromLatin1(b.tip)));
    boxes->addStretch();
    auto* layout = new QHBoxLayout(tab);
    layout->addWidget(frame);
    layout->addLayout(boxes);
    return tab;
}

// The choice lives in the button group alone: connectPanelRules() attaches no handler to
// optCallingSales. The ids have to agree with mainwindow::SalesOption, because chooseSalesOption()
// casts that enum straight to an id. On screen they run 0, 1, 2 down the first column, with 3
// beside 1.
QWidget* frmMain::buildSalesTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* frame = new QGroupBox(QStringLiteral("Calling Sales Options"), tab);
    frame->setObjectName(QStringLiteral("fraCallingSales"));
    optCallingSales = optionGroup(this, "optCallingSales");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(member(optCallingSales, frame, 0, "X Read && Save to File",
                           "Do an X1/X2 read of the register, saving the data to a 'CSV' file -> "
                           "YYYYMMDD[Reg#]X.CSV."),
                    0, 0);
    grid->addWidget(
        member(optCallingSales, frame, 1, "Z Read && Save to File",
               "Do a Z1/Z2 read of the register, saving the data to a 'CSV' file -> YYYYMMDD[Reg#]Z.CSV"),
        1, 0);
    grid->addWidget(
        member(optCallingSales, frame, 3, "Clear ECR Sales", "Clear the sales without saving to file"), 1, 1);
    grid->addWidget(member(optCallingSales, frame, 2, "Don't call sales", "Don't call sales"), 2, 0);
    // Id 2 stands for no sales call. cmdClearGet_Click() and untickAfterRun() go back to this same
    // id.
    optCallingSales->button(2)->setChecked(true);

    auto* info =
        new QLabel(QStringLiteral("These options call/clear; PLU, EAN, Department, Transaction, Hourly, "
                                  "Clerk/Cashier and Customer Sales."),
                   tab);
    info->setObjectName(QStringLiteral("lblSalesInfo"));
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
    // Working on a copy of the label's font changes the weight and keeps its family and size.
    QFont bold = info->font();
    bold.setBold(true);
    info->setFont(bold);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addWidget(info);
    layout->addStretch();
    return tab;
}

// Here id 0 means that nothing is read, while the sales group uses 2 for that. Code that resets
// both groups therefore passes different numbers, as in choose(optCallingSales, 2) followed by
// choose(optGluBuffer, 0).
QWidget* frmMain::buildGluTab(QWidget* parent) {
    auto* tab = new QWidget(parent);
    auto* frame = new QGroupBox(QStringLiteral("GLU Buffer Options"), tab);
    frame->setObjectName(QStringLiteral("fraGluBuffer"));
    optGluBuffer = optionGroup(this, "optGluBuffer");
    auto* options = new QVBoxLayout(frame);
    options->addWidget(member(optGluBuffer, frame, 2, "X Read && Save to File",
                              "Do an X read of the GLU Buffer, saving the data to a 'CSV' file -> "
                              "YYYYMMDD[Reg#]XGLU.CSV"));
    options->addWidget(member(optGluBuffer, frame, 1, "Z Read && Save to File",
                              "Do a Z read of the GLU Buffer, saving the data to a 'CSV' file -> "
                              "YYYYMMDD[Reg#]ZGLU.CSV"));
    options->addWidget(member(optGluBuffer, frame, 0, "Don't read GLU Buffer", "Don't read GLU Buffer"));
    optGluBuffer->button(0)->setChecked(true);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

// Building the tabs also creates the three option groups of this panel, which connectPanelRules(),
// ChangeControlState() and untickAfterRun() use without checking that they exist. The panel must
// be built before any of them is called.
QWidget* frmMain::buildGetPanel() {
    auto* panel = new QGroupBox(QStringLiteral("RETRIEVE FROM  REGISTER"), fraMainForm);
    panel->setObjectName(QStringLiteral("fraGet"));
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName(QStringLiteral("sstGet"));
    tabs->addTab(buildGetFilesTab(tabs), QStringLiteral("ECR Files"));
    tabs->addTab(buildGetProductsTab(tabs), QStringLiteral("Products"));
    tabs->addTab(buildSalesTab(tabs), QStringLiteral("X/Z Reads"));
    tabs->addTab(buildGluTab(tabs), QStringLiteral("GLU Sales"));

    auto* retrieve = button(panel, "cmdRetrieve", QStringLiteral("RETRIEVE"), {});
    auto* test = box(panel, "ChkRtvTest", QStringLiteral("CommsTest"),
                     QStringLiteral("Tests to see if communications are possible."));
    test->setChecked(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(retrieve);
    bottom->addWidget(test);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    return panel;
}

// The editor buttons in their rows; the launchers behind them are in frmMainLaunchers.cpp.
QGroupBox* frmMain::buildEditFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Edit Database"), fraMainForm);
    frame->setObjectName(QStringLiteral("Frame3"));
    // Row and column are the place in the frame's grid. The size is handed to button() as its last
    // argument and is smaller for the longer captions.
    struct EditorButton {
        const char* name;
        const char* caption;
        const char* tip;
        int row;
        int column;
        double size;
    };
    const EditorButton buttons[] = {
        {"cmdEditECR", "EC&R's", "Add, Edit and Delete ECR's", 0, 0, 9.75},
        {"cmdLocations", "ECR Lo&cations", "Add/Edit ECR Locations", 1, 0, 8.25},
        {"cmdLogoText", "&Logo", "Edit Register Logos.", 0, 1, 9.75},
        {"cmdFunctionText", "Funct &Text", "Edit Function Text", 1, 1, 9.75},
        {"cmdFreeKey", "Fre&e Keys", "Edit Free Keys", 0, 2, 9.75},
        {"cmdDirectKeys", "Direct &Keys", "Edit Direct Keys", 1, 2, 9.75},
        {"cmdAutoKeys", "&Auto Keys", "Edit Auto Sequencing Keys", 2, 2, 9.75},
        {"cmdEditProducts", "&Products", "Edit Product Information", 0, 3, 9.75},
        {"cmdEditDepartments", "&Departments", "Edit Department Information", 1, 3, 9.75},
        {"cmdCondiments", "C&ondiments", "Edit Condiment Tables", 0, 4, 9.75},
        {"cmdPluMenus", "PLU &Menus", "Edit PLU Menu Presets", 1, 4, 9.75},
        {"cmdModemConfig", "Modem Conf&ig", "Configure Modem", 0, 5, 8.25},
        {"cmdTcpConfig", "TCP/IP Con&fig", "Edit Kelvoran TCP/IP Interface Configuration", 1, 5, 8.25},
    };
    auto* grid = new QGridLayout(frame);
    for (const EditorButton& s : buttons)
        grid->addWidget(
            button(frame, s.name, QString::fromLatin1(s.caption), QString::fromLatin1(s.tip), s.size), s.row,
            s.column);
    // The buttons fill columns 0 to 5. The empty column 6 takes the spare width, which keeps them
    // together on the left.
    grid->setColumnStretch(6, 1);
    return frame;
}

// Call this once, after both panels and the edit frame are built. It looks controls up by name and
// uses the groups directly, and a second call would connect each handler again, so that every rule
// ran twice.
void frmMain::connectPanelRules() {
    // The rule is copied into the connected lambda, so it outlives this method. It runs inside
    // startup::runHandler(), also when it is nested in another rule.
    const auto onToggle = [this](const char* name, auto rule) {
        connect(findOwnChild<QCheckBox>(this, name), &QCheckBox::toggled, this,
                [rule](bool on) { startup::runHandler([&] { rule(on); }); });
    };
    // Ticking any section drops the RAM image. Unticking one does nothing, which lets
    // chkSendAllRamData_Click() untick them all without being called back.
    for (const char* name : kSendSectionBoxes)
        onToggle(name, [this](bool on) {
            if (on) sendSectionBoxTicked();
        });
    onToggle("chkSendAllRamData", [this](bool on) { chkSendAllRamData_Click(on); });
    // The comms test cannot be switched off. Unticking the box ticks it again at once, and the
    // nested call that this causes arrives with on set to true and returns, which ends the chain.
    // The retrieve panel's test box is ticked along with it.
    onToggle("ChkTest", [this](bool on) {
        if (on) return;
        setBox("ChkTest", true);
        setBox("ChkRtvTest", true);
    });
    // The same rule for the retrieve panel, except that it leaves the send panel's box alone.
    onToggle("ChkRtvTest", [this](bool on) {
        if (!on) setBox("ChkRtvTest", true);
    });
    // Direct keys are retrieved together with the free keys, so ticking them ticks
    // "chkGetFreekeys" too. Unticking them leaves the free keys as they are.
    onToggle("chkGetDirectKeys", [this](bool on) {
        if (on) setBox("chkGetFreekeys", true);
    });
    // The other half of the pair: without the free keys the direct keys go as well. With both
    // ticked, unticking the free keys unticks both; the nested direct key rule then does nothing,
    // as it acts on ticking alone.
    onToggle("chkGetFreekeys", [this](bool on) {
        if (!on && ticked("chkGetDirectKeys")) setBox("chkGetDirectKeys", false);
    });
    // A change of choice signals twice, for the button that goes off and for the one that goes on.
    // Testing "on" leaves one call with the new id. Choices made by choose() arrive here too.
    connect(optSendPluOption, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) startup::runHandler([&] { optSendPluOption_Click(id); });
    });
    connect(optGetAllRegisterData, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) startup::runHandler([&] { optGetAllRegisterData_Click(id); });
    });
    // The clicked signal comes from a press and not from a change of state, so code that alters
    // the caption through setTickAllState() does not run the button's action.
    connect(findOwnChild<QPushButton>(this, "cmdClearSend"), &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdClearSend_Click(); }); });
    connect(findOwnChild<QPushButton>(this, "cmdClearGet"), &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdClearGet_Click(); }); });
    // Fires when the current tab changes, in either direction; clicking the tab already in front
    // does nothing.
    connect(findOwnChild<QTabWidget>(this, "sstSend"), &QTabWidget::currentChanged, this,
            [this] { startup::runHandler([this] { sstSend_Click(); }); });
    connect(findOwnChild<QPushButton>(this, "cmdSend"), &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { CmdSend_Click(); }); });
    connect(findOwnChild<QPushButton>(this, "cmdRetrieve"), &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdRetrieve_Click(); }); });
    connect(findOwnChild<QPushButton>(this, "cmdEditECR"), &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { cmdEditECR_Click(); }); });
}

// The name must be the exact object name of a check box in this window, since the result of the
// lookup is used directly. A disabled box still reports its tick.
bool frmMain::ticked(const char* name) const {
    return findOwnChild<QCheckBox>(this, name)->isChecked();
}

// Setting a box to the state it has runs nothing; a change runs its rule at once.
void frmMain::setBox(const char* name, bool on) {
    findOwnChild<QCheckBox>(this, name)->setChecked(on);
}

// The exclusive group switches the former choice off. Choosing the option that is already on
// changes nothing and runs no handler, so callers that depend on the handler's work must not count
// on it. The index must be the id of a member of the group.
void frmMain::choose(QButtonGroup* group, int index) {
    group->button(index)->setChecked(true);
}

// The state says what the next press will do, and the caption says the same: with TickAll::Tick
// the button reads "Tick All". No box is changed here, so callers set the boxes and the state
// separately.
void frmMain::setTickAllState(mainwindow::Panel panel, TickAll state) {
    const bool send = panel == mainwindow::Panel::Send;
    (send ? sendTickAll : getTickAll) = state;
    auto* button = findOwnChild<QPushButton>(this, send ? "cmdClearSend" : "cmdClearGet");
    const bool tick = state == TickAll::Tick;
    button->setText(tick ? QStringLiteral("Tick All") : QStringLiteral("UnTick All"));
    button->setToolTip(tick ? kTickAllTip : kUntickAllTip);
}

// Unticking the RAM image runs chkSendAllRamData_Click(false), which puts the button back to "Tick
// All" and leaves the sections and the product option alone.
void frmMain::sendSectionBoxTicked() {
    if (ticked("chkSendAllRamData")) setBox("chkSendAllRamData", false);
}

// The RAM image is sent alone: ticking it unticks every other section and the products.
void frmMain::chkSendAllRamData_Click(bool on) {
    FS_SUB_ARGS("chkSendAllRamData_Click", on ? QStringLiteral("1") : QStringLiteral("0"));
    // The RAM image box is already ticked at this point. Each section that goes off calls its rule
    // with false, which does nothing, so the image stays ticked.
    if (on) {
        for (const char* name : kSendSectionBoxes)
            if (ticked(name)) setBox(name, false);
    }
    // Runs for ticking and unticking alike. A caller that wants "UnTick All" must set it after
    // changing the boxes, as cmdClearSend_Click() does.
    setTickAllState(mainwindow::Panel::Send, TickAll::Tick);
    // Choosing 3 runs optSendPluOption_Click(3) nested inside this handler. With the option at 3,
    // its last line finds nothing to undo and keeps the RAM image ticked. If 3 is already
    // recorded, no choice is made.
    if (on && runstate::pluSendOption != 3) {
        runstate::pluSendOption = 3;
        choose(optSendPluOption, 3);
    }
}

void frmMain::optSendPluOption_Click(int Index) {
    FS_SUB_ARGS("optSendPluOption_Click", QStringLiteral("(Index=%1)").arg(Index));
    // Recorded before the question below, so while the message is open the option already reads 0.
    // Cancelling puts it back to 3 through the nested call.
    runstate::pluSendOption = static_cast<qint16>(Index);
    if (Index == 0) {
        // vbDefaultButton2 makes Cancel the default, so pressing Enter by habit does not agree to
        // the deletion.
        const int answer = platform::prompter().msgBox(
            QStringLiteral(
                "Selecting this option will first DELETE ALL PRODUCTS AND THEIR SALES!  Do you wish to "
                "proceed?"),
            platform::vbOKCancel + platform::vbCritical + platform::vbDefaultButton2,
            QStringLiteral("Warning . . ."));
        if (answer == platform::vbCancel) {
            // Runs this handler again with Index 3, which records 3 and finishes the work. For
            // example: 0 is recorded, the user cancels, the nested call records 3, and the outer
            // call returns without going on.
            choose(optSendPluOption, 3);
            return;
        }
    }
    // Sending products and sending the RAM image exclude each other. Choosing 4 while the image is
    // ticked unticks the image; choosing 3 leaves it.
    if (ticked("chkSendAllRamData") && runstate::pluSendOption != 3) setBox("chkSendAllRamData", false);
}

void frmMain::cmdClearSend_Click() {
    FS_SUB("cmdClearSend_Click");
    if (sendTickAll == TickAll::Tick) {
        // Ticks the register file sections and leaves departments, linked EANs and the PLU option
        // as chosen. If the RAM image was ticked, the first section ticked here unticks it.
        ChangeValueSendChkBoxes(QStringLiteral("1"), false, false);
        // Has to follow the boxes: when the RAM image is unticked on the way, its handler sets the
        // button to "Tick All", and this line then has the last word.
        setTickAllState(mainwindow::Panel::Send, TickAll::Untick);
    } else {
        // Products are included, so the PLU option also returns to 3. The RAM image can be left
        // out, because ticking it has already turned the button back to "Tick All".
        ChangeValueSendChkBoxes(QStringLiteral("0"), true, false);
        setTickAllState(mainwindow::Panel::Send, TickAll::Tick);
    }
}

void frmMain::cmdClearGet_Click() {
    FS_SUB("cmdClearGet_Click");
    if (getTickAll == TickAll::Tick) {
        // Ticks the file boxes alone; departments, PLUs, EANs and the RAM image keep their state.
        ChangeValueGetChkBoxes(QStringLiteral("1"), false, false);
        setTickAllState(mainwindow::Panel::Get, TickAll::Untick);
    } else {
        // Clearing reaches further than ticking does: it also covers the products and the RAM
        // image, and the two lines at the end take the sales and GLU choices back to reading
        // nothing.
        ChangeValueGetChkBoxes(QStringLiteral("0"), true, true);
        setTickAllState(mainwindow::Panel::Get, TickAll::Tick);
        choose(optCallingSales, 2);
        choose(optGluBuffer, 0);
    }
}

void frmMain::optGetAllRegisterData_Click(int Index) {
    FS_SUB_ARGS("optGetAllRegisterData_Click", QStringLiteral("(Index=%1)").arg(Index));
    // Sets the product boxes on their own, for the two options where they must differ from the
    // file boxes. The linked EANs box is skipped while it is disabled and keeps its tick.
    const auto setProducts = [this](bool on) {
        for (const char* name : {"chkGetDepartments", "chkGetPLUs", "chkGetEANs"})
            setBox(name, on);
        if (findOwnChild<QCheckBox>(this, "chkGetEanLinks")->isEnabled()) setBox("chkGetEanLinks", on);
    };
    switch (Index) {
    // Files and products are both ticked with one call. The RAM image box is left as it is, as in
    // cases 1 and 3.
    case 0:
        ChangeValueGetChkBoxes(QStringLiteral("1"), true, false);
        setTickAllState(mainwindow::Panel::Get, TickAll::Untick);
        break;
    // One call gives a single value to everything it covers, so the files are ticked without the
    // products, which are then unticked separately.
    case 1:
        setTickAllState(mainwindow::Panel::Get, TickAll::Untick);
        ChangeValueGetChkBoxes(QStringLiteral("1"), false, false);
        setProducts(false);
        break;
    // The one option that clears the RAM image box too.
    case 2:
        ChangeValueGetChkBoxes(QStringLiteral("0"), true, true);
        setTickAllState(mainwindow::Panel::Get, TickAll::Tick);
        break;
    // The reverse of case 1: the files go off and the products go on. The button reads "Tick All"
    // because the file boxes it would tick are now empty.
    case 3:
        ChangeValueGetChkBoxes(QStringLiteral("0"), false, false);
        setTickAllState(mainwindow::Panel::Get, TickAll::Tick);
        setProducts(true);
        break;
    default:
        break;
    }
}

void frmMain::sstSend_Click() {
    FS_SUB("sstSend_Click");
    // Lets the newly chosen tab be drawn before the counting holds up the window. Other waiting
    // events, clicks among them, are handled here as well.
    QCoreApplication::processEvents();
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    database::UpdatePLUCountDisplay();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// Changes the boxes through setBox(), so each real change runs its rule. "chkSendTcpConfig" and
// "chkBlow" are not covered and keep their ticks whatever the arguments.
void frmMain::ChangeValueSendChkBoxes(const QString& Value, bool include_products, bool include_AllRam) {
    FS_SUB_ARGS("ChangeValueSendChkBoxes",
                QStringLiteral("(Value=%1, include_products=%2, include_AllRam=%3)")
                    .arg(Value, include_products ? QStringLiteral("True") : QStringLiteral("False"),
                         include_AllRam ? QStringLiteral("True") : QStringLiteral("False")));
    // Exactly "1" ticks; any other text unticks.
    const bool on = Value == QLatin1String("1");
    for (const char* name : {"ChkSendFunctionText", "ChkSendLogo", "chkSendTime", "chkSendFreeKey"})
        setBox(name, on);
    // Pass include_AllRam with the value "0". With "1" the image would first untick the sections
    // set above, and the next section ticked below would untick the image again.
    if (include_AllRam) setBox("chkSendAllRamData", on);
    for (const char* name : {"chkSendDirectKey", "chkSendPluMenuPreset", "chkSendCondimentFile",
                             "chkSendTouchScreen", "chkSendSRVparm", "chkSendAutoKeys"})
        setBox(name, on);
    if (include_products) {
        setBox("chkSendDept", on);
        // A disabled box is passed over and keeps its tick.
        if (findOwnChild<QCheckBox>(this, "chkSendEanLinks")->isEnabled()) setBox("chkSendEanLinks", on);
        // The PLU option goes to 3 for either value, so ticking with products included covers
        // departments and linked EANs but does not choose to send PLUs.
        choose(optSendPluOption, 3);
    }
}

// The retrieve side has no rule that sets the RAM image against the other boxes, so the order of
// the groups here does not matter. "chkSuck" and "chkGetTcpConfig" are not covered and keep their
// ticks.
void frmMain::ChangeValueGetChkBoxes(const QString& Value, bool include_products, bool include_AllRam) {
    FS_SUB_ARGS("ChangeValueGetChkBoxes",
                QStringLiteral("(Value=%1, include_products=%2, include_AllRam=%3)")
                    .arg(Value, include_products ? QStringLiteral("True") : QStringLiteral("False"),
                         include_AllRam ? QStringLiteral("True") : QStringLiteral("False")));
    const bool on = Value == QLatin1String("1");
    if (include_AllRam) setBox("chkGetAllRamData", on);
    if (include_products) {
        setBox("chkGetPLUs", on);
        setBox("chkGetEANs", on);
        if (findOwnChild<QCheckBox>(this, "chkGetEanLinks")->isEnabled()) setBox("chkGetEanLinks", on);
        setBox("chkGetDepartments", on);
    }
    // The direct keys come before the free keys. With "1", ticking the direct keys already ticks
    // the free keys and the later call changes nothing. With "0", the direct keys are off by the
    // time the free keys go off, so that rule has nothing to do.
    for (const char* name :
         {"chkGetAndUpdateFDS", "chkGetAutoKeys", "chkGetCondiments", "chkGetDirectKeys", "chkGetFreekeys",
          "chkGetFunctionText", "chkGetlogo", "chkGetPluMenus", "chkGetSRVParameters", "chkGetTouchScreen"})
        setBox(name, on);
}

// The panels and run buttons; the CommsTest boxes, the tab strips and the counts stay as they are.
void frmMain::ChangeControlState(bool state) {
    FS_SUB_ARGS("ChangeControlState",
                state ? QStringLiteral("(state=True)") : QStringLiteral("(state=False)"));
    // Id 2 is left out on purpose of the list: it is the hidden "Plu DELETIONS" member, which must
    // stay disabled.
    for (int i : {0, 1, 3, 4})
        optSendPluOption->button(i)->setEnabled(state);
    for (QButtonGroup* group : {optGetAllRegisterData, optCallingSales, optGluBuffer})
        for (QAbstractButton* b : group->buttons())
            b->setEnabled(state);
    // Disabling a box does not change its tick, so sendBoxTicked() and getBoxTicked() still give
    // the user's choices while the panels are locked. A new box has to be added to this list to be
    // locked with the others.
    for (const char* name :
         {"chkSendDept",          "chkSendEanLinks",    "ChkSendFunctionText", "ChkSendLogo",
          "chkSendTime",          "chkSendFreeKey",     "chkSendTcpConfig",    "chkBlow",
          "chkSendAllRamData",    "chkSendDirectKey",   "chkSendAutoKeys",     "chkSendPluMenuPreset",
          "chkSendCondimentFile", "chkSendTouchScreen", "chkSendSRVparm",      "chkGetAllRamData",
          "chkGetAndUpdateFDS",   "chkGetAutoKeys",     "chkGetCondiments",    "chkGetDepartments",
          "chkGetDirectKeys",     "chkGetFreekeys",     "chkGetTcpConfig",     "chkSuck",
          "chkGetFunctionText",   "chkGetlogo",         "chkGetPluMenus",      "chkGetPLUs",
          "chkGetEANs",           "chkGetEanLinks",     "chkGetSRVParameters", "chkGetTouchScreen"})
        findOwnChild<QCheckBox>(this, name)->setEnabled(state);
    for (const char* name : {"cmdRetrieve", "cmdSend", "cmdClearGet", "cmdClearSend"})
        findOwnChild<QPushButton>(this, name)->setEnabled(state);
}

// The menus and editor buttons; the modem frame's Hangup button stays usable.
void frmMain::ChangeStateCommandButtons(bool state) {
    FS_SUB_ARGS("ChangeStateCommandButtons",
                state ? QStringLiteral("(state=True)") : QStringLiteral("(state=False)"));
    // A menu's title in the menu bar is its menuAction(), so disabling that greys the whole menu.
    for (const char* name : {"mnuEdit", "mnuTools", "mnuFile", "mnuHelp", "mnuReports"})
        findOwnChild<QMenu>(this, name)->menuAction()->setEnabled(state);
    for (const char* name : {"cmdLogoText", "cmdFunctionText", "cmdFreeKey", "cmdDirectKeys", "cmdAutoKeys",
                             "cmdEditProducts", "cmdEditDepartments", "cmdCondiments", "cmdPluMenus",
                             "cmdModemConfig", "cmdTcpConfig", "cmdEditECR"})
        findOwnChild<QPushButton>(this, name)->setEnabled(state);
}

bool frmMain::sendBoxTicked(mainwindow::SendBox box) const {
    return ticked(sendBoxName(box));
}

// Goes through setBox(), so the rules apply: ticking SendBox::AllRam clears the sections and the
// products, and ticking a section such as SendBox::Logo unticks the RAM image.
void frmMain::tickSendBox(mainwindow::SendBox box) {
    setBox(sendBoxName(box), true);
}

// Changes the button's caption and its next action; no box is touched.
void frmMain::sendTickAllToTickState(mainwindow::Panel panel) {
    setTickAllState(panel, TickAll::Tick);
}

void frmMain::untickAfterRun(mainwindow::Panel panel) {
    if (panel == mainwindow::Panel::Send) {
        // Also returns the PLU option to 3, so the send panel needs no choose() of its own.
        ChangeValueSendChkBoxes(QStringLiteral("0"), true, true);
        return;
    }
    // Needed although choosing "None" clears the boxes as well: if "None" is already chosen, the
    // next line changes nothing and its handler does not run.
    ChangeValueGetChkBoxes(QStringLiteral("0"), true, true);
    // If another option was chosen, this runs optGetAllRegisterData_Click(2), which also sets the
    // button back to "Tick All".
    choose(optGetAllRegisterData, 2);
    choose(optCallingSales, 2);
    choose(optGluBuffer, 0);
}
