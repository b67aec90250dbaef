// The register settings form driven offscreen through its controls on a copy of the shipped database:
// what each mode enables, how stored rows show, and the rows its saves and deletes leave.
#include "registers_form_helpers.h"
#include "registers_helpers.h"

#include "base/ProgramNames.h"
#include "database/Session.h"
#include "linkutil/TlMiscZot.h"
#include "registers/CommsParams.h"
#include "registers/EditState.h"
#include "registers/RegSelect.h"
#include "registers/frCommSettings.h"
#include "runstate/comms_t.h"
#include "startup/StartupWiring.h"
#include "support/Screenshot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace registers;

namespace {

class CommSettingsForm : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        lastRegisterNumberUsed.clear();
        base::bDeveloperMachine = true;
        base::programShortName = QStringLiteral("Palquin");
        db.addRegister("000012", {{"RegType", 370},
                                  {"RegisterName", "Till 1"},
                                  {"RegisterTransportType", 0},
                                  {"RegisterPort", 7},
                                  {"RegisterBaudRate", 9600},
                                  {"RegisterParity", "None"},
                                  {"RegisterDataBits", 8},
                                  {"RegisterStopBits", 1},
                                  {"RegisterModemNumber", "5551234"},
                                  {"RegisterCommsRetries", "3"}});
        db.addRegister("10.0.0.5",
                       {{"RegType", 5800}, {"RegisterTransportType", 1}, {"RegisterNetName", "admin"}});
    }
    void TearDown() override {
        base::bDeveloperMachine = false;
        lastRegisterNumberUsed.clear();
        regtest::resetRegisterState();
    }

    frCommSettings& open() {
        return regtest::showActive(form, QStringLiteral("Configure ECR's"), QStringLiteral("Test Comms"));
    }
    template <typename T = QWidget> T* c(const QString& name) { return regtest::control<T>(*form, name); }
    QPushButton* b(const char* name) { return c<QPushButton>(QString::fromLatin1(name)); }
    QComboBox* cb(const char* name) { return c<QComboBox>(QString::fromLatin1(name)); }
    QLineEdit* tb(const char* name) { return c<QLineEdit>(QString::fromLatin1(name)); }
    void click(const char* name) { QTest::mouseClick(b(name), Qt::LeftButton); }
    void pick(const QString& regno) {
        auto* list = cb("cbRegno");
        list->setCurrentIndex(list->findText(regno, Qt::MatchStartsWith));
    }
    // Types a number into the add box and leaves it for the name box, which runs its check.
    void typeNumber(const QString& number) {
        tb("tbRegno")->setFocus();
        QTest::keyClicks(tb("tbRegno"), number);
        tb("tbRegisterName")->setFocus();
        QApplication::processEvents();
    }
    QVariant column(const QString& regno, const char* col) {
        return db.db().scalar(QStringLiteral("SELECT [%1] FROM RegisterParameters WHERE RegisterNumber = ?")
                                  .arg(QLatin1String(col)),
                              {regno});
    }

    regtest::ShippedDatabase db;
    regtest::FakeMainWindow window;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    std::unique_ptr<frCommSettings> form;
};

