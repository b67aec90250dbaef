// The disk fills up while a command writes (in the middle, or only at its commit), or the database lies
// where the program may not write; the comms log lies on a full disk throughout. Each command keeps the
// old rows and says what went wrong, never that it succeeded; a log that cannot be written is told once
// and is no failure of the command. Afterwards the session goes on as before: a change to the working
// database commits, the database compacts, and a change to a customer database switched to commits.
// The files are read back by another session.
#include "datafiles_helpers.h"

#include "base/ProgramNames.h"
#include "copydata/CopyRun.h"
#include "database/CommsLog.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "database/upgrade/UpgradeSupport.h"
#include "datafiles/CustomerDatabases.h"
#include "datafiles/DatabaseMaintenance.h"
#include "datafiles/DeleteData.h"
#include "datafiles/Locations.h"
#include "datafiles/ProductCsv.h"
#include "datafiles/RamImageFiles.h"
#include "keyboard/ChangeType.h"
#include "keyboard/KbdUpdate.h"
#include "link/CommsResult.h"
#include "linkutil/TlMiscFds.h"
#include "linkutil/TlMiscZot.h"
#include "platform/EndProgram.h"
#include "registers/RegSelectList.h"
#include "retrieve/FdsRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/RetrieveSection.h"
#include "retrieve/TransferRows.h"
#include "send/TlSend.h"
#include "sim/SimRecords.h"
#include "support/FailingDisk.h"
#include "support/LinkOverTransport.h"

#include <QCryptographicHash>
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

// The bytes of a database file, and the files beside it that the engine would make.
QStringList untouched(const QString& path) {
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return QStringList{
               QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())} +
           QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + u'*'}, QDir::Files);
}

const QString kLogNotice = QStringLiteral("Log File Not Written");

struct OnAFailingDisk {
    FailingDisk disk; // under every file the session opens
};

class DiskFull;

// Where the rows of a long command wait: a small page cache sends them to the file while the command
// runs, the engine's own keeps them until the commit.
enum class Cache { Small, Engine };

// One command of the program: what it finds before it runs, how it runs with the disk failing under one
// file, what it must leave, and what it tells the user.
struct Command {
    const char* name;
    Cache cache;
    void (*arrange)(DiskFull&);
    QString (*run)(DiskFull&);      // what the user was told
    QStringList (*kept)(DiskFull&); // as they were before, read by another session
    const char* report;             // in what the user was told
    const char* success;            // never in it; empty: the command has no success message
    int logNotices;                 // 1 for a command that writes the comms log
    // A command that ends the program: what the next start does once the disk takes writes again.
    void (*restart)(DiskFull&) = nullptr;
    QStringList (*changedTo)(DiskFull&) = nullptr; // what a command that succeeds leaves instead
    int fault = SQLITE_FULL;                       // what the disk answers a write it refuses
};

class DiskFull : public OnAFailingDisk, public ::testing::TestWithParam<Command>, public DataFilesFixture {
public:
    DiskFull() {
        working = QFileInfo(base::databasePath).canonicalFilePath();
        linked = copyOfShipped(dir.file(QStringLiteral("linked/Palquin.mdb")));
        shopFolder = dir.file(QStringLiteral("Shop1"));
        shop = copyOfShipped(shopFolder + QStringLiteral("/Palquin.mdb"));
        base::updatesDatabase = QDir(testsupport::binDir()).filePath(QStringLiteral("dbUpdates.mdb"));
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        // The comms log of the data folder lies on a disk that is full.
        EXPECT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.file(database::commsLogPath)));
        // A linked database that a command writes is held open with the same cache.
        if (GetParam().cache == Cache::Small) exec(QStringLiteral("PRAGMA cache_size = 10"));
    }
    ~DiskFull() override {
        database::upgrade::setFaultHook({});
        platform::EndProgram::reset();
    }

    // From here on the disk under `path` takes no more pages (or fails its writes).
    void diskFillsUnder(const QString& path) { disk.failWrites(GetParam().fault, path); }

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
    int logNotices() const { return int(titles().count(kLogNotice)); }

    QString working, linked, shopFolder, shop;
    QString readOnlyShop; // a customer database where the program may not write
    platform::dao::Database linkedHandle;
};

