/*
 * Drives the register type change form through its widgets, against a real working database, and
 * checks the rows, prompts and log blocks it leaves. The fixture fills the database and points the
 * program's globals at it; a test then opens the form, picks a register, queues an answer and
 * clicks. Two kinds of change are covered: rewriting the type in a register's tables, and
 * upgrading a 5800 keyboard. The later fixtures add a disk that refuses writes beneath the same
 * database, to show that a refused change rolls back completely.
 */
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "keyboard/frmChangeType.h"
#include "link/CommsResult.h"
#include "platform/ScriptedPrompter.h"
#include "registers/RegSelect.h"
#include "registers/RegSelectList.h"
#include "runstate/comms_t.h"
#include "support/FailingDisk.h"
#include "support/QueryRows.h"
#include "support/Screenshot.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <ostream>

namespace {

// This list drives the seeding, the checks after a change and the snapshot in everything(), so a
// table added here is covered by all three. CondimentTables is the one whose rewriting depends on
// the model.
const QStringList keyTables{"tblLogoText", "CondimentTables", "FreeKey",
                            "tblAutoKey",  "FuncText",        "DirectKey"};

// Registers of every convertible model and one other, each with rows in the tables a change rewrites,
// and the form opened over them with the scripted prompter answering.
class ChangeTypeForm : public testing::Test {
protected:
    // The members are already built when this body runs, so the working database is open and the
    // scripted prompter is in place before the globals are set and the rows inserted.
    ChangeTypeForm() : scope(&prompts) {
        database::dbWorkspace = work.workspace();
        base::updatesDatabase = QDir(testsupport::binDir()).filePath(QStringLiteral("dbUpdates.mdb"));
        base::programShortName = QStringLiteral("Palquin");
        // No seeded register has this number, so a test that still finds 000099 knows the form did
        // not store the picked register.
        registers::lastRegisterNumberUsed = QStringLiteral("000099");
        // Gaming is deliberately not the target the form's upgrade uses, which lets a test tell
        // that the form chooses its own: 613 attribute rows result, where Gaming would give 571.
        registers::kbdConversion = registers::kbdConversionGaming;
        // The first entry fixes the tuple type and the braces after it convert to that. The empty
        // name of 000006 exercises a list entry without the " - " part.
        for (auto [reg, type, name] : {std::tuple{"000001", 870, "BAR"},
                                       {"000002", 370, "SHOP"},
                                       {"000003", 390, "CAFE"},
                                       {"000004", 890, "DELI"},
                                       {"000005", 5800, "TOUCH"},
                                       {"000006", 250, ""}})
            addRegister(reg, type, name);
    }
    // The body runs before the members are destroyed, so the global workspace is replaced with an
    // empty one while the database it came from still exists. Globals outlive the fixture and
    // would otherwise carry over into the next test.
    ~ChangeTypeForm() override {
        if (form) form->hide();
        comms::CommsResultWindow::instance().unload();
        database::dbWorkspace = platform::dao::Workspace();
        base::updatesDatabase.clear();
    }

    // RegisterModified starts at 0, so a yes found later must come from the change. The register
    // gets one row in each key table, which lets a test read the type back with a single scalar
    // query.
    void addRegister(const QString& reg, int type, const QString& name) {
        platform::dao::Database& db = work.db();
        db.Execute("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName, RegisterModified) "
                   "VALUES (?, ?, ?, 0)",
                   {reg, type, name});
        for (const QString& t : keyTables)
            db.Execute("INSERT INTO " + t + " (RegisterNumber, RegType) VALUES (?, ?)", {reg, type});
        // Holds the type too but stays outside keyTables, because a change must leave it alone;
        // McbTypesRewriteTheirRows checks that it keeps the old type.
        db.Execute("INSERT INTO PluMenuPreset (RegisterNumber, RegType) VALUES (?, ?)", {reg, type});
        // One directory row here and one RAM image row below make the sum of both counts 2 before
        // a change and 0 after it.
        testsupport::addFdsRow(db, reg, 0xB3, {30}, 200, 1);
        db.Execute("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES (?, 0, ?, '00')",
                   {reg, type});
        if (type == 5800) {
            platform::dao::Statement a =
                db.Prepare("INSERT INTO KeyAttribute5800 (RegisterNumber, RegType, AttributeIndex, "
                           "Attribute, KeyName) VALUES (?, 5800, ?, 1, 'K')");
            // Indices 0 to 568 make 569 rows, the size of a keyboard that has had no upgrade step.
            // The upgrade judges the version by the row count, so this number decides which steps
            // run.
            for (int i = 0; i < 569; ++i)
                a.execute({reg, i});
        }
    }

