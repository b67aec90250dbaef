// The modem setups editor driven offscreen through its controls, on a copy of the shipped database,
// with the focus colouring and closing question every editor shares.
#include "registers_form_helpers.h"
#include "registers_helpers.h"

#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/frModemConfig.h"
#include "sim/SimModem.h"

#include "support/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Each test gets its own database copy, main window and scripted prompter. The usual order is
// store() for the rows, open() for the form, answers queued on the prompter, then clicks; results
// are read from the controls and, through column() and rows(), from the table.
class ModemConfigForm : public ::testing::Test {
protected:
    // Reset on both sides of a test, because register state such as editState lives outside the
    // fixture and could carry over into the next one.
    void SetUp() override { regtest::resetRegisterState(); }
    void TearDown() override { regtest::resetRegisterState(); }

    // A stored setup; columns not given keep the table's defaults (Null).
    void store(const QString& name, const QMap<QString, QVariant>& columns = {}) {
        platform::dao::Recordset rs = db.db().OpenRecordset(QStringLiteral("ModemConfig"));
        rs.AddNew();
        rs.setValue(QStringLiteral("ModemConfigName"), name);
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            rs.setValue(it.key(), it.value());
        // Update writes the new row; values set after AddNew would be lost without it.
        rs.Update();
        rs.Close();
    }
    QVariant column(const QString& name, const QString& col) {
        // A column name cannot be a bound parameter, so it is put into the text in brackets. The
        // setup name is bound, which lets names with quotes be looked up unchanged.
        return db.db().scalar(
            QStringLiteral("SELECT [%1] FROM ModemConfig WHERE ModemConfigName = ?").arg(col), {name});
    }
    int rows() { return db.count(QStringLiteral("ModemConfig")); }

    frModemConfig& open() { return regtest::showActive(form); }
    // The QWidget default lets a loop over mixed buttons and lists ask for isEnabled() without
    // knowing each control's type.
    template <typename T = QWidget> T* c(const QString& name) { return regtest::control<T>(*form, name); }
    QPushButton* b(const QString& name) { return c<QPushButton>(name); }
    QComboBox* combo(const QString& name) { return c<QComboBox>(name); }
    QLineEdit* text(const QString& name) { return c<QLineEdit>(name); }
    QCheckBox* check(const QString& name) { return c<QCheckBox>(name); }
    QRadioButton* option(const QString& name) { return c<QRadioButton>(name); }
    void click(const QString& name) { QTest::mouseClick(b(name), Qt::LeftButton); }
    // Names of the ticked wait boxes, in the order of the list below; a size of 5 therefore means
    // that all are ticked.
    QStringList waitBoxes() {
        QStringList ticked;
        for (const char* n : {"chkWaitPreamble", "chkWaitString(1)", "chkWaitString(2)", "chkWaitString(3)",
                              "chkWaitPostamble"})
            if (check(QString::fromLatin1(n))->isChecked()) ticked << QString::fromLatin1(n);
        return ticked;
    }
    // Shown texts in the fixed order port, baud rate, parity, data bits, stop bits; the expected
    // lists in the tests rely on it.
    QStringList listTexts() {
        QStringList t;
        for (const char* n :
             {"cboPortNumber", "cboModemBaudRate", "cboModemParity", "cboModemDataBits", "cboModemStopBits"})
            t << combo(QString::fromLatin1(n))->currentText();
        return t;
    }

    // Members are destroyed from the last to the first, so the form goes before the prompter
    // scope, the main window and the database it was opened on. Keep it last.
    regtest::ShippedDatabase db;
    regtest::FakeMainWindow main;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    std::unique_ptr<frModemConfig> form;
};

