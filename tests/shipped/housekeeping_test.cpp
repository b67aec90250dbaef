/*
 * Checks what happens to database files at start-up: an old database gets its new name, obsolete
 * files in the program folder go, and the upgrade is called. Each test lays out small files in a
 * temporary folder, calls run() and then looks at the messages, the files and the recorded upgrade
 * calls or notes. The fixture puts recorders in place of the upgrade, the note writer and the
 * prompter, so no real database is needed. The edition's names, the paths and these hooks are
 * shared by the whole process, so SetUp must set them before run() is called.
 */
#include "base/ProgramNames.h"
#include "database/housekeeping/DatabaseHousekeeping.h"
#include "platform/EndProgram.h"
#include "platform/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A data folder (the current directory) and a program folder beside it, with the names of one edition.
class RenameFiles : public ::testing::Test {
protected:
    // The handler does nothing, so ending the program reaches run() as a ProgramEnded exception.
    // The reset clears what an earlier test may have left behind.
    void SetUp() override {
        EndProgram::reset();
        EndProgram::setHandler([](int) {});
        QDir(work.path()).mkdir(QStringLiteral("program"));
        base::programFolder = work.file(QStringLiteral("program"));
        useEdition(QStringLiteral("Palquin"));
        // Both hooks capture this, so they must be cleared in TearDown before the fixture is
        // destroyed.
        database::housekeeping::setUpgradeProcedure([this](const QString& db) { upgraded << db; });
        database::housekeeping::setMaintenanceNote([this](const QString& line) { notes << line; });
    }
    void TearDown() override {
        database::housekeeping::setUpgradeProcedure({});
        database::housekeeping::setMaintenanceNote({});
        EndProgram::setHandler({});
        EndProgram::reset();
    }

    // Sets the names and the path without creating a file. The display name differs from the other
    // two, so a message shows which one it was built from: "Palquin Display - Error Updating
    // Database" against "Palquin - File Missing".
    void useEdition(const QString& family) {
        base::programFamilyName = family;
        base::programShortName = family;
        base::programDisplayName = family + QStringLiteral(" Display");
        base::databasePath = work.file(family + QStringLiteral(".mdb"));
    }
    // The content records the name the file was created under. After a rename, reading "db
    // Vostrel.mdb" from Palquin.mdb proves which file it came from.
    void inData(const QString& name) const { work.write(name, "db " + name.toUtf8()); }
    void inProgram(const QString& name) const { work.write(QStringLiteral("program/") + name, "x"); }
    bool exists(const QString& name) const { return QFileInfo::exists(work.file(name)); }

    // Runs the procedure; true when it ended the program.
    bool run() {
        try {
            database::housekeeping::RenameDatabaseFiles();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    testsupport::WorkDir work;
    ScriptedPrompter prompts;
    // Declared after the prompter it points to, so it is destroyed first and never refers to a
    // dead one.
    ScopedPrompter scope{&prompts};
    QStringList upgraded;
    QStringList notes;
};

// The reference database is present, so the one message can only come from the clash of names.
// Both files must keep their content, and the upgrade must not run.
TEST_F(RenameFiles, BothOldAndNewDatabaseChangeNothingAndSaySo) {
    useEdition(QStringLiteral("TavikLink"));
    inData(QStringLiteral("Secure TavikLink.mdb"));
    inData(QStringLiteral("TavikLink.mdb"));
    inProgram(QStringLiteral("dbUpdates.mdb"));

    EXPECT_TRUE(run());

    ASSERT_EQ(prompts.messages().size(), 1);
    const auto m = prompts.messages().first();
    EXPECT_EQ(m.prompt,
              "You have both an old (Secure TavikLink.mdb) and a new (TavikLink.mdb) database in the "
              "current directory.  Please delete whichever of these you don't want and run TavikLink "
              "again.");
    EXPECT_EQ(m.title, "Error Converting Database");
    EXPECT_EQ(m.style, vbOKOnly + vbExclamation);
    EXPECT_EQ(work.read(QStringLiteral("Secure TavikLink.mdb")), "db Secure TavikLink.mdb");
    EXPECT_EQ(work.read(QStringLiteral("TavikLink.mdb")), "db TavikLink.mdb");
    EXPECT_TRUE(upgraded.isEmpty());
}

TEST_F(RenameFiles, OldSecureDatabaseTakesTheEditionsNameAndIsUpgraded) {
    inData(QStringLiteral("Secure TavikLink.mdb"));
    inData(QStringLiteral("Vostrel.mdb"));
    inProgram(QStringLiteral("dbUpdates.mdb"));

    EXPECT_FALSE(run());

    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(work.read(QStringLiteral("Palquin.mdb")), "db Secure TavikLink.mdb");
    EXPECT_FALSE(exists(QStringLiteral("Secure TavikLink.mdb")));
    EXPECT_TRUE(exists(QStringLiteral("Vostrel.mdb"))) << "only the first old name is taken";
    EXPECT_EQ(upgraded, QStringList{base::databasePath});
    EXPECT_EQ(notes, QStringList{"Maint: Renamed Secure TavikLink.mdb to Palquin.mdb"});
}

// The old Palquin name becomes Palquin.mdb whatever the edition; the upgrade then runs on the edition's
// own database.
TEST_F(RenameFiles, OldPalquinDatabaseBecomesPalquinInEveryEdition) {
    // In the KelvoConfig pass the file still becomes Palquin.mdb, while the upgrade receives the
    // path of KelvoConfig.mdb, which this test never creates.
    for (const char* family : {"Palquin", "KelvoConfig"}) {
        SCOPED_TRACE(family);
        useEdition(QString::fromLatin1(family));
        inData(QStringLiteral("Vostrel.mdb"));
        inProgram(QStringLiteral("dbUpdates.mdb"));
        // Both passes share one fixture, so the first pass's call must be cleared before the
        // second is compared with a single path.
        upgraded.clear();
        EXPECT_FALSE(run());
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(work.read(QStringLiteral("Palquin.mdb")), "db Vostrel.mdb");
        EXPECT_FALSE(exists(QStringLiteral("Vostrel.mdb")));
        EXPECT_EQ(upgraded, QStringList{base::databasePath});
        // A Palquin.mdb left from the first pass holds the same text, so the second pass could
        // meet the content check without any rename.
        QFile::remove(work.file(QStringLiteral("Palquin.mdb")));
    }
}

// Both the database and dbUpdates.mdb are missing here, and the single message is about the
// database, which fixes the order of the two checks.
TEST_F(RenameFiles, NoDatabaseIsReportedBeforeTheMissingReferenceDatabase) {
    EXPECT_TRUE(run());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, "Palquin Display - Error Updating Database");
    EXPECT_EQ(prompts.messages().first().style, vbOKOnly + vbExclamation);
    EXPECT_TRUE(upgraded.isEmpty());
}

// An edition that names no database starts with empty display and family names, and its message shows
// them empty.
TEST_F(RenameFiles, AnEditionWithoutADatabaseShowsItsEmptyNames) {
    // Only the short name is set, and it does not show up in the message: the empty family name
    // leaves '.mdb' and the sentence ends in "reinstall ." with nothing before the full stop.
    base::programShortName = QStringLiteral("Worbel");
    base::programDisplayName.clear();
    base::programFamilyName.clear();
    base::databasePath.clear();
    EXPECT_TRUE(run());
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages().first().title, " - Error Updating Database");
    EXPECT_EQ(prompts.lastMessage(),
              "There was no database found in the current directory, either 'Secure TavikLink.mdb' or "
              "'.mdb'.  You may need to restore from a backup or reinstall .");
}