TEST_F(CommSettingsForm, EachModeEnablesItsControls) {
    enum Mode { Browsing, AddingUnchecked, AddingNumber, AddingAddress, EditingNumber, EditingAddress };
    struct Row {
        QStringList controls;
        std::array<bool, 6> enabled;
    };
    const QStringList common = {"tbRegisterName", "cbCommsLog",   "cbLogoWidth",  "cbRetries",
                                "lblCommon(0)",   "lblCommon(1)", "lblCommon(2)", "lblCommon(3)"};
    const QStringList serial = {"cbPortNumber", "cbBaudRate",    "cbParity",       "cbDataBits",
                                "cbStopBits",   "tbModemNumber", "chkModemHangup", "cbModemTimeout",
                                "lblSerial(0)", "lblSerial(6)"};
    const QStringList network = {"tbNetworkName", "tbNetworkPassword", "lblTcp(0)", "lblTcp(1)"};
    const QList<Row> table = {
        {{"cbRegisterType", "lblRegType"}, {false, true, true, true, false, false}},
        {common, {false, true, true, true, true, true}},
        {{"opTransport(0)"}, {false, true, false, false, false, false}},
        {{"opTransport(1)", "opTransport(2)"}, {false, true, false, true, false, true}},
        {{"lblTcp(2)"}, {false, true, true, true, false, true}},
        {serial, {false, true, true, false, true, false}},
        {network, {false, true, false, true, false, true}},
        {{"cmdChangeRegType"}, {false, true, true, false, true, false}},
        {{"tbRegno", "labelRegNo"}, {false, true, true, false, false, false}},
    };
    for (int mode = Browsing; mode <= EditingAddress; ++mode) {
        SCOPED_TRACE(mode);
        open();
        switch (mode) {
        case AddingUnchecked:
            click("btAddRegister");
            break;
        case AddingNumber:
            click("btAddRegister");
            typeNumber("20");
            EXPECT_TRUE(c<QRadioButton>("opTransport(0)")->isChecked());
            break;
        case AddingAddress:
            click("btAddRegister");
            typeNumber("10.0.0.9");
            EXPECT_TRUE(c<QRadioButton>("opTransport(2)")->isChecked());
            break;
        case EditingNumber:
            pick("000012");
            click("btChangeDetails");
            break;
        case EditingAddress:
            pick("10.0.0.5");
            click("btChangeDetails");
            break;
        default:
            break;
        }
        // The list and the number box share a place: only the one shown counts.
        EXPECT_EQ(cb("cbRegno")->isVisible(), mode == Browsing || mode >= EditingNumber);
        EXPECT_EQ(tb("tbRegno")->isVisible(), !cb("cbRegno")->isVisible());
        if (cb("cbRegno")->isVisible()) {
            EXPECT_EQ(cb("cbRegno")->isEnabled(), mode == Browsing);
        }
        EXPECT_TRUE(c<QLabel>("labelLocalIP")->isEnabled());
        for (const Row& row : table)
            for (const QString& name : row.controls)
                EXPECT_EQ(c(name)->isEnabled() && (name != "tbRegno" || c(name)->isVisible()),
                          row.enabled[mode])
                    << name.toStdString();
    }
}

