#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "support/NoRoomOnDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace linkutil;

namespace {

struct PrompterScope {
    platform::ScriptedPrompter prompter;
    PrompterScope() { platform::setPrompter(&prompter); }
    ~PrompterScope() { platform::setPrompter(nullptr); }
};

void makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup);
}

} // namespace

TEST(OutputFile, ReplacesAnExistingFileAndWritesAnsiLines) {
    testsupport::WorkDir dir;
    dir.write("out.csv", "old content that must go\r\n");
    ioFilePath = dir.file("out.csv");
    appendToOutput = false;
    ASSERT_TRUE(createOutputFile());
    ioTextStream->write(QStringLiteral("caf") + QChar(0xE9));
    ioTextStream->writeLine(QStringLiteral(",") + QChar(0x20AC));
    ioTextStream->writeLine(QString());
    EXPECT_EQ(dir.read("out.csv"), "old content that must go\r\n") << "replaced only when closed";
    EXPECT_TRUE(closeOutputFile());
    EXPECT_EQ(ioTextStream, nullptr);
    EXPECT_EQ(dir.read("out.csv"), QByteArray("caf\xE9,\x80\r\n\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});
}

TEST(OutputFile, ThatCannotBePutInPlaceKeepsWhatWasThere) {
    testsupport::WorkDir dir;
    PrompterScope scope;
    ioFilePath = dir.file("out.csv");
    appendToOutput = false;
    ASSERT_TRUE(createOutputFile());
    ioTextStream->writeLine("new");
    ASSERT_TRUE(QDir().mkpath(dir.file("out.csv/taken"))); // the name is taken by a folder meanwhile
    runstate::lastLinkError = 0;
    EXPECT_FALSE(closeOutputFile());
    EXPECT_EQ(runstate::lastLinkError, errCannotWriteOutputFile);
    EXPECT_TRUE(QFileInfo(dir.file("out.csv")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{})
        << "nothing left beside it";
    EXPECT_EQ(scope.prompter.messages().size(), 1) << "the close tells it, as the opening would";
}

// A disk that refuses the lines in the middle of the file, whether the file replaces the old one
// (no room beside it) or is appended to (a full device): no run-time error, the stream says it has
// stopped taking lines, the close fails with 47 and the output file's own message naming the file, the
// number of a full disk (61) and that the disk is full, and a replaced file keeps what it had.
TEST(OutputFile, OnAFullDiskIsToldAtTheCloseAndKeepsWhatWasThere) {
    const struct {
        const char* name;
        bool append;
    } cases[] = {
        {"replacing, no room beside it", false},
        {"appending to a full device", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorkDir dir;
        PrompterScope scope;
        if (c.append)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.file("out.csv")));
        else
            dir.write("out.csv", "the last good file\r\n");
        ioFilePath = dir.file("out.csv");
        appendToOutput = c.append;
        ASSERT_TRUE(createOutputFile());
        {
            std::optional<NoRoomOnDisk> noRoom;
            if (!c.append) noRoom.emplace();
            // More text than the stream holds back, so that the disk refuses it before the close.
            for (int i = 0; i < 2000; ++i)
                ioTextStream->writeLine(QStringLiteral("line %1 of what the register sent").arg(i));
            runstate::lastLinkError = 0;
            EXPECT_FALSE(outputWritable());
            EXPECT_EQ(runstate::lastLinkError, errCannotWriteOutputFile);
            runstate::lastLinkError = 0;
            EXPECT_FALSE(closeOutputFile());
        }
        appendToOutput = false;
        EXPECT_EQ(runstate::lastLinkError, errCannotWriteOutputFile);
        EXPECT_EQ(ioTextStream, nullptr);
        ASSERT_EQ(scope.prompter.messages().size(), 1);
        EXPECT_EQ(scope.prompter.lastMessage(), "Exporting data to file " + ioFilePath +
                                                    " was not successful (Error 61).  The disk is full.");
        if (!c.append) {
            EXPECT_EQ(dir.read("out.csv"), QByteArray("the last good file\r\n"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});
        }
    }
}

TEST(OutputFile, AppendsWhenAsked) {
    testsupport::WorkDir dir;
    dir.write("glu.csv", "first\r\n");
    ioFilePath = dir.file("glu.csv");
    appendToOutput = true;
    ASSERT_TRUE(createOutputFile());
    ioTextStream->writeLine("second");
    (void)closeOutputFile();
    appendToOutput = false;
    EXPECT_EQ(dir.read("glu.csv"), QByteArray("first\r\nsecond\r\n"));
}

TEST(OutputFile, ReportsAReadOnlyTargetAndAMissingFolder) {
    testsupport::WorkDir dir;
    PrompterScope scope;

    dir.write("locked.csv", "keep me");
    makeReadOnly(dir.file("locked.csv"));
    ioFilePath = dir.file("locked.csv");
    runstate::lastLinkError = 0;
    EXPECT_FALSE(createOutputFile());
    EXPECT_EQ(runstate::lastLinkError, 47);
    EXPECT_EQ(ioTextStream, nullptr);
    ASSERT_EQ(scope.prompter.messages().size(), 1);
    EXPECT_EQ(scope.prompter.lastMessage(), "Permission denied opening file " + ioFilePath + ".");
    EXPECT_EQ(scope.prompter.messages().first().style, platform::vbOKOnly);
    EXPECT_EQ(dir.read("locked.csv"), QByteArray("keep me"));

    scope.prompter.clear();
    ioFilePath = dir.file("no-such-folder/out.csv");
    runstate::lastLinkError = 0;
    EXPECT_FALSE(createOutputFile());
    EXPECT_EQ(runstate::lastLinkError, 47);
    EXPECT_EQ(scope.prompter.lastMessage(),
              "Exporting data to file " + ioFilePath + " was not successful (Error 76).");
}

TEST(RetrievedFileNames, DateRegisterAndReadKind) {
    const QDate jan5(2024, 1, 5);
    runstate::readKind = "X";
    EXPECT_EQ(BuildRtvFileName("000012", false, false, jan5), "20240105R000012X.CSV");
    EXPECT_EQ(BuildRtvFileName("000012", false, true, jan5), "20240105R000012XGLU.CSV");
    EXPECT_EQ(BuildRtvFileName("000012", true, false, jan5), "000012.TXT");
    EXPECT_EQ(BuildRtvFileName("000012", true, true, jan5), "20240105R000012XGLU.CSV");
    EXPECT_EQ(BuildRtvFileName("12", false, false, jan5), "20240105R000012X.CSV");
    EXPECT_EQ(BuildRtvFileName("192.168.1.20", false, false, jan5), "20240105R192.168.1.20X.CSV");
    EXPECT_EQ(BuildRtvFileName("1.2.3.4", false, false, jan5), "20240105R01.2.3.4X.CSV");
    EXPECT_EQ(BuildRtvFileName("000012", false, false, QDate(2024, 2, 1)), "20240201R000012X.CSV");
    EXPECT_EQ(BuildRtvFileName("000012", false, false, QDate(2023, 12, 31)), "20231231R000012X.CSV");
    runstate::readKind = "Z";
    EXPECT_EQ(BuildRtvFileName("000005", false, false, jan5), "20240105R0000005Z.CSV");
    runstate::readKind = "X";
    // Register 0, by either of its written forms: seven digits, as registers 1 to 9.
    EXPECT_EQ(BuildRtvFileName("0", false, false, jan5), "20240105R0000000X.CSV");
    EXPECT_EQ(BuildRtvFileName("000000", true, false, jan5), "0000000.TXT");
}

TEST(RetrievedFileNames, ARegisterNumberThatCouldLeaveTheFolderBuildsNoName) {
    const QDate day(2024, 1, 5);
    for (const char* bad : {"../../etc/passwd", "12/../x", "a.b.c.d", "1.2.3.4/x", "/x"})
        EXPECT_EQ(BuildRtvFileName(QString::fromLatin1(bad), true, false, day), QString()) << bad;
}

TEST(CountLines, CountsLastLinesWithoutLineEnd) {
    testsupport::WorkDir dir;
    const QList<std::pair<QByteArray, int>> cases = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\r\n\r\n", 2}, {"a\nb\n", 2},
    };
    for (const auto& [bytes, lines] : cases) {
        dir.write("f.txt", bytes);
        EXPECT_EQ(base::countLinesInStream(dir.file("f.txt")), lines) << bytes.toStdString();
    }
}

TEST(ReadOnlyFlag, TestedAndClearedKeepingTheRest) {
    testsupport::WorkDir dir;
    EXPECT_FALSE(base::isFileReadOnly(dir.file("missing.txt")));
    base::ClearReadOnlyFlag(dir.file("missing.txt"));
    EXPECT_FALSE(QFileInfo::exists(dir.file("missing.txt")));

    dir.write(".hidden.txt", "x");
    const QString hidden = dir.file(".hidden.txt");
    EXPECT_FALSE(base::isFileReadOnly(hidden));
    makeReadOnly(hidden);
    EXPECT_TRUE(base::isFileReadOnly(hidden));
    base::ClearReadOnlyFlag(hidden);
    EXPECT_FALSE(base::isFileReadOnly(hidden));
    EXPECT_TRUE(QFileInfo(hidden).isHidden());
    EXPECT_TRUE(QFile::permissions(hidden) & QFileDevice::ReadGroup) << "other permissions stay";
}

TEST(RegisterFileNames, RamImageNames) {
    EXPECT_EQ(ramImageFileName(370, "000012"), "XT0370R000012.are");
    EXPECT_EQ(ramImageFileName(107, "12"), "XT0107R000012.are");
    EXPECT_EQ(ramImageFileName(5800, "10.0.0.5"), "XT5800R10.0.0.5.are");
    EXPECT_EQ(ramImageFileName(12345, "000012"), "XT2345R000012.are"); // the last four digits, as before
    EXPECT_EQ(ramImageFileName(370, "0"), "XT0370R000000.are");
    for (const char* bad : {"../x", "10.0.0.5/../y", "a.b"})
        EXPECT_EQ(ramImageFileName(370, bad), QString()) << bad;
}
