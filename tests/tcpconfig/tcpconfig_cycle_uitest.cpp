// The TCP/IP settings editor's life: register pick, refusal, edit, accept, cancel and close, offscreen
// through its named controls with the prompts answered by the test prompter.
#include "tcpconfig/TcpConfigFixture.h"

#include "base/ProgramNames.h"
#include "support/Screenshot.h"

namespace {

// GoogleTest builds a new object for each test, so the form and the prompter start afresh, while
// the registers:: values live outside the object and are set by the tests that depend on them.
class TcpConfigEditor : public ::testing::Test, public TcpConfigFixture {};

TEST_F(TcpConfigEditor, ListsRegistersWithTheSettingsFileAndPicksTheLastUsed) {
    // Has to be set before open(), because the entry picked on opening is looked up from it. This
    // number belongs to the entry at index 1, the register without a settings row.
    registers::lastRegisterNumberUsed = QStringLiteral("192.168.1.20");
    open();
    // Collecting the texts first lets one comparison check the number of entries, their order and
    // their wording.
    QStringList entries;
    for (int i = 0; i < combo("cbRegno")->count(); ++i)
        entries << combo("cbRegno")->itemText(i);
    EXPECT_EQ(entries, QStringList({"000012 - Bar", "192.168.1.20 - Till 2"}));
    EXPECT_EQ(combo("cbRegno")->currentIndex(), 1);
    // A register without a row is refused: reset values, no Edit, the refusal text.
    EXPECT_FALSE(button("btEdit")->isEnabled());
    EXPECT_TRUE(
        label("lblNoData").startsWith("There is no TCP/IP Config data for this ECR.  \r\nBefore editing"));
    EXPECT_TRUE(label("lblNoData")
                    .endsWith("\r\n\r\nNB: This option is only applicable to the Kelvoran TCP/IP "
                              "Interfaces for Tavik ECR's."));
    const QVariantMap s = shown();
    EXPECT_EQ(s["cboGamingServerTimeout"], "0");
    EXPECT_EQ(s["cboModemBaudRate"], "300");
    EXPECT_EQ(s["cboGamingAccrueRounding"], "Down");
    EXPECT_EQ(s["cboGamingMemberPricelevel"], "1");
    EXPECT_EQ(s["txtGamingAccrueMinLevel"], "0000.00");
    EXPECT_EQ(s["txtGamingRedeemConv"], "000.000000");
    // Picking a register with a row shows it, locked until Edit.
    combo("cbRegno")->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice, so the row
    // has to load on a change made from code too. Pending events run before the controls are read.
    QApplication::processEvents();
    EXPECT_TRUE(button("btEdit")->isEnabled());
    EXPECT_TRUE(label("lblNoData").isEmpty());
    EXPECT_FALSE(edit("txtGatewayAddress")->isEnabled());
    EXPECT_EQ(edit("txtGatewayAddress")->text(), "192.168.1.1");
}

TEST_F(TcpConfigEditor, WithoutAnyListedRegisterNothingCanBeEdited) {
    // Emptied before open(), so the editor comes up with no entry to pick.
    exec(QStringLiteral("DELETE FROM fds"));
    open();
    EXPECT_EQ(combo("cbRegno")->count(), 0);
    EXPECT_FALSE(button("btEdit")->isEnabled());
    // Return also works btEdit, as the accept in the next test shows. With no register listed it
    // must not start an edit, so the state stays 0 and the caption does not turn to Ok.
    press(Qt::Key_Return);
    EXPECT_EQ(registers::editState, 0);
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
}

TEST_F(TcpConfigEditor, OkWithARefusedEntryStaysEditingAndWritesNothing) {
    // Taken before the editor opens, so the later comparisons cover opening and starting the edit
    // as well as the refused accept.
    const QVariantMap before = storedRow();
    open();
    click(button("btEdit"));
    EXPECT_EQ(registers::editState, 1);
    // Two refused entries, neither checked yet: the accrual minimum has no check of its own on leaving.
    edit("txtGamingAccrueMinLevel")->setText(QStringLiteral("plenty"));
    // setText() moves no focus, so the check on leaving does not run for this three-part address.
    // It stays in place as a second refusal for the accept to find.
    edit("txtDNSServerAddress")->setText(QStringLiteral("10.0.0"));
    click(button("btEdit"));
    // The whole list is compared: one message means the accept stopped at the first refusal and
    // did not go on to the address.
    EXPECT_EQ(messages(), QStringList({"Please enter a valid number from 0.00 to 9999.99"}));
    EXPECT_EQ(lastTitle(), "TCP/IP Configuration");
    EXPECT_EQ(QApplication::focusWidget(), edit("txtGamingAccrueMinLevel"));
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
    EXPECT_TRUE(button("btCancel")->isEnabled());
    EXPECT_FALSE(combo("cbRegno")->isEnabled());
    EXPECT_EQ(registers::editState, 1);
    EXPECT_EQ(storedRow(), before);
    // Mended, the next accept stops at the next refusal in its order.
    prompts.clear();
    // 1 lies within 0.00 to 9999.99, so the accept passes this box and reaches the address still
    // holding three parts. Return takes the same path as a click on Ok.
    edit("txtGamingAccrueMinLevel")->setText(QStringLiteral("1"));
    press(Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList({"Please enter a valid DNS Server IP Address."}));
    EXPECT_EQ(lastTitle(), "Entry Error");
    EXPECT_EQ(storedRow(), before);
}

// Each limit is tried just inside and outside: 65535 passes where 70000 is refused, and 255
// characters pass where 256 are refused. The row is compared after the refusals and read again
// after the accept.
TEST_F(TcpConfigEditor, PortsIdsAndLongTextsAreRefusedBeforeAnythingIsWritten) {
    const QVariantMap before = storedRow();
    open();
    click(button("btEdit"));
    edit("txtGamingServerPort")->setText(QStringLiteral("70000"));
    click(button("btEdit"));
    EXPECT_EQ(messages(), QStringList({"Please enter a whole number from 0 to 65535."}));
    // With the port mended to its upper bound, the next message can come from the recipient's
    // length, which shows that 65535 itself was accepted.
    edit("txtGamingServerPort")->setText(QStringLiteral("65535"));
    edit("txtEmailRecipient")->setText(QString(256, QLatin1Char('m')));
    prompts.clear();
    click(button("btEdit"));
    EXPECT_EQ(messages(), QStringList({"Please enter no more than 255 characters."}));
    EXPECT_EQ(storedRow(), before);
    edit("txtEmailRecipient")->setText(QString(255, QLatin1Char('m')));
    // An empty ID is no refusal: it is stored as 0.
    edit("txtGamingSystemID")->clear();
    // The prompts are not cleared here, so success is read from the caption going back to Edit and
    // from the stored values.
    click(button("btEdit"));
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    EXPECT_EQ(storedRow()["GamingServerPort"].toInt(), 65535);
    EXPECT_EQ(storedRow()["GamingSystemID"].toInt(), 0);
}

TEST_F(TcpConfigEditor, CancelAfterAnInterfaceChangeShowsTheStoredRow) {
    open();
    // A snapshot of the controls, not of the table: after Cancel each of them has to read as it
    // did before the edit.
    const QVariantMap stored = shown();
    click(button("btEdit"));
    page(3, 0);
    pick(combo("cboGamingInterface"), 2); // Halcyra
    EXPECT_EQ(combo("cboGamingPointsTab")->currentText(), "0");
    EXPECT_EQ(combo("cboMCRTrack")->currentText(), "Track 1");
    EXPECT_TRUE(button("cmdEditTransactionID")->isEnabled());
    page(3, 2);
    // The new interface preset the points tab to 0 decimals, so the stored 1250 reads as 1250.
    // With the two decimals of the stored row it would read 12.50.
    EXPECT_EQ(edit("txtGamingRedeemMinLevel")->text(), "1250");
    click(button("btCancel"));
    EXPECT_EQ(shown(), stored);
    EXPECT_EQ(registers::editState, 0);
    EXPECT_FALSE(button("cmdEditTransactionID")->isEnabled());
    EXPECT_FALSE(button("btCancel")->isEnabled());
    EXPECT_TRUE(combo("cbRegno")->isEnabled());
    // The divisor has to return with the row. 100 stands for two decimals; left at the preset's
    // value, the levels would be scaled wrongly in the next edit.
    EXPECT_EQ(form->pointsDivisor, 100);
}

TEST_F(TcpConfigEditor, CloseBoxAsksAboutPendingEditsAndOnlyCloseRemembersTheRegister) {
    const QVariantMap before = storedRow();
    // This number matches neither listed register, so the editor opens on another one and the
    // variable shows whether closing wrote to it.
    registers::lastRegisterNumberUsed = QStringLiteral("000099");
    open();
    click(button("btEdit"));
    page(0);
    type(edit("txtGatewayAddress"), QStringLiteral("10.9.9.9"));
    // The answer is set before close(), because the question comes up in the course of closing.
    prompts.answerMsg(platform::vbNo);
    form->close();
    QApplication::processEvents();
    ASSERT_EQ(messages(), QStringList({"You have pending edits.  Do you want to abandon them?"}));
    // The second button, No, is the default, so a stray Return keeps the edits.
    EXPECT_EQ(prompts.messages()[0].style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(lastTitle(), "TCP/IP Configuration");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(edit("txtGatewayAddress")->text(), "10.9.9.9");
    // Yes abandons the edit: the window goes, the row is untouched, and the remembered register is
    // still 000099 because the close box does not record it.
    prompts.answerMsg(platform::vbYes);
    form->close();
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(storedRow(), before);
    EXPECT_EQ(registers::lastRegisterNumberUsed, "000099");

    // The second round leaves through btClose with no edit pending. It asks nothing and records
    // 000012, the register that was open.
    open();
    click(button("btClose"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, "000012");
}

TEST_F(TcpConfigEditor, EscapeClosesWhileBrowsingAndCancelsWhileEditing) {
    open();
    click(button("btEdit"));
    page(0);
    type(edit("txtGatewayAddress"), QStringLiteral("10.9.9.9"));
    // The first Escape ends the edit and brings back the stored address with the window still
    // open. The second finds state 0 and closes the window.
    press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(registers::editState, 0);
    EXPECT_EQ(edit("txtGatewayAddress")->text(), "192.168.1.1");
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// One change of interface and what should follow. from is written to the row and to is picked in
// the list; the texts and flags are the state expected right after the pick, before any accept.
struct InterfaceCase {
    const char* name;
    int from, to;
    const char* pointsTab;
    const char* track;
    const char* accrueRounding;
    const char* redeemRounding;
    bool preCheck;
    // transIds covers the ID frame and its button, pointsTabEnabled the points tab and the
    // pre-check box together, and reConvertEnabled the reconversion rate.
    bool transIds, pointsTabEnabled, reConvertEnabled;
};

class InterfaceDefaults : public TcpConfigEditor, public ::testing::WithParamInterface<InterfaceCase> {};

TEST_P(InterfaceDefaults, PresetTheServersSettings) {
    const InterfaceCase& c = GetParam();
    // The starting values tell a preset from a value left alone: a points tab still at 2 or a
    // track still at Track 3 was not touched, and a ticked pre-check must come from the preset.
    // The update runs before open(), which reads the row.
    exec(QStringLiteral(
             "UPDATE tblTcpConfig SET GamingInterface = ?, GamingPointsTab = 2, GamingMCRTrack = 3, "
             "GamingPreCheckPoints = 0, GamingAccrueRounding = 0, GamingRedeemRounding = 0"),
         {QString::number(c.from)});
    open();
    click(button("btEdit"));
    page(3, 0);
    // In each case to differs from from, so the pick is a real change. Picking the current entry
    // again might not trigger the presets.
    pick(combo("cboGamingInterface"), c.to);
    EXPECT_EQ(combo("cboGamingPointsTab")->currentText(), c.pointsTab);
    EXPECT_EQ(combo("cboMCRTrack")->currentText(), c.track);
    EXPECT_EQ(combo("cboGamingAccrueRounding")->currentText(), c.accrueRounding);
    EXPECT_EQ(combo("cboGamingRedeemRounding")->currentText(), c.redeemRounding);
    EXPECT_EQ(check("chkGamingPreCheckPoints")->isChecked(), c.preCheck);
    EXPECT_EQ(ctl<QWidget>(QStringLiteral("fraTransactionIDs"))->isEnabled(), c.transIds);
    EXPECT_EQ(button("cmdEditTransactionID")->isEnabled(), c.transIds);
    EXPECT_EQ(combo("cboGamingPointsTab")->isEnabled(), c.pointsTabEnabled);
    EXPECT_EQ(check("chkGamingPreCheckPoints")->isEnabled(), c.pointsTabEnabled);
    EXPECT_EQ(edit("txtGamingComputaGameReConvertRate")->isEnabled(), c.reConvertEnabled);
}

// Going from 1 to 5 moves the points tab from 2 to 0 and the track from 3 to 2, ticks the
// pre-check, locks both points controls and unlocks the reconversion rate. Going from 3 to 0
// changes the track to 2 but leaves the points tab at 2. The lambda makes each name part of the
// test's name, so names must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceDefaults,
    ::testing::Values(
        InterfaceCase{"HalcyraFromTurbo", 1, 2, "0", "Track 1", "4/5", "4/5", false, true, true, false},
        InterfaceCase{"ComputaGameFromTurbo", 1, 5, "0", "Track 2", "Down", "Up", true, false, false, true},
        // Leaving ComputaGame: its locked points tab and pre-check keep their values, then unlock.
        InterfaceCase{"PulseFromComputaGame", 5, 6, "2", "Track 3", "4/5", "4/5", false, false, true, false},
        InterfaceCase{"DacomFromKelvoPoints", 0, 3, "2", "Track 3", "4/5", "4/5", false, false, true, false},
        InterfaceCase{"KelvoPointsFromDacom", 3, 0, "2", "Track 2", "4/5", "4/5", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No interface is picked here: the locks have to follow from the stored value 5 as Edit is
// clicked. The gateway box shows that the rest of the form does unlock.
TEST_F(TcpConfigEditor, StartingAnEditLocksWhatComputaGameDoesNotUse) {
    exec(QStringLiteral("UPDATE tblTcpConfig SET GamingInterface = '5'"));
    open();
    EXPECT_EQ(combo("cboGamingPointsTab")->currentText(), "2"); // browsing shows the row as stored
    click(button("btEdit"));
    EXPECT_FALSE(combo("cboGamingPointsTab")->isEnabled());
    EXPECT_FALSE(check("chkGamingPreCheckPoints")->isEnabled());
    EXPECT_TRUE(edit("txtGamingComputaGameReConvertRate")->isEnabled());
    EXPECT_TRUE(edit("txtGatewayAddress")->isEnabled());
}

TEST_F(TcpConfigEditor, TransactionIdsUnlockAndAreCheckedAsARange) {
    exec(QStringLiteral("UPDATE tblTcpConfig SET GamingInterface = '2'"));
    // Read after the update, so the changed interface is part of the row that must stay as it is.
    const QVariantMap before = storedRow();
    open();
    QPushButton* ids = button("cmdEditTransactionID");
    EXPECT_FALSE(ids->isEnabled()); // browsing: the values show, locked
    click(button("btEdit"));
    page(3, 0);
    ASSERT_TRUE(ids->isEnabled());
    EXPECT_EQ(ids->text(), "Edit ID's");
    // This button has two roles, like btEdit: the first click unlocks the three ID boxes, and the
    // next one checks them and locks them again if they pass.
    click(ids);
    EXPECT_EQ(ids->text(), "OK");
    EXPECT_EQ(
        ids->toolTip(),
        "Accept the changes to the Transaction ID's  NB: this does not write data back to the database!");
    EXPECT_TRUE(edit("txtGamingTransIdLow")->isEnabled());
    EXPECT_EQ(prompts.messages().size(), 0);

    // A null title means the message appears under the program's own title; the number refusals
    // name the box instead.
    struct RangeCase {
        const char *low, *high, *current, *message, *title;
    };
    // The cases fix the order of the checks. Numbers come first, Low before High: with x and y
    // both wrong, Low is reported. Then Low is compared with High, and Current comes last: 11, 10,
    // 10 breaks both range rules but gets the Low and High message.
    const RangeCase refusals[] = {
        {"11", "10", "10", "Transaction ID Low must be less than Transaction ID High!", nullptr},
        {"1", "10", "11",
         "Transaction ID Current must be between Transaction ID Low and Transaction ID High!", nullptr},
        {"1", "abc", "5", "Please enter a valid number from 0 to 1000000", "Edit Transaction ID High"},
        {"x", "y", "5", "Please enter a valid number from 0 to 1000000", "Edit Transaction ID Low"},
        {"1", "1000001", "5", "Please enter a valid number from 0 to 1000000", "Edit Transaction ID High"},
        {"-1", "10", "5", "Please enter a valid number from 0 to 1000000", "Edit Transaction ID Low"},
    };
    for (const RangeCase& r : refusals) {
        prompts.clear();
        edit("txtGamingTransIdLow")->setText(QString::fromLatin1(r.low));
        edit("txtGamingTransIdHigh")->setText(QString::fromLatin1(r.high));
        edit("txtGamingTransIdCurrent")->setText(QString::fromLatin1(r.current));
        // Turning to another tab first proves that a refusal brings the right page back. The
        // button is then out of sight, so it is triggered through QAbstractButton::click(), which
        // needs no visible target.
        page(1);
        ids->click();
        QApplication::processEvents();
        EXPECT_EQ(messages(), QStringList({QString::fromLatin1(r.message)})) << r.low << " " << r.high;
        EXPECT_EQ(lastTitle(), r.title ? QString::fromLatin1(r.title) : base::programTitle);
        EXPECT_EQ(ids->text(), "OK");
        // Each refusal leaves this flag set, and the caption stays OK, so the boxes remain open
        // for correction.
        EXPECT_TRUE(form->flags().bValidationFailed);
    }
    // A number refusal shows the Gaming tab's Server page.
    EXPECT_EQ(ctl<QTabWidget>(QStringLiteral("SSTabTcp"))->currentIndex(), 3);
    // These pages were brought up by the last case, -1 for Low, after page(1) had turned away.
    EXPECT_EQ(ctl<QTabWidget>(QStringLiteral("SSTabGaming"))->currentIndex(), 0);

    prompts.clear();
    // Typed group separators are accepted. Current 1000.4 is rounded to 1000 and equals Low, so
    // the range includes its lower end, and High sits exactly on the upper limit of 1000000.
    edit("txtGamingTransIdLow")->setText(QStringLiteral("1,000"));
    edit("txtGamingTransIdHigh")->setText(QStringLiteral("1000000"));
    edit("txtGamingTransIdCurrent")->setText(QStringLiteral("1000.4"));
    click(ids);
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(ids->text(), "Edit ID's");
    EXPECT_FALSE(edit("txtGamingTransIdLow")->isEnabled());
    EXPECT_EQ(edit("txtGamingTransIdHigh")->text(), "1,000,000");
    EXPECT_EQ(edit("txtGamingTransIdCurrent")->text(), "1,000");
    EXPECT_EQ(storedRow(), before); // confirming the range writes nothing
    // The values reach the table through the form's own accept, as plain integers without their
    // separators.
    click(button("btEdit"));
    EXPECT_EQ(storedRow()["GamingTransIdHigh"].toInt(), 1000000);
    EXPECT_EQ(storedRow()["GamingTransIdCurrent"].toInt(), 1000);
}

// The ID boxes are never unlocked in this test. The bad range, 900 to 10, comes from the stored
// row, and the accept refuses it although nothing was typed.
TEST_F(TcpConfigEditor, RangeIsCheckedOnAcceptWhateverTheInterface) {
    exec(QStringLiteral("UPDATE tblTcpConfig SET GamingTransIdLow = 900, GamingTransIdHigh = 10"));
    open();
    click(button("btEdit"));
    click(button("btEdit"));
    EXPECT_EQ(messages(), QStringList({"Transaction ID Low must be less than Transaction ID High!"}));
    EXPECT_EQ(button("btEdit")->text(), "&Ok");
}

// Shared by the address and telephone tests: accepted means that leaving the box raises no
// message.
struct AddressCase {
    const char* text;
    bool accepted;
};

TEST_F(TcpConfigEditor, AddressesAreDottedHostAddresses) {
    open();
    click(button("btEdit"));
    page(0);
    const AddressCase cases[] = {
        {"", true},
        {"0.0.0.0", true},
        {"192.168.1.10", true},
        {"192.168.0.1", true},
        {"10.255.255.1", true},
        {"0.0.0.1", false},
        {"192.168.1.0", false},
        {"192.168.1.255", false},
        {"192.168.1", false},
        {"192.168.1.10.5", false},
        {"192.168..10", false},
        {"192.168.1.10.", false},
        {"256.1.1.1", false},
        {" 192.168.1.10", false},
        {"192.168.1.10 ", false},
        {"12345", false},
        {" ", false},
    };
    QLineEdit* gateway = edit("txtGatewayAddress");
    for (const AddressCase& c : cases) {
        prompts.clear();
        type(gateway, QString::fromLatin1(c.text));
        // The check runs as the box loses the focus, so a text has to be followed by a Tab to be
        // judged.
        tab();
        EXPECT_EQ(messages().isEmpty(), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(QApplication::focusWidget() != gateway, c.accepted) << '"' << c.text << '"';
        if (!c.accepted) {
            EXPECT_EQ(messages(), QStringList({"Please enter a valid Gateway IP Address."}));
            EXPECT_EQ(lastTitle(), "Entry Error");
            // After a refusal the whole text is selected, so the next typing replaces it.
            EXPECT_EQ(gateway->selectedText(), gateway->text());
        }
    }
    type(gateway, QStringLiteral("1.2.3"));
    prompts.clear();
    click(button("btCancel")); // leaving a refused box for Cancel asks nothing
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(gateway->text(), "192.168.1.1");
}

TEST_F(TcpConfigEditor, TelephoneNumbersAreDigitsOnly) {
    open();
    click(button("btEdit"));
    page(1);
    QLineEdit* phone = edit("txtISPPhoneNumber");
    // The text is judged by its characters, not as a number: 1e5 and 1.5 would convert but are
    // refused, and so are a plus sign, spaces and hyphens. A leading zero is kept as valid.
    const AddressCase cases[] = {
        {"", true},     {"0299998888", true}, {"02 9999 8888", false}, {"+61299998888", false},
        {"1e5", false}, {"1.5", false},       {" 0299998888", false},  {"02-9999", false}};
    for (const AddressCase& c : cases) {
        prompts.clear();
        type(phone, QString::fromLatin1(c.text));
        tab();
        EXPECT_EQ(messages().isEmpty(), c.accepted) << '"' << c.text << '"';
        if (!c.accepted) {
            EXPECT_EQ(messages(), QStringList({"Please enter a valid Telephone Number."}));
        }
    }
}

TEST_F(TcpConfigEditor, RatesAndLevelsAreCheckedAsTheBoxIsLeft) {
    open();
    click(button("btEdit"));
    page(3, 1);
    QLineEdit* accrue = edit("txtGamingAccrueConv");
    // 1000 is just past the limit and 999.999999 sits on it. The accepted text already has three
    // whole digits and six decimals, so rewriting leaves it unchanged.
    type(accrue, QStringLiteral("1000"));
    tab();
    EXPECT_EQ(messages(), QStringList({"Please enter a valid number from 0 to 999.999999"}));
    EXPECT_EQ(lastTitle(), "Edit Accrue Conversion Rate");
    EXPECT_EQ(QApplication::focusWidget(), accrue);
    EXPECT_TRUE(accrue->selectedText().isEmpty()); // the accrual rate keeps its text unselected
    type(accrue, QStringLiteral("999.999999"));
    tab();
    EXPECT_EQ(accrue->text(), "999.999999");
    // A word in the accrual minimum passes on leaving: only the accept checks it.
    prompts.clear();
    type(edit("txtGamingAccrueMinLevel"), QStringLiteral("word"));
    tab();
    EXPECT_TRUE(messages().isEmpty());
    page(3, 2);
    QLineEdit* redeem = edit("txtGamingRedeemMultiple");
    type(redeem, QStringLiteral("10000"));
    tab();
    EXPECT_EQ(messages(), QStringList({"Please enter a valid number from 0.00 to 9999.99"}));
    EXPECT_EQ(redeem->selectedText(), "10000");
    // The stored points tab gives two decimals, and a half goes to the even neighbour: 0.545
    // becomes 0.54, not 0.55.
    type(redeem, QStringLiteral("0.545"));
    tab();
    EXPECT_EQ(redeem->text(), "0.54");
}

TEST_F(TcpConfigEditor, FocusPaintsTheBoxBeingEdited) {
    open();
    click(button("btEdit"));
    page(0);
    QLineEdit* gateway = edit("txtGatewayAddress");
    QLineEdit* dns = edit("txtDNSServerAddress");
    click(gateway);
    ASSERT_EQ(QApplication::focusWidget(), gateway);
    EXPECT_EQ(colour(gateway), QColor(255, 255, 0));
    // Moving on turns the box left behind white and the one entered yellow, and entering by Tab
    // also selects its text.
    tab();
    EXPECT_EQ(colour(gateway), QColor(255, 255, 255));
    EXPECT_EQ(colour(dns), QColor(255, 255, 0));
    EXPECT_EQ(dns->selectedText(), dns->text());
    tab();
    // Two more Tabs lead from the DNS box to the check box, so this step depends on the form's tab
    // order.
    tab();
    QCheckBox* tlog = check("chkTLogSendingEnabled");
    ASSERT_EQ(QApplication::focusWidget(), tlog);
    EXPECT_EQ(colour(tlog), QColor(255, 255, 0));
    page(3, 0);
    pick(combo("cboGamingPointsTab"), 2);
    // A check box goes back to the button face colour instead of the white of a text box, and a
    // list is not painted yellow even when it is being used.
    EXPECT_EQ(colour(tlog), editors::EntryFocus::buttonFace());
    EXPECT_NE(colour(combo("cboGamingPointsTab")), QColor(255, 255, 0));
    EXPECT_EQ(edit("txtISPPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(TcpConfigEditor, ScreenshotsOfEveryTabWhileEditing) {
    exec(QStringLiteral("UPDATE tblTcpConfig SET GamingInterface = '2'"));
    open();
    click(button("btEdit"));
    // Each name goes with the page of the same index, so the arrays and the loop bounds have to
    // change together. The first three are outer tabs; the next four are the inner pages of outer
    // tab 3.
    const char* outer[] = {"1-tcpip", "2-modem", "3-email"};
    for (int i = 0; i < 3; ++i) {
        page(i);
        testsupport::saveShot(form.get(), QString::fromLatin1(outer[i]));
    }
    const char* inner[] = {"4-gaming-server", "5-gaming-accrue", "6-gaming-redeem", "7-gaming-misc"};
    for (int i = 0; i < 4; ++i) {
        page(3, i);
        testsupport::saveShot(form.get(), QString::fromLatin1(inner[i]));
    }
    // No picture is compared: the test just has to get through all seven pages with an edit under
    // way.
    SUCCEED();
}

} // namespace
