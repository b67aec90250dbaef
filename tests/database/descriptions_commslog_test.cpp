#include "db_helpers.h"

#include "database/CommsLog.h"
#include "database/Descriptions.h"
#include "database/NonCommsLog.h"
#include "support/NoRoomOnDisk.h"
#include "support/RefusedFileCalls.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

using namespace database;

TEST(Descriptions, ModelTextsAndKeyLevels) {
    struct Case {
        int type;
        const char* text;
        int levels;
    };
    const Case cases[] = {{244, "an MC-B240S", 1}, {254, "an MC-B250S", 1}, {240, "an MC-B240", 1},
                          {370, "an MC-B370", 3},  {5801, "a KV-5801", 10}, {5899, "a KV-5899", 0},
                          {362, "an MC-B362", 3},  {382, "an MC-B382", 3},  {107, "an MC-B107", 0},
                          {360, "a KV-360", 3},    {0, "an MC-B0", 0},      {-5, "an MC-B-5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(EcrDescription(c.type), QString::fromLatin1(c.text));
        EXPECT_EQ(NumberOfKeyboardLevels(c.type), c.levels);
    }
}

TEST(Descriptions, CommsSettingsNameTheConnection) {
    RegisterConnection serial{QStringLiteral("000012"), 370, 0, 1, 9600, QStringLiteral("E"), 7, 1};
    EXPECT_EQ(CommsSettings(serial), QStringLiteral("ECR 000012, an MC-B370 on COM1 at 9600,E,7,1"));
    RegisterConnection socket = serial;
    socket.commsType = 2;
    EXPECT_EQ(CommsSettings(socket), QStringLiteral("ECR 000012, an MC-B370 using TCP/IP"));
    RegisterConnection file = serial;
    file.commsType = 3;
    EXPECT_EQ(CommsSettings(file), QStringLiteral("ECR 000012, an MC-B370 on COM1 at 9600,E,7,1"));
}

namespace {

// A log file the disk refuses: the write of each line (a full disk), or the opening (a folder of its name).
struct Refusal {
    const char* file;
    void (*refuse)(const QString& path);
    const char* reason;
};

const Refusal kRefusals[] = {
    {"FullLog.Txt", [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path)); },
     "No space left on device"},
    {"FolderLog.Txt", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }, "Is a directory"},
};

// Room again where the refused file was.
void makeRoom(const QString& path) {
    ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
}

struct CommsLog : ::testing::Test, SessionFixture {
    void SetUp() override {
        commsLogPath = QStringLiteral("PalquinLog.Txt");
        WantToCommsLog = false;
        setCurrentRegisterSource(
            [] { return RegisterConnection{QStringLiteral("192.168.1.20"), 5800, 1, 0, 0, {}, 0, 0}; });
    }
    void TearDown() override {
        CloseTheLogFile();
        setCurrentRegisterSource({});
    }
    // The log is the file that the disk refuses, and nothing is told yet; its path.
    QString refusedLog(const Refusal& c) {
        prompts.clear();
        commsLogPath = QString::fromLatin1(c.file);
        const QString path = dir.file(commsLogPath);
        c.refuse(path);
        return path;
    }
    QStringList lines() {
        const QByteArray bytes = dir.read(QStringLiteral("PalquinLog.Txt"));
        EXPECT_FALSE(bytes.contains("\n") && !bytes.contains("\r\n"));
        return QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    }
};

} // namespace

TEST_F(CommsLog, HeaderBlockLines) {
    EXPECT_EQ(logSeparatorLine(QStringLiteral("2.01 [build 0007]")),
              QString(34, QLatin1Char('-')) + QStringLiteral("Ver:2.01 [build 0007]"));
    EXPECT_EQ(logSeparatorLine(QString(60, QLatin1Char('9'))), QString(55, QLatin1Char('9')));

    AppendHeaderToLogFile(true, true);
    AppendHeaderToLogFile(false, true); // the same open file
    EXPECT_TRUE(commsLogOpen);
    CloseTheLogFile();
    const QStringList l = lines();
    ASSERT_EQ(l.size(), 10); // 5 + 4 lines, then the text after the last CR LF
    EXPECT_EQ(l[0], QString());
    EXPECT_EQ(l[1].size(), 55);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Date/Time: \d\d/\d\d/\d{4} at \d\d:\d\d:\d\d$)"))
                    .match(l[2])
                    .hasMatch())
        << l[2].toStdString();
    EXPECT_EQ(l[3], QStringLiteral("ECR 192.168.1.20, a KV-5800 using TCP/IP"));
    EXPECT_EQ(l[4], QString());
    EXPECT_EQ(l[5], QString());
    EXPECT_TRUE(l[7].startsWith(QStringLiteral("Date/Time: ")));
    EXPECT_EQ(l[8], QString());
}

TEST_F(CommsLog, SerialRegisterLineAndWantToCommsLog) {
    AppendHeaderToLogFile(true, false);
    EXPECT_FALSE(commsLogOpen);
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("PalquinLog.Txt"))));
    setCurrentRegisterSource(
        [] { return RegisterConnection{QStringLiteral("12"), 370, 0, 2, 19200, "N", 8, 1}; });
    WantToCommsLog = true;
    AppendHeaderToLogFile(true, false);
    CloseTheLogFile();
    EXPECT_EQ(lines()[3], QStringLiteral("ECR 12, an MC-B370 on COM2 at 19200,N,8,1"));
}

