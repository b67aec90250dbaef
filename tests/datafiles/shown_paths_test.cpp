// The exports name their files as the folders are spelt on the disk: on Linux the database folder
// "Shop/Bin" is another folder than "shop/bin" or "SHOP/BIN".
#include "datafiles/DepartmentCsv.h"
#include "datafiles/ProductCsv.h"
#include "datafiles_helpers.h"

#include "base/ProgramNames.h"
#include "link/CommsResult.h"
#include "runstate/comms_t.h"
#include "send/TlSend.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace datafiles;

namespace {

// The mixed case is what makes the tests work: a path changed to upper or lower case no longer
// equals the expected one.
const QString kFolder = QStringLiteral("Shop/Bin");

// Puts the database folder in a subfolder with mixed letters and builds the expected paths from
// the same constant. The results window is one shared instance, so it is unloaded before and after
// each test.
class ShownPaths : public ::testing::Test, public DataFilesFixture {
protected:
    ShownPaths() {
        EXPECT_TRUE(QDir(dir.path()).mkpath(kFolder));
        base::databaseFolder = dir.file(kFolder);
        comms::CommsResultWindow::instance().unload();
    }
    ~ShownPaths() override { comms::CommsResultWindow::instance().unload(); }

    QString inFolder(const QString& name) const { return dir.file(kFolder + u'/' + name); }
    void writeLastExport(const QString& name) const {
        dir.write(kFolder + u'/' + name, "the last export\r\n");
    }
    // A file the user may only read, whoever runs the test: the exports test the file's flags.
    void writeReadOnlyExport(const QString& name) const {
        // The file has to be written before its permissions are reduced, since afterwards the
        // write itself could be refused.
        writeLastExport(name);
        EXPECT_TRUE(QFile::setPermissions(inFolder(name), QFile::ReadOwner));
    }
};

// Describes one CSV export by its two entrances: the menu command, which asks before overwriting
// and reports success, and the function behind it, which is given the path directly.
struct CsvExportCase {
    const char* name;
    QString file;
    std::function<void(ShownPaths&)> addRows;
    std::function<void()> command;
    std::function<bool(const QString&)> exportTo;
    QString successText; // the path and "." follow
    QString doneLog;     // the path and the count follow
};

const QList<CsvExportCase>& csvExportCases() {
    // A static local is built on the first call, not at program start, and the reference returned
    // stays valid for the rest of the run.
    static const QList<CsvExportCase> cases = {
        {"products", QStringLiteral("PalquinProducts.csv"), [](ShownPaths& f) { addProducts(f.db(), 2); },
         mnuExportProducts_Click, ExportProductData,
         QStringLiteral("Basic product data has been exported to the comma delimited file "),
         QStringLiteral("File: Exported Product Data to ")},
        {"departments", QStringLiteral("PalquinDepartments.csv"),
         [](ShownPaths& f) {
             // Two rows, as for the products, because the shared test expects "[2 records]" in the
             // log for both exports.
             f.exec(QStringLiteral("INSERT INTO tblDepartments (DeptNum) VALUES (1), (2)"));
         },
         mnuExportDepartmentData_Click, ExportDepartmentData,
         QStringLiteral("Basic Department data has been exported to the comma delimited file "),
         QStringLiteral("File: Exported Department Data to ")},
    };
    return cases;
}

} // namespace

TEST_F(ShownPaths, TheCsvExportsAskAndTellWithTheFoldersLetters) {
    for (const CsvExportCase& c : csvExportCases()) {
        SCOPED_TRACE(c.name);
        const QString path = inFolder(c.file);
        c.addRows(*this);
        // An existing file is what makes the command ask. Answered with No, it stops there, so the
        // question is the only text.
        writeLastExport(c.file);
        prompts.clear();
        prompts.answerMsg(platform::vbNo);
        c.command();
        EXPECT_EQ(texts(),
                  QStringList{QStringLiteral("The export file [") + path +
                              QStringLiteral("] already exists.  Please confirm overwriting this file.")});

        prompts.clear();
        prompts.answerMsg(platform::vbYes);
        c.command();
        // Text 0 is the overwrite question again, so the success message is text 1.
        EXPECT_EQ(texts().value(1), c.successText + path + u'.');
        EXPECT_TRUE(commsLog().contains(c.doneLog + path + QStringLiteral(" [2 records]")))
            << commsLog().toStdString();

        writeReadOnlyExport(c.file);
        prompts.clear();
        // The function is called directly, without the command's overwrite question, which leaves
        // the refusal as the only text.
        EXPECT_FALSE(c.exportTo(path));
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Permission denied opening file ") + path + u'.'});
    }
}

TEST_F(ShownPaths, TheRamImageExportTellsWithTheFoldersLetters) {
    exec(QStringLiteral("INSERT INTO allram (RegisterNumber, RecordNumber, RegType, data) "
                        "VALUES ('000001', 0, 370, '0A0B')"));
    // The export takes its register from this record, and the file name is built from it: type 370
    // is padded to 0370 and followed by "R" and 000001.
    runstate::TlCt.regno = QStringLiteral("000001");
    runstate::TlCt.regtype = 370;
    const QString path = inFolder(QStringLiteral("XT0370R000001.are"));
    ASSERT_TRUE(sending::ExportAllRamData(runstate::TlCt));
    EXPECT_TRUE(commsLog().contains(QStringLiteral("File: Exported All Ram Data to ") + path +
                                    QStringLiteral(" [1 records]")))
        << commsLog().toStdString();

    writeReadOnlyExport(QStringLiteral("XT0370R000001.are"));
    EXPECT_FALSE(sending::ExportAllRamData(runstate::TlCt));
    // The list covers both runs, so it also shows that the successful export before put up no
    // message of its own.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Permission denied opening file ") + path + u'.'});
}