// With no row to show, the controls that need a stored setup are off and adding is the way on. The
// lists still show defaults.
TEST_F(ModemConfigForm, AnEmptyTable) {
    open();
    EXPECT_EQ(form->windowTitle(), "Modem Setup Utility");
    EXPECT_FALSE(combo("cboModemConfigName")->isEnabled());
    for (const char* name : {"btChangeDetails", "btDeleteSetup", "btCommand"})
        EXPECT_FALSE(b(name)->isEnabled()) << name;
    EXPECT_TRUE(b("btAddSetup")->isEnabled());
    EXPECT_EQ(waitBoxes().size(), 5);
    EXPECT_TRUE(option("optPreamble(0)")->isChecked());
    EXPECT_TRUE(option("optPostamble(0)")->isChecked());
    EXPECT_EQ(listTexts(), (QStringList{"1", "19200", "Odd", "7", "1"}));
    EXPECT_FALSE(text("txtString(1)")->isEnabled()) << "browsing: the setup controls are off";
    testsupport::saveShot(form.get(), "frModemConfig-empty");
}

// An add and a change through the buttons, with the row written by each save.
TEST_F(ModemConfigForm, AddThenChange) {
    // The baud rate is stored as a list position, so 4 shows as "9600", while parity is stored as
    // its word. The columns left out show the same port, data bits and stop bits as an empty
    // table.
    store("Shop", {{"ModemConfigBaudRate", 4}, {"ModemConfigParity", "Even"}, {"ModemConfigString1", "x1"}});
    open();
    EXPECT_EQ(listTexts(), (QStringList{"1", "9600", "Even", "7", "1"}));
    // The same button opens the add and later saves it; its caption tells which of the two the
    // next click does.
    click("btAddSetup");
    EXPECT_EQ(b("btAddSetup")->text(), "Save New Setup");
    EXPECT_EQ(b("btCancel")->text(), "Cancel Add");
    EXPECT_EQ(editState, 2);
    EXPECT_TRUE(text("txtModemConfigName")->isVisible());
    EXPECT_FALSE(combo("cboModemConfigName")->isVisible());
    EXPECT_TRUE(text("txtModemConfigName")->hasFocus());
    EXPECT_EQ(text("txtString(1)")->text(), "") << "a new setup starts blank";
    EXPECT_EQ(waitBoxes().size(), 5);
    EXPECT_EQ(listTexts(), (QStringList{"1", "9600", "Even", "7", "1"}))
        << "the port lists keep the shown setup's";
    EXPECT_FALSE(b("btCommand")->isEnabled());

    // Typed key by key, so that each quote is refused as it arrives: two quotes, two beeps, and
    // "Office" is left in the box.
    QTest::keyClicks(text("txtModemConfigName"), "Off'ice\"");
    EXPECT_EQ(text("txtModemConfigName")->text(), "Office");
    EXPECT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked().first().kind, platform::ScriptedPrompter::Kind::Beep);
    text("txtString(1)")->setText("s0=1");
    text("txtString(3)")->setText("&c1");
    check("chkWaitString(2)")->setChecked(false);
    option("optPreamble(3)")->setChecked(true);
    option("optPostamble(2)")->setChecked(true);
    combo("cboProfileNumber")->setCurrentIndex(3);
    combo("cboPortNumber")->setCurrentIndex(2);
    combo("cboModemStopBits")->setCurrentIndex(1);
    click("btAddSetup");
    EXPECT_EQ(editState, 0);
    EXPECT_EQ(rows(), 2);
    // Option buttons and lists are saved by position: optPreamble(3) gives 3, the port list at
    // index 2 gives 2, and the untouched data bits list, showing "7", gives 0. Baud rate 4 and
    // "Even" were never set here; they come from Shop, whose port settings the new setup took
    // over.
    const QMap<QString, QVariant> expected{{"ModemConfigPreamble", 3},
                                           {"ModemConfigString1", "s0=1"},
                                           {"ModemConfigString2", ""},
                                           {"ModemConfigString3", "&c1"},
                                           {"ModemConfigStringWait1", platform::dao::Yes},
                                           {"ModemConfigStringWait2", platform::dao::No},
                                           {"ModemConfigPostamble", 2},
                                           {"ModemConfigPostambleProfileNum", 3},
                                           {"ModemConfigPort", 2},
                                           {"ModemConfigBaudRate", 4},
                                           {"ModemConfigParity", "Even"},
                                           {"ModemConfigDataBits", 0},
                                           {"ModemConfigStopBits", 1},
                                           {"ModemConfigPreambleWait", platform::dao::Yes},
                                           {"ModemConfigPostambleWait", platform::dao::Yes}};
    // Compared as text, so that a number matches whatever type the column returns. A Null also
    // reads as "", so ModemConfigString2 matches either way.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(column("Office", it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Office") << "the new setup is shown";
    EXPECT_TRUE(combo("cboModemConfigName")->isVisible());
    EXPECT_EQ(b("btCancel")->text(), "Cancel");

    click("btChangeDetails");
    EXPECT_EQ(b("btChangeDetails")->text(), "Save Details");
    EXPECT_EQ(b("btCancel")->text(), "Cancel Change");
    EXPECT_FALSE(combo("cboModemConfigName")->isEnabled());
    EXPECT_FALSE(b("btAddSetup")->isEnabled());
    EXPECT_FALSE(text("txtModemConfigName")->isVisible()) << "a setup's name cannot be changed";
    text("txtString(2)")->setText("e0");
    // The second click on the button saves, as with the add; the row count below shows that the
    // row was changed in place and not added again.
    click("btChangeDetails");
    EXPECT_EQ(column("Office", "ModemConfigString2").toString(), "e0");
    EXPECT_EQ(column("Office", "ModemConfigName").toString(), "Office");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Office") << "the first setup by name";
    testsupport::saveShot(form.get(), "frModemConfig-browsing");
}

