// The exports on a disk without room or a failing one: each command's own failure message names the
// file, no success is told, and the file of the last export stays as it was, with nothing left beside it.
#include "datafiles/DepartmentCsv.h"
#include "datafiles/GluTotalsReport.h"
#include "datafiles/ProductCsv.h"
#include "datafiles_helpers.h"

#include "link/CommsResult.h"
#include "platform/TextViewer.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"
#include "support/NoRoomOnDisk.h"
#include "support/RefusedFileCalls.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

using namespace datafiles;

namespace {

// The public DataFilesFixture base lets the lambdas in exportCases(), which are not members, reach
// dir, prompts, db() and exec() through a FullDiskExport&.
class FullDiskExport : public ::testing::Test, public DataFilesFixture {
protected:
    FullDiskExport() {
        // The stub reports success without starting a program, so no real viewer can open while
        // the tests run.
        platform::setProgramStarter([](const QString&, const QStringList&) { return true; });
        comms::CommsResultWindow::instance().unload();
    }
    ~FullDiskExport() override {
        platform::setProgramStarter({});
        // The window outlives a test, so it is unloaded at both ends; rows left from one run would
        // otherwise show up in the next one's search for success texts.
        comms::CommsResultWindow::instance().unload();
    }
};

struct ExportCase {
    const char* name;
    // Used three times: to plant the last export, to build the path expected in the failure
    // message, and to look for leftovers.
    QString file; // in the database folder
    // Runs after the last export is planted and while the disk still accepts writes, so it may
    // insert rows and create input files.
    std::function<void(FullDiskExport&)> arrange;
    std::function<void(FullDiskExport&)> run;
    QString successText; // the start of the message or row that tells success
};

const QList<ExportCase>& exportCases() {
    static const QList<ExportCase> cases = {
        {"products", QStringLiteral("PalquinProducts.csv"),
         [](FullDiskExport& f) {
             addProducts(f.db(), 3);
             f.prompts.answerMsg(platform::vbYes); // overwrite the last export
         },
         [](FullDiskExport&) { mnuExportProducts_Click(); },
         QStringLiteral("Basic product data has been exported")},
        {"departments", QStringLiteral("PalquinDepartments.csv"),
         [](FullDiskExport& f) {
             f.exec(
                 QStringLiteral("INSERT INTO tblDepartments (DeptNum, DEPTDescription) VALUES (2, 'Veg')"));
             f.prompts.answerMsg(platform::vbYes);
         },
         [](FullDiskExport&) { mnuExportDepartmentData_Click(); },
         QStringLiteral("Basic Department data has been exported")},
        {"RAM image", QStringLiteral("XT0370R000001.are"),
         [](FullDiskExport& f) {
             // The register number and type are the ones run puts into TlCt, so there is one
             // record to export and a success would read "1 records".
             f.exec(QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) "
                                   "VALUES ('000001', 0, 370, '0A0B')"));
         },
         [](FullDiskExport&) {
             runstate::TlCt.regno = QStringLiteral("000001");
             runstate::TlCt.regtype = 370;
             EXPECT_FALSE(sending::ExportAllRamData(runstate::TlCt));
         },
         QStringLiteral("1 records")},
        {"GLU totals report", QStringLiteral("20241215R000001XGLU.TXT"),
         [](FullDiskExport& f) {
             // This input lies in the same folder, but its .CSV name does not match the "….TXT*"
             // pattern of the leftover check.
             f.dir.write(QStringLiteral("20241215R000001XGLU.CSV"), "12,\"0005\",0,25.5\r\n");
             f.prompts.answerFile(f.dir.file(QStringLiteral("20241215R000001XGLU.CSV")));
         },
         [](FullDiskExport&) { mnuGluTotalsReport_Click(); },
         QStringLiteral("A GLU Totals report was saved")},
    };
    return cases;
}

enum class Disk { full, failing };

class RefusingDiskExport : public FullDiskExport, public ::testing::WithParamInterface<Disk> {};

} // namespace

// A full disk and a failing one (EIO): each export says after its number what the disk did.
TEST_P(RefusingDiskExport, EveryExportSaysSoAndKeepsTheLastFile) {
    const QString disksWords =
        GetParam() == Disk::full
            ? QStringLiteral(" was not successful (Error 61).  The disk is full.")
            : QStringLiteral(" was not successful (Error 57).  The disk could not be written.");
    // The cases share one fixture and database, so the messages are cleared for each case; an
    // earlier one must not satisfy or spoil a later check.
    for (const ExportCase& c : exportCases()) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        dir.write(c.file, "the last export\r\n");
        c.arrange(*this);
        {
            // NoRoomOnDisk acts for as long as it exists, hence the optional: it is built only for
            // Disk::full. The block destroys both helpers before the checks read the folder.
            std::optional<NoRoomOnDisk> noRoom;
            RefusedFileCalls failing;
            if (GetParam() == Disk::full)
                noRoom.emplace();
            else
                failing.refuseWrites(dir.path(), EIO);
            c.run(*this);
        }
        const QString path = dir.file(c.file);
        // This compares a whole message, full path and error number included, while the success
        // check below looks for a part of any text.
        EXPECT_TRUE(texts().contains("Exporting data to file " + path + disksWords))
            << texts().join(u'\n').toStdString();
        for (const QString& told : texts() + QStringList{comms::CommsResultWindow::instance().text()})
            EXPECT_FALSE(told.contains(c.successText)) << told.toStdString();
        EXPECT_EQ(dir.read(c.file), QByteArray("the last export\r\n"));
        // The trailing * also finds names that merely begin with the export's name, such as
        // PalquinProducts.csv.tmp, so a partial file left there makes the list longer than one.
        EXPECT_EQ(QDir(dir.path()).entryList({c.file + u'*'}, QDir::Files | QDir::Hidden),
                  QStringList{c.file})
            << "nothing beside";
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, RefusingDiskExport, ::testing::Values(Disk::full, Disk::failing),
                         [](const auto& info) { return info.param == Disk::full ? "Full" : "Failing"; });