TEST_F(CommSettingsForm, StoredValuesShowByTheirListRules) {
    struct Case {
        const char* name;
        QMap<QString, QVariant> columns;
        const char* combo;
        QString shown;
    };
    const QList<Case> cases = {
        {"retries 1 is not 10", {{"RegisterCommsRetries", "1"}}, "cbRetries", "1"},
        {"retries 10", {{"RegisterCommsRetries", "10"}}, "cbRetries", "10"},
        {"empty retries", {{"RegisterCommsRetries", ""}}, "cbRetries", "0"},
        {"time-out 12 by its leading digits", {{"RegisterModemTimeout", 12}}, "cbModemTimeout", "120"},
        {"logo width 35 matches nothing", {{"RegisterLogoWidth", "35"}}, "cbLogoWidth", "30"},
        {"parity by its first letter", {{"RegisterParity", "E"}}, "cbParity", "Even"},
        {"lower-case parity matches nothing", {{"RegisterParity", "even"}}, "cbParity", "Odd"},
        {"empty comms log", {{"RegisterCommsLog", ""}}, "cbCommsLog", "Yes"},
        {"Null port", {}, "cbPortNumber", "1"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db.db().Execute(QStringLiteral("DELETE FROM RegisterParameters WHERE RegisterNumber = '000099'"));
        QMap<QString, QVariant> columns = k.columns;
        columns.insert("RegType", 370);
        db.addRegister("000099", columns);
        open();
        pick("000099");
        EXPECT_EQ(cb(k.combo)->currentText(), k.shown);
    }

    // The transport of a row without one, by the kind of number and the type; a stored transport shows
    // as it is, also Serial on an address (a register renumbered from a serial number).
    struct Transport {
        const char* regno;
        int regtype;
        QVariant stored;
        const char* checked;
    };
    for (const Transport& t :
         {Transport{"10.0.0.7", 360, {}, "opTransport(2)"}, Transport{"10.0.0.8", 5800, {}, "opTransport(1)"},
          Transport{"000013", 370, {}, "opTransport(0)"}, Transport{"10.0.0.10", 380, 0, "opTransport(0)"},
          Transport{"10.0.0.11", 5800, 2, "opTransport(2)"}}) {
        db.addRegister(t.regno, {{"RegType", t.regtype}, {"RegisterTransportType", t.stored}});
        open();
        pick(t.regno);
        EXPECT_TRUE(c<QRadioButton>(t.checked)->isChecked()) << t.regno;
    }

    // A number without a row shows the defaults; the realm boxes keep what they held.
    open();
    pick("10.0.0.5");
    form->readRegisterParams("000077");
    const QList<std::pair<const char*, QString>> defaults = {
        {"cbPortNumber", "1"}, {"cbBaudRate", "38400"},   {"cbParity", "Odd"},
        {"cbDataBits", "7"},   {"cbStopBits", "1"},       {"cbRetries", "2"},
        {"cbLogoWidth", "30"}, {"cbModemTimeout", "120"}, {"cbCommsLog", "Yes"}};
    for (const auto& [name, shown] : defaults)
        EXPECT_EQ(cb(name)->currentText(), shown) << name;
    EXPECT_EQ(cb("cbRegisterType")->currentText().left(4), "5800");
    EXPECT_TRUE(c<QRadioButton>("opTransport(0)")->isChecked());
    EXPECT_EQ(tb("tbNetworkName")->text(), "admin");

    open();
    pick("000012");
    EXPECT_EQ(cb("cbRegno")->currentText(), "000012 - Till 1");
    EXPECT_EQ(cb("cbRegisterType")->currentText().left(6), "370 - ");
    EXPECT_EQ(cb("cbBaudRate")->currentText(), "9600");
    EXPECT_EQ(tb("tbModemNumber")->text(), "5551234");
    EXPECT_EQ(tb("tbNetworkPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->windowTitle(), "Configure ECR's");
    EXPECT_EQ(b("btCommand")->text(), "Test Comms");
    testsupport::saveShot(form.get(), "frCommSettings-browsing");
}

// The list shows a named register as "number - name" and an unnamed one as its number, and opens on the
// register last used, else on the first; an empty table opens with nothing selected and every setting
// list empty.
TEST_F(CommSettingsForm, OpeningListsAndPreselects) {
    const QList<std::pair<QString, QString>> cases = {
        {"10.0.0.5", "10.0.0.5"}, {"000099", "000012 - Till 1"}, {"", "000012 - Till 1"}};
    for (const auto& [lastUsed, shown] : cases) {
        SCOPED_TRACE(lastUsed.toStdString());
        lastRegisterNumberUsed = lastUsed;
        open();
        EXPECT_EQ(cb("cbRegno")->count(), 2);
        EXPECT_EQ(cb("cbRegno")->currentText(), shown);
        EXPECT_TRUE(b("btCommand")->isEnabled());
        EXPECT_TRUE(c<QLabel>("labelLocalIP")->text().startsWith("Palquin IP Address: "));
    }

    db.db().Execute(QStringLiteral("DELETE FROM RegisterParameters"));
    open();
    EXPECT_EQ(cb("cbRegno")->count(), 0);
    EXPECT_EQ(cb("cbRegisterType")->currentIndex(), -1);
    for (const char* name : {"cbPortNumber", "cbBaudRate", "cbParity", "cbDataBits", "cbStopBits",
                             "cbCommsLog", "cbLogoWidth", "cbModemTimeout", "cbRetries"})
        EXPECT_EQ(cb(name)->currentIndex(), -1) << name;
    for (const char* name : {"btCommand", "btChangeDetails", "btDeleteRegister"})
        EXPECT_FALSE(b(name)->isEnabled()) << name;
    EXPECT_TRUE(b("btAddRegister")->isEnabled());
    EXPECT_TRUE(b("btChangeSerialToTcp")->isEnabled());
}

// A stored name wider than its box shows from its start, where the load leaves the caret, not from its
// end. The form's column is as wide as the register list's entries, so the box is made narrow here.
TEST_F(CommSettingsForm, ALongNameShowsFromItsStart) {
    const QString name = QStringLiteral("Corner Shop Till (Back Office)"); // as long as the box takes
    db.addRegister("000099", {{"RegType", 370}, {"RegisterName", name}});
    open();
    QLineEdit* box = tb("tbRegisterName");
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(name) / 2);
    pick("000099");
    ASSERT_EQ(box->text(), name);
    ASSERT_GT(box->fontMetrics().horizontalAdvance(name), box->contentsRect().width());
    EXPECT_EQ(box->cursorPosition(), 0);
}

TEST_F(CommSettingsForm, AddingWritesTheRowsInStoredForm) {
    open();
    click("btAddRegister");
    EXPECT_EQ(editState, editAdding);
    EXPECT_EQ(b("btCancel")->text(), "Cancel Add");
    EXPECT_EQ(cb("cbRetries")->currentText(), "2");
    EXPECT_EQ(cb("cbModemTimeout")->currentText(), "120");
    EXPECT_EQ(cb("cbRegisterType")->currentIndex(), -1);

    // A number already stored, typed short: refused with its stored form; the focus stays.
    typeNumber("12");
    EXPECT_EQ(prompter.lastMessage(),
              "Register 000012 is already defined. Select it and click Change Details to "
              "change the settings.");
    tb("tbRegno")->clear();
    typeNumber("0");
    EXPECT_EQ(prompter.lastMessage(), "Please ensure the register number [0] is valid.");

    // Save without a type, then with a number that beats the leave check: the save refuses both.
    typeNumber("21");
    click("btAddRegister");
    EXPECT_EQ(prompter.lastMessage(), "Please select a register type.");
    tb("tbRegisterName")->setFocus();
    tb("tbRegno")->setText("10.0.0.5");
    cb("cbRegisterType")->setCurrentIndex(cb("cbRegisterType")->findText("370", Qt::MatchStartsWith));
    click("btAddRegister");
    EXPECT_EQ(prompter.lastMessage().left(19), "Register 10.0.0.5 i");
    EXPECT_EQ(db.count("RegisterParameters"), 2);

    tb("tbRegno")->setText("20");
    tb("tbRegisterName")->setText("Bar");
    click("btAddRegister");
    EXPECT_EQ(editState, editBrowsing);
    EXPECT_EQ(cb("cbRegno")->currentText(), "000020 - Bar");
    EXPECT_EQ(column("000020", "RegType").toInt(), 370);
    EXPECT_EQ(column("000020", "RegisterModemNumber").toString(), "");
    EXPECT_FALSE(column("000020", "RegisterModemNumber").isNull());
    EXPECT_EQ(column("000020", "RegisterCommsRetries").toString(), "2");
    EXPECT_EQ(column("000020", "RegisterBaudRate").toInt(), 38400);
    EXPECT_TRUE(platform::dao::isYes(column("000020", "RegisterModified")));
    EXPECT_EQ(column("000020", "RegisterTransportType").toInt(), 0);

    // An address as typed, with MWS.
    click("btAddRegister");
    typeNumber("10.0.0.9");
    cb("cbRegisterType")->setCurrentIndex(cb("cbRegisterType")->findText("5800", Qt::MatchStartsWith));
    tb("tbNetworkPassword")->setText("secret");
    EXPECT_EQ(tb("tbNetworkPassword")->displayText(), "******");
    testsupport::saveShot(form.get(), "frCommSettings-adding-address");
    click("btAddRegister");
    EXPECT_EQ(column("10.0.0.9", "RegisterTransportType").toInt(), 2);
    EXPECT_EQ(column("10.0.0.9", "RegisterNetPassword").toString(), "secret");
    EXPECT_EQ(db.count("RegisterParameters"), 4);
}

// Save New Register clicked from the number box checks the number as leaving the box does, before
// anything else: a refused number is the only message and the click saves nothing; an accepted address
// lays out the TCP/IP fields with MWS before the row is written.
TEST_F(CommSettingsForm, LeavingTheNumberForSaveChecksItFirst) {
    open();
    click("btAddRegister");
    tb("tbRegno")->setFocus();
    QTest::keyClicks(tb("tbRegno"), "0");
    prompter.clear();
    click("btAddRegister");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage(), "Please ensure the register number [0] is valid.");
    EXPECT_EQ(QApplication::focusWidget(), tb("tbRegno"));
    EXPECT_EQ(editState, editAdding);

    tb("tbRegno")->clear();
    typeNumber("21"); // a register number: the serial fields, Serial selected
    cb("cbRegisterType")->setCurrentIndex(cb("cbRegisterType")->findText("5800", Qt::MatchStartsWith));
    tb("tbRegno")->setFocus();
    tb("tbRegno")->setText("10.0.0.7");
    prompter.clear();
    click("btAddRegister");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_EQ(editState, editBrowsing);
    EXPECT_EQ(column("10.0.0.7", "RegisterTransportType").toInt(), 2);
}

// A refused number keeps the focus, and the click on the type list that moved it away is swallowed: the
// list neither drops open nor takes a type from the next click. A number it accepts lets the click through.
TEST_F(CommSettingsForm, ARefusedNumberSwallowsTheClickOnTheTypeList) {
    open();
    click("btAddRegister");
    QComboBox* types = cb("cbRegisterType");
    types->setCurrentIndex(types->findText("370", Qt::MatchStartsWith));
    const int typeBefore = types->currentIndex();
    tb("tbRegno")->setFocus();
    QTest::keyClicks(tb("tbRegno"), "0");
    prompter.clear();

    QTest::mouseClick(types, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(prompter.lastMessage(), "Please ensure the register number [0] is valid.");
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().last().title, "Add New Register");
    EXPECT_EQ(QApplication::focusWidget(), tb("tbRegno"));
    EXPECT_FALSE(types->view()->isVisible()) << "the list did not drop open";
    if (types->view()->isVisible()) { // the user's next click, on another type in the open list
        QAbstractItemView* list = types->view();
        QTest::qWait(QApplication::doubleClickInterval()); // the list takes no click as it opens
        const QPoint other = list->visualRect(list->model()->index(typeBefore + 1, 0)).center();
        QTest::mouseMove(list->viewport(), other);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other);
        QApplication::processEvents();
    }
    EXPECT_EQ(types->currentIndex(), typeBefore);

    tb("tbRegno")->setText("21");
    prompter.clear();
    QTest::mouseClick(types, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(types->view()->isVisible()) << "an accepted number lets the click open the list";
    types->hidePopup();
}

// Tab runs down the left column: an accepted address goes on to the name, which takes what is typed,
// and the name goes on to the type.
TEST_F(CommSettingsForm, TabFromTheNumberReachesTheNameAndThenTheType) {
    open();
    click("btAddRegister");
    QApplication::processEvents();
    tb("tbRegno")->setFocus();
    QTest::keyClicks(tb("tbRegno"), "10.0.0.9");
    QTest::keyClick(tb("tbRegno"), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), tb("tbRegisterName"));
    QTest::keyClicks(QApplication::focusWidget(), "Bar");
    EXPECT_EQ(tb("tbRegisterName")->text(), "Bar");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cb("cbRegisterType"));
}