TEST_F(ModemConfigForm, NameRules) {
    // Stored as "Office" so that "OFFICE" further down collides with it: names that differ only in
    // case count as the same setup.
    store("Office");
    open();
    click("btAddSetup");
    // The first click opened the add; this one tries to save it with the name box still empty.
    click("btAddSetup"); // an empty name
    EXPECT_EQ(prompter.lastMessage(),
              "Modem Configuration Name cannot be left blank. Select it and click Change "
              "Details to change the Name.");
    EXPECT_EQ(prompter.messages().last().title, "Add New Setup");
    EXPECT_EQ(b("btAddSetup")->text(), "Save New Setup") << "the add stays open";
    EXPECT_EQ(rows(), 1);

    text("txtModemConfigName")->setText("OFFICE");
    QTest::keyClick(text("txtModemConfigName"), Qt::Key_Tab); // leaving the box checks the name
    EXPECT_EQ(prompter.lastMessage(), "Modem Configuration OFFICE is already defined. Select it and click "
                                      "Change Details to change the Name.");
    // So does a click on a list, which the refusal keeps from the list: it does not drop open.
    prompter.clear();
    QTest::mouseClick(combo("cboPortNumber"), Qt::LeftButton);
    // Lets queued focus changes and a pending drop-down take effect before the checks look at
    // them.
    QApplication::processEvents();
    // One message: moving the focus back to the name box must not set off the check a second time.
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), text("txtModemConfigName"));
    EXPECT_FALSE(combo("cboPortNumber")->view()->isVisible());
    click("btAddSetup");
    EXPECT_EQ(rows(), 1) << "the save checks the name itself";

    // A name with a quote reaches the box only by pasting; it is stored and found as any other.
    text("txtModemConfigName")->setText("Bob's \"modem\"");
    // The name holds both kinds of quote, so a statement that pasted it in between quotes of
    // either kind would break.
    click("btAddSetup");
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Bob's \"modem\"");
    EXPECT_EQ(text("txtModemConfigName")->maxLength(), 255) << "the boxes keep to the column widths";
    EXPECT_EQ(text("txtString(1)")->maxLength(), 255);
}

