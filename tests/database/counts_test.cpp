/*
 * Checks the product and department counts shown by the main window, and the lookups that tell
 * whether registers, table rows or file entries exist. SetUp registers FakeMain as the display and
 * opens the working database; TearDown takes the display away again. UpdatePLUCountDisplay hands
 * its texts to that display or, when counting fails, asks it to unload, with a message if a file
 * is missing. The tests read both from FakeMain and the messages from the fixture's prompts.
 */
#include "db_helpers.h"

#include "database/Counts.h"

#include <gtest/gtest.h>

using namespace database;

namespace {

// Keeps the last text of each kind. The unloads are added up and not reset, so a test that fails
// several times has to expect a running total.
struct FakeMain : CountsDisplay {
    QString total, modified, products, departments;
    int unloads = 0;
    void setTotalPLURecords(const QString& t) override { total = t; }
    void setModifiedPLURecords(const QString& t) override { modified = t; }
    void setProductsToolTip(const QString& t) override { products = t; }
    void setDepartmentsToolTip(const QString& t) override { departments = t; }
    void unloadAfterCountFailure() override { ++unloads; }
};

struct Counts : ::testing::Test, SessionFixture {
    FakeMain main;
    void SetUp() override {
        setCountsDisplay(&main);
        ASSERT_TRUE(OpenTavikDbase(false));
        // Counting needs this file to be present as well as the database; the failure test removes
        // it again.
        platform::dao::Workgroup::create(base::workgroupFile);
    }
    // The display is a member of the test object, so the pointer must not stay registered after
    // the test.
    void TearDown() override { setCountsDisplay(nullptr); }
    // Codes run from "0" to n - 1 in each call, so separate calls insert the same codes again.
    void products(int n, bool deleted, bool modified) {
        // Prepared once and executed for each row. Delete is an SQL keyword and needs the brackets
        // as a column name.
        platform::dao::Statement st = dbWorking.Prepare(
            QStringLiteral("INSERT INTO tblPluRetail (Code, [Delete], Modified) VALUES (?, ?, ?)"));
        for (int i = 0; i < n; ++i)
            st.execute({QString::number(i), deleted, modified});
    }
};

} // namespace

TEST_F(Counts, EmptyTablesCountZero) {
    UpdatePLUCountDisplay();
    EXPECT_EQ(main.total, QStringLiteral("0"));
    EXPECT_EQ(main.modified, QStringLiteral("0"));
    EXPECT_EQ(main.products, QStringLiteral("Edit Products (0 records, 0 modified)"));
    EXPECT_EQ(main.departments, QStringLiteral("Edit Departments (0 records)"));
}

TEST_F(Counts, DeletedProductsCountInNeither) {
    // 115 unmodified and 5 modified products make 120 records. The deleted one is modified too, so
    // counting it by mistake would show as 121 or 6.
    products(115, false, false);
    products(5, false, true);
    products(1, true, true);
    for (int i = 0; i < 14; ++i)
        dbWorking.Execute(QStringLiteral("INSERT INTO tblDepartments (DeptNo) VALUES (?)"), {i});
    UpdatePLUCountDisplay();
    EXPECT_EQ(main.total, QStringLiteral("120"));
    EXPECT_EQ(main.modified, QStringLiteral("5"));
    EXPECT_EQ(main.products, QStringLiteral("Edit Products (120 records, 5 modified)"));
    EXPECT_EQ(main.departments, QStringLiteral("Edit Departments (14 records)"));
    EXPECT_EQ(main.unloads, 0);
}