TEST_F(CommsLog, OpenCloseStateReadOnlyFileAndCurrentFolder) {
    dir.write(QStringLiteral("PalquinLog.Txt"), "old\r\n");
    QFile::setPermissions(dir.file(QStringLiteral("PalquinLog.Txt")), QFileDevice::ReadOwner);
    const int before = commsLogFileNo;
    OpenTheLogFile();
    OpenTheLogFile(); // no effect on an open log
    EXPECT_EQ(commsLogFileNo, before + 1);
    EXPECT_TRUE(commsLogOpen && logComms);
    AppendCommsLogLine(QStringLiteral("Maint: caf\u00e9"));
    CloseTheLogFile();
    EXPECT_FALSE(commsLogOpen || logComms);
    EXPECT_EQ(dir.read(QStringLiteral("PalquinLog.Txt")), QByteArray("old\r\nMaint: caf\xe9\r\n"));
    EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("PalquinLog.Txt"))).permissions() &
                QFileDevice::WriteOwner);

    logComms = true;
    CloseTheLogFile(); // closed already: logComms stays as it is
    EXPECT_TRUE(logComms);
    logComms = false;

    // After a switch to another database's folder the log is that folder's.
    QDir(dir.path()).mkdir(QStringLiteral("shop"));
    QDir::setCurrent(dir.file(QStringLiteral("shop")));
    AppendHeaderToLogFile(false, true);
    CloseTheLogFile();
    QDir::setCurrent(dir.path());
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("shop/PalquinLog.Txt"))));
}

// A log that the disk refuses is a record lost, never a failed command: the user is told once which log
// could not be written and why, the lines go on without it, and each line tries the file again.
TEST_F(CommsLog, ALogTheDiskRefusesIsToldOnceAndTriedAgainAtTheNextLine) {
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.file);
        const QString path = refusedLog(c);

        LogNonCommsMessage(QStringLiteral("first"));
        AppendHeaderToLogFile(false, true);
        AppendCommsLogLine(QStringLiteral("second"));
        CloseTheLogFile();
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Log File Not Written"));
        EXPECT_EQ(prompts.messages()[0].prompt,
                  QStringLiteral("The comms log '") + path + QStringLiteral("' could not be written: ") +
                      QLatin1String(c.reason) +
                      QStringLiteral(
                          ".  The lines it could not take are lost; the next line tries the file again."));

        // Room again: the next line is written, and nothing more is told.
        makeRoom(path);
        LogNonCommsMessage(QStringLiteral("third"));
        EXPECT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(dir.read(commsLogPath).endsWith("\r\nthird\r\n")) << dir.read(commsLogPath).toStdString();
    }
}

// The log open through a whole run: a line after a refused write, or after an opening that failed, opens
// the file afresh, so the first line the disk takes again reaches the file rather than the file that was.
TEST_F(CommsLog, WhileTheLogStaysOpenTheLineAfterARefusalOpensTheFileAfresh) {
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.file);
        const QString path = refusedLog(c);

        OpenTheLogFile();
        AppendCommsLogLine(QStringLiteral("lost"));
        makeRoom(path);
        AppendCommsLogLine(QStringLiteral("kept"));
        EXPECT_TRUE(commsLogOpen);
        CloseTheLogFile();
        EXPECT_EQ(dir.read(commsLogPath), QByteArray("kept\r\n"));
        EXPECT_EQ(prompts.messages().size(), 1);
    }
}

// A block the disk took in part, then refused: the file is cut back to the last whole line it took, so
// that the next record starts a line of its own and the notice's "lost" is what the file shows.
TEST_F(CommsLog, ALineTheDiskTookInPartIsCutBackAndTheNextRecordStartsItsOwnLine) {
    const struct {
        const char* file;
        QString block;
        rlim_t room; // bytes of the block the disk takes
        QByteArray kept;
    } cases[] = {
        {"HalfLine.Txt", QStringLiteral("<< ECR 000012 sent a line longer than the room"), 12, ""},
        {"HalfBlock.Txt", QStringLiteral("Maint: one\r\nMaint: two\r\nMaint: three"), 26,
         "Maint: one\r\nMaint: two\r\n"},
    };
    const QByteArray earlier = "earlier\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts.clear();
        commsLogPath = QString::fromLatin1(c.file);
        dir.write(commsLogPath, earlier);
        OpenTheLogFile();
        {
            const NoRoomOnDisk noRoom(rlim_t(earlier.size()) + c.room);
            AppendCommsLogBlock(c.block);
        }
        AppendCommsLogLine(QStringLiteral("Record C: the next record"));
        CloseTheLogFile();
        EXPECT_EQ(dir.read(commsLogPath), earlier + c.kept + "Record C: the next record\r\n");
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_EQ(
            prompts.messages()[0].prompt,
            QStringLiteral("The comms log '") + dir.file(commsLogPath) +
                QStringLiteral("' could not be written: File too large.  The lines it could not take are "
                               "lost; the next line tries the file again."));
    }
}

// A line the disk takes in two parts (a short count, then the rest) is written whole, once, in order.
TEST_F(CommsLog, ALineTheDiskTakesInTwoPartsIsWrittenWhole) {
    {
        RefusedFileCalls disk;
        disk.takeNextWriteInTwoParts(dir.file(commsLogPath), 5, ENOSPC);
        OpenTheLogFile();
        AppendCommsLogLine(QStringLiteral("a line taken in two parts"));
        EXPECT_EQ(disk.refusedCalls(), 1);
    }
    AppendCommsLogLine(QStringLiteral("the next"));
    CloseTheLogFile();
    EXPECT_EQ(dir.read(commsLogPath), QByteArray("a line taken in two parts\r\nthe next\r\n"));
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.lastMessage().toStdString();
}
