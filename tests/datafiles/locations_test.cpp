// The locations list on the database side: its grid model, additions, the linked-database tests and
// the propagation at Close, over the working database and linked fixture databases.
#include "datafiles_helpers.h"

#include "base/ProgramNames.h"
#include "datafiles/Locations.h"
#include "platform/grid/RecordGridModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace datafiles;

namespace {

// Exercises the location functions on real database files. Rows go into LocationMaster of the
// working database, linked() makes customer databases in folders beside it, and propagateLocations
// carries the rows from the first to the others. A linked copy with the table starts with a marker
// row 99, so a rewrite shows by its absence. listOf() reads a linked list back through a
// connection of its own, while rows() and value() look at the working side.
class Locations : public ::testing::Test, public DataFilesFixture {
protected:
    // A customer database in a folder of its own under the test folder: the shipped database, or one
    // from before the locations (no LocationMaster).
    QString linked(const QString& folder, bool withTable = true,
                   const QString& file = QStringLiteral("Palquin.mdb")) {
        EXPECT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString path = QDir(dir.file(folder)).filePath(file);
        // QFile::copy does not overwrite, so a test can use a folder and file name pair only once.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), path));
        // The copy takes over the permissions of its source; if that is read-only, the INSERT or
        // DROP TABLE below would fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.OpenDatabase(path);
        if (withTable)
            db.Execute(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc) VALUES (99, 'Old')"));
        else
            db.Execute(QStringLiteral("DROP TABLE LocationMaster"));
        db.Close();
        return path;
    }
    void addRow(int num, const QString& desc, const QString& path, const QVariant& date = QString()) {
        exec(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName, DateUpdated) "
                            "VALUES (?, ?, ?, ?)"),
             {num, desc, path, date});
    }
    QStringList listOf(const QString& path) {
        platform::dao::Workspace ws;
        platform::dao::Database db = ws.OpenDatabase(path);
        QStringList out;
        platform::dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT LocNum, LocDesc, LocDatabaseName FROM LocationMaster ORDER BY rowid"));
        // The path is cut to its folder name because the test folder differs from run to run:
        // ".../a/Palquin.mdb" becomes "a", giving "2|Back|a".
        for (; !rs.eof(); rs.MoveNext())
            out << rs.value(0).toString() + u'|' + rs.value(1).toString() + u'|' +
                       QFileInfo(rs.value(2).toString()).dir().dirName();
        rs.Close();
        db.Close();
        return out;
    }
};

} // namespace

TEST_F(Locations, TheGridModelFollowsTheListInNumberOrder) {
    platform::RecordGridModel model(db(), locationsSource());
    // In Fatal mode the tester aborts on a model that breaks the item model rules, so the
    // requery() calls below also test the signals the model sends.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Loc #"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Location Description"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Location Database Name"));

    // Added out of order to show the sorting. As numbers they come out 2, 7, 40; sorted as text,
    // 40 would stand before 7 and the check of the last row would fail.
    for (int n : {7, 2, 40})
        ASSERT_EQ(addLocation({n, QStringLiteral("Place %1").arg(n), QStringLiteral("/x/Palquin.mdb")}),
                  AddOutcome::Added);
    model.requery();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.text(0, 0), QStringLiteral("2"));
    EXPECT_EQ(model.text(2, 1), QStringLiteral("Place 40"));
    deleteLocation(7);
    model.requery();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.text(1, 0), QStringLiteral("40"));
}

TEST_F(Locations, AnAddOfANumberInUseIsRefusedAndAnEditKeepsTheNumber) {
    const QString a = QStringLiteral("/a/Palquin.mdb"), b = QStringLiteral("/b/Palquin.mdb");
    EXPECT_EQ(addLocation({5, QStringLiteral("Bar"), a}), AddOutcome::Added);
    // The same number and path count as the same location even though the description differs.
    EXPECT_EQ(addLocation({5, QStringLiteral("Bar again"), a}), AddOutcome::AlreadyThere);
    // The path differs only in the case of one letter, yet it counts as another database: paths
    // are compared case-sensitively.
    EXPECT_EQ(addLocation({5, QStringLiteral("Bar"), QStringLiteral("/A/Palquin.mdb")}),
              AddOutcome::NumberInUse);
    EXPECT_EQ(addLocation({5, QStringLiteral("Bar"), b}), AddOutcome::NumberInUse);
    EXPECT_EQ(count(QStringLiteral("LocationMaster")), 1);

    // A text no clock produces, so the stamp set by the edit differs from it even when add and
    // edit fall in the same second.
    exec(QStringLiteral("UPDATE LocationMaster SET DateUpdated = 'then'"));
    editLocation({5, QStringLiteral("Lounge"), b});
    EXPECT_EQ(rows(QStringLiteral("SELECT LocNum, LocDesc, LocDatabaseName FROM LocationMaster")),
              QStringList{QStringLiteral("5|Lounge|/b/Palquin.mdb")});
    EXPECT_NE(value(QStringLiteral("SELECT DateUpdated FROM LocationMaster")).toString(),
              QStringLiteral("then"));
}