TEST_F(Counts, FailuresNameTheMissingFileAndUnloadTheMainWindow) {
    const QString tail =
        QStringLiteral("directory.  You may have to restore from a backup.  Please correct this "
                       "error and try again.  Palquin Link will now be un-loaded.");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message; // empty: none shown
    };
    // The cases run in this order on one database and their damage adds up. The missing workgroup
    // file is reported although the Delete column is gone too, and the missing database is
    // reported although both files are gone by then.
    const Case cases[] = {
        {"product table lacks Delete",
         [&] { dbWorking.Execute(QStringLiteral("ALTER TABLE tblPluRetail DROP COLUMN [Delete]")); },
         QString()},
        {"workgroup file missing", [&] { QFile::remove(base::workgroupFile); },
         QStringLiteral("There doesn't appear to be a valid 'Kelvoran.mdw' in the default ") + tail},
        {"database missing",
         [&] {
             // Closed first, as Windows does not remove a file that is still open.
             CloseTavikDbase();
             QFile::remove(base::databasePath);
         },
         QStringLiteral("There doesn't appear to be a valid 'Palquin.mdb' in the default ") + tail},
    };
    // Runs across the cases, 1 to 3, because each failure asks for exactly one more unload.
    int unloads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the messages of the case before, so that the count of one below belongs to this
        // case.
        prompts.clear();
        c.arrange();
        UpdatePLUCountDisplay();
        EXPECT_EQ(main.unloads, ++unloads);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_EQ(prompts.lastMessage(), c.message);
            EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Error Opening Database"));
            EXPECT_EQ(prompts.messages()[0].style, platform::vbOKOnly + platform::vbCritical);
        }
    }
}

TEST_F(Counts, ExistenceChecks) {
    EXPECT_TRUE(NoRegistersExist());
    addRegister(QStringLiteral("000012"), 370);
    addRegister(QStringLiteral("10.0.0.7"), 5800);
    EXPECT_FALSE(NoRegistersExist());
    // A short number is matched with its six-digit form, so "12" finds 000012, while an address is
    // looked up as it stands.
    EXPECT_TRUE(CheckIfRegisterExists(QStringLiteral("12")));
    EXPECT_TRUE(CheckIfRegisterExists(QStringLiteral("10.0.0.7")));
    EXPECT_FALSE(CheckIfRegisterExists(QStringLiteral("13")));
    EXPECT_FALSE(CheckIfRegisterExists(QStringLiteral("' OR '1'='1")));

    EXPECT_FALSE(TableDataExists(QStringLiteral("tblDepartments")));
    EXPECT_TRUE(TableDataExists(QStringLiteral("FuncText")));
    // A table name cannot be bound as a parameter, so a text that is not a plain name has to raise
    // an error, and the table it mentions must still be there.
    EXPECT_NE(daoErrorOf([] { TableDataExists(QStringLiteral("fds; DROP TABLE fds")); }), 0);
    EXPECT_TRUE(dbWorking.tableExists(QStringLiteral("fds")));

    // Only "2" counts as the gaming setup here; a text that is no number and an empty one give
    // false, as does 000099, which has no row.
    for (const auto& [reg, gaming] :
         {std::pair{"000012", "2"}, std::pair{"000013", "x"}, std::pair{"000014", ""}})
        dbWorking.Execute(
            QStringLiteral("INSERT INTO tblTcpConfig (RegisterNumber, GamingInterface) VALUES (?, ?)"),
            {QString::fromLatin1(reg), QString::fromLatin1(gaming)});
    EXPECT_TRUE(isHalcyraGamingConfig(QStringLiteral("000012")));
    EXPECT_FALSE(isHalcyraGamingConfig(QStringLiteral("12"))); // compared unchanged
    EXPECT_FALSE(isHalcyraGamingConfig(QStringLiteral("000013")));
    EXPECT_FALSE(isHalcyraGamingConfig(QStringLiteral("000014")));
    EXPECT_FALSE(isHalcyraGamingConfig(QStringLiteral("000099")));
}

TEST_F(Counts, FdsEntryExistsWhenOneRegisterHoldsTheFileOnce) {
    auto fds = [](const char* reg, int file) {
        dbWorking.Execute(QStringLiteral("INSERT INTO fds (RegisterNumber, FileNumber) VALUES (?, ?)"),
                          {QString::fromLatin1(reg), file});
    };
    fds("000001", 20);
    fds("000001", 20); // twice: does not count
    EXPECT_FALSE(FdsEntryExists(20));
    // The second register holds the file once, and that is enough even though the first still
    // holds it twice.
    fds("000002", 20);
    EXPECT_TRUE(FdsEntryExists(20));
    EXPECT_FALSE(FdsEntryExists(171));
}