// Stored values outside their lists.
TEST_F(ModemConfigForm, StoredValuesOutsideTheLists) {
    // Stored columns and what the form shows for them; preambleNothing says whether optPreamble(0)
    // ends up chosen.
    struct Case {
        QMap<QString, QVariant> columns;
        QString baud;
        QString parity;
        bool preambleNothing;
    };
    // The order matters. A baud rate of 9, -1 or Null shows "115200", but parity is only changed
    // by a word in the list: "None" set by the first case is still there after "Mark" in the
    // second and after the missing value in the third. Preamble 7 or no value falls back to option
    // 0, while 2 picks its own button.
    const QList<Case> cases = {
        {{{"ModemConfigBaudRate", 9}, {"ModemConfigPreamble", 7}, {"ModemConfigParity", "None"}},
         "115200",
         "None",
         true},
        {{{"ModemConfigBaudRate", -1}, {"ModemConfigParity", "Mark"}}, "115200", "None", true},
        {{{"ModemConfigBaudRate", QVariant()}, {"ModemConfigPreamble", 2}}, "115200", "None", false},
    };
    // The setups are listed by name, so the names a, b and c keep each row at the index of its
    // case.
    store("a", cases[0].columns);
    store("b", cases[1].columns);
    store("c", cases[2].columns);
    open();
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        combo("cboModemConfigName")->setCurrentIndex(i);
        EXPECT_EQ(combo("cboModemBaudRate")->currentText(), cases[i].baud);
        EXPECT_EQ(combo("cboModemParity")->currentText(), cases[i].parity)
            << "a word not in the list leaves it";
        EXPECT_EQ(option("optPreamble(0)")->isChecked(), cases[i].preambleNothing);
    }
}

TEST_F(ModemConfigForm, CancelsReloadWhatIsStored) {
    store("Alpha", {{"ModemConfigString1", "a1"}});
    store("Beta", {{"ModemConfigString1", "b1"}});
    open();
    // Beta is the second by name. Starting from it tells a cancel that stays on the shown setup
    // from one that goes back to the first.
    combo("cboModemConfigName")->setCurrentIndex(1);
    click("btChangeDetails");
    text("txtString(1)")->setText("edited");
    click("btCancel");
    EXPECT_EQ(text("txtString(1)")->text(), "b1");
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Beta");
    EXPECT_EQ(column("Beta", "ModemConfigString1").toString(), "b1");
    EXPECT_EQ(editState, 0);

    // Unlike Cancel Change, which stayed on Beta, Cancel Add goes to the first setup by name,
    // Alpha.
    click("btAddSetup");
    click("btCancel");
    EXPECT_TRUE(prompter.messages().isEmpty()) << "Cancel Add asks nothing";
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Alpha");
    EXPECT_TRUE(b("btChangeDetails")->isEnabled());
    EXPECT_EQ(b("btCancel")->text(), "Cancel");
    EXPECT_TRUE(form->isVisible());
    // btCancel acts by edit state: it drops a change or an add while one is open, and closes the
    // form once browsing.
    click("btCancel");
    EXPECT_FALSE(form->isVisible()) << "Cancel while browsing closes the form";
}

// Going through an add changes what an empty table offers: btCommand is off when the form opens
// but on after Cancel Add, while the name list stays empty and disabled.
TEST_F(ModemConfigForm, CancelAddOnAnEmptyTable) {
    open();
    click("btAddSetup");
    click("btCancel");
    EXPECT_EQ(combo("cboModemConfigName")->count(), 0);
    EXPECT_FALSE(combo("cboModemConfigName")->isEnabled());
    EXPECT_TRUE(b("btCommand")->isEnabled()) << "Program Modem on the blank setup";
}

// Closing with pending edits asks; No keeps the add, Yes abandons it. Browsing closes without asking.
TEST_F(ModemConfigForm, ClosingAsksAboutPendingEdits) {
    store("Office");
    open();
    click("btAddSetup");
    text("txtModemConfigName")->setText("New");
    // The answer is queued first, because close() asks its question before it returns.
    prompter.answerMsg(platform::vbNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.lastMessage(), "You have pending edits.  Do you want to abandon them?");
    EXPECT_EQ(prompter.messages().last().title, "Modem Setup Utility");
    // The second button of a Yes/No box is No, so pressing Enter by default keeps the edits.
    EXPECT_EQ(prompter.messages().last().style,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    EXPECT_EQ(text("txtModemConfigName")->text(), "New") << "the entries stay";
    prompter.answerMsg(platform::vbYes);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(editState, 0);

    open();
    // Forgets the questions of the first half, so that the empty list below speaks for this close
    // alone.
    prompter.clear();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A delete needs two confirmations and takes two queued answers, in order. Refusing the second one
// leaves both rows, and nothing is removed before it is given.
TEST_F(ModemConfigForm, DeleteAsksTwice) {
    store("Alpha");
    store("Beta");
    open();
    prompter.answerMsg(platform::vbOK);
    prompter.answerMsg(platform::vbCancel);
    click("btDeleteSetup");
    EXPECT_EQ(rows(), 2);
    // ASSERT, because the lines below index both messages and must not run with fewer.
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].prompt, "Confirm Delete of Configuration Alpha.");
    EXPECT_EQ(prompter.messages()[1].prompt,
              "Modem Configuration Alpha has data. Are you sure you want to delete it?");
    EXPECT_EQ(prompter.messages()[1].title, "Delete Modem Config");
    prompter.answerMsg(platform::vbOK);
    prompter.answerMsg(platform::vbOK);
    click("btDeleteSetup");
    EXPECT_EQ(rows(), 1);
    // With Alpha gone, the form moves on to the setup that remains; deleting that one too leaves
    // the controls as on an empty table.
    EXPECT_EQ(combo("cboModemConfigName")->currentText(), "Beta");
    prompter.answerMsg(platform::vbOK);
    prompter.answerMsg(platform::vbOK);
    click("btDeleteSetup");
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(combo("cboModemConfigName")->isEnabled());
    EXPECT_FALSE(b("btDeleteSetup")->isEnabled());
}

// The shared focus helpers on the form's boxes.
TEST_F(ModemConfigForm, FocusColouring) {
    store("Office", {{"ModemConfigString1", "ABC"}});
    open();
    // The setup boxes are disabled while browsing, and a disabled box cannot take the focus, so a
    // change is opened first.
    click("btChangeDetails");
    QLineEdit* box = text("txtString(1)");
    QLineEdit* next = text("txtString(2)");
    box->setFocus();
    EXPECT_EQ(box->selectedText(), "ABC");
    EXPECT_EQ(backColor(box), duzuzYellow);
    next->setFocus();
    EXPECT_EQ(backColor(box), duzuzWhite);
    EXPECT_EQ(backColor(next), duzuzYellow) << "an empty box is coloured too";
    // A selectionStart() of -1 is Qt's way of saying that nothing is selected; there is no text
    // here to select.
    EXPECT_EQ(next->selectionStart(), -1);

    form->usrCancel = true; // a cancel in progress leaves the colours alone
    box->setFocus();
    // usrCancel holds back only the colouring: the text is still selected on entry, the entered
    // box stays white, and the box just left keeps its yellow.
    EXPECT_EQ(box->selectedText(), "ABC");
    EXPECT_EQ(backColor(box), duzuzWhite);
    EXPECT_EQ(backColor(next), duzuzYellow);
    form->usrCancel = false;

    QCheckBox* wait = check("chkWaitString(1)");
    wait->setFocus();
    EXPECT_EQ(backColor(wait), duzuzYellow);
    combo("cboPortNumber")->setFocus();
    // A check box goes back to the application's button colour when it loses the focus, where text
    // boxes and lists go back to white.
    EXPECT_EQ(backColor(wait), QApplication::palette().color(QPalette::Button));
    next->setFocus();
    EXPECT_EQ(backColor(combo("cboPortNumber")), duzuzWhite);
}

