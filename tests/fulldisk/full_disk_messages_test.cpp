// The program on a disk of its own, filled to its last page: what the dealer reads when a command's
// write is refused, exactly, whether the disk had no room at all or first took part of the bytes (a
// short write). Each command names the full disk in the system's words, or after its number says that
// the disk is full; none sends the dealer to look at permissions or at a backup.
#include "datafiles_helpers.h"
#include "sales_helpers.h"

#include "base/Config.h"
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "database/Session.h"
#include "database/upgrade/UpdateDatabaseVersion.h"
#include "datafiles/CustomerDatabases.h"
#include "datafiles/ProductCsv.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/EndProgram.h"
#include "platform/LogNotice.h"
#include "startup/ConfigEditing.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using testsupport::SmallDisk;

enum class Room {
    none,       // not a byte
    shortWrite, // a page, less than the command writes at once
};

// What the dealer read: every message box, in order, with the folder of the case as "<folder>".
QStringList toldIn(const QStringList& boxes, const QString& folder) {
    QStringList out;
    for (const QString& box : boxes)
        out << QString(box).replace(folder, QStringLiteral("<folder>"));
    return out;
}

// One command: it arranges its folder on the small disk, fills the disk, runs, gives the room back and
// returns what the dealer read.
struct Case {
    const char* name;
    std::function<QStringList(SmallDisk&, Room)> run;
    QStringList told;
};

void fill(SmallDisk& disk, Room room) {
    disk.fill(room == Room::none ? 0 : SmallDisk::pageSize);
}

const QString logNotice = QStringLiteral(
    "The comms log '<folder>/PalquinLog.Txt' could not be written: No space left on device.  The lines it "
    "could not take are lost; the next line tries the file again.");

// A command in the data folder of a working database on the disk; it is handed the filling of the disk,
// to call once it has arranged what it needs.
template <typename Command> QStringList inDataFolder(SmallDisk& disk, Room room, Command command) {
    DataFilesFixture f;
    command(f, [&] { fill(disk, room); });
    disk.unfill();
    return toldIn(f.texts(), f.dir.path());
}

QStringList theStart(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture&, const std::function<void()>& fillTheDisk) {
        database::CloseTavikDbase(); // as the start finds it
        platform::EndProgram::reset();
        platform::EndProgram::setHandler([](int) {});
        fillTheDisk();
        try {
            database::upgrade::updateDatabaseVersion(base::databasePath);
        } catch (const platform::ProgramEnded&) {
        }
        EXPECT_TRUE(platform::EndProgram::requested());
        platform::EndProgram::setHandler({});
        platform::EndProgram::reset();
    });
}

QStringList switchToACustomerDatabase(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        const QString shop = f.dir.file(QStringLiteral("Shop"));
        ASSERT_TRUE(QDir().mkpath(shop));
        ASSERT_TRUE(QFile::copy(base::databasePath, shop + QStringLiteral("/Palquin.mdb")));
        fillTheDisk();
        EXPECT_FALSE(datafiles::ChangeCurrentDatabase(shop, shop + QStringLiteral("/Palquin.mdb"), true));
        EXPECT_EQ(base::databasePath, f.dir.file(QStringLiteral("Palquin.mdb")));
    });
}

QStringList compact(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        addProducts(f.db(), 300);
        fillTheDisk();
        EXPECT_FALSE(database::CompactOrRepairTheSecureDatabase(false, false, false, base::databasePath));
        EXPECT_TRUE(database::dbWorkingOpen);
    });
}

QStringList optionsRewrite(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        f.dir.write(QStringLiteral("Palquin.cfg"), "exitconfirmation = n\r\n");
        ASSERT_TRUE(base::readConfigFile(true, f.dir.file(QStringLiteral("Palquin.cfg"))));
        const auto& table = base::configData();
        const int realmPassword =
            int(std::find_if(table.begin(), table.end(), [](const auto& o) { return o.id == 28; }) -
                table.begin()) +
            1;
        fillTheDisk();
        // A text longer than the page the disk has left.
        EXPECT_FALSE(startup::reWriteConfig(
            {startup::ConfigRowEntry{realmPassword, base::kindText, false, QString(6000, u'p'), 0}}));
        EXPECT_EQ(f.dir.read(QStringLiteral("Palquin.cfg")), QByteArray("exitconfirmation = n\r\n"));
    });
}

