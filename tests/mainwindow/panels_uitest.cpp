// The send and retrieve panels: their rules run for clicks and for changes made in code, nested in
// order, and the enabled state of the window around a register of a run.
#include "mainwindow_helpers.h"

#include "registers/RegSelect.h"
#include "runstate/MainWindowState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// The boxes the send Tick All button ticks. Names are looked up with their case, so the mixed
// "Chk" and "chk" have to stay as the window spells them.
const QStringList kTenSendBoxes = {"chkSendTime",       "ChkSendLogo",          "ChkSendFunctionText",
                                   "chkSendSRVparm",    "chkSendCondimentFile", "chkSendPluMenuPreset",
                                   "chkSendFreeKey",    "chkSendDirectKey",     "chkSendAutoKeys",
                                   "chkSendTouchScreen"};
// The same for the retrieve side. The department, product and EAN boxes are not among them; the
// "Include PLU's && Dept's" case adds those to the ten.
const QStringList kTenGetBoxes = {
    "chkGetAndUpdateFDS", "chkGetlogo",     "chkGetFunctionText", "chkGetSRVParameters", "chkGetCondiments",
    "chkGetPluMenus",     "chkGetFreekeys", "chkGetDirectKeys",   "chkGetAutoKeys",      "chkGetTouchScreen"};

// The list is taken by value, so the constants passed in stay as they are.
QStringList without(QStringList list, const QStringList& gone) {
    for (const QString& g : gone)
        list.removeAll(g);
    return list;
}

// Steps of a case: "name" clicks that control (a box, an option "optX(i)", a button), "+name" and
// "-name" tick and untick a box in code.
void act(frmMain& main, const QString& step) {
    // "+chkBlow" becomes setChecked(true) on "chkBlow". This emits toggled() but not clicked(),
    // and nothing at all when the box already has that state, which is how a rule bound to the
    // wrong signal would show.
    if (step.startsWith(u'+') || step.startsWith(u'-')) {
        main.findChild<QCheckBox*>(step.mid(1))->setChecked(step.startsWith(u'+'));
        return;
    }
    // Boxes, options and push buttons are all QAbstractButtons, so one lookup serves them;
    // "optSendPluOption(3)" is an object name as a whole, brackets included.
    auto* control = main.findChild<QAbstractButton*>(step);
    ASSERT_NE(control, nullptr) << step.toStdString();
    // click() does nothing on a disabled control, so a step on one leaves the window as it was.
    control->click();
}

QStringList tickedBoxes(frmMain& main) {
    QStringList ticked;
    // Hidden boxes are found too, so a rule that ticks one, as for the EAN links, shows in the
    // result. The two CommsTest boxes are left out because they stay ticked; the case loop checks
    // them by themselves.
    for (QCheckBox* b : main.findChildren<QCheckBox*>())
        if (b->isChecked() && b->objectName() != "ChkTest" && b->objectName() != "ChkRtvTest")
            ticked << b->objectName();
    // findChildren() goes by the widget tree; sorting makes the result independent of the layout.
    ticked.sort();
    return ticked;
}

QString options(frmMain& main) {
    const auto chosen = [&](const char* name) {
        return main.findChild<QButtonGroup*>(QString::fromLatin1(name))->checkedId();
    };
    // The product option appears twice, first as the run state holds it and then as the button
    // group shows it, so the two drifting apart fails a case. After a click on optSendPluOption(4)
    // in a new window the text is "plu 4/4 data 2 sales 2 glu 0".
    return QStringLiteral("plu %1/%2 data %3 sales %4 glu %5")
        .arg(runstate::pluSendOption)
        .arg(chosen("optSendPluOption"))
        .arg(chosen("optGetAllRegisterData"))
        .arg(chosen("optCallingSales"))
        .arg(chosen("optGluBuffer"));
}

// The caption and tooltip joined, in the form of kTick and kUntick, show which way the button's
// next click goes.
QString tickAll(frmMain& main, const char* name) {
    auto* b = child<QPushButton>(&main, name);
    return b->text() + " | " + b->toolTip();
}

// The register selections the runs asked for, by their caption; none is made, so no run goes on.
QStringList selectionsAsked;
registers::RegisterSelection recordSelection(const QString& title, const QString& verb) {
    Q_UNUSED(verb);
    // The list is shared by the whole file and only grows here, so a test clears it before each
    // key press it wants to judge.
    selectionsAsked << title;
    return std::nullopt;
}

