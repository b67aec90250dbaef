// The maintenance commands (compaction, the log and sales file deletions, the way into Delete Data) and
// the checks of the register tools.
#include "datafiles/DataFilesForms.h"
#include "datafiles/DatabaseMaintenance.h"
#include "datafiles/RegisterTools.h"
#include "datafiles_helpers.h"

#include "database/Session.h"
#include "registers/RegSelectList.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace datafiles;
using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;

namespace {

// What the stand-in forms were asked to do.
int deleteDataShown = 0, changeTypeShown = 0, copyShown = 0;
QList<int> conversions;

// The DataFilesFixture base is built before this constructor's body, so the database copy and the
// scripted prompter are ready when a test starts. The commands reach their forms through
// dataFilesForms(), which here holds counters instead of windows.
class Maintenance : public ::testing::Test, public DataFilesFixture {
protected:
    Maintenance() {
        deleteDataShown = changeTypeShown = copyShown = 0;
        conversions.clear();
        // The hooks are filled by position: Delete Data, type change, copy, keyboard conversion.
        // The lambdas need no capture because the counters have namespace scope, which is also why
        // they are zeroed above for every test.
        dataFilesForms() = {[] { ++deleteDataShown; }, [] { ++changeTypeShown; }, [] { ++copyShown; },
                            [](int target) { conversions << target; }};
    }
    ~Maintenance() override { dataFilesForms() = {}; }
    void addRegister(const QString& regno, int type) {
        exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES (?, ?)"),
             {regno, type});
    }
};

} // namespace

// The cases share one folder and run in order, so a case starts with what the earlier ones left.
// The second finds no log because the first deleted it, and the fifth finds no sales file because
// the fourth took the CSV files. The fourth mixes .CSV and .csv to cover both spellings.
TEST_F(Maintenance, DeletionsTakeEveryMatchingFileInEitherCase) {
    struct Case {
        void (*command)();
        QList<const char*> files; // written before the command
        int answer;
        // After a Cancel no further box follows, so the last message is then the confirmation
        // question itself.
        const char* result; // the last message
        QList<const char*> gone;
    };
    const Case cases[] = {
        {mnuDeleteLogFile_Click,
         {"PalquinLog.Txt"},
         vbOK,
         "The Log File has been deleted.",
         {"PalquinLog.Txt"}},
        {mnuDeleteLogFile_Click, {}, vbOK, "There was no Log File to delete.", {}},
        {mnuDeleteLogFile_Click,
         {"PalquinLog.Txt"},
         vbCancel,
         "Please confirm that you wish to delete the "
         "Communications Log File (PalquinLog.txt).",
         {}},
        {mnuDeleteAllSalesFiles_Click,
         {"20241215R000001XGLU.CSV", "sales.csv", "PalquinProducts.csv", "keep.txt"},
         vbOK,
         "ALL Sales Files have been deleted.",
         {"20241215R000001XGLU.CSV", "sales.csv", "PalquinProducts.csv"}},
        {mnuDeleteAllSalesFiles_Click, {"keep.txt"}, vbOK, "There were no Sales Files to delete.", {}},
        {mnuDeleteAllSalesFiles_Click,
         {"sales.csv"},
         vbCancel,
         "Please confirm that you wish to delete ALL the Sales Files (*.csv).",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        prompts.clear();
        for (const char* f : c.files)
            dir.write(QLatin1String(f), "x");
        prompts.answerMsg(c.answer);
        c.command();
        EXPECT_EQ(texts().last(), QLatin1String(c.result));
        for (const char* f : c.files)
            EXPECT_EQ(QFile::exists(dir.file(QLatin1String(f))), !c.gone.contains(f)) << f;
    }
}

TEST_F(Maintenance, DeleteDataWarnsBeforeTheFormAndRefusesWithoutData) {
    mnuDeleteData_Click();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Sorry, there is no data to delete.")});
    EXPECT_EQ(deleteDataShown, 0);

    // Products alone are data to delete; No to the warning opens nothing.
    exec(QStringLiteral("INSERT INTO tblPluRetail (Code, DeptNum) VALUES (1, 1)"));
    prompts.clear();
    prompts.answerMsg(vbNo);
    mnuDeleteData_Click();
    // titles() reads messages(), which leaves the beep out, while asked() lists it first: the beep
    // sounds before the warning.
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Enter Delete Data")});
    EXPECT_EQ(prompts.asked().first().kind, platform::ScriptedPrompter::Kind::Beep);
    EXPECT_EQ(deleteDataShown, 0);

    prompts.clear();
    prompts.answerMsg(vbYes);
    mnuDeleteData_Click();
    EXPECT_EQ(deleteDataShown, 1);
}

// Cancel ends after the question, giving one message; OK gives two boxes under the same title, the
// question and the report.
TEST_F(Maintenance, CompactionAsksAndLeavesTheDatabaseUsable) {
    prompts.answerMsg(vbCancel);
    mnuCompactDatabase_Click();
    EXPECT_EQ(prompts.messages().size(), 1);

    prompts.clear();
    prompts.answerMsg(vbOK);
    mnuCompactDatabase_Click();
    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("Compact Database"), QStringLiteral("Compact Database")}));
    EXPECT_EQ(texts().last(), QStringLiteral("The Palquin Link database has been successfully compacted."));
    // Compaction must finish with the working database open again; the query proves that the
    // connection works, and its 0 matches the copy's empty product table.
    EXPECT_TRUE(database::dbWorkingOpen);
    EXPECT_EQ(count(QStringLiteral("tblPluRetail")), 0);
}