void PrintTo(const Command& c, std::ostream* os) {
    *os << c.name;
}

QString dataLine(int n) {
    return QString::number(n) + QStringLiteral(",370,\"") + QString(200, u'A') + u'"';
}

// Location 5 of the working list names the linked database, whose own list holds many old rows.
void addLocationRows(DiskFull& f) {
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

QStringList products(DiskFull& f) {
    return rowsIn(f.working, QStringLiteral("SELECT Code, Description1 FROM tblPluRetail ORDER BY Code14"));
}

QStringList linkedLocations(DiskFull& f) {
    return rowsIn(f.linked, QStringLiteral("SELECT LocNum, LocDesc FROM LocationMaster ORDER BY rowid"));
}

QStringList schemaVersion(DiskFull& f) {
    return rowsIn(f.working, QStringLiteral("SELECT DatabaseVersionNumber FROM DatabaseVersion"));
}

void importFileOf(DiskFull& f, int count) {
    addProducts(f.db(), 3);
    QByteArray file = productHeaderLine();
    for (int i = 0; i < count; ++i)
        file += productLine(QString::number(500000 + i), {{2, QStringLiteral("Imported product")}});
    f.dir.write(QStringLiteral("big.csv"), file);
    f.prompts.answerFile(f.dir.file(QStringLiteral("big.csv")));
}

QString importOnAFullDisk(DiskFull& f) {
    f.diskFillsUnder(f.working);
    mnuImportProductData_Click();
    return f.told();
}

// The PLU section of the Retrieve run against the simulated register, with the comms log on as a run
// has it; its result row.
QString pluSectionOnAFullDisk(DiskFull& f) {
    // The Retrieve run's second connection on the working database, in the session's workspace.
    LinkOverTransport link(runstate::commsMws);
    database::commsLogPath = f.dir.file(QStringLiteral("PalquinLog.Txt")); // not the rig's own log
    runstate::comms_t& ct = link.ct();
    ct.ws = &database::dbWorkspace;
    ct.db = database::dbWorkspace.OpenDatabase(base::databasePath);
    sim::loadPreset(link.reg);
    retrieve::installRetrievalHandlers();
    linkutil::fdsDirectoryChanged();
    comms::CommsResultWindow::instance().load();
    database::WantToCommsLog = true;
    database::AppendHeaderToLogFile(false, false);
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
    const QString rows = comms::CommsResultWindow::instance().text();
    comms::CommsResultWindow::instance().unload();
    database::CloseTheLogFile();
    database::WantToCommsLog = false;
    ct.db.Close();
    ct.db = platform::dao::Database();
    linkutil::fdsDirectoryChanged();
    return rows.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).last();
}

// The schema upgrade finds the database one version old; the disk fills once that version's step runs.
void upgradeFromTheVersionBefore(DiskFull& f) {
    f.exec(QStringLiteral("UPDATE DatabaseVersion SET DatabaseVersionNumber = ?"),
           {database::upgrade::kCurrentVersion - 1});
}

// The start-up, or a database switch, with the upgrade run of the working database.
template <typename Command> QString untilTheProgramEnds(DiskFull& f, Command command) {
    try {
        command();
    } catch (const platform::ProgramEnded&) {
    }
    return f.told();
}

QString upgradeOnAFullDisk(DiskFull& f) {
    database::CloseTavikDbase(); // as the start-up has it
    database::upgrade::setFaultHook([&f](const QString& code) {
        if (code == QStringLiteral("db%1").arg(database::upgrade::kCurrentVersion - 1))
            f.diskFillsUnder(f.working);
    });
    const QString told =
        untilTheProgramEnds(f, [] { database::upgrade::updateDatabaseVersion(base::databasePath); });
    database::upgrade::setFaultHook({});
    return told;
}

void startAgain(DiskFull& f) {
    database::upgrade::updateDatabaseVersion(base::databasePath);
    EXPECT_EQ(schemaVersion(f), QStringList{QString::number(database::upgrade::kCurrentVersion)});
    ASSERT_TRUE(database::OpenTavikDbase(false));
}

QString startOnAReadOnlyFolder(DiskFull& f) {
    f.disk.makeReadOnly(FailingDisk::ReadOnly::Folder, QFileInfo(f.working).path());
    return untilTheProgramEnds(f, [] { database::upgrade::updateDatabaseVersion(base::databasePath); });
}