const QString kTick = "Tick All | Ticks all boxes on this Tab except ECR RAM Image";
const QString kUntick = "UnTick All | Unticks ALL boxes on ALL Tabs";
// The options of a new window, and also where both UnTick All buttons put their own side back to.
const QString kDefaults = "plu 3/3 data 2 sales 2 glu 0";

struct PanelCase {
    const char* name;
    QStringList setup; // steps before, with every message box answered OK
    // The replies to the message boxes of `steps`, in the order they are asked. A case that
    // expects no box leaves this empty.
    QList<int> answers;
    QStringList steps;
    // In any order, as both sides are sorted before they are compared.
    QStringList ticked;
    QString options;
    // The expected text of each Tick All button after the steps. A button can change its state
    // without being clicked, when an option ticks or clears the ten boxes for it.
    QString sendTickAll;
    QString getTickAll;
    int prompts; // message boxes shown by the steps
};

} // namespace

class PanelRules : public MainWindowTest {};

TEST_F(PanelRules, ClicksAndCodeChangesFollowTheRules) {
    // Each case reads as setup, answers, steps, then the expected state. In "ALL, Cancel" the
    // setup ticks the RAM image and the step clicks option 0; the Cancel puts the option back to
    // 3, so the options stay "plu 3/3", the RAM image stays ticked and one prompt is counted. With
    // OK instead the options become "plu 0/0" and the RAM image goes. In the first case the
    // warning belongs to the setup, so its count is 0.
    const QList<PanelCase> cases = {
        {"RAM image alone: other sections, products and All ECR Files go, without a warning",
         {"+chkSendTime", "+chkSendDept", "+chkBlow", "optSendPluOption(0)"},
         {},
         {"chkSendAllRamData"},
         {"chkSendAllRamData"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"a section ticked beside the RAM image unticks it; the product option stays",
         {"chkSendAllRamData", "optSendPluOption(3)"},
         {},
         {"ChkSendLogo"},
         {"ChkSendLogo"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"ALL, Cancel: nothing sent, the RAM image stays",
         {"chkSendAllRamData"},
         {platform::vbCancel},
         {"optSendPluOption(0)"},
         {"chkSendAllRamData"},
         kDefaults,
         kTick,
         kTick,
         1},
        {"ALL, OK: the RAM image goes",
         {"chkSendAllRamData"},
         {platform::vbOK},
         {"optSendPluOption(0)"},
         {},
         "plu 0/0 data 2 sales 2 glu 0",
         kTick,
         kTick,
         1},
        {"MODIFIED only unticks the RAM image without a warning",
         {"chkSendAllRamData"},
         {},
         {"optSendPluOption(4)"},
         {},
         "plu 4/4 data 2 sales 2 glu 0",
         kTick,
         kTick,
         0},
        {"Don't send keeps the RAM image",
         {"optSendPluOption(1)", "chkSendAllRamData"},
         {},
         {"optSendPluOption(3)"},
         {"chkSendAllRamData"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"send Tick All with the RAM image ticked ends in its untick state",
         {"chkSendAllRamData"},
         {},
         {"cmdClearSend"},
         kTenSendBoxes,
         kDefaults,
         kUntick,
         kTick,
         0},
        {"send UnTick All: the ten, the products tab and the product option",
         {"cmdClearSend", "+chkSendDept", "optSendPluOption(4)"},
         {},
         {"cmdClearSend"},
         {},
         kDefaults,
         kTick,
         kTick,
         0},
        {"UnTick All and the end of a run leave All ECR Files and TCP/IP Config",
         {"+chkBlow", "+chkSendTcpConfig", "cmdClearSend"},
         {},
         {"cmdClearSend"},
         {"chkBlow", "chkSendTcpConfig"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"the RAM image unticks All ECR Files",
         {"+chkBlow"},
         {},
         {"chkSendAllRamData"},
         {"chkSendAllRamData"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"retrieve Tick All ticks Direct Keys and so Free Keys",
         {},
         {},
         {"cmdClearGet"},
         kTenGetBoxes,
         kDefaults,
         kTick,
         kUntick,
         0},
        {"unticking Free Keys unticks Direct Keys",
         {"cmdClearGet"},
         {},
         {"chkGetFreekeys"},
         without(kTenGetBoxes, {"chkGetFreekeys", "chkGetDirectKeys"}),
         kDefaults,
         kTick,
         kUntick,
         0},
        {"unticking Direct Keys leaves Free Keys",
         {"cmdClearGet"},
         {},
         {"chkGetDirectKeys"},
         without(kTenGetBoxes, {"chkGetDirectKeys"}),
         kDefaults,
         kTick,
         kUntick,
         0},
        {"Direct Keys ticked in code ticks Free Keys",
         {},
         {},
         {"+chkGetDirectKeys"},
         {"chkGetDirectKeys", "chkGetFreekeys"},
         kDefaults,
         kTick,
         kTick,
         0},
        {"PLU's && Depts Only: the ten go, products and the hidden links come, the RAM image stays",
         {"cmdClearGet", "+chkGetAllRamData"},
         {},
         {"optGetAllRegisterData(3)"},
         {"chkGetAllRamData", "chkGetDepartments", "chkGetEANs", "chkGetEanLinks", "chkGetPLUs"},
         "plu 3/3 data 3 sales 2 glu 0",
         kTick,
         kTick,
         0},
        {"None after it unticks everything, the RAM image too",
         {"+chkGetAllRamData", "optGetAllRegisterData(3)"},
         {},
         {"optGetAllRegisterData(2)"},
         {},
         kDefaults,
         kTick,
         kTick,
         0},
        {"Include PLU's && Dept's",
         {},
         {},
         {"optGetAllRegisterData(0)"},
         kTenGetBoxes + QStringList{"chkGetDepartments", "chkGetEANs", "chkGetEanLinks", "chkGetPLUs"},
         "plu 3/3 data 0 sales 2 glu 0",
         kTick,
         kUntick,
         0},
        {"Exclude PLU's && Dept's",
         {"optGetAllRegisterData(0)"},
         {},
         {"optGetAllRegisterData(1)"},
         kTenGetBoxes,
         "plu 3/3 data 1 sales 2 glu 0",
         kTick,
         kUntick,
         0},
        {"the CommsTest boxes cannot be unticked",
         {},
         {},
         {"ChkTest", "ChkRtvTest", "-ChkRtvTest"},
         {},
         kDefaults,
         kTick,
         kTick,
         0},
        {"retrieve Tick All keeps the sales and GLU choices",
         {"optCallingSales(1)", "optGluBuffer(2)"},
         {},
         {"cmdClearGet"},
         kTenGetBoxes,
         "plu 3/3 data 2 sales 1 glu 2",
         kTick,
         kUntick,
         0},
        {"retrieve UnTick All puts them back",
         {"optCallingSales(1)", "optGluBuffer(2)", "cmdClearGet"},
         {},
         {"cmdClearGet"},
         {},
         kDefaults,
         kTick,
         kTick,
         0},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no tick or option of one case carries over to the next.
        auto main = loaded();
        for (const QString& step : c.setup) {
            // Queued for every setup step because any of them may raise the ALL warning; most ask
            // nothing and leave their OK unused.
            prompter.answerMsg(platform::vbOK);
            act(*main, step);
        }
        // Drops the setup's messages, so `prompts` counts the steps alone, and its unused OKs. In
        // "ALL, Cancel" the setup step asks nothing, and its leftover OK must not be taken in
        // place of the Cancel queued next.
        prompter.clear();
        for (int answer : c.answers)
            prompter.answerMsg(answer);
        for (const QString& step : c.steps)
            act(*main, step);
        QStringList expected = c.ticked;
        // Sorted the same way as tickedBoxes() sorts, with capitals first, so "ChkSendLogo" comes
        // before "chkSendTime" on both sides.
        expected.sort();
        EXPECT_EQ(tickedBoxes(*main), expected);
        EXPECT_EQ(options(*main), c.options);
        EXPECT_EQ(tickAll(*main, "cmdClearSend"), c.sendTickAll);
        EXPECT_EQ(tickAll(*main, "cmdClearGet"), c.getTickAll);
        EXPECT_EQ(prompter.messages().size(), c.prompts);
        // tickedBoxes() skips these two, so this is where the case that tries to untick them by
        // clicks and in code is decided.
        EXPECT_TRUE(child<QCheckBox>(main.get(), "ChkTest")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(main.get(), "ChkRtvTest")->isChecked());
    }
}

// A Tick All button does what its state says, whatever its caption reads.
TEST_F(PanelRules, TickAllFollowsItsStateNotItsWording) {
    auto main = loaded();
    auto* button = child<QPushButton>(main.get(), "cmdClearGet");
    // The caption is changed behind the button's back: a button that read its own text to choose
    // the direction would not know this one.
    button->setText(QStringLiteral("Tick Everything"));
    button->click();
    QStringList ten = kTenGetBoxes;
    ten.sort();
    EXPECT_EQ(tickedBoxes(*main), ten);
    // The boxes are now ticked, so the click has to untick them although the caption no longer
    // says "UnTick All".
    button->setText(QStringLiteral("Clear"));
    button->click();
    EXPECT_EQ(tickedBoxes(*main), QStringList{});
    // The click also writes the normal caption and tooltip back over the changed one.
    EXPECT_EQ(tickAll(*main, "cmdClearGet"), kTick);
}

// SEND is the window's default button: Enter presses it wherever the focus is on a control that takes no
// Enter of its own, as a box or a tab strip; a button that has the focus takes the Enter itself.
TEST_F(PanelRules, EnterPressesSendUnlessAButtonHasTheFocus) {
    auto main = loaded();
    main->show();
    main->activateWindow();
    // hasFocus() is only true in the active window, so nothing below can work until the window
    // system has activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // From here a run that starts ends at its register selection, which notes the title and
    // selects nothing. That makes a pressed SEND visible without any register.
    registers::setRegSelectForm(&recordSelection);
    // The tab strip is taken through tabBar(), the widget that holds the keyboard focus for the
    // tab widget. SEND itself is in the list to show that one Enter on it starts one run, not two.
    const QList<QWidget*> noEnterOfTheirOwn = {
        child<QCheckBox>(main.get(), "chkSendTime"), child<QCheckBox>(main.get(), "ChkTest"),
        child<QCheckBox>(main.get(), "chkGetlogo"), child<QTabWidget>(main.get(), "sstSend")->tabBar(),
        child<QPushButton>(main.get(), "cmdSend")};
    // Qt has separate key codes for the main Return key and the keypad's Enter, so each of the
    // five controls is tried with both: ten presses.
    for (QWidget* focus : noEnterOfTheirOwn)
        for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
            selectionsAsked.clear();
            focus->setFocus();
            // Makes sure the focus really moved; otherwise the key would test some other control.
            ASSERT_TRUE(focus->hasFocus()) << focus->objectName().toStdString();
            QTest::keyClick(focus, enter);
            // Exactly one entry, so a press that started the run twice fails as well as one that
            // started none.
            EXPECT_EQ(selectionsAsked, QStringList{"Send Data to Register"})
                << focus->objectName().toStdString();
        }
    selectionsAsked.clear();
    auto* tickAllButton = child<QPushButton>(main.get(), "cmdClearSend");
    tickAllButton->setFocus();
    QTest::keyClick(tickAllButton, Qt::Key_Return);
    EXPECT_TRUE(selectionsAsked.isEmpty());
    // Shows that the Enter was used by the focused button and not simply lost: the ten boxes were
    // ticked and its next click unticks.
    EXPECT_EQ(tickAll(*main, "cmdClearSend"), kUntick);
    // The form is a global hook, so it is taken out again to keep later tests from selecting
    // through the recorder.
    registers::setRegSelectForm(nullptr);
}

TEST_F(PanelRules, AllWarningAsksBeforeAnythingIsDeleted) {
    auto main = loaded();
    // Cancel is queued first, as the warning is shown inside click().
    prompter.answerMsg(platform::vbCancel);
    child<QRadioButton>(main.get(), "optSendPluOption(0)")->click();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(
        prompter.lastMessage(),
        "Selecting this option will first DELETE ALL PRODUCTS AND THEIR SALES!  Do you wish to proceed?");
    EXPECT_EQ(prompter.messages()[0].title, "Warning . . .");
    // The second button, Cancel, is the default, so a plain Enter on the warning doesn't go on to
    // the deletion.
    EXPECT_EQ(prompter.messages()[0].style,
              platform::vbOKCancel + platform::vbCritical + platform::vbDefaultButton2);
}

TEST_F(PanelRules, ProductsTabShowsTheCountsOfTheMoment) {
    auto main = loaded();
    // Every product is marked modified after the window has loaded, -1 being the database's True.
    // Counts kept from loading would not show this change.
    database::dbWorking.Execute(QStringLiteral("UPDATE tblPluRetail SET Modified = -1"));
    // Turning to the products tab is what makes the window read the counts anew.
    child<QTabWidget>(main.get(), "sstSend")->setCurrentIndex(1);
    EXPECT_EQ(child<QLineEdit>(main.get(), "txtTotalPLURecords")->text(), productCount());
    // All rows were marked, so the modified count has to equal the total.
    EXPECT_EQ(child<QLineEdit>(main.get(), "txtModifiedPLURecords")->text(), productCount());
}

// The busy state of a register: the panels, run buttons, menus and editor buttons off; the CommsTest
// boxes, the tab strips, the hidden Plu DELETIONS member and the Hangup button as they were.
TEST_F(PanelRules, ControlStateSwitchesExactlyTheListedControls) {
    auto main = loaded();
    QStringList listed = {"cmdRetrieve", "cmdSend",         "cmdClearGet",        "cmdClearSend",
                          "cmdLogoText", "cmdFunctionText", "cmdFreeKey",         "cmdDirectKeys",
                          "cmdAutoKeys", "cmdEditProducts", "cmdEditDepartments", "cmdCondiments",
                          "cmdPluMenus", "cmdModemConfig",  "cmdTcpConfig",       "cmdEditECR"};
    // Index 2 is left out because it is off in both states; expectState() checks it apart from the
    // list.
    for (int i : {0, 1, 3, 4})
        listed << QStringLiteral("optSendPluOption(%1)").arg(i);
    for (int i : {0, 1, 2, 3})
        listed << QStringLiteral("optGetAllRegisterData(%1)").arg(i);
    for (int i : {0, 1, 2, 3})
        listed << QStringLiteral("optCallingSales(%1)").arg(i);
    for (int i : {0, 1, 2})
        listed << QStringLiteral("optGluBuffer(%1)").arg(i);
    // The boxes are collected from the window instead of being named, hidden ones included, so a
    // new box joins the list by itself.
    for (QCheckBox* b : main->findChildren<QCheckBox*>())
        if (b->objectName() != "ChkTest" && b->objectName() != "ChkRtvTest") listed << b->objectName();
    // 16 buttons, 15 options (4 + 4 + 4 + 3) and 15 + 17 boxes. The fixed sum makes an added or
    // removed box fail here, so that its busy state gets decided on purpose.
    ASSERT_EQ(listed.size(), 16 + 15 + 15 + 17);
    // Enabled in both states. The Hangup button has to work during a run, as it is the way to stop
    // one.
    const QStringList stays = {"ChkTest", "ChkRtvTest", "cmdHangupModem",
                               "sstSend", "sstGet",     "cmdLocations"};
    const auto expectState = [&](bool busy) {
        // In Qt a disabled parent disables its children. That the tab widgets stay enabled while
        // the boxes go off means the controls are switched one by one and not through their
        // container.
        for (const QString& name : listed)
            EXPECT_EQ(main->findChild<QWidget*>(name)->isEnabled(), !busy) << name.toStdString();
        for (const QString& name : stays)
            EXPECT_TRUE(main->findChild<QWidget*>(name)->isEnabled()) << name.toStdString();
        // Off before, during and after a run: switching the window back on must not enable this
        // member too.
        EXPECT_FALSE(child<QWidget>(main.get(), "optSendPluOption(2)")->isEnabled());
        for (const char* menu : {"mnuFile", "mnuEdit", "mnuTools", "mnuHelp", "mnuReports"})
            EXPECT_EQ(child<QMenu>(main.get(), menu)->menuAction()->isEnabled(), !busy) << menu;
    };
    // Two calls make up the busy state; the second one alone covers the menus, as the menu bar
    // test shows.
    main->ChangeControlState(false);
    main->ChangeStateCommandButtons(false);
    expectState(true);
    // Switched back in the opposite order. Each control has to return to enabled, so none is left
    // off after a run.
    main->ChangeStateCommandButtons(true);
    main->ChangeControlState(true);
    expectState(false);
    // The hidden boxes were switched too, so a reset after the run reaches the links box.
    child<QCheckBox>(main.get(), "chkSendEanLinks")->setChecked(true);
    // The box was ticked just before, so the untick checked next can only come from this call.
    main->ChangeValueSendChkBoxes("0", true, true);
    EXPECT_FALSE(child<QCheckBox>(main.get(), "chkSendEanLinks")->isChecked());
}