TEST_F(CommSettingsForm, ChangingAndBothCancels) {
    open();
    pick("000012");
    click("btChangeDetails");
    EXPECT_EQ(editState, editEditing);
    EXPECT_EQ(b("btChangeDetails")->text(), "Save Details");
    tb("tbModemNumber")->clear();
    tb("tbRegisterName")->setText("Till One");
    cb("cbRegisterType")->setCurrentIndex(0); // disabled while editing: never written
    click("btChangeDetails");
    EXPECT_EQ(editState, editBrowsing);
    EXPECT_TRUE(column("000012", "RegisterModemNumber").isNull());
    EXPECT_EQ(column("000012", "RegisterName").toString(), "Till One");
    EXPECT_EQ(column("000012", "RegType").toInt(), 370);

    // Cancel Change reloads the stored values.
    pick("000012");
    click("btChangeDetails");
    tb("tbRegisterName")->setText("edited");
    click("btCancel");
    EXPECT_EQ(tb("tbRegisterName")->text(), "Till One");
    EXPECT_EQ(b("btCancel")->text(), "Cancel");
    EXPECT_EQ(editState, editBrowsing);

    // Cancel Add shows the first register; nothing written.
    pick("10.0.0.5");
    click("btAddRegister");
    tb("tbRegno")->setText("30");
    click("btCancel");
    EXPECT_EQ(cb("cbRegno")->currentIndex(), 0);
    EXPECT_EQ(db.count("RegisterParameters"), 2);
    EXPECT_TRUE(b("btCommand")->isEnabled());

    // The close box while adding asks; No keeps adding.
    click("btAddRegister");
    prompter.answerMsg(platform::vbNo);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(editState, editAdding);
    EXPECT_EQ(prompter.lastMessage(), "You have pending edits.  Do you want to abandon them?");
}