void customerDatabaseBeside(DiskFull& f) {
    f.readOnlyShop = copyOfShipped(f.dir.file(QStringLiteral("Shop2/Palquin.mdb")));
}

template <FailingDisk::ReadOnly what> QString switchToReadOnly(DiskFull& f) {
    const QString folder = QFileInfo(f.readOnlyShop).path();
    f.disk.makeReadOnly(what, what == FailingDisk::ReadOnly::File ? f.readOnlyShop : folder);
    EXPECT_FALSE(ChangeCurrentDatabase(folder, f.readOnlyShop, true));
    EXPECT_EQ(base::databasePath, f.working);
    return f.told();
}

QStringList readOnlyShopAndProducts(DiskFull& f) {
    return untouched(f.readOnlyShop) + products(f);
}

// The all-files dump of register 000001 in the data folder, and the files that stand for it.
void dumpOfRegisterOne(DiskFull& f) {
    f.dir.write(QStringLiteral("Suck000001.txt"), "the dump");
}
QStringList dumpFiles(DiskFull& f) {
    return QDir(f.dir.path()).entryList({QStringLiteral("Suck*")}, QDir::Files) +
           QStringList{QString::fromLatin1(f.dir.read(QStringLiteral("Suck000001.txt")))};
}

// Register 000001, a 370 with a free key, a logo line, its directory and its dump, and register 000002
// without keys.
void twoRegisters(DiskFull& f) {
    dumpOfRegisterOne(f);
    for (const char* reg : {"000001", "000002"})
        f.exec(QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType, RegisterName, "
                              "RegisterModified, RegisterTicked) VALUES (?, 370, 'Till', 0, -1)"),
               {QString::fromLatin1(reg)});
    f.exec(QStringLiteral("INSERT INTO FreeKey (RegisterNumber, RegType, KeyNumber, KeyValue) "
                          "VALUES ('000001', 370, 1, 258)"));
    f.exec(QStringLiteral("INSERT INTO tblLogoText (RegisterNumber, RegType, LogoLine, LogoText) "
                          "VALUES ('000001', 370, 1, 'SHOP')"));
    f.exec(QStringLiteral("INSERT INTO fds (RegisterNumber, RegType, FileNumber, NumFields) "
                          "VALUES ('000001', 370, 17, 1)"));
}

QStringList registerRows(DiskFull& f) {
    return rowsIn(f.working,
                  QStringLiteral("SELECT RegisterNumber, RegType, RegisterModified, RegisterTicked, "
                                 "RegisterKbdCopied FROM RegisterParameters ORDER BY 1")) +
           rowsIn(f.working,
                  QStringLiteral("SELECT RegisterNumber, RegType, KeyValue FROM FreeKey ORDER BY 1")) +
           rowsIn(f.working, QStringLiteral("SELECT RegisterNumber, RegType FROM tblLogoText")) +
           rowsIn(f.working, QStringLiteral("SELECT RegisterNumber, RegType FROM fds")) + dumpFiles(f);
}

QString deleteRegisterOnAFullDisk(DiskFull& f) {
    database::setRegisterDeletion(linkutil::ZotRegisterFromDatabase);
    f.diskFillsUnder(f.working);
    database::DeleteRegister(QStringLiteral("000001"), 370);
    return f.told();
}

// Register 000001 with an image of its own and its dump; the file of a new image of 800 records.
void ramImageOfRegisterOne(DiskFull& f) {
    dumpOfRegisterOne(f);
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
}

QString ramImageOnAFullDisk(DiskFull& f) {
    f.diskFillsUnder(f.working);
    mnuImportAllRam_Click();
    return f.told();
}

QStringList ramImageRows(DiskFull& f) {
    return rowsIn(f.working, QStringLiteral("SELECT RegisterName FROM RegisterParameters")) +
           rowsIn(f.working, QStringLiteral("SELECT RecordNumber, data FROM allram ORDER BY RecordNumber")) +
           dumpFiles(f);
}