// Programming from the form: the buttons are held, the form cannot close, and all comes back after.
// Enter presses the button that has the focus: on Add Setup it opens an add, it programs no modem.
TEST_F(ModemConfigForm, EnterPressesTheFocusedButton) {
    store("Shop");
    open();
    b("btAddSetup")->setFocus();
    // The key is sent to the button itself, so what happens depends on the focused button and not
    // on a default button of the form.
    QTest::keyClick(b("btAddSetup"), Qt::Key_Return);
    EXPECT_EQ(editState, editAdding);
    // A programming run ends with a message titled "Program Result", so its absence shows that
    // Enter did not start one.
    for (const auto& m : prompter.messages())
        EXPECT_NE(m.title, "Program Result");
    // Sent to a text box and not to btCancel, so Escape has to work from wherever the focus is.
    QTest::keyClick(text("txtString(1)"), Qt::Key_Escape); // Escape is Cancel Add
    EXPECT_EQ(editState, editBrowsing);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(ModemConfigForm, ProgramModemHoldsTheForm) {
    sim::SimModem modem;
    modem.timing = regtest::fastSimModem();
    // Office stores no port, so the form uses the list's default, 1; that number has to lead to
    // the simulated modem.
    platform::SerialControl::setDevicePath(1, modem.portPath());
    // The fast timing must stay in scope for the whole run started by the click below.
    registers::ScopedModemTiming timing(fastModem());
    store("Office", {{"ModemConfigString1", "s0=1"},
                     {"ModemConfigStringWait1", platform::dao::Yes},
                     {"ModemConfigBaudRate", 4},
                     {"ModemConfigParity", "None"},
                     {"ModemConfigDataBits", 1}});
    open();
    QStringList during;
    // Queued before the click, because click() returns only when the run is over. The lambda just
    // collects what it sees, and the comparison follows afterwards.
    QTimer::singleShot(0, [&] { // runs at the run's first event pump
        during << b("btCommand")->text();
        for (const char* n :
             {"btCancel", "btAddSetup", "btChangeDetails", "btDeleteSetup", "cboModemConfigName"})
            if (!c(QString::fromLatin1(n))->isEnabled()) during << QString::fromLatin1(n);
        // A close during the run has to be refused; "open" in the list records that the form
        // stayed.
        form->close();
        during << (form->isVisible() ? "open" : "closed");
        QTest::mouseClick(b("btCommand"), Qt::LeftButton); // a second click is ignored
    });
    click("btCommand");
    EXPECT_EQ(during, (QStringList{"Working . . .", "btCancel", "btAddSetup", "btChangeDetails",
                                   "btDeleteSetup", "cboModemConfigName", "open"}));
    // The stored "s0=1" goes out in upper case behind "AT". A second run started by the extra
    // click would make this list longer.
    EXPECT_EQ(modem.commands(), (QList<QByteArray>{"ATS0=1", "ATS0=1"}));
    EXPECT_EQ(prompter.messages().last().title, "Program Result");
    EXPECT_EQ(b("btCommand")->text(), "Program Modem");
    for (const char* n : {"btCancel", "btAddSetup", "btChangeDetails", "btDeleteSetup", "cboModemConfigName"})
        EXPECT_TRUE(c(QString::fromLatin1(n))->isEnabled()) << n;
    EXPECT_EQ(c<QLabel>("lblModemStatus")->text(), "");
    // The path set for port 1 is not part of the fixture and would outlast the simulated modem, so
    // it is taken back here.
    platform::SerialControl::setDevicePath(1, {});
}

} // namespace