// A shown number that is neither a register number nor an address: Change Details and the action button
// refuse it and change nothing; no edit is left pending, so the close box then closes the form without a
// question.
TEST_F(CommSettingsForm, AShownNumberThatIsNotValidIsRefused) {
    db.addRegister("0000000", {{"RegType", 370}});
    open();
    pick("0000000");
    for (const char* button : {"btChangeDetails", "btCommand"}) {
        SCOPED_TRACE(button);
        prompter.clear();
        click(button);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage(), "Please select a valid register number");
        EXPECT_EQ(prompter.messages().last().style, platform::vbExclamation);
        EXPECT_EQ(editState, editBrowsing);
        EXPECT_EQ(b("btChangeDetails")->text(), "Change Details");
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(form->bRegSelectOk);
    }
    prompter.clear();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

TEST_F(CommSettingsForm, DeleteAsksOnceOrTwice) {
    platform::dao::Recordset rs = db.db().OpenRecordset(QStringLiteral("fds"));
    rs.AddNew();
    rs.setValue("RegisterNumber", "10.0.0.5");
    rs.setValue("FileNumber", 1);
    rs.Update();
    rs.Close();
    startup::installStartupServices();
    testsupport::CommsLogFile log;
    const QString dump12 = linkutil::dumpFileName("000012"), dump5 = linkutil::dumpFileName("10.0.0.5");
    db.dir().write(dump12, "dump");
    db.dir().write(dump5, "dump");
    open();
    pick("000012");
    prompter.answerMsg(platform::vbOK);
    click("btDeleteRegister");
    EXPECT_EQ(db.count("RegisterParameters", "RegisterNumber = '000012'"), 0);
    EXPECT_FALSE(QFile::exists(db.dir().file(dump12)));
    EXPECT_TRUE(QFile::exists(db.dir().file(dump5)));
    EXPECT_EQ(log.messages().value(0), "Info: Register 000012, an MC-B370, was removed from the database.");
    EXPECT_EQ(cb("cbRegno")->currentText(), "10.0.0.5");

    prompter.answerMsg(platform::vbOK);
    prompter.answerMsg(platform::vbCancel); // it has data: the second question
    click("btDeleteRegister");
    EXPECT_EQ(db.count("RegisterParameters"), 1);
    prompter.answerMsg(platform::vbOK);
    prompter.answerMsg(platform::vbOK);
    click("btDeleteRegister");
    EXPECT_EQ(db.count("RegisterParameters"), 0);
    EXPECT_EQ(db.count("fds"), 0);
    EXPECT_EQ(cb("cbRegno")->count(), 0);
    for (const char* name : {"btCommand", "btChangeDetails", "btDeleteRegister"})
        EXPECT_FALSE(b(name)->isEnabled()) << name;
}