QString copyFreeKeysOnAFullDisk(DiskFull& f) {
    copydata::CopyRunRequest request;
    request.sourceRegno = QStringLiteral("000001");
    request.sourceRegtype = 370;
    request.ticked[copydata::thingFreeKeys] = true;
    request.targets = {QStringLiteral("000002")};
    copydata::QuietProgress progress;
    f.prompts.answerMsg(platform::vbOK); // the warning
    f.diskFillsUnder(f.working);
    (void)copydata::runCopy(request, copydata::RegTypeTable({370}), progress);
    return f.told();
}

// A KV-5800 whose standard keyboard (569 attributes, a free key on each) the conversion to Gaming renumbers
// and extends.
void standardKeyboard(DiskFull& f) {
    f.exec(
        QStringLiteral("INSERT INTO RegisterParameters (RegisterNumber, RegType) VALUES ('000007', 5800)"));
    for (int i = 0; i < 569; ++i) {
        f.exec(QStringLiteral(
                   "INSERT INTO KeyAttribute5800 (RegisterNumber, RegType, AttributeIndex, Attribute, "
                   "KeyName) VALUES ('000007', 5800, ?, 1, ?)"),
               {i, QStringLiteral("A%1").arg(i)});
        f.exec(QStringLiteral("INSERT INTO FreeKey5800 (RegisterNumber, RegType, KeySize, KeyBoard, Keye, "
                              "AttributeIndex) VALUES ('000007', 5800, 0, ?, ?, ?)"),
               {i / 81, i % 81, i});
    }
    f.exec(QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) "
                          "VALUES ('000007', 0, 5800, '00')"));
}

QStringList keyboardRows(DiskFull& f) {
    return rowsIn(f.working,
                  QStringLiteral("SELECT AttributeIndex, KeyName FROM KeyAttribute5800 ORDER BY 2")) +
           rowsIn(f.working,
                  QStringLiteral("SELECT KeyBoard, Keye, AttributeIndex FROM FreeKey5800 ORDER BY 1, 2")) +
           rowsIn(f.working, QStringLiteral("SELECT RegisterNumber FROM allram"));
}

// The conversion of the Tools menu for that register; its result row.
QString keyboardConversionOnAFullDisk(DiskFull& f) {
    registers::kbdConversion = registers::kbdConversionGaming;
    runstate::TlCt.regno = QStringLiteral("000007");
    comms::CommsResultWindow::instance().load();
    f.diskFillsUnder(f.working);
    EXPECT_FALSE(keyboard::KBDupgrade(database::dbWorkspace, database::dbWorking, QStringLiteral("000007"),
                                      false, true, true));
    const QString rows = comms::CommsResultWindow::instance().text();
    comms::CommsResultWindow::instance().unload();
    return rows;
}

// The products' modified flags, as the PLU send leaves them.
QStringList modifiedFlags(DiskFull& f) {
    return rowsIn(f.working, QStringLiteral("SELECT Code, Modified FROM tblPluRetail ORDER BY Code14"));
}

void modifiedProducts(DiskFull& f) {
    addProducts(f.db(), 600);
    f.exec(QStringLiteral("UPDATE tblPluRetail SET Modified = -1"));
}

// The modified products to the simulated register, whose PLU file takes them; what the send left for
// its result row.
QString pluSendOnAFullDisk(DiskFull& f) {
    LinkOverTransport link(runstate::commsMws);
    runstate::comms_t& ct = link.ct();
    ct.ws = &database::dbWorkspace;
    ct.db = database::dbWorkspace.OpenDatabase(base::databasePath);
    sim::loadPreset(link.reg);
    retrieve::installRetrievalHandlers();
    linkutil::fdsDirectoryChanged();
    EXPECT_TRUE(retrieve::GetAndUpdateFDS(ct));
    f.diskFillsUnder(f.working);
    const bool sent = sending::sendPLUFile(ct, true, false);
    const QString told = sent ? QStringLiteral("sent") : retrieve::dbWriteErrText;
    EXPECT_TRUE(!link.reg.sends.isEmpty() && link.reg.sends.last().ended)
        << "the products reached the register";
    ct.db.Close();
    ct.db = platform::dao::Database();
    linkutil::fdsDirectoryChanged();
    return told;
}