TEST_F(Locations, ALinkedDatabaseIsACustomerDatabaseWithTheTable) {
    const QString good = linked(QStringLiteral("good"));
    const QString old = linked(QStringLiteral("old"), false);
    const QString renamed = linked(QStringLiteral("renamed"), true, QStringLiteral("Shop.mdb"));
    dir.write(QStringLiteral("junk/Palquin.mdb"), "not a database");
    // The name is tested before the file is opened: an empty path gives WrongName, not CannotOpen.
    // That test ignores case, so PALQUIN.MDB passes it and fails only at opening, on a file system
    // that tells the two spellings apart. The copy named Shop.mdb is refused although it is a
    // complete customer database.
    const struct {
        QString path;
        LinkCheck check;
    } cases[] = {
        {good, LinkCheck::Fine},
        {QDir(dir.file(QStringLiteral("good"))).filePath(QStringLiteral("PALQUIN.MDB")),
         LinkCheck::CannotOpen},
        {old, LinkCheck::MissingTable},
        {renamed, LinkCheck::WrongName},
        {dir.file(QStringLiteral("junk/Palquin.mdb")), LinkCheck::CannotOpen},
        {dir.file(QStringLiteral("none/Palquin.mdb")), LinkCheck::CannotOpen},
        {QString(), LinkCheck::WrongName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkLinkedDatabase(c.path), c.check) << c.path.toStdString();
}

TEST_F(Locations, CloseRewritesEveryLinkedDatabaseButTheWorkingOne) {
    const QString a = linked(QStringLiteral("a")), b = linked(QStringLiteral("b"));
    const QString old = linked(QStringLiteral("old"), false);
    const QString working = base::databasePath;
    // Another spelling of the working database's path.
    const QString workingAgain = dir.path() + QStringLiteral("/a/../") + QFileInfo(working).fileName();
    // Locations 1 and 2 share one database, 3 and 6 another. Writing a location first empties the
    // linked list, so the marker and the earlier location are both gone at the end.
    addRow(1, QStringLiteral("Front"), a, QStringLiteral("01/02/2024 10:00:00"));
    addRow(2, QStringLiteral("Back"), a);
    addRow(3, QStringLiteral("Bar"), b);
    // The path runs through folder "a" and back, so comparing the strings would not recognise the
    // working database. Treated as a linked one, its own list would be cut down to this row.
    addRow(4, QStringLiteral("Office"), workingAgain);
    addRow(6, QStringLiteral("Kept"), b);
    // Number 6 is in use twice. Only the row whose database lacks the table is dropped from the
    // working list, so the removal cannot go by number alone.
    addRow(6, QStringLiteral("Gone"), old);
    addRow(8, QStringLiteral("Nowhere"), dir.file(QStringLiteral("none/Palquin.mdb")));
    addRow(9, QStringLiteral("Blank"), QString());

    propagateLocations();

    EXPECT_EQ(listOf(a), QStringList{QStringLiteral("2|Back|a")}); // the later of two on one database
    EXPECT_EQ(listOf(b), QStringList{QStringLiteral("6|Kept|b")});
    EXPECT_EQ(rows(QStringLiteral("SELECT LocNum, LocDesc FROM LocationMaster ORDER BY rowid")),
              (QStringList{"1|Front", "2|Back", "3|Bar", "4|Office", "6|Kept", "8|Nowhere", "9|Blank"}));
    // Missing table, a file that is not there, an empty path: one message each, in list order.
    ASSERT_EQ(titles(), QStringList(3, QStringLiteral("Error Updating Locations")));
    EXPECT_EQ(texts()[0],
              QStringLiteral("We're not sure what's going on here.  The database '") + old +
                  QStringLiteral("' doesn't appear to be the same database when location 6, 'Gone' "
                                 "was added.  You will need to add this location again after first "
                                 "opening the database with Palquin."));
    // Only the start is compared; the bracket goes on with an error text that this test leaves
    // open.
    EXPECT_TRUE(texts()[1].startsWith(QStringLiteral("Location 8, 'Nowhere': the database '") +
                                      dir.file(QStringLiteral("none/Palquin.mdb")) +
                                      QStringLiteral("' could not be updated (")));
    EXPECT_TRUE(
        texts()[2].startsWith(QStringLiteral("Location 9, 'Blank': the database '' could not be updated")));
}

TEST_F(Locations, TheLinkedCopyKeepsTheDateOrGetsTheTimeNow) {
    const QString a = linked(QStringLiteral("a")), b = linked(QStringLiteral("b"));
    addRow(1, QStringLiteral("Front"), a, QStringLiteral("01/02/2024 10:00:00"));
    addRow(2, QStringLiteral("Back"), b, QVariant());
    propagateLocations();
    platform::dao::Workspace ws;
    platform::dao::Database da = ws.OpenDatabase(a), dbb = ws.OpenDatabase(b);
    EXPECT_EQ(da.scalar(QStringLiteral("SELECT DateUpdated FROM LocationMaster")).toString(),
              QStringLiteral("01/02/2024 10:00:00"));
    // The exact time cannot be known beforehand, so any text will do. The marker row had no date,
    // and a single row is left after the rewrite, so the scalar reads the new one.
    EXPECT_FALSE(dbb.scalar(QStringLiteral("SELECT DateUpdated FROM LocationMaster")).toString().isEmpty());
    da.Close();
    dbb.Close();
}