TEST_F(Maintenance, TheTypeChangeOpensOnlyForConvertibleRegisters) {
    // 371 is refused although its neighbour 370 is accepted, so nearness to a convertible type
    // does not count.
    const struct {
        int type;
        bool opens;
    } cases[] = {{890, true}, {370, true}, {5800, true}, {350, false}, {360, false}, {371, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The table holds a single register per case, so an earlier convertible one cannot open
        // the form for a later type.
        exec(QStringLiteral("DELETE FROM RegisterParameters"));
        addRegister(QStringLiteral("000001"), c.type);
        changeTypeShown = 0;
        prompts.clear();
        mnuChangeType_Click();
        EXPECT_EQ(changeTypeShown, c.opens ? 1 : 0);
        EXPECT_EQ(titles(), c.opens ? QStringList{} : QStringList{QStringLiteral("Change ECR Type")});
    }
}

// A logo line alone does not count as copyable; one row in any of the other four tables is enough.
TEST_F(Maintenance, TheCopyFormOpensWhenAnyRegisterHoldsCopyableData) {
    const struct {
        const char* insert;
        bool opens;
    } cases[] = {
        {"", false},
        {"INSERT INTO tblLogoText (RegisterNumber, LogoLine) VALUES ('000001', 1)", false},
        {"INSERT INTO tblTcpConfig (RegisterNumber) VALUES ('000001')", true},
        {"INSERT INTO FreeKey (RegisterNumber, KeyNumber) VALUES ('000001', 1)", true},
        {"INSERT INTO SRVparameter (RegisterNumber) VALUES ('000001')", true},
        {"INSERT INTO FreeKey5800 (RegisterNumber) VALUES ('000001')", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insert);
        for (const char* t : {"tblLogoText", "tblTcpConfig", "FreeKey", "SRVparameter", "FreeKey5800"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        if (*c.insert) exec(QLatin1String(c.insert));
        copyShown = 0;
        prompts.clear();
        mnuCopyDataFiles_Click();
        EXPECT_EQ(copyShown, c.opens ? 1 : 0);
        EXPECT_EQ(texts(), c.opens
                               ? QStringList{}
                               : QStringList{QStringLiteral("Sorry, there is no register data to copy.")});
    }
}

TEST_F(Maintenance, TheKeyboardConversionAlwaysTargetsGaming) {
    registers::kbdConversion = registers::kbdConversionTavikSmart; // the last conversion's target
    mnuConvertkeyboardToGaming_Click();
    EXPECT_EQ(registers::kbdConversion, registers::kbdConversionGaming);
    mnuConvertkeyboardToGaming_Click();
    EXPECT_EQ(conversions, (QList<int>{0, 0}));
}