// The reference database is looked for once the old database has its new name: the rename stays, and
// nothing beside the program is deleted.
TEST_F(RenameFiles, MissingReferenceDatabaseIsReportedAfterTheRename) {
    inData(QStringLiteral("Secure TavikLink.mdb"));
    // One of the obsolete files that a complete run deletes; finding it afterwards shows that the
    // run ended before the deletions.
    inProgram(QStringLiteral("blank.mdb"));

    EXPECT_TRUE(run());

    ASSERT_EQ(prompts.messages().size(), 1);
    const auto m = prompts.messages().first();
    EXPECT_EQ(m.prompt,
              "This installation of Palquin appears to be incomplete.  The file 'dbUpdates.mdb' is "
              "missing.  Please uninstall Palquin and repeat the installation.  If the problem exists "
              "please contact your supplier.");
    EXPECT_EQ(m.title, "Palquin - File Missing");
    EXPECT_EQ(m.style, vbOKOnly + vbCritical);
    EXPECT_FALSE(exists(QStringLiteral("Secure TavikLink.mdb")));
    EXPECT_EQ(work.read(QStringLiteral("Palquin.mdb")), "db Secure TavikLink.mdb");
    EXPECT_TRUE(exists(QStringLiteral("program/blank.mdb")));
    EXPECT_TRUE(upgraded.isEmpty());
}

// All four obsolete files must go, but blank.mdb leaves no note. The notes are compared as a list,
// so the rename must come first and the deletions follow in the order given here.
TEST_F(RenameFiles, ObsoleteProgramFilesAreDeletedAndTheFirstThreeNoted) {
    inData(QStringLiteral("Secure TavikLink.mdb"));
    inProgram(QStringLiteral("dbUpdates.mdb"));
    for (const char* name :
         {"Secure TavikSmart.mdb", "Secure dbUpdates.mdb", "SecuredbUpdates.mdb", "blank.mdb"})
        inProgram(QString::fromLatin1(name));

    EXPECT_FALSE(run());

    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(QDir(base::programFolder).entryList(QDir::Files), QStringList{"dbUpdates.mdb"});
    EXPECT_EQ(notes,
              (QStringList{"Maint: Renamed Secure TavikLink.mdb to Palquin.mdb",
                           "Maint: Deleted Secure TavikSmart.mdb", "Maint: Deleted Secure dbUpdates.mdb",
                           "Maint: Deleted SecuredbUpdates.mdb"}));
}

// The rename has already happened when the deletion fails, so the procedure has to give the file
// its old name back. This differs from a missing reference database, after which the new name
// stays.
TEST_F(RenameFiles, AFileThatCannotBeDeletedIsReportedAndTheRenameUndone) {
    inData(QStringLiteral("Secure TavikLink.mdb"));
    inProgram(QStringLiteral("dbUpdates.mdb"));
    // A folder under an obsolete file's name cannot be removed as a file.
    QDir(base::programFolder).mkpath(QStringLiteral("blank.mdb/inside"));

    EXPECT_TRUE(run());

    ASSERT_EQ(prompts.messages().size(), 1);
    const auto m = prompts.messages().first();
    EXPECT_EQ(m.prompt,
              "Palquin tried to open the database to perform a necessary maintenance function.  It "
              "appears that the database is currently open.  Please close the application which has it "
              "open and run Palquin again.  Palquin will now terminate.");
    EXPECT_EQ(m.title, "Database Maintenance Error");
    EXPECT_EQ(m.style, vbOKOnly + vbCritical);
    EXPECT_EQ(work.read(QStringLiteral("Secure TavikLink.mdb")), "db Secure TavikLink.mdb");
    EXPECT_FALSE(exists(QStringLiteral("Palquin.mdb")));
    EXPECT_TRUE(upgraded.isEmpty());
}

} // namespace