QStringList commsLog(SmallDisk& disk, Room room) {
    return inDataFolder(
        disk, Room::none, [room](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
            // A short write: the log's last page has room for the start of the line alone.
            if (room == Room::shortWrite)
                f.dir.write(database::commsLogPath, QByteArray(2 * SmallDisk::pageSize - 20, 'x'));
            fillTheDisk();
            database::AppendCommsLogBlock(QStringLiteral("Maint: a line longer than what its page has left"));
            if (room == Room::shortWrite) {
                EXPECT_EQ(QFileInfo(f.dir.file(database::commsLogPath)).size(), 2 * SmallDisk::pageSize - 20)
                    << "the part of the line the page took is cut back";
            }
        });
}

QStringList outputFile(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        linkutil::ioFilePath = f.dir.file(QStringLiteral("out.csv"));
        linkutil::appendToOutput = false;
        fillTheDisk();
        ASSERT_TRUE(linkutil::createOutputFile());
        for (int i = 0; i < 400; ++i)
            linkutil::ioTextStream->writeLine(QStringLiteral("line %1 of what the register sent").arg(i));
        EXPECT_FALSE(linkutil::closeOutputFile());
    });
}

QStringList productExport(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        addProducts(f.db(), 200);
        fillTheDisk();
        datafiles::mnuExportProducts_Click();
    });
}

QStringList productImport(SmallDisk& disk, Room room) {
    return inDataFolder(disk, room, [](DataFilesFixture& f, const std::function<void()>& fillTheDisk) {
        QByteArray file = productHeaderLine();
        for (int i = 0; i < 300; ++i)
            file += productLine(QString::number(500000 + i), {{2, QStringLiteral("Imported product")}});
        f.dir.write(QStringLiteral("big.csv"), file);
        f.prompts.answerFile(f.dir.file(QStringLiteral("big.csv")));
        fillTheDisk();
        datafiles::mnuImportProductData_Click();
    });
}

QStringList salesFile(SmallDisk& disk, Room room) {
    salestest::SalesRegister r(runstate::commsSerial, 370);
    salestest::loadMcB370Sales(r.sales);
    for (int i = 0; i < 100; ++i) // a file longer than a page
        r.sales.addRecord(0x11, QByteArray::number(10000000000000LL + i),
                          {{4, sim::simText("SOLD", 16)}, {8, sim::simItemCounter(100, 1)}});
    r.storeDirectory();
    fill(disk, room);
    EXPECT_FALSE(r.read(true));
    disk.unfill();
    QStringList boxes;
    for (const auto& box : r.prompts.messages())
        boxes << box.prompt;
    return toldIn(boxes + r.rowSummaries().filter(QStringLiteral("Failed")), QFileInfo(r.salesPath()).path());
}

const Case cases[] = {
    {"the start",
     theStart,
     {"The database file '<folder>/Palquin.mdb' cannot be written: No space left on device.  Palquin "
      "cannot work on a database it cannot write and will now terminate."}},
    {"a switch to a customer database",
     switchToACustomerDatabase,
     {"The database file '<folder>/Shop/Palquin.mdb' cannot be written: No space left on device.  Palquin "
      "goes on using the database located in [<folder>]."}},
    {"Compact",
     compact,
     {"The Compaction of the database was not successful: the disk has no room for the compacted copy.  "
      "The database is as it was; free some room on the disk and try again."}},
    {"the options rewrite",
     optionsRewrite,
     {"The options file '<folder>/Palquin.cfg' could not be written: No space left on device.  It is left "
      "as it was."}},
    {"the comms log", commsLog, {logNotice}},
    {"the output file",
     outputFile,
     {"Exporting data to file <folder>/out.csv was not successful (Error 61).  The disk is full."}},
    {"the product export",
     productExport,
     {"Exporting data to file <folder>/PalquinProducts.csv was not successful (Error 61).  The disk is "
      "full.",
      logNotice}},
    {"the product import",
     productImport,
     {"Palquin encountered error (3183) during Product Import.  The disk is full.", logNotice}},
    {"the sales file",
     salesFile,
     {"Exporting data to file <folder>/sales.csv was not successful (Error 61).  The disk is full.",
      "Collect PLU Sales|Failed|Error 3183 from Establish Recv Comms. The disk is full.",
      "Save Sales File|Failed|Cannot write to output file"}},
};

} // namespace

TEST(FullDisk, TheDealerIsToldTheDiskIsFullAtNoRoomAndAfterAShortWrite) {
    if (!testsupport::runInOwnMountNamespace()) return;
    SmallDisk disk;
    for (const Case& c : cases) {
        for (const Room room : {Room::none, Room::shortWrite}) {
            SCOPED_TRACE(std::string(c.name) + (room == Room::none ? ", no room" : ", after a short write"));
            EXPECT_EQ(c.run(disk, room), c.told);
            EXPECT_GT(disk.room(), 8 * SmallDisk::pageSize) << "the room came back";
        }
    }
}
