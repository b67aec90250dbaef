// The disk fills up while a command writes, and SQLite gives up the command's transaction by itself.
// Each command keeps the old rows and says what went wrong, never that it succeeded; afterwards the
// session goes on as before: a change to the working database commits, the database compacts, and a
// change to a customer database switched to commits. The files are read back by another session once
// this one has closed them.
#include "datafiles_helpers.h"

#include "base/ProgramNames.h"
#include "database/Session.h"
#include "datafiles/CustomerDatabases.h"
#include "datafiles/Locations.h"
#include "datafiles/ProductCsv.h"
#include "datafiles/RamImageFiles.h"
#include "link/CommsResult.h"
#include "linkutil/TlMiscFds.h"
#include "platform/EndProgram.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RetrieveSection.h"
#include "retrieve/TransferRows.h"
#include "sim/SimRecords.h"
#include "support/FailingDisk.h"
#include "support/LinkOverTransport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace datafiles;

namespace {

QString copyOfShipped(const QString& path) {
    EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    EXPECT_TRUE(QFile::copy(QDir(testsupport::binDir()).filePath(QStringLiteral("Palquin.mdb")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return QFileInfo(path).canonicalFilePath();
}

// The rows of a query as another session reads them from the file.
QStringList rowsIn(const QString& path, const QString& sql) {
    platform::dao::Workspace ws;
    platform::dao::Database db = ws.OpenDatabase(path);
    QStringList out;
    for (platform::dao::Recordset rs = db.OpenRecordset(sql); !rs.eof(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << rs.value(i).toString();
        out << fields.join(u'|');
    }
    return out;
}

struct OnAFailingDisk {
    FailingDisk disk; // under every file the session opens
};

class DiskFullMidway;

// One command of the program: what it finds before it runs, how it runs with the disk filling up under
// one file, what it must leave, and what it tells the user.
struct Command {
    const char* name;
    void (*arrange)(DiskFullMidway&);
    QString (*run)(DiskFullMidway&); // what the user was told
    QStringList (*kept)(DiskFullMidway&);
    const char* report;  // in what the user was told
    const char* success; // never in it; empty: the command has no success message
};

class DiskFullMidway : public OnAFailingDisk,
                       public ::testing::TestWithParam<Command>,
                       public DataFilesFixture {
public:
    DiskFullMidway() {
        working = QFileInfo(base::databasePath).canonicalFilePath();
        linked = copyOfShipped(dir.file(QStringLiteral("linked/Palquin.mdb")));
        shopFolder = dir.file(QStringLiteral("Shop1"));
        shop = copyOfShipped(shopFolder + QStringLiteral("/Palquin.mdb"));
        base::updatesDatabase = QDir(testsupport::binDir()).filePath(QStringLiteral("dbUpdates.mdb"));
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        // A small page cache sends the rows of a long command to the file while the command runs; a
        // linked database that a command writes is held open with one too.
        exec(QStringLiteral("PRAGMA cache_size = 10"));
    }
    ~DiskFullMidway() override { platform::EndProgram::reset(); }

    // From here on the disk under `path` takes no more pages.
    void diskFillsUnder(const QString& path) { disk.failWrites(SQLITE_FULL, path); }

    // A change through a transaction of the session, as the editors make them.
    void addDepartment(int number) {
        platform::dao::Transaction transaction(database::dbWorkspace);
        exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (?, 'Later')"),
             {number});
        transaction.commit();
    }

    void closeSession() {
        linkedHandle.Close();
        database::CloseTavikDbase();
        database::dbWorkspace = platform::dao::Workspace();
    }

    QString told() const { return texts().join(u'\n'); }

    QString working, linked, shopFolder, shop;
    platform::dao::Database linkedHandle;
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

QString dataLine(int n) {
    return QString::number(n) + QStringLiteral(",370,\"") + QString(200, u'A') + u'"';
}

// Location 5 of the working list names the linked database, whose own list holds many old rows.
void addLocationRows(DiskFullMidway& f) {
    f.linkedHandle = database::dbWorkspace.OpenDatabase(f.linked);
    f.linkedHandle.Execute(QStringLiteral("PRAGMA cache_size = 10"));
    platform::dao::Transaction transaction(database::dbWorkspace);
    for (int n = 0; n < 2000; ++n)
        f.linkedHandle.Execute(QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc) VALUES (?, ?)"),
                               {n, QStringLiteral("Old location %1").arg(n)});
    transaction.commit();
    f.exec(
        QStringLiteral("INSERT INTO LocationMaster (LocNum, LocDesc, LocDatabaseName) VALUES (5, 'Shop', ?)"),
        {f.linked});
}

QStringList products(DiskFullMidway& f) {
    return rowsIn(f.working, QStringLiteral("SELECT Code, Description1 FROM tblPluRetail ORDER BY Code14"));
}

QStringList linkedLocations(DiskFullMidway& f) {
    return rowsIn(f.linked, QStringLiteral("SELECT LocNum, LocDesc FROM LocationMaster ORDER BY rowid"));
}

const Command kCommands[] = {
    {"ProductCsvImport",
     [](DiskFullMidway& f) {
         addProducts(f.db(), 3);
         QByteArray file = productHeaderLine();
         for (int i = 0; i < 600; ++i)
             file += productLine(QString::number(500000 + i), {{2, QStringLiteral("Imported product")}});
         f.dir.write(QStringLiteral("big.csv"), file);
         f.prompts.answerFile(f.dir.file(QStringLiteral("big.csv")));
     },
     [](DiskFullMidway& f) {
         f.diskFillsUnder(f.working);
         mnuImportProductData_Click();
         return f.told();
     },
     products, "Palquin encountered error (3183) during Product Import.", "successfully"},

    {"PluRetrievalSection", [](DiskFullMidway& f) { addProducts(f.db(), 3); },
     [](DiskFullMidway& f) {
         // The Retrieve run's second connection on the working database, in the session's workspace.
         LinkOverTransport link(runstate::commsMws);
         runstate::comms_t& ct = link.ct();
         ct.ws = &database::dbWorkspace;
         ct.db = database::dbWorkspace.OpenDatabase(base::databasePath);
         sim::loadPreset(link.reg);
         retrieve::installRetrievalHandlers();
         linkutil::fdsDirectoryChanged();
         comms::CommsResultWindow::instance().load();
         EXPECT_TRUE(retrieve::GetAndUpdateFDS(ct));
         sim::SimFile& plus = link.reg.files[sim::pluFileNo];
         for (int code = 1; code <= 200; ++code) {
             sim::SimPlu p;
             p.code = code;
             p.dept = 3;
             p.descriptions = {"RETRIEVED " + QByteArray::number(code)};
             p.prices = {100};
             plus.records << sim::encodePlu(p, plus, link.reg.regtype);
         }
         f.diskFillsUnder(f.working);
         EXPECT_FALSE(retrieve::runRetrieveSection(
             ct, {QStringLiteral("PLUs"), QStringLiteral("Retrieving PLUs"), retrieve::GetPLUs}));
         EXPECT_EQ(retrieve::dbWriteErrNumber, platform::dao::errc::DiskFull);
         const QString rows = comms::CommsResultWindow::instance().text();
         comms::CommsResultWindow::instance().unload();
         ct.db.Close();
         ct.db = platform::dao::Database();
         linkutil::fdsDirectoryChanged();
         return rows.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last();
     },
     products, "Database Update Failed", " Ok"},

    {"RamImageImport",
     [](DiskFullMidway& f) {
         f.exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName) "
                               "VALUES ('000001', 370, 'Till')"));
         for (int n = 0; n < 3; ++n)
             f.exec(QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) "
                                   "VALUES ('000001', ?, 370, 'OLD')"),
                    {n});
         QString file;
         for (int n = 0; n < 800; ++n)
             file += dataLine(n) + QStringLiteral("\r\n");
         f.dir.write(QStringLiteral("XT0370R000001.are"), file.toLatin1());
         f.prompts.answerFile(f.dir.file(QStringLiteral("XT0370R000001.are")));
         f.prompts.answerInput(QStringLiteral("000001"));
         f.prompts.answerMsg(platform::vbYes); // the register exists
     },
     [](DiskFullMidway& f) {
         f.diskFillsUnder(f.working);
         mnuImportAllRam_Click();
         return f.told();
     },
     [](DiskFullMidway& f) {
         return rowsIn(f.working, QStringLiteral("SELECT RegisterName FROM RegisterParameters")) +
                rowsIn(f.working,
                       QStringLiteral("SELECT RecordNumber, data FROM allram ORDER BY RecordNumber"));
     },
     "Palquin encountered an error (3183).", "successfully"},

    {"LocationPropagation", addLocationRows,
     [](DiskFullMidway& f) {
         f.diskFillsUnder(f.linked);
         propagateLocations();
         return f.told();
     },
     linkedLocations, "could not be updated (The query cannot be completed: there is not enough space.)", ""},

    // The working database can write its changes, the linked one cannot: neither commits.
    {"TransactionOverTwoFiles",
     [](DiskFullMidway& f) {
         addProducts(f.db(), 3);
         addLocationRows(f);
     },
     [](DiskFullMidway& f) {
         platform::dao::Transaction transaction(database::dbWorkspace);
         f.exec(QStringLiteral("DELETE * FROM tblPluRetail"));
         platform::dao::Database other = database::dbWorkspace.OpenDatabase(f.linked);
         other.Execute(QStringLiteral("DELETE * FROM LocationMaster"));
         f.diskFillsUnder(f.linked);
         try {
             transaction.commit();
         } catch (const platform::dao::DaoError& e) {
             return QStringLiteral("error %1").arg(e.number());
         }
         return QString();
     },
     [](DiskFullMidway& f) { return products(f) + linkedLocations(f); }, "error 3183", ""},
};

} // namespace

TEST_P(DiskFullMidway, TheCommandKeepsTheOldRowsAndTheSessionGoesOn) {
    const Command& c = GetParam();
    c.arrange(*this);
    const QStringList before = c.kept(*this);
    ASSERT_FALSE(before.isEmpty());

    const QString told = c.run(*this);
    disk.heal();
    EXPECT_TRUE(told.contains(QLatin1String(c.report))) << told.toStdString();
    if (*c.success) EXPECT_FALSE(told.contains(QLatin1String(c.success))) << told.toStdString();
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);

    addDepartment(77);
    prompts.clear();
    EXPECT_TRUE(database::CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Palquin Link database has been successfully compacted."));
    ASSERT_TRUE(ChangeCurrentDatabase(shopFolder, shop, false));
    addDepartment(78);
    closeSession();

    EXPECT_EQ(c.kept(*this), before);
    EXPECT_EQ(rowsIn(working, QStringLiteral("SELECT DeptNum FROM tblDepartments")), QStringList{"77"});
    EXPECT_EQ(rowsIn(shop, QStringLiteral("SELECT DeptNum FROM tblDepartments")), QStringList{"78"});
}

INSTANTIATE_TEST_SUITE_P(Commands, DiskFullMidway, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });
