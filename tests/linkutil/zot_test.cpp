/*
 * Runs the register deletion against a working database and folder and checks that a register's
 * rows and its dump file go together or stay together. The usual course is to seed rows for some
 * register numbers, call the deletion and count what is left, at times with a dropped table, a
 * dump that cannot be deleted or an enclosing transaction. The table list comes from the code
 * under test plus one extra name, so a table added there is covered here too.
 */
#include "base/FileFlags.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscZot.h"
#include "linkutil_helpers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace linkutil;

namespace {

// Every table of the database that keys rows by register, besides the listed ones.
const QStringList alsoKeyedByRegister{"tblGraphicLogo"};

struct ZotTest : ::testing::Test {
    fixture::WorkingDatabase work{false};

    // Adds one row per table with nothing but the register number set. The table name is put into
    // the statement because SQL cannot bind it as a parameter; the number is bound.
    void addRegisterRows(const QString& reg) {
        for (const QString& table : registerTables() + alsoKeyedByRegister)
            work.db().Execute(QStringLiteral("INSERT INTO [%1] (RegisterNumber) VALUES (?)").arg(table),
                              {reg});
    }
    // Sums over the same tables, so a fully seeded register counts exactly one per table.
    int rowsOf(const QString& reg) {
        int n = 0;
        for (const QString& table : registerTables() + alsoKeyedByRegister)
            n += work.count(table, "RegisterNumber = ?", {reg});
        return n;
    }
    void addSharedRows() {
        work.db().Execute("INSERT INTO tblPluRetail (Code) VALUES ('123')");
        work.db().Execute("INSERT INTO tblDepartments (DeptNum) VALUES (1)");
        work.db().Execute("INSERT INTO tblLinkedBarcodes (PluNum, EanNum) VALUES ('123', '4006381333931')");
        // This row carries the number of the register being deleted, yet has to survive.
        work.db().Execute("INSERT INTO FDS160 (RegisterNumber, FileNumber) VALUES ('000012', 1)");
    }
    // Hidden files are listed as well, so a set-aside copy whose name still begins with Suck would
    // show up.
    QStringList dumpFiles() {
        return QDir(work.dir().path()).entryList({"Suck*"}, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

} // namespace

TEST_F(ZotTest, RemovesTheRegisterFromEveryTableAndItsDump) {
    addRegisterRows("000012");
    addRegisterRows("000013");
    addRegisterRows("12");
    addSharedRows();
    work.dir().write("Suck000012.txt", "dump");
    // Proves the seeding worked; otherwise the zero count after the deletion would mean nothing.
    ASSERT_EQ(rowsOf("000012"), registerTables().size() + alsoKeyedByRegister.size());

    // The short form 12 is taken as 000012. Rows stored under the literal text 12 belong to
    // another key and stay.
    ASSERT_TRUE(ZotRegisterFromDatabase("12", false));
    EXPECT_EQ(rowsOf("000012"), 0);
    EXPECT_EQ(rowsOf("000013"), rowsOf("12")) << "other registers, and a row holding 12, stay";
    // The equality above would also hold if both counts were 0.
    EXPECT_GT(rowsOf("12"), 0);
    EXPECT_FALSE(QFile::exists(work.dir().file("Suck000012.txt")));
    EXPECT_EQ(work.count("tblPluRetail"), 1);
    EXPECT_EQ(work.count("tblLinkedBarcodes"), 1);
    EXPECT_EQ(work.count("FDS160"), 1) << "the MC-B160 directory template stays";
}

TEST_F(ZotTest, AReadOnlyDumpIsDeletedAndAnIpRegisterKeepsItsForm) {
    addRegisterRows("10.1.1.5");
    // An address is not padded to six digits, neither in the rows nor in the file name.
    work.dir().write("Suck10.1.1.5.txt", "dump");
    QFile::setPermissions(work.dir().file("Suck10.1.1.5.txt"), QFileDevice::ReadOwner);
    ASSERT_TRUE(ZotRegisterFromDatabase("10.1.1.5", false));
    EXPECT_EQ(rowsOf("10.1.1.5"), 0);
    EXPECT_FALSE(QFile::exists(work.dir().file("Suck10.1.1.5.txt")));

    EXPECT_TRUE(ZotRegisterFromDatabase("000044", false)) << "a register without rows or dump";
}

TEST_F(ZotTest, AFailingStepLeavesEverythingInPlace) {
    addRegisterRows("000012");
    work.dir().write("Suck000012.txt", "dump");
    // Makes the deletion fail partway, when rows of earlier tables are already gone and have to
    // come back.
    work.db().DropTable("CondimentTables"); // the fifth table
    EXPECT_FALSE(ZotRegisterFromDatabase("000012", false));
    EXPECT_EQ(work.count("FreeKey", "RegisterNumber = '000012'"), 1) << "one transaction: rolled back";
    EXPECT_EQ(work.count("KeySize5800", "RegisterNumber = '000012'"), 1);
    EXPECT_TRUE(QFile::exists(work.dir().file("Suck000012.txt")));
}

// A caller that deletes the register inside its own transaction (an import that then fails) gets the dump
// back with the rows when that transaction rolls back, and loses it only with the commit.
TEST_F(ZotTest, UnderTheCallersTransactionTheDumpGoesOnlyWithItsCommit) {
    addRegisterRows("000012");
    work.dir().write("Suck000012.txt", "dump");
    const QString dump = work.dir().file("Suck000012.txt");
    QFile::setPermissions(dump, QFileDevice::ReadOwner);
    {
        // Leaving the block without commit() rolls back, so the success reported inside it is
        // provisional.
        ZotTransaction transaction(work.workspace());
        ASSERT_TRUE(ZotRegisterFromDatabase("12", false));
        EXPECT_EQ(rowsOf("000012"), 0);
        EXPECT_FALSE(QFile::exists(dump)) << "no dump is found while its register's deletion is pending";
    } // rolled back
    EXPECT_EQ(rowsOf("000012"), registerTables().size() + alsoKeyedByRegister.size());
    // Exactly one file may be left: the dump under its own name, with no second copy beside it.
    EXPECT_EQ(dumpFiles(), QStringList{"Suck000012.txt"});
    EXPECT_EQ(work.dir().read("Suck000012.txt"), "dump");
    EXPECT_TRUE(base::isFileReadOnly(dump)) << "the file comes back as it was";

    {
        // The rollback has restored the starting state, so the same deletion can run again, this
        // time to its commit.
        ZotTransaction transaction(work.workspace());
        ASSERT_TRUE(ZotRegisterFromDatabase("12", false));
        transaction.commit();
    }
    EXPECT_EQ(rowsOf("000012"), 0);
    EXPECT_EQ(dumpFiles(), QStringList{});
}

TEST_F(ZotTest, ADumpThatCannotBeDeletedLeavesEveryRow) {
    addRegisterRows("000012");
    QDir(work.dir().path()).mkdir("Suck000012.txt"); // a folder of that name: no file to delete
    // A dump that cannot be removed fails the whole call, so no register loses its rows while its
    // dump stays behind.
    EXPECT_FALSE(ZotRegisterFromDatabase("000012", false));
    EXPECT_EQ(rowsOf("000012"), registerTables().size() + alsoKeyedByRegister.size());
}

TEST_F(ZotTest, ANumberThatCouldLeaveTheFolderBuildsNoPath) {
    work.dir().write("Suck..txt", "x");
    for (const char* bad : {"../../etc/passwd", "12/../x", "/tmp/x", "a.b"})
        EXPECT_EQ(dumpFileName(QString::fromLatin1(bad)), QString()) << bad;
    // Plain numbers are padded to six digits, as in the rows.
    EXPECT_EQ(dumpFileName("7"), "Suck000007.txt");
    EXPECT_EQ(dumpFileName("0"), "Suck000000.txt");
    EXPECT_FALSE(ZotRegisterFromDatabase("../x", false));
    EXPECT_TRUE(QFile::exists(work.dir().file("Suck..txt")));
}

// 000000 is the number the upgrade gives a register that had none: it is a register like the others.
TEST_F(ZotTest, RegisterZeroIsDeletedWithItsDump) {
    addRegisterRows("000000");
    addRegisterRows("000001");
    work.dir().write("Suck000000.txt", "dump");
    ASSERT_TRUE(ZotRegisterFromDatabase("000000", false));
    EXPECT_EQ(rowsOf("000000"), 0);
    EXPECT_GT(rowsOf("000001"), 0);
    EXPECT_FALSE(QFile::exists(work.dir().file("Suck000000.txt")));
}

TEST_F(ZotTest, ProductAndDepartmentModeEmptiesOnlyTheLists) {
    addRegisterRows("000012");
    addSharedRows();
    work.dir().write("Suck000012.txt", "dump");
    // The second argument selects this mode: the product and department lists are emptied as a
    // whole, while the linked barcodes, the register's rows and its dump are left alone.
    ASSERT_TRUE(ZotRegisterFromDatabase("000012", true));
    EXPECT_EQ(work.count("tblPluRetail"), 0);
    EXPECT_EQ(work.count("tblDepartments"), 0);
    EXPECT_EQ(work.count("tblLinkedBarcodes"), 1);
    EXPECT_GT(rowsOf("000012"), 0);
    EXPECT_TRUE(QFile::exists(work.dir().file("Suck000012.txt")));
}

TEST_F(ZotTest, TheDeletedRegistersDirectoryIsNoLongerCached) {
    fixture::addFdsRow(work.db(), "000012", 17, {7});
    runstate::comms_t ct;
    ct.regno = "000012";
    // Has to succeed first, or the last check would prove nothing. The same session object is used
    // again afterwards, so an entry still held from this lookup would make that check fail.
    ASSERT_TRUE(GetFDSEntry(ct, 17));
    ASSERT_TRUE(ZotRegisterFromDatabase("000012", false));
    EXPECT_FALSE(GetFDSEntry(ct, 17));
}
