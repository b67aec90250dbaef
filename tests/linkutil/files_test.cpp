/*
 * Checks the export output file, the names built for retrieved files and RAM images, and small
 * file helpers. The output file works through shared variables: ioFilePath and appendToOutput are
 * set first, createOutputFile opens ioTextStream, and closeOutputFile puts the text in place and
 * resets the stream. Failures are reported twice, as a number in runstate::lastLinkError and as a
 * message through the prompter. The disk tests make writes fail at chosen moments to show that the
 * earlier file survives and that the user is told once.
 */
#include "linkutil/ExportFile.h"
#include "linkutil/KelvoLinkMainFileNames.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/ScriptedPrompter.h"
#include "runstate/LinkFlags.h"
#include "runstate/MainWindowState.h"
#include "support/NoRoomOnDisk.h"
#include "support/RefusedFileCalls.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

using namespace linkutil;

namespace {

// Puts a recording prompter in place for one test, so messages can be read back. The destructor
// takes it out again, as the global pointer would otherwise refer to a destroyed object.
struct PrompterScope {
    platform::ScriptedPrompter prompter;
    PrompterScope() { platform::setPrompter(&prompter); }
    ~PrompterScope() { platform::setPrompter(nullptr); }
};

// Leaves reading to owner and group and takes writing from everyone. The group bit lets a later
// test see whether other permissions survive.
void makeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup);
}

} // namespace

TEST(OutputFile, ReplacesAnExistingFileAndWritesAnsiLines) {
    testsupport::WorkDir dir;
    dir.write("out.csv", "old content that must go\r\n");
    // Both variables must be set before createOutputFile, which takes no arguments.
    ioFilePath = dir.file("out.csv");
    appendToOutput = false;
    ASSERT_TRUE(createOutputFile());
    // write() adds no line end, so this and the next call make one line. The characters are stored
    // as single bytes, E9h and 80h, not as UTF-8.
    ioTextStream->write(QStringLiteral("caf") + QChar(0xE9));
    ioTextStream->writeLine(QStringLiteral(",") + QChar(0x20AC));
    ioTextStream->writeLine(QString());
    EXPECT_EQ(dir.read("out.csv"), "old content that must go\r\n") << "replaced only when closed";
    EXPECT_TRUE(closeOutputFile());
    EXPECT_EQ(ioTextStream, nullptr);
    EXPECT_EQ(dir.read("out.csv"), QByteArray("caf\xE9,\x80\r\n\r\n"));
    // Hidden files are listed too, so a working file left beside the target would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});
}

TEST(OutputFile, ThatCannotBePutInPlaceKeepsWhatWasThere) {
    testsupport::WorkDir dir;
    PrompterScope scope;
    ioFilePath = dir.file("out.csv");
    appendToOutput = false;
    ASSERT_TRUE(createOutputFile());
    ioTextStream->writeLine("new");
    // A folder with something in it cannot be replaced by renaming a file over it, so the failure
    // comes at the close and not at the opening.
    ASSERT_TRUE(QDir().mkpath(dir.file("out.csv/taken"))); // the name is taken by a folder meanwhile
    runstate::lastLinkError = 0;
    EXPECT_FALSE(closeOutputFile());
    EXPECT_EQ(runstate::lastLinkError, errCannotWriteOutputFile);
    EXPECT_TRUE(QFileInfo(dir.file("out.csv")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{})
        << "nothing left beside it";
    EXPECT_EQ(scope.prompter.messages().size(), 1) << "the close tells it, as the opening would";
}

// A disk that refuses the lines, in the middle of the file or only the last buffered bytes at the close,
// whether the file replaces the old one or is appended to: no run-time error, the stream says it has
// stopped taking lines once it has, the close fails with 47 and the output file's own message naming the
// file, the number of the disk's refusal (61 full, 57 failing) and what the disk did, and the file that
// was there keeps what it had.
TEST(OutputFile, ARefusingDiskIsToldAtTheCloseAndKeepsWhatWasThere) {
    enum class Disk { full, failing };
    const struct {
        const char* name;
        bool append;
        int lines; // 2000 are more than the stream holds back; 3 reach the disk only at the close
        Disk disk;
    } cases[] = {
        {"replacing, no room beside it", false, 2000, Disk::full},
        {"replacing, only the last lines refused at the close", false, 3, Disk::full},
        {"appending to a full device", true, 2000, Disk::full},
        {"appending to a full device, refused at the close", true, 3, Disk::full},
        {"replacing on a failing disk", false, 2000, Disk::failing},
        {"appending on a failing disk, refused at the close", true, 3, Disk::failing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorkDir dir;
        PrompterScope scope;
        // Appending writes straight to the target, so a link to /dev/full, where writes fail for
        // lack of room, is enough. Replacing writes to a new file beside the target and needs the
        // refusals set up below.
        const bool fullDevice = c.append && c.disk == Disk::full;
        if (fullDevice)
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.file("out.csv")));
        else
            dir.write("out.csv", "the last good file\r\n");
        ioFilePath = dir.file("out.csv");
        appendToOutput = c.append;
        ASSERT_TRUE(createOutputFile());
        {
            // The refusals start after createOutputFile has succeeded, so they hit the writes and
            // not the opening. They end with this block, before the files are read back.
            std::optional<NoRoomOnDisk> noRoom;
            if (c.disk == Disk::full && !c.append) noRoom.emplace();
            RefusedFileCalls disk;
            if (c.disk == Disk::failing) disk.refuseWrites(dir.path(), EIO);
            for (int i = 0; i < c.lines; ++i)
                ioTextStream->writeLine(QStringLiteral("line %1 of what the register sent").arg(i));
            runstate::lastLinkError = 0;
            // Three lines are still in the stream's buffer, so nothing has failed yet. Of 2000
            // lines some have already been refused, and the error number is set before the close.
            EXPECT_EQ(outputWritable(), c.lines == 3);
            EXPECT_EQ(runstate::lastLinkError, c.lines == 3 ? 0 : errCannotWriteOutputFile);
            // Cleared again so that the 47 checked after the block is known to come from the close
            // itself.
            runstate::lastLinkError = 0;
            EXPECT_FALSE(closeOutputFile());
        }
        // Reset before the checks below, because a failing ASSERT leaves the test and would hand
        // the append mode to the next one.
        appendToOutput = false;
        EXPECT_EQ(runstate::lastLinkError, errCannotWriteOutputFile);
        EXPECT_EQ(ioTextStream, nullptr);
        // One message even for 2000 lines, where both outputWritable() and the close met the
        // refusal.
        ASSERT_EQ(scope.prompter.messages().size(), 1);
        EXPECT_EQ(scope.prompter.lastMessage(),
                  "Exporting data to file " + ioFilePath +
                      (c.disk == Disk::full
                           ? " was not successful (Error 61).  The disk is full."
                           : " was not successful (Error 57).  The disk could not be written."));
        // /dev/full holds nothing to compare: reading it gives zero bytes without end.
        if (!fullDevice) {
            EXPECT_EQ(dir.read("out.csv"), QByteArray("the last good file\r\n"));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.csv"});
        }
    }
}

// What Qt alone says of a full disk, its no-room kind once the system's errno is gone (after a close
// that flushed the last buffered bytes), names the full disk as the errno does.
TEST(OutputFile, QtsNoRoomKindAloneNamesTheFullDisk) {
    testsupport::WorkDir dir;
    PrompterScope scope;
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.file("out.csv")));
    QFile file(dir.file("out.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    // The short text stays in the buffer of QFile, so the refusal happens inside close(), which
    // returns nothing; only error() tells it afterwards.
    file.write("the last buffered line\r\n");
    file.close();
    ASSERT_EQ(file.error(), QFileDevice::ResourceError);
    // The 0 stands for an errno that is already lost, leaving the error kind of QFile as the only
    // source for the number.
    const base::FileRefusal refusal = base::deviceRefusal(file, 0);
    EXPECT_EQ(refusal.systemError, 0);
    const int number = fileWriteError(file.fileName(), refusal);
    EXPECT_EQ(number, base::fileerr::diskFull);
    reportExportFileError(number, file.fileName());
    EXPECT_EQ(scope.prompter.lastMessage(), "Exporting data to file " + file.fileName() +
                                                " was not successful (Error 61).  The disk is full.");
}

// A write the disk takes in two parts (a short count, then the rest): the output file holds every byte
// once and in order, whether the stream's buffer went out at the close or a line longer than the buffer
// went straight to the disk.
TEST(OutputFile, AWriteTheDiskTakesInTwoPartsGoesOnFromWhereTheFirstPartEnded) {
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"buffered lines, out at the close", {"first line", "second line", "third line"}},
        {"a line longer than the buffer", {QString(40000, u'a') + QStringLiteral("end")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorkDir dir;
        PrompterScope scope;
        ioFilePath = dir.file("out.csv");
        appendToOutput = false;
        ASSERT_TRUE(createOutputFile());
        RefusedFileCalls disk;
        // The first write stops after 7 bytes, in the middle of a line. Starting over would repeat
        // those bytes, and giving up would lose the rest.
        disk.takeNextWriteInTwoParts(dir.path(), 7, ENOSPC); // the text beside out.csv has no name of its own
        QByteArray expected;
        for (const QString& line : c.lines) {
            ioTextStream->writeLine(line);
            expected += line.toLatin1() + "\r\n";
        }
        EXPECT_TRUE(closeOutputFile());
        // Proves that the divided write really took place; without it the comparison below could
        // pass on an ordinary write.
        EXPECT_EQ(disk.refusedCalls(), 1);
        // Compared inside EXPECT_TRUE so that a failure does not print the 40000-character line.
        EXPECT_TRUE(dir.read("out.csv") == expected) << "the file holds the text as written";
        EXPECT_TRUE(scope.prompter.messages().isEmpty()) << scope.prompter.lastMessage().toStdString();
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
    // The flag is shared and stays set after the close, so it is put back for the tests that
    // follow.
    appendToOutput = false;
    EXPECT_EQ(dir.read("glu.csv"), QByteArray("first\r\nsecond\r\n"));
}

TEST(OutputFile, ReportsAReadOnlyTargetAndAMissingFolder) {
    testsupport::WorkDir dir;
    PrompterScope scope;

    dir.write("locked.csv", "keep me");
    // Renaming a file over a read-only one needs write permission for the folder only, so the
    // target's own flag has to be refused at the opening, before any text is written.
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
    // Both cases set 47, but the messages differ: a denied permission has its own wording, while
    // other failures name their number, here 76.
    ioFilePath = dir.file("no-such-folder/out.csv");
    runstate::lastLinkError = 0;
    EXPECT_FALSE(createOutputFile());
    EXPECT_EQ(runstate::lastLinkError, 47);
    EXPECT_EQ(scope.prompter.lastMessage(),
              "Exporting data to file " + ioFilePath + " was not successful (Error 76).");
}

TEST(RetrievedFileNames, DateRegisterAndReadKind) {
    const QDate jan5(2024, 1, 5);
    // The read kind is a shared variable, not an argument, and goes into the name right after the
    // register number.
    runstate::readKind = "X";
    EXPECT_EQ(BuildRtvFileName("000012", false, false, jan5), "20240105R000012X.CSV");
    // The second flag adds GLU and outweighs the first: with both set the dated name is built. The
    // first flag alone gives the register number with .TXT and no date.
    EXPECT_EQ(BuildRtvFileName("000012", false, true, jan5), "20240105R000012XGLU.CSV");
    EXPECT_EQ(BuildRtvFileName("000012", true, false, jan5), "000012.TXT");
    EXPECT_EQ(BuildRtvFileName("000012", true, true, jan5), "20240105R000012XGLU.CSV");
    // The number is brought to six digits first, so "12" and "000012" give the same name.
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
    // The number becomes part of a path, so anything but a plain number or a numeric address gives
    // an empty name. That includes "a.b.c.d", which has the dots of an address but no digits.
    for (const char* bad : {"../../etc/passwd", "12/../x", "a.b.c.d", "1.2.3.4/x", "/x"})
        EXPECT_EQ(BuildRtvFileName(QString::fromLatin1(bad), true, false, day), QString()) << bad;
}

TEST(CountLines, CountsLastLinesWithoutLineEnd) {
    testsupport::WorkDir dir;
    // Text after the last line end counts as a line, and a final line end does not start another.
    // A bare line feed ends a line as CR LF does.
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
    // A missing file counts as not read-only, and clearing its flag neither fails nor creates it.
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
    // The model number is padded to four digits, 107 becoming 0107, and the register number to
    // six. An address is used as written.
    EXPECT_EQ(ramImageFileName(370, "000012"), "XT0370R000012.are");
    EXPECT_EQ(ramImageFileName(107, "12"), "XT0107R000012.are");
    EXPECT_EQ(ramImageFileName(5800, "10.0.0.5"), "XT5800R10.0.0.5.are");
    EXPECT_EQ(ramImageFileName(12345, "000012"), "XT2345R000012.are"); // the last four digits, as before
    // Register 0 has six digits here, while BuildRtvFileName writes seven.
    EXPECT_EQ(ramImageFileName(370, "0"), "XT0370R000000.are");
    // As with the retrieved files, a number that could lead out of the folder gives an empty name.
    for (const char* bad : {"../x", "10.0.0.5/../y", "a.b"})
        EXPECT_EQ(ramImageFileName(370, bad), QString()) << bad;
}
