/*
 * Exports a register's stored RAM image to a text file and checks the file, the results window,
 * the log and the user messages. ExportRig puts the image rows into a working database and points
 * the global export folder at it; ExportAllRamData then writes one line per row, or refuses and
 * returns false. The successful export, the missing image and the read-only file must each leave
 * the global bExporting flag cleared.
 */
#include "base/NumberTexts.h"
#include "base/ProgramNames.h"
#include "link/CommsResult.h"
#include "platform/ScriptedPrompter.h"
#include "registers/RegSelect.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"
#include "support/TestSupport.h"
#include "support/WorkingDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Register 12 of type 107 in a working database whose folder is the export folder, with the results
// window open and the program's messages and log caught.
struct ExportRig {
    testsupport::WorkingDatabase work;
    testsupport::CommsLogFile log;
    platform::ScriptedPrompter prompter;
    runstate::comms_t ct;

    ExportRig() {
        base::databaseFolder = work.dir().path();
        platform::setPrompter(&prompter);
        comms::CommsResultWindow::instance().load();
        ct.regno = QStringLiteral("12");
        ct.regtype = 107;
        // Set beforehand so that a test can see the export clear it; from false, the check would
        // prove nothing.
        registers::bExporting = true;
    }
    // This body runs before the members are destroyed, so the global prompter pointer is reset
    // while prompter still exists and never dangles.
    ~ExportRig() {
        comms::CommsResultWindow::instance().unload();
        platform::setPrompter(nullptr);
    }
    // Stores the messages as records 0, 1, 2 and so on under 000012, the six-digit form of
    // register number 12. rowType can differ from the register's own type.
    void image(const QStringList& messages, int rowType = 107) {
        for (int i = 0; i < messages.size(); ++i)
            work.db().Execute(
                QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, regtype, data) "
                               "VALUES ('000012', ?, ?, ?)"),
                {i, rowType, messages[i]});
    }
    // The name carries the register type in four digits and the register number in six: 107 and 12
    // give XT0107R000012.
    QString path() const { return QDir(base::databaseFolder).filePath(QStringLiteral("XT0107R000012.are")); }
    QString lastRow() const {
        // Empty parts are skipped because a closing line break would otherwise make the last row
        // an empty string.
        const QStringList rows =
            comms::CommsResultWindow::instance().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return rows.isEmpty() ? QString() : rows.last();
    }
};

QByteArray readAll(const QString& path) {
    QFile f(path);
    // The marker text keeps a missing file distinct from an empty one in a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(RamImageExport, OneLinePerMessageUnderTheRegistersType) {
    ExportRig rig;
    // The rows were read from a register of another type; the file names the register's own type.
    rig.image({"00000400112233", "000404000A0B", "00080101FF"}, 370);
    QFile old(rig.path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, longer export that must go entirely\r\n");
    old.close();

    ASSERT_TRUE(sending::ExportAllRamData(rig.ct));
    EXPECT_EQ(readAll(rig.path()), "0,107,\"00000400112233\"\r\n"
                                   "1,107,\"000404000A0B\"\r\n"
                                   "2,107,\"00080101FF\"\r\n");
    EXPECT_FALSE(registers::bExporting);
    EXPECT_TRUE(rig.lastRow().contains("Export All Ram Data")) << rig.lastRow().toStdString();
    EXPECT_TRUE(rig.lastRow().contains("3 records")) << rig.lastRow().toStdString();
    EXPECT_TRUE(rig.log.messages().contains("File: Exported All Ram Data to " + rig.path() + " [3 records]"));
    EXPECT_TRUE(rig.prompter.messages().isEmpty());
}

TEST(RamImageExport, NoImageNoFile) {
    ExportRig rig;
    EXPECT_FALSE(sending::ExportAllRamData(rig.ct));
    EXPECT_FALSE(QFile::exists(rig.path()));
    EXPECT_TRUE(rig.lastRow().contains("No data to export")) << rig.lastRow().toStdString();
    EXPECT_FALSE(registers::bExporting);
}

TEST(RamImageExport, AReadOnlyFileIsRefusedAndKept) {
    ExportRig rig;
    rig.image({"00000400112233"});
    QFile old(rig.path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept\r\n");
    old.close();
    ASSERT_TRUE(QFile::setPermissions(rig.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    EXPECT_FALSE(sending::ExportAllRamData(rig.ct));
    ASSERT_EQ(rig.prompter.messages().size(), 1);
    EXPECT_EQ(rig.prompter.messages().first().prompt, "Permission denied opening file " + rig.path() + ".");
    EXPECT_TRUE(rig.log.messages().contains("Error: All Ram export failed - Error 70."));
    EXPECT_EQ(readAll(rig.path()), "kept\r\n");
    EXPECT_FALSE(registers::bExporting);
    // Write permission is given back so that the working folder can be removed; some platforms
    // refuse to delete a read-only file.
    QFile::setPermissions(rig.path(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(RamImageExport, ANumberThatNamesNoRegisterWritesNoFile) {
    ExportRig rig;
    rig.ct.regno = QStringLiteral("../12");
    // The row is stored under the number just as RNFormat returns it, so the refusal cannot be put
    // down to an image that was not found.
    rig.work.db().Execute(
        QStringLiteral(
            "INSERT INTO allram (RegisterNumber, RecordNumber, regtype, data) VALUES (?, 0, 107, '00')"),
        {base::RNFormat(rig.ct.regno)});
    EXPECT_FALSE(sending::ExportAllRamData(rig.ct));
    EXPECT_EQ(QDir(base::databaseFolder).entryList({"*.are"}, QDir::Files), QStringList{});
    EXPECT_EQ(rig.prompter.messages().size(), 1);
}