const Command kCommands[] = {
    {"ProductCsvImportMidway", Cache::Small, [](DiskFull& f) { importFileOf(f, 600); }, importOnAFullDisk,
     products, "Palquin encountered error (3183) during Product Import.", "successfully", 1},
    {"ProductCsvImportAtCommit", Cache::Engine, [](DiskFull& f) { importFileOf(f, 600); }, importOnAFullDisk,
     products, "Palquin encountered error (3183) during Product Import.", "successfully", 1},
    // Only the comms log lies on the full disk: the import stands, with its message and its rows.
    {"ProductCsvImportWithTheLogOnAFullDisk", Cache::Engine, [](DiskFull& f) { importFileOf(f, 3); },
     [](DiskFull& f) {
         mnuImportProductData_Click();
         return f.told();
     },
     products, "Palquin database successfully updated from [", "", 1, nullptr,
     [](DiskFull&) {
         return QStringList{"500000|Imported product", "500001|Imported product", "500002|Imported product"};
     }},

    {"PluRetrievalSectionMidway", Cache::Small, [](DiskFull& f) { addProducts(f.db(), 3); },
     pluSectionOnAFullDisk, products, "Database Update Failed", " Ok", 1},
    {"PluRetrievalSectionAtCommit", Cache::Engine, [](DiskFull& f) { addProducts(f.db(), 3); },
     pluSectionOnAFullDisk, products, "Failed     The query cannot be completed: there is not enough space.",
     " Ok", 1},

    {"RamImageImportMidway", Cache::Small, ramImageOfRegisterOne, ramImageOnAFullDisk, ramImageRows,
     "Palquin encountered an error (3183).  The disk is full.", "successfully", 1},
    {"RamImageImportAtCommit", Cache::Engine, ramImageOfRegisterOne, ramImageOnAFullDisk, ramImageRows,
     "Palquin encountered an error (3183).  The disk is full.", "successfully", 1},

    {"LocationPropagation", Cache::Small, addLocationRows,
     [](DiskFull& f) {
         f.diskFillsUnder(f.linked);
         propagateLocations();
         return f.told();
     },
     linkedLocations, "could not be updated (The query cannot be completed: there is not enough space.)", "",
     0},

    // The working database can write its changes, the linked one cannot: neither commits.
    {"TransactionOverTwoFiles", Cache::Small,
     [](DiskFull& f) {
         addProducts(f.db(), 3);
         addLocationRows(f);
     },
     [](DiskFull& f) {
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
     [](DiskFull& f) { return products(f) + linkedLocations(f); }, "error 3183", "", 0},

    // The folder has room for half the compacted copy.
    {"CompactWithoutRoom", Cache::Engine, [](DiskFull& f) { addProducts(f.db(), 3); },
     [](DiskFull& f) {
         f.disk.roomFor(QFileInfo(f.working).size() / 2, database::compactedPathFor(f.working));
         f.prompts.answerMsg(platform::vbOK);
         mnuCompactDatabase_Click();
         return f.told();
     },
     products, "The Compaction of the database was not successful", "successfully", 0},

    {"SchemaUpgradeAtCommit", Cache::Engine, upgradeFromTheVersionBefore, upgradeOnAFullDisk, schemaVersion,
     "Error updating current Palquin database.  [The query cannot be completed: there is not enough "
     "space.] - [db37]",
     "", 0, startAgain},

    {"SwitchToADatabaseOnAReadOnlyFile", Cache::Engine, customerDatabaseBeside,
     switchToReadOnly<FailingDisk::ReadOnly::File>, readOnlyShopAndProducts,
     "Shop2/Palquin.mdb' cannot be written: the file may only be read.  Palquin goes on using the database "
     "located in [",
     "Now using", 0},
    {"SwitchToADatabaseInAReadOnlyFolder", Cache::Engine, customerDatabaseBeside,
     switchToReadOnly<FailingDisk::ReadOnly::Folder>, readOnlyShopAndProducts,
     "Shop2/Palquin.mdb' cannot be written: its folder takes no write-ahead log beside it.  Palquin goes on "
     "using the database located in [",
     "Now using", 0},
    {"PluAndDepartmentDeletion", Cache::Engine, [](DiskFull& f) { addProducts(f.db(), 600); },
     [](DiskFull& f) {
         f.diskFillsUnder(f.working);
         EXPECT_FALSE(DeleteStockData());
         return f.told();
     },
     products,
     "The deletion of the PLU and Department data was not saved: The query cannot be completed: there is not "
     "enough space.",
     "has been removed", 0},
    {"RegisterDeletion", Cache::Engine, twoRegisters, deleteRegisterOnAFullDisk, registerRows,
     "There was a problem deleting register 000001.", "successfully deleted", 0},
    {"RegisterDeletionOnAFailingDisk", Cache::Engine, twoRegisters, deleteRegisterOnAFullDisk, registerRows,
     "There was a problem deleting register 000001.", "successfully deleted", 0, nullptr, nullptr,
     SQLITE_IOERR_WRITE},
    {"KeyboardConversion", Cache::Engine, standardKeyboard, keyboardConversionOnAFullDisk, keyboardRows,
     "Failed     The query cannot be completed: there is not enough space.", "keys added", 1},
    {"SmartCardTypeChange", Cache::Engine, twoRegisters,
     [](DiskFull& f) {
         f.diskFillsUnder(f.working);
         return keyboard::changeToSmartCard(database::dbWorkspace, QStringLiteral("000001"), 370).changed
                    ? QStringLiteral("changed")
                    : QStringLiteral("not changed");
     },
     registerRows, "not changed", "", 0},
    // The copy itself fails, and so do the target's flags: the run says it had errors.
    {"CopyBetweenRegisters", Cache::Engine, twoRegisters, copyFreeKeysOnAFullDisk, registerRows,
     "Copy completed, but there were some errors.", "Copy completed.", 1},

    // The products reach the register, but their flags cannot be cleared: the send fails with the
    // engine's words, and every product stays modified, to be sent again.
    {"PluSendClearingTheFlagsMidway", Cache::Small, modifiedProducts, pluSendOnAFullDisk, modifiedFlags,
     "The query cannot be completed: there is not enough space.", "sent", 0},
    {"PluSendClearingTheFlagsAtCommit", Cache::Engine, modifiedProducts, pluSendOnAFullDisk, modifiedFlags,
     "The query cannot be completed: there is not enough space.", "sent", 0},

    {"StartOnADatabaseInAReadOnlyFolder", Cache::Engine, [](DiskFull&) { database::CloseTavikDbase(); },
     startOnAReadOnlyFolder, [](DiskFull& f) { return untouched(f.working); },
     "/Palquin.mdb' cannot be written: its folder takes no write-ahead log beside it.  Palquin cannot work "
     "on "
     "a database it cannot write and will now terminate.",
     "", 0, [](DiskFull&) { ASSERT_TRUE(database::OpenTavikDbase(false)); }},
};

} // namespace