    // Calling this again replaces the form: the new one is constructed first, then the old one is
    // destroyed by the assignment. Rows a test needs at load time must be inserted before the
    // call.
    void open() {
        form = std::make_unique<frmChangeType>();
        form->show();
        (void)QTest::qWaitForWindowActive(form.get());
        QApplication::processEvents();
    }
    // Finds a child by object name and class together. The callers use the result without a check,
    // so both must match the form.
    template <class T> T* ctl(const char* name) { return form->findChild<T*>(QString::fromLatin1(name)); }
    // Matches on the start of the entry because the name follows the number, as in "000002 -
    // SHOP". With no match the selection stays as it was.
    void pick(const QString& reg) {
        QComboBox* cb = ctl<QComboBox>("cbRegno");
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(reg)) cb->setCurrentIndex(i);
        QApplication::processEvents();
    }
    void click(const char* name) {
        QTest::mouseClick(ctl<QPushButton>(name), Qt::LeftButton);
        QApplication::processEvents();
    }
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return work.db().scalar(sql, params);
    }
    int typeOf(const QString& reg) {
        return value("SELECT RegType FROM RegisterParameters WHERE RegisterNumber = ?", {reg}).toInt();
    }
    int count(const QString& table, const QString& reg) {
        return work.count(table, QStringLiteral("RegisterNumber = ?"), {reg});
    }
    // Snapshot for before-and-after comparison, covering all registers and not just the picked
    // one, so a change that spills over to another register shows up as well. PluMenuPreset is not
    // part of it.
    QList<QVariantList> everything() {
        QList<QVariantList> out;
        for (const QString& t :
             keyTables + QStringList{"RegisterParameters", "fds", "allram", "KeyAttribute5800"})
            out += testsupport::queryRows(work.db(), "SELECT * FROM " + t + " ORDER BY RegisterNumber");
        return out;
    }
    // Prompts accumulate over the whole test, so a test with several clicks looks at last() for
    // the newest one.
    QStringList messages() const {
        QStringList out;
        for (const auto& m : prompts.messages())
            out << m.prompt;
        return out;
    }

    // Members are destroyed in reverse order: the form goes first, while its prompter and database
    // still exist, and the log file goes last.
    testsupport::CommsLogFile log;
    testsupport::WorkingDatabase work;
    platform::ScriptedPrompter prompts;
    platform::ScopedPrompter scope;
    std::unique_ptr<frmChangeType> form;
};

} // namespace

TEST_F(ChangeTypeForm, ListsEveryRegister) {
    open();
    QComboBox* cb = ctl<QComboBox>("cbRegno");
    QStringList entries;
    for (int i = 0; i < cb->count(); ++i)
        entries << cb->itemText(i);
    EXPECT_EQ(entries, (QStringList{"000001 - BAR", "000002 - SHOP", "000003 - CAFE", "000004 - DELI",
                                    "000005 - TOUCH", "000006"}));
    // The form starts on the first register without a pick: 000001 is an 870, so the box offers
    // 871.
    EXPECT_EQ(ctl<QLineEdit>("txtNewType")->text(), QStringLiteral("871"));
    testsupport::saveShot(form.get(), QStringLiteral("frmChangeType"));
}

// Each MC-B model goes to its smart-card code; only the MC-B870 takes its condiment tables along.
TEST_F(ChangeTypeForm, McbTypesRewriteTheirRows) {
    for (auto [reg, to] : {std::pair{"000001", 871}, {"000002", 371}, {"000003", 391}, {"000004", 891}}) {
        SCOPED_TRACE(reg);
        // Read before the click, as the expected values below are built from the old type as well
        // as the new one.
        const int from = typeOf(reg);
        open();
        pick(reg);
        EXPECT_EQ(ctl<QLineEdit>("txtNewType")->text(), QString::number(to));
        prompts.answerMsg(platform::vbOK);
        click("cmdConvert");
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(typeOf(reg), to);
        EXPECT_TRUE(platform::dao::isYes(
            value("SELECT RegisterModified FROM RegisterParameters WHERE RegisterNumber = ?", {reg})));
        for (const QString& t : keyTables) {
            // For 000002 (370 to 371) CondimentTables is expected to stay at 370 while the other
            // five tables read 371; for 000001 all six read 871.
            const int expected = t == "CondimentTables" && from != 870 ? from : to;
            EXPECT_EQ(value("SELECT RegType FROM " + t + " WHERE RegisterNumber = ?", {reg}).toInt(),
                      expected)
                << t.toStdString();
        }
        EXPECT_EQ(value("SELECT RegType FROM PluMenuPreset WHERE RegisterNumber = ?", {reg}).toInt(), from);
        EXPECT_EQ(count("fds", reg) + count("allram", reg), 0);
        // The row of a register that was not picked survives, so the deletion is limited to the
        // register being changed.
        EXPECT_EQ(count("fds", "000006"), 1);
        EXPECT_TRUE(messages().last().startsWith("ECR " + QString(reg) +
                                                 " has been changed in the Palquin Database to a " +
                                                 QString::number(to) + ".  As it is not compatible"));
        EXPECT_TRUE(log.messages().contains("Type: ECR " + QString(reg) + " changed from a " +
                                            QString::number(from) + " to a " + QString::number(to) + "."));
        EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000099"));
    }
}

TEST_F(ChangeTypeForm, CancelChangesNothing) {
    open();
    pick("000001");
    // Taken after the pick, so that a difference can only come from the click.
    const QList<QVariantList> before = everything();
    prompts.answerMsg(platform::vbCancel);
    click("cmdConvert");
    EXPECT_TRUE(messages().first().startsWith(
        "You are about to change the Type of ECR 000001 in the Palquin Database from a 870 to a 871."));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000099"));
}

// The form has no default button: Enter in the register list asks nothing and changes nothing; Esc
// presses Close, which remembers the register.
TEST_F(ChangeTypeForm, EnterInTheListConvertsNothingAndEscCloses) {
    open();
    pick("000002");
    const QList<QVariantList> before = everything();
    QComboBox* list = ctl<QComboBox>("cbRegno");
    list->setFocus();
    // Qt reports the main Return key and the keypad Enter as different keys, so both are tried.
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(list, enter);
    QApplication::processEvents();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(everything(), before);
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000002"));
}