// A register of a model the type list no longer holds (the MC-B362 left it) shows another model in the
// list; its deletion is logged under the model it is.
TEST_F(CommSettingsForm, ADeletionIsLoggedUnderTheStoredModel) {
    startup::installStartupServices();
    testsupport::CommsLogFile log;
    db.addRegister("000099", {{"RegType", 362}});
    open();
    pick("000099");
    ASSERT_FALSE(cb("cbRegisterType")->currentText().startsWith("362"));
    prompter.answerMsg(platform::vbOK);
    click("btDeleteRegister");
    EXPECT_EQ(db.count("RegisterParameters", "RegisterNumber = '000099'"), 0);
    EXPECT_EQ(log.messages().value(0), "Info: Register 000099, an MC-B362, was removed from the database.");
}

TEST_F(CommSettingsForm, PickingLoadsTheCommsRecord) {
    platform::SerialControl::setDevicePath(7, {}); // no such port: the pick fails and the form stays
    open();
    pick("000012");
    click("btCommand");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->bRegSelectOk);

    pick("10.0.0.5");
    click("btCommand");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->bRegSelectOk);
    EXPECT_EQ(lastRegisterNumberUsed, "10.0.0.5");
    EXPECT_EQ(runstate::TlCt.regtype, 5800);
    EXPECT_FALSE(runstate::TlCt.hasTcpConfig);

    // The next opening shows the register picked last.
    open();
    EXPECT_EQ(cb("cbRegno")->currentText(), "10.0.0.5");
    prompter.clear();
    click("btROMVersion");
    EXPECT_EQ(prompter.lastMessage(), "No data available for this ECR.");
}

// The rows a renumbering from a serial number clears or keeps, by the register's type and the answer
// about SRV parameters and function texts; an address renumbered keeps them all. The transport type is
// left as it was: a register that was Serial stays Serial until the user changes the details.
TEST_F(CommSettingsForm, RenumberingToAnAddressClearsByTypeAndAnswer) {
    struct Case {
        const char* from;
        int regtype;
        int answer;
        std::array<bool, 4> kept; // fds, allram, FuncText, SRVparameter
        int transport;            // stored before the renumbering, and after it
        const char* logged;
    };
    const QStringList tables = {"fds", "allram", "FuncText", "SRVparameter"};
    const QList<Case> cases = {
        {"000012",
         360,
         platform::vbYes,
         {false, false, true, true},
         transportSerial,
         "Changed ECR 000012, a KV-360 --> 10.0.0.9"},
        {"000012",
         370,
         platform::vbNo,
         {false, false, true, true},
         transportSerial,
         "Changed ECR 000012, an MC-B370 --> 10.0.0.9"},
        {"000012",
         370,
         platform::vbYes,
         {false, false, false, false},
         transportSerial,
         "Changed ECR 000012, an MC-B370 --> 10.0.0.9"},
        {"10.0.0.5",
         5800,
         platform::vbYes,
         {true, true, true, true},
         transportWeb,
         "Changed ECR 10.0.0.5, a KV-5800 --> 10.0.0.9"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 type %2").arg(k.from).arg(k.regtype).toStdString());
        const QString from = QString::fromLatin1(k.from);
        db.db().Execute(
            "UPDATE RegisterParameters SET RegType = ?, RegisterModified = 0, RegisterTransportType = "
            "? WHERE RegisterNumber = ?",
            {k.regtype, k.transport, from});
        for (const QString& t : tables) {
            const QString key = t == "fds"        ? "FileNumber"
                                : t == "allram"   ? "RecordNumber"
                                : t == "FuncText" ? "FuncNo"
                                                  : "SRVjob";
            db.db().Execute(
                QStringLiteral("INSERT INTO [%1] (RegisterNumber, RegType, %2) VALUES (?, ?, 1)").arg(t, key),
                {from, k.regtype});
        }
        testsupport::CommsLogFile log;
        open();
        pick(from);
        prompter.answerInput(" 10.0.0.9 ");
        prompter.answerMsg(k.answer);
        click("btChangeSerialToTcp");
        for (int i = 0; i < tables.size(); ++i) {
            EXPECT_EQ(db.count(tables[i], "RegisterNumber = '10.0.0.9'"), k.kept[i] ? 1 : 0)
                << tables[i].toStdString();
            EXPECT_EQ(db.count(tables[i], "RegisterNumber = ?", {from}), 0) << tables[i].toStdString();
        }
        EXPECT_TRUE(platform::dao::isYes(column("10.0.0.9", "RegisterModified")));
        EXPECT_EQ(column("10.0.0.9", "RegisterTransportType").toInt(), k.transport);
        EXPECT_EQ(cb("cbRegno")->currentText().left(8), "10.0.0.9");
        EXPECT_TRUE(c<QRadioButton>(QStringLiteral("opTransport(%1)").arg(k.transport))->isChecked());
        EXPECT_EQ(lastRegisterNumberUsed, "10.0.0.9");
        EXPECT_EQ(log.messages(), QStringList{QString::fromLatin1(k.logged)});
        // Back for the next case.
        db.db().Execute("UPDATE RegisterParameters SET RegisterNumber = ? WHERE RegisterNumber = '10.0.0.9'",
                        {from});
        for (const QString& t : tables)
            db.db().Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
    }
}

TEST_F(CommSettingsForm, RenumberingAsksUntilANewAddress) {
    testsupport::CommsLogFile log;
    open();
    pick("000012");
    prompter.answerInput("20");       // a plain number
    prompter.answerInput("10.0.0.5"); // another register's address
    prompter.answerInput("");         // gives up
    click("btChangeSerialToTcp");
    const QList<platform::ScriptedPrompter::Asked> asked = prompter.asked();
    ASSERT_EQ(asked.size(), 5);
    EXPECT_TRUE(asked[0].prompt.startsWith("Current ECR Number is: 000012\r\n\r\nPlease note"));
    EXPECT_TRUE(asked[0].prompt.endsWith(
        "BACKUP!\r\n\r\nEnter a TCP/IP Address to change the ECR to and select OK."));
    EXPECT_EQ(asked[1].prompt, "20 is not a valid IP Address, please re-enter.");
    EXPECT_EQ(asked[1].title, "Entry Error");
    EXPECT_EQ(asked[2].detail, "20"); // the answer is offered again
    EXPECT_EQ(asked[3].prompt, "Register 10.0.0.5 is already defined. Select it and click Change Details to "
                               "change the settings.");
    EXPECT_EQ(asked[4].detail, "10.0.0.5");
    EXPECT_EQ(db.count("RegisterParameters", "RegisterNumber = '000012'"), 1);
    EXPECT_TRUE(log.messages().isEmpty());
    EXPECT_FALSE(c("cbPortNumber")->isEnabled()); // still browsing
    EXPECT_EQ(cb("cbPortNumber")->currentText(), "7");

    // A type that has no TCP/IP interface, and an empty list.
    db.db().Execute("UPDATE RegisterParameters SET RegType = 130 WHERE RegisterNumber = '000012'");
    prompter.clear();
    click("btChangeSerialToTcp");
    EXPECT_EQ(prompter.lastMessage(), "You cannot convert these register types to TCP/IP!");
    db.db().Execute("DELETE FROM RegisterParameters");
    open();
    click("btChangeSerialToTcp");
    EXPECT_EQ(prompter.lastMessage(), "Probably be useful to have a register to start with!");
    EXPECT_EQ(prompter.messages().last().title, "Selection Error");
}

// The type change loads the register's comms record first (its port opens), then asks; its answers and
// the save of the edited details it runs.
TEST_F(CommSettingsForm, TypeChangeAnswersAndTheSaveItRuns) {
    db.db().Execute("INSERT INTO fds (RegisterNumber, RegType, FileNumber) VALUES ('000012', 370, 1)");
    sim::SimModem line; // any pty that opens stands for the register's port
    platform::SerialControl::setDevicePath(7, line.portPath());
    open();
    pick("000012");
    click("btChangeDetails");
    tb("tbRegisterName")->setText("Till Nine");
    prompter.answerInput("370");
    prompter.answerInput("0");
    prompter.answerInput(" 362");
    click("cmdChangeRegType");
    click("cmdChangeRegType");
    click("cmdChangeRegType");
    const QList<platform::ScriptedPrompter::Asked> msgs = prompter.messages();
    ASSERT_EQ(msgs.size(), 3);
    EXPECT_EQ(msgs[0].prompt, "Well that would be a waste of time.  The register is already a 370!");
    EXPECT_EQ(msgs[0].title, "Why");
    EXPECT_EQ(msgs[1].prompt, "Be reasonable!  What is a '0'?");
    EXPECT_EQ(msgs[2].prompt, "Be reasonable!  What is a ' 362'?");
    EXPECT_EQ(msgs[2].title, "Wrong!");
    EXPECT_EQ(prompter.asked()[0].prompt, "Current ECR Type is 370.  Please enter a new Type.");
    EXPECT_EQ(editState, editEditing);
    EXPECT_EQ(runstate::TlCt.regno, "000012");
    EXPECT_EQ(runstate::TlCt.regtype, 370);
    EXPECT_TRUE(window.serial.portOpen());

    prompter.clear();
    prompter.answerInput("390");
    click("cmdChangeRegType");
    EXPECT_EQ(prompter.lastMessage(), "Register 000012 has been changed from a 370 to a 390.");
    EXPECT_EQ(editState, editBrowsing);
    EXPECT_EQ(column("000012", "RegType").toInt(), 390);
    EXPECT_EQ(column("000012", "RegisterName").toString(), "Till Nine");
    EXPECT_EQ(db.db().scalar("SELECT RegType FROM fds WHERE RegisterNumber = '000012'").toInt(), 390);
    EXPECT_EQ(cb("cbRegisterType")->currentText().left(3), "390");
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);

    // While adding, the shown register is not the one being edited: refused.
    click("btAddRegister");
    prompter.clear();
    form->cmdChangeRegType_Click();
    EXPECT_EQ(prompter.lastMessage(), "Save or cancel the new register first.");
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(column("000012", "RegType").toInt(), 390);
    window.serial.setPortOpen(false);
    platform::SerialControl::setDevicePath(7, {});
}

// A comms record that cannot be built (the register's port is missing) ends the type change: the port's
// message, no question, nothing changed.
TEST_F(CommSettingsForm, TypeChangeEndsWhenTheCommsRecordCannotBeBuilt) {
    platform::SerialControl::setDevicePath(7, {});
    open();
    pick("000012");
    click("btChangeDetails");
    prompter.answerInput("390");
    click("cmdChangeRegType");
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.lastMessage().endsWith(") when trying to use Comm port."))
        << prompter.lastMessage().toStdString();
    EXPECT_EQ(column("000012", "RegType").toInt(), 370);
    EXPECT_EQ(editState, editEditing);
}

} // namespace
