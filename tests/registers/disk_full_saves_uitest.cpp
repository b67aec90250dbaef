// The register settings form's and the modem setups editor's saves on a disk that refuses them (full, or
// failing its writes), driven offscreen through their controls: the two-step add and change, the
// renumbering to an address, the change of a register's type, and a setup's change. The box names what was
// not saved and why, the rows stay as they were (read by another session), nothing raises, and the form still
// shows the edit as not saved; once there is room the same click saves.
#include "registers_form_helpers.h"
#include "registers_helpers.h"

#include "base/ProgramNames.h"
#include "registers/EditState.h"
#include "registers/RegSelect.h"
#include "registers/frCommSettings.h"
#include "registers/frModemConfig.h"
#include "support/FailingDisk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>

using namespace registers;

namespace {

class SettingsOnAFullDisk;

struct SettingsSave {
    const char* name;
    void (*arrange)(SettingsOnAFullDisk&); // the form open with the edit ready to save
    void (*save)(SettingsOnAFullDisk&);
    QStringList (*stored)(SettingsOnAFullDisk&); // the rows the save writes
    bool (*unsaved)(SettingsOnAFullDisk&);
    const char* named;
};

struct Fault {
    const char* name;
    int code;
    const char* text;
};

void PrintTo(const SettingsSave& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

struct OnAFailingDisk {
    FailingDisk disk; // under the database opened after it
};

class SettingsOnAFullDisk : public OnAFailingDisk,
                            public ::testing::TestWithParam<std::tuple<SettingsSave, Fault>> {
public:
    SettingsOnAFullDisk() {
        regtest::resetRegisterState();
        lastRegisterNumberUsed.clear();
        base::programShortName = QStringLiteral("Palquin");
        db.addRegister("000012",
                       {{"RegType", 370}, {"RegisterName", "Till 1"}, {"RegisterTransportType", 0}});
    }
    ~SettingsOnAFullDisk() override {
        if (shown) shown->hide();
        base::bDeveloperMachine = false;
        window.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(7, {});
        regtest::resetRegisterState();
    }

    frCommSettings& open() {
        shown = &regtest::showActive(form, QStringLiteral("Configure ECR's"), QStringLiteral("Test Comms"));
        return *form;
    }
    void openModemSetups() { shown = &regtest::showActive(setups); }
    template <typename T = QWidget> T* c(const char* name) {
        return regtest::control<T>(*shown, QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(c<QPushButton>(name), Qt::LeftButton); }
    void pick(const QString& regno) {
        auto* list = c<QComboBox>("cbRegno");
        list->setCurrentIndex(list->findText(regno, Qt::MatchStartsWith));
    }
    // Two columns of a table's rows as another session reads them from the file.
    QStringList rowsIn(const char* table, const char* key, const char* column) {
        platform::dao::Workspace ws;
        platform::dao::Database other = ws.OpenDatabase(db.db().Name());
        QStringList out;
        for (platform::dao::Recordset rs = other.OpenRecordset(
                 QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY 1").arg(key, column, table));
             !rs.eof(); rs.MoveNext())
            out << rs.value(0).toString() + u'|' + rs.value(1).toString();
        return out;
    }

    regtest::ShippedDatabase db;
    std::optional<sim::SimModem> registerPort; // a pty that stands for a register's serial port
    regtest::FakeMainWindow window;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
    std::unique_ptr<frCommSettings> form;
    std::unique_ptr<frModemConfig> setups;
    QWidget* shown = nullptr; // the form open
};

QStringList registerList(SettingsOnAFullDisk& f) {
    return f.rowsIn("RegisterParameters", "RegisterNumber", "RegisterName");
}

const SettingsSave kSaves[] = {
    {"RegisterAdded",
     [](SettingsOnAFullDisk& f) {
         f.open();
         f.click("btAddRegister");
         f.c<QLineEdit>("tbRegno")->setText("20");
         auto* types = f.c<QComboBox>("cbRegisterType");
         types->setCurrentIndex(types->findText("370", Qt::MatchStartsWith));
     },
     [](SettingsOnAFullDisk& f) { f.click("btAddRegister"); }, registerList,
     [](SettingsOnAFullDisk& f) {
         return editState == editAdding && f.c<QLineEdit>("tbRegno")->isVisible() &&
                f.c<QLineEdit>("tbRegno")->text() == "000020";
     },
     "Register 000020"},
    {"RegisterDetailsChanged",
     [](SettingsOnAFullDisk& f) {
         f.open();
         f.pick("000012");
         f.click("btChangeDetails");
         f.c<QLineEdit>("tbRegisterName")->setText("Till One");
     },
     [](SettingsOnAFullDisk& f) { f.click("btChangeDetails"); }, registerList,
     [](SettingsOnAFullDisk& f) {
         return editState == editEditing && f.c<QLineEdit>("tbRegisterName")->text() == "Till One";
     },
     "Register 000012"},
    {"RegisterRenumberedToAnAddress",
     [](SettingsOnAFullDisk& f) {
         f.open();
         f.pick("000012");
     },
     [](SettingsOnAFullDisk& f) {
         f.prompter.answerInput(QStringLiteral(" 10.0.0.9 "));
         f.prompter.answerMsg(platform::vbNo); // keep the SRV parameters and function texts
         f.click("btChangeSerialToTcp");
     },
     registerList,
     [](SettingsOnAFullDisk& f) {
         return f.c<QComboBox>("cbRegno")->currentText().startsWith("000012") &&
                !f.c<QLineEdit>("tbRegno")->isVisible();
     },
     "Register 000012 as 10.0.0.9"},
    // The retype saves the open change with it, in one transaction: refused at its commit, the change stays
    // open as it was typed, no longer retyping.
    {"RegisterRetyped",
     [](SettingsOnAFullDisk& f) {
         f.registerPort.emplace(); // the type change opens the register's port first
         platform::SerialControl::setDevicePath(7, f.registerPort->portPath());
         f.db.db().Execute(
             QStringLiteral("UPDATE RegisterParameters SET RegisterPort = 7, RegisterBaudRate = 9600, "
                            "RegisterParity = 'None', RegisterDataBits = 8, RegisterStopBits = 1"));
         base::bDeveloperMachine = true; // the command's button shows only there
         f.open();
         f.pick("000012");
         f.click("btChangeDetails");
         f.c<QLineEdit>("tbRegisterName")->setText("Till One");
     },
     [](SettingsOnAFullDisk& f) {
         f.prompter.answerInput(QStringLiteral("390"));
         f.click("cmdChangeRegType");
     },
     [](SettingsOnAFullDisk& f) { return f.rowsIn("RegisterParameters", "RegisterNumber", "RegType"); },
     [](SettingsOnAFullDisk& f) {
         return editState == editEditing && f.c<QLineEdit>("tbRegisterName")->text() == "Till One";
     },
     "The type of register 000012"},
    {"ModemSetupChanged",
     [](SettingsOnAFullDisk& f) {
         f.db.db().Execute(QStringLiteral(
             "INSERT INTO ModemConfig (ModemConfigName, ModemConfigString1) VALUES ('Shop', 'ATZ')"));
         f.openModemSetups();
         f.click("btChangeDetails");
         f.c<QLineEdit>("txtString(1)")->setText("AT&F");
     },
     [](SettingsOnAFullDisk& f) { f.click("btChangeDetails"); },
     [](SettingsOnAFullDisk& f) { return f.rowsIn("ModemConfig", "ModemConfigName", "ModemConfigString1"); },
     [](SettingsOnAFullDisk& f) {
         return editState == editEditing && !f.c<QComboBox>("cboModemConfigName")->isEnabled() &&
                f.c<QLineEdit>("txtString(1)")->text() == "AT&F";
     },
     "Modem setup Shop"},
};

const Fault kFaults[] = {
    {"FullDisk", SQLITE_FULL, "The query cannot be completed: there is not enough space."},
    {"FailingDisk", SQLITE_IOERR_WRITE, "Disk or network error."},
};

} // namespace

TEST_P(SettingsOnAFullDisk, TheSaveIsToldAndKeptOpenAndGoesThroughOnceThereIsRoom) {
    const auto& [s, fault] = GetParam();
    s.arrange(*this);
    const QStringList before = s.stored(*this);
    prompter.clear();

    disk.failWrites(fault.code, QStringLiteral("Palquin.mdb"));
    std::optional<int> raised;
    try {
        s.save(*this);
    } catch (const base::RuntimeError& e) {
        raised = e.number();
    }
    disk.heal();
    EXPECT_FALSE(raised) << "run-time error " << raised.value_or(0);
    EXPECT_EQ(prompter.lastMessage(), QString::fromLatin1(s.named) + " was not saved: " + fault.text);
    EXPECT_EQ(s.stored(*this), before);
    EXPECT_TRUE(s.unsaved(*this)) << "the form shows the edit as not saved";

    s.save(*this);
    EXPECT_NE(s.stored(*this), before) << "saved once there is room";
    EXPECT_FALSE(s.unsaved(*this));
}

INSTANTIATE_TEST_SUITE_P(RegisterSettings, SettingsOnAFullDisk,
                         ::testing::Combine(::testing::ValuesIn(kSaves), ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::get<1>(info.param).name;
                         });