// Selecting a register of any other type leaves the New Type box showing the previous register's code;
// Convert then has nothing to do.
TEST_F(ChangeTypeForm, OtherTypeHasNothingToDo) {
    open();
    pick("000003");
    pick("000006");
    // The 391 is left over from 000003, a 390, while the type label below has already moved on to
    // 250.
    EXPECT_EQ(ctl<QLineEdit>("txtNewType")->text(), QStringLiteral("391"));
    EXPECT_EQ(ctl<QLabel>("lblRegisterType")->text(), QStringLiteral("250"));
    const QList<QVariantList> before = everything();
    click("cmdConvert");
    EXPECT_EQ(messages(), QStringList{"Something wrong here, nothing to do!"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(ctl<QPushButton>("cmdConvert")->isEnabled());
    EXPECT_TRUE(ctl<QPushButton>("cmdExit")->isEnabled());
    EXPECT_EQ(everything(), before);
    click("cmdExit");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(registers::lastRegisterNumberUsed, QStringLiteral("000006"));
}

// A KV-5800 takes the TavikSmart attribute set, whatever target the Tools menu left, and type 5801.
TEST_F(ChangeTypeForm, KeyboardModelUpgradesToTavikSmart) {
    open();
    pick("000005");
    EXPECT_EQ(ctl<QLineEdit>("txtNewType")->text(), QStringLiteral("5801"));
    prompts.answerMsg(platform::vbOK);
    click("cmdConvert");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(typeOf("000005"), 5801);
    // The 569 seeded rows plus the 44 that the TavikSmart steps add.
    EXPECT_EQ(count("KeyAttribute5800", "000005"), 613);
    EXPECT_EQ(count("fds", "000005") + count("allram", "000005"), 0);
    EXPECT_EQ(value("SELECT RegType FROM FreeKey WHERE RegisterNumber = '000005'").toInt(),
              5800); // not rewritten
    EXPECT_EQ(registers::kbdConversion, registers::kbdConversionGaming);
}

// A keyboard already at the last TavikSmart version: no step to take, yet the type changes and the
// directory and RAM image go.
TEST_F(ChangeTypeForm, KeyboardWithNothingToConvertStillChangesType) {
    platform::dao::Statement a =
        work.db().Prepare("INSERT INTO KeyAttribute5800 (RegisterNumber, RegType, AttributeIndex, "
                          "Attribute, KeyName) VALUES ('000005', 5800, ?, 1, 'K')");
    // Adds indices 569 to 612, 44 rows on top of the seeded 569, giving the 613 that mark the last
    // version.
    for (int i = 569; i < 613; ++i)
        a.execute({i});
    open();
    pick("000005");
    prompts.answerMsg(platform::vbOK);
    click("cmdConvert");
    EXPECT_EQ(typeOf("000005"), 5801);
    EXPECT_EQ(count("KeyAttribute5800", "000005"), 613);
    EXPECT_EQ(count("fds", "000005") + count("allram", "000005"), 0);
}

// A keyboard upgrade whose renumbering the database refuses: the abort message, the form stays open,
// nothing changed.
TEST_F(ChangeTypeForm, FailedUpgradeLeavesTheRegister) {
    // Created after the seeding and limited to updates, it lets the rows in but makes SQLite abort
    // the first renumbering of an attribute row.
    work.db().Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON KeyAttribute5800 BEGIN SELECT RAISE(ABORT, 'no'); END");
    open();
    pick("000005");
    const QList<QVariantList> before = everything();
    prompts.answerMsg(platform::vbOK);
    click("cmdConvert");
    EXPECT_EQ(
        messages().last(),
        QStringLiteral(
            "An error occured during the upgrade of Register 000005.\r\nThe upgrade has been aborted."));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(ctl<QPushButton>("cmdConvert")->isEnabled());
    EXPECT_EQ(everything(), before);
    // A refusal raised by a trigger is logged with number 0, unlike the disk faults further down,
    // which carry 3183 or 3043.
    EXPECT_TRUE(log.messages().contains("Type: Error 0, type change aborted."));
}

namespace {

struct OnAFailingDisk {
    FailingDisk disk; // under the working database, opened after it
};

// A register of each way of changing (the tables rewritten, the keyboard upgraded), on a disk that is full
// or fails its writes.
struct RefusedChange {
    const char* name;
    const char* reg;
    int fault;
    const char* cause;   // the engine's words after the abort
    const char* logLine; // the comms-log block
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RefusedChange; without it a failing case would be printed as raw bytes.
void PrintTo(const RefusedChange& c, std::ostream* os) {
    *os << c.name;
}

const char* const kFull = "The query cannot be completed: there is not enough space.";
const char* const kFullLog = "Type: Error 3183, type change aborted.  The disk is full.";
const char* const kFailing = "Disk or network error.";
const char* const kFailingLog = "Type: Error 3043, type change aborted.  The disk could not be written.";

// 000002 is a 370 and takes the table rewrite, 000005 is a 5800 and takes the keyboard upgrade;
// each meets both faults.
const RefusedChange kRefusedChanges[] = {
    {"TablesOnAFullDisk", "000002", SQLITE_FULL, kFull, kFullLog},
    {"TablesOnAFailingDisk", "000002", SQLITE_IOERR_WRITE, kFailing, kFailingLog},
    {"KeyboardOnAFullDisk", "000005", SQLITE_FULL, kFull, kFullLog},
    {"KeyboardOnAFailingDisk", "000005", SQLITE_IOERR_WRITE, kFailing, kFailingLog},
};

// Bases are constructed in the order written, so the disk exists before the working database opens
// on it and outlives it. WithParamInterface supplies the parameter without bringing in a second
// testing::Test base.
class ChangeTypeOnARefusingDisk : public OnAFailingDisk,
                                  public ChangeTypeForm,
                                  public ::testing::WithParamInterface<RefusedChange> {};

} // namespace

// The change the disk refuses is the command's failure: its abort message naming the cause, the error's
// number in the log, nothing raised, every row as it was, and the form still open on the stored type; once
// there is room the same click changes the type.
TEST_P(ChangeTypeOnARefusingDisk, TheFormStaysOpenOnTheStoredTypeAndChangesItOnceThereIsRoom) {
    const QString reg = QString::fromLatin1(GetParam().reg);
    const int from = typeOf(reg);
    open();
    pick(reg);
    const QList<QVariantList> before = everything();
    prompts.answerMsg(platform::vbOK);
    // Armed after the pick and the snapshot, so loading the form is unaffected and the fault hits
    // the conversion alone.
    disk.failWrites(GetParam().fault, QStringLiteral("Palquin.mdb"));
    // Catching the error here lets the test go on to heal the disk and then report the number,
    // instead of ending at the click.
    std::optional<int> raised;
    try {
        click("cmdConvert");
    } catch (const base::RuntimeError& e) {
        raised = e.number();
    }
    disk.heal();

    EXPECT_FALSE(raised) << "run-time error " << raised.value_or(0);
    EXPECT_EQ(messages().last(), QStringLiteral("An error occured during the upgrade of Register ") + reg +
                                     QStringLiteral(".\r\nThe upgrade has been aborted.\r\n") +
                                     QString::fromLatin1(GetParam().cause));
    EXPECT_EQ(log.messages().last().toStdString(), GetParam().logLine);
    EXPECT_EQ(everything(), before);
    // A level above 0 would mean the failed change left its transaction open, and the retry below
    // would then run inside it.
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(ctl<QPushButton>("cmdConvert")->isEnabled());
    EXPECT_EQ(ctl<QLabel>("lblRegisterType")->text(), QString::number(from));

    // The first click used up the earlier answer, so the retry needs its own.
    prompts.answerMsg(platform::vbOK);
    click("cmdConvert");
    // Both kinds of change raise the type by one: 370 becomes 371 and 5800 becomes 5801.
    EXPECT_EQ(typeOf(reg), from + 1);
    EXPECT_FALSE(form->isVisible());
}

// The case name becomes the end of the test's name, as in ".../TablesOnAFullDisk", so names must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Refusals, ChangeTypeOnARefusingDisk, ::testing::ValuesIn(kRefusedChanges),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The base order matters here as well: disk first, database second.
class KeyboardChangeOnAFullDisk : public OnAFailingDisk, public ChangeTypeForm {};

} // namespace

// The upgrade and the type commit together: when the disk refuses that commit, the upgrade is told as
// failed, naming the full disk, and never as done.
TEST_F(KeyboardChangeOnAFullDisk, RefusedAtItsCommitIsToldFailedWithNoOkRow) {
    open();
    pick("000005");
    comms::CommsResultWindow::instance().load(); // where an Ok row would show
    prompts.answerMsg(platform::vbOK);
    // Writes succeed until this statement. Releasing the outermost savepoint is SQLite's commit,
    // so the refusal comes when the conversion has already done its work and must still be undone.
    disk.failWritesFrom(QStringLiteral("RELEASE dao1"), SQLITE_FULL, QStringLiteral("Palquin.mdb"));
    click("cmdConvert");
    disk.heal();

    // The old type shows that the rollback reached the register row as well as the keyboard.
    EXPECT_EQ(typeOf("000005"), 5800);
    const QString rows = comms::CommsResultWindow::instance().text();
    EXPECT_TRUE(rows.contains(QStringLiteral("Convert KV-5800 Keyboard       Failed     ") + kFull))
        << rows.toStdString();
    EXPECT_FALSE(rows.contains(QStringLiteral(" Ok "))) << rows.toStdString();
    EXPECT_TRUE(log.messages().contains("ECR: 000005 failed to convert keyboard"));
    EXPECT_TRUE(log.messages().filter("keyboard converted").isEmpty())
        << log.messages().join('|').toStdString();
    // The form's own abort block comes after the upgrade's failure block, so it is the last one.
    EXPECT_EQ(log.messages().last().toStdString(), kFullLog);
}