TEST_P(DiskFull, TheCommandKeepsTheOldRowsAndTheSessionGoesOn) {
    const Command& c = GetParam();
    c.arrange(*this);
    const QStringList before = c.kept(*this);
    ASSERT_FALSE(before.isEmpty());

    const QString told = c.run(*this);
    disk.heal();
    EXPECT_TRUE(told.contains(QLatin1String(c.report))) << told.toStdString();
    if (*c.success) {
        EXPECT_FALSE(told.contains(QLatin1String(c.success))) << told.toStdString();
    }
    EXPECT_EQ(logNotices(), c.logNotices) << told.toStdString();
    EXPECT_EQ(database::dbWorkspace.transactionLevel(), 0);
    EXPECT_EQ(platform::EndProgram::requested(), c.restart != nullptr);
    EXPECT_EQ(c.kept(*this), c.changedTo ? c.changedTo(*this) : before);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("Compacted.mdb*")}), QStringList());
    if (c.restart) {
        platform::EndProgram::reset();
        c.restart(*this);
    }

    addDepartment(77);
    prompts.clear();
    EXPECT_TRUE(database::CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
    EXPECT_EQ(prompts.lastMessage(),
              QStringLiteral("The Palquin Link database has been successfully compacted."));
    ASSERT_TRUE(ChangeCurrentDatabase(shopFolder, shop, false));
    addDepartment(78);
    closeSession();

    EXPECT_EQ(rowsIn(working, QStringLiteral("SELECT DeptNum FROM tblDepartments")), QStringList{"77"});
    EXPECT_EQ(rowsIn(shop, QStringLiteral("SELECT DeptNum FROM tblDepartments")), QStringList{"78"});
}

INSTANTIATE_TEST_SUITE_P(Commands, DiskFull, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });
