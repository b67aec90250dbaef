// The RAM image export command: one file per picked register, the results window and its closing row.
#include "datafiles/RamImageFiles.h"
#include "datafiles_helpers.h"

#include "link/CommsResult.h"
#include "registers/RegSelect.h"

#include <gtest/gtest.h>

using namespace datafiles;

namespace {

// The registers the stand-in selection form picks, and what it saw when it was shown.
QList<registers::SelectedRegister> picked;
bool pickedOk = true;
bool exportingWhenShown = false;
QString shownTitle, shownVerb;

registers::RegisterSelection pickRegisters(const QString& title, const QString& verb) {
    exportingWhenShown = registers::bExporting;
    shownTitle = title;
    shownVerb = verb;
    if (!pickedOk) return std::nullopt;
    return picked;
}

class RamImageExport : public ::testing::Test, public DataFilesFixture {
protected:
    RamImageExport() {
        registers::setRegSelectForm(&pickRegisters);
        comms::CommsResultWindow::instance().unload();
        pickedOk = true;
    }
    ~RamImageExport() override {
        registers::setRegSelectForm(nullptr);
        comms::CommsResultWindow::instance().unload();
    }
    void addImage(const QString& regno, int type, const QStringList& records) {
        for (int i = 0; i < records.size(); ++i)
            exec(QStringLiteral(
                     "INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) VALUES (?, ?, ?, ?)"),
                 {regno, i, type, records[i]});
    }
    QString results() const { return comms::CommsResultWindow::instance().text(); }
};

} // namespace

TEST_F(RamImageExport, WritesOneFilePerPickedRegisterAndAClosingRow) {
    addImage(QStringLiteral("000001"), 370, {QStringLiteral("0A0B"), QStringLiteral("FF")});
    picked = {{QStringLiteral("000001"), 370}, {QStringLiteral("000002"), 370}};
    setOptions("commsresultonerroronly = Yes\r\n");
    mnuExportAllRam_Click();

    EXPECT_EQ(dir.read(QStringLiteral("XT0370R000001.are")),
              QByteArray("0,370,\"0A0B\"\r\n1,370,\"FF\"\r\n"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("XT0370R000002.are"))));
    EXPECT_TRUE(exportingWhenShown);
    EXPECT_FALSE(registers::bExporting);
    EXPECT_EQ(shownTitle, QStringLiteral("Export All RAM Data to Register"));
    EXPECT_EQ(shownVerb, QStringLiteral("Export"));

    // The second register had no image: its failure row keeps the window open despite option 33.
    auto& window = comms::CommsResultWindow::instance();
    ASSERT_TRUE(window.isLoaded());
    EXPECT_EQ(window.caption(), QStringLiteral("All Ram Export Results"));
    EXPECT_TRUE(results().contains(QStringLiteral("No data to export")));
    const QStringList lines = results().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().size(), 11 + 59 + 8);
    EXPECT_EQ(lines.last().mid(11), QString(59, u' ') + QStringLiteral("Finished"));
}

// Option 33 closes the window after an export without failure rows, unless a failure row of an earlier
// run is still flagged: the export does not clear the flag.
TEST_F(RamImageExport, OptionThirtyThreeClosesTheWindowWhenNoFailureIsFlagged) {
    addImage(QStringLiteral("000001"), 370, {QStringLiteral("0A")});
    picked = {{QStringLiteral("000001"), 370}};
    setOptions("commsresultonerroronly = Yes\r\n");
    comms::bCommsError = true; // a failure of an earlier run
    mnuExportAllRam_Click();
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("XT0370R000001.are"))));
    EXPECT_TRUE(comms::CommsResultWindow::instance().isLoaded());
    EXPECT_TRUE(comms::bCommsError);

    comms::CommsResultWindow::instance().unload();
    comms::bCommsError = false;
    mnuExportAllRam_Click();
    EXPECT_FALSE(comms::CommsResultWindow::instance().isLoaded());

    // A form closed without its action button exports nothing.
    QFile::remove(dir.file(QStringLiteral("XT0370R000001.are")));
    pickedOk = false;
    mnuExportAllRam_Click();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("XT0370R000001.are"))));
    EXPECT_FALSE(comms::CommsResultWindow::instance().isLoaded());
    EXPECT_FALSE(registers::bExporting);
}
