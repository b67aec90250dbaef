// The all-files dump end to end: the simulated register's directory, files and RAM tables over serial,
// HTTP and socket into the dump file, compared with fixture files and read back as the all-files send
// reads it.
#include "base/AnsiText.h"
#include "link/LinkFaults.h"
#include "link/ReceiveConversation.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFiles.h"
#include "platform/ScriptedPrompter.h"
#include "retrieve/AllFilesDump.h"
#include "retrieve/HandlerSupport.h"
#include "retrieve/RetrieveSection.h"
#include "retrieve/SuckFds.h"
#include "retrieve_helpers.h"
#include "runstate/LinkFlags.h"
#include "sim/SimRegister.h"
#include "support/NoRoomOnDisk.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <optional>

using namespace retrieve;

namespace {

const char* const transportNames[] = {"Serial", "Http", "Socket"};

// A register of few files that shows every case of the format: keyed files, a file without a key
// and with a field of size 0, a file sent in three blocks, the files the terminal models leave out,
// the TCP/IP file, and two RAM tables, one of them longer than a packet.
void dumpRegister(sim::SimRegister& reg) {
    reg.files.clear();
    reg.ramAreas.clear();
    reg.addFile(0x01, 1, {2}, 2);
    reg.addFile(0x0F, 1, {4}, 2);
    reg.addFile(0x11, 7, {2, 0, 1}, 3);
    reg.addFile(0x20, 0, {1, 2}, 3);
    reg.addFile(0x30, 2, {1}, 5).blockRecords = 2;
    reg.addFile(0xAD, 1, {3}, 1);
    QByteArray table;
    for (int i = 0; i < 150; ++i)
        table += char(i);
    reg.ramAreas[0xC0] = table;
    reg.ramAreas[0xFE] = QByteArray("\x01\xFF", 2);
}

QString dumpPath(RetrievalRig& rig) {
    return QDir::current().filePath("Suck" + base::RNFormat(rig.ct().regno) + ".txt");
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

// The fixture with the register's number in place of "{REGNO}": serial registers answer to six
// digits, the TCP/IP ones to their address.
QByteArray fixtureBytes(RetrievalRig& rig, const QString& name) {
    return readAll(testsupport::fixture("retrieve/" + name))
        .replace("{REGNO}", base::RNFormat(rig.ct().regno).toLatin1());
}

bool runDump(RetrievalRig& rig) {
    return runRetrieveSection(rig.ct(), allFilesSection());
}

// The dump as the all-files send reads it: the directory lines, and per section number the data of
// its lines joined, with the address, block numbers and record count of each line.
struct ReadBack {
    QStringList directory;
    QMap<int, QByteArray> data;
    QMap<int, QList<QList<int>>> leads;
    bool wellFormed = true;
};

ReadBack readBack(const QByteArray& bytes) {
    ReadBack r;
    const QStringList lines = base::fromAnsi(bytes).split(QStringLiteral("\r\n"));
    if (lines.value(0) != "[FDS]" || !lines.last().isEmpty()) r.wellFormed = false;
    int i = 1, section = -1;
    for (; i < lines.size() - 1 && !lines[i].startsWith('['); ++i)
        r.directory << lines[i];
    for (; i < lines.size() - 1; ++i) {
        if (lines[i].startsWith('[')) {
            bool ok = false;
            section = lines[i].mid(7, 2).toInt(&ok, 16);
            if (!ok) r.wellFormed = false;
            continue;
        }
        const QStringList fields = lines[i].split(',');
        if (section < 0 || fields.size() < 5) r.wellFormed = false;
        r.leads[section].append({fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt()});
        r.data[section] += fields.mid(4).join(QString()).toLatin1();
    }
    return r;
}

class DumpOverEveryTransport : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(DumpOverEveryTransport, A370DumpsEveryFileAndTableAsTheFixtureHolds) {
    RetrievalRig rig(GetParam(), 370);
    dumpRegister(rig.reg());

    ASSERT_TRUE(runDump(rig)) << rig.lastResultRow().toStdString();
    EXPECT_TRUE(rig.lastResultRow().contains("All ECR Files") && rig.lastResultRow().trimmed().endsWith("Ok"))
        << rig.lastResultRow().toStdString();
    const QByteArray bytes = readAll(dumpPath(rig));
    EXPECT_EQ(bytes, fixtureBytes(rig, "dump370.txt"));

    // What the all-files send takes back: every record and every table byte, in order.
    const ReadBack back = readBack(bytes);
    ASSERT_TRUE(back.wellFormed);
    EXPECT_EQ(back.directory.size(), rig.reg().files.size());
    for (const sim::SimFile& f : rig.reg().files)
        EXPECT_EQ(back.data.value(f.number), f.records.join()) << f.number;
    EXPECT_EQ(back.data.value(0xC0), rig.reg().ramAreas[0xC0].toHex().toUpper());
    EXPECT_EQ(back.data.value(0xFE), "01FF");
    // The blocks of file 30h: each line carries its header's block numbers, all above 1.
    EXPECT_EQ(back.leads.value(0x30),
              (QList<QList<int>>{{1, 1, 3, 1}, {2, 1, 3, 1}, {3, 2, 3, 1}, {4, 2, 3, 1}, {5, 3, 3, 1}}));
    // The directory requested once, each listed file once, then every table C0h to FEh.
    EXPECT_EQ(rig.reg().jobs.mid(0, 7),
              (QList<QByteArray>{"/90-00/", "/20-00/01/", "/20-00/0F/", "/20-00/11/", "/20-00/20/",
                                 "/20-00/30/", "/20-00/AD/"}));
    EXPECT_EQ(rig.reg().jobs.size(), 7 + 63);
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/FE/");
}

TEST_P(DumpOverEveryTransport, A5800LeavesOutItsProgramProductAndNameFiles) {
    RetrievalRig rig(GetParam(), 5800);
    dumpRegister(rig.reg());

    ASSERT_TRUE(runDump(rig)) << rig.lastResultRow().toStdString();
    EXPECT_EQ(readAll(dumpPath(rig)), fixtureBytes(rig, "dump5800.txt"));
    EXPECT_FALSE(rig.reg().jobs.contains("/20-00/01/"));
    EXPECT_FALSE(rig.reg().jobs.contains("/20-00/11/"));
    EXPECT_FALSE(rig.reg().jobs.contains("/20-00/AD/"));
}

TEST_P(DumpOverEveryTransport, AFailedDumpKeepsTheEarlierFile) {
    RetrievalRig rig(GetParam(), 370);
    dumpRegister(rig.reg());
    ASSERT_TRUE(runDump(rig));
    const QByteArray earlier = readAll(dumpPath(rig));

    // A line lost during the table requests: the dump fails and the file stays as it was.
    rig.reg().ramAreas[0xC0] += QByteArray(300, 'x');
    rig.reg().onJob = [&](const QByteArray& job) {
        if (job == "/20-00/C0/") dropLineAfter(rig, 1);
        return sim::SimJobVerdict{};
    };
    EXPECT_FALSE(runDump(rig));
    EXPECT_EQ(readAll(dumpPath(rig)), earlier);
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/C0/"); // no table after the failure
}

INSTANTIATE_TEST_SUITE_P(Transports, DumpOverEveryTransport, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(transportNames[info.param]); });

// A disk that takes no more of the dump in the middle of a table: the dump stops at the next packet
// rather than ask for every table in vain, the user is told which file could not be written, the row
// says why, and the earlier dump stays.
TEST(AllFilesDump, OnAFullDiskStopsTellsAndKeepsTheEarlierFile) {
    RetrievalRig rig(0, 370);
    platform::ScriptedPrompter prompts;
    const platform::ScopedPrompter scoped{&prompts};
    dumpRegister(rig.reg());
    ASSERT_TRUE(runDump(rig));
    const QByteArray earlier = readAll(dumpPath(rig));

    rig.reg().ramAreas[0xC0] = QByteArray(12000, '\x5A'); // more text than the stream holds back
    std::optional<NoRoomOnDisk> noRoom;
    rig.reg().onJob = [&](const QByteArray& job) {
        if (job == "/20-00/C0/") noRoom.emplace();
        return sim::SimJobVerdict{};
    };
    EXPECT_FALSE(runDump(rig));
    noRoom.reset();
    EXPECT_TRUE(rig.lastResultRow().trimmed().endsWith("Cannot write to output file"))
        << rig.lastResultRow().toStdString();
    EXPECT_EQ(rig.reg().jobs.last(), "/20-00/C0/");
    QStringList told;
    for (const auto& box : prompts.messages())
        told << box.prompt;
    EXPECT_TRUE(told.contains("Exporting data to file " + dumpPath(rig) +
                              " was not successful (Error 61).  The disk is full."))
        << told.join(u'\n').toStdString();
    EXPECT_EQ(readAll(dumpPath(rig)), earlier);
}

TEST(AllFilesDump, RefusalsGoOnAndFailuresStop) {
    // A table or a file the register refuses with EOT leaves no section; the dump completes.
    {
        RetrievalRig rig(0, 370);
        dumpRegister(rig.reg());
        rig.reg().onJob = [](const QByteArray& job) {
            return sim::SimJobVerdict{job == "/20-00/C0/" || job == "/20-00/0F/"};
        };
        ASSERT_TRUE(runDump(rig)) << rig.lastResultRow().toStdString();
        const ReadBack back = readBack(readAll(dumpPath(rig)));
        EXPECT_FALSE(back.data.contains(0xC0));
        EXPECT_FALSE(back.data.contains(0x0F));
        EXPECT_TRUE(back.data.contains(0x11));
        EXPECT_EQ(back.directory.size(), 6);
    }
    // A refused directory: no file is asked for, the tables are read.
    {
        RetrievalRig rig(0, 390);
        dumpRegister(rig.reg());
        rig.reg().onJob = [](const QByteArray& job) { return sim::SimJobVerdict{job == "/90-00/"}; };
        ASSERT_TRUE(runDump(rig));
        const QByteArray bytes = readAll(dumpPath(rig));
        EXPECT_TRUE(bytes.startsWith("[FDS]\r\n[Table C0]\r\n")) << bytes.left(40).constData();
        EXPECT_EQ(rig.reg().jobs.size(), 1 + 63);
    }
    // A directory entry of 80 fields fails the dump before any file is asked for; no file is left.
    {
        RetrievalRig rig(0, 370);
        dumpRegister(rig.reg());
        rig.reg().addFile(0x40, 1, QList<int>(80, 1), 1);
        EXPECT_FALSE(runDump(rig));
        EXPECT_EQ(runstate::lastLinkError, comms::errBadFileHeader);
        EXPECT_EQ(rig.reg().jobs, QList<QByteArray>{"/90-00/"});
        EXPECT_FALSE(QFile::exists(dumpPath(rig)));
    }
    // A stop during the files fails it.
    {
        RetrievalRig rig(0, 370);
        dumpRegister(rig.reg());
        rig.reg().onJob = [](const QByteArray& job) {
            if (job == "/20-00/11/") runstate::bStopComms = true;
            return sim::SimJobVerdict{};
        };
        EXPECT_FALSE(runDump(rig));
        EXPECT_TRUE(rig.lastResultRow().trimmed().endsWith("User Aborted"))
            << rig.lastResultRow().toStdString();
        EXPECT_FALSE(QFile::exists(dumpPath(rig)));
        runstate::bStopComms = false;
    }
}

TEST(AllFilesDump, ModelsAndTheAppendModeAreRefusedWithoutAFile) {
    struct Case {
        int regtype;
        bool append;
        bool viaSection; // through the Retrieve run's section (offered on fewer models than dumped)
        int32_t error;
        QString row;
    };
    const QList<Case> cases{
        {244, false, true, -1, "Not Supported (No FDS)"},
        {5899, false, true, -1, "Not Supported (No FDS)"},
        {244, false, false, errNotOnThisModel, {}},
        {371, false, false, -1, {}}, // dumped, though the section is not offered on it
        {370, true, false, errOutputAppending, {}},
    };
    for (const Case& c : cases) {
        RetrievalRig rig(0, c.regtype);
        dumpRegister(rig.reg());
        linkutil::appendToOutput = c.append;
        runstate::lastLinkError = -1;
        if (c.viaSection) {
            EXPECT_FALSE(runDump(rig)) << c.regtype;
            EXPECT_TRUE(rig.lastResultRow().trimmed().endsWith(c.row)) << rig.lastResultRow().toStdString();
            EXPECT_TRUE(rig.reg().jobs.isEmpty()) << c.regtype;
        } else {
            EXPECT_EQ(dumpAllFiles(rig.ct()), c.error == -1) << c.regtype;
            EXPECT_EQ(runstate::lastLinkError, c.error) << c.regtype;
        }
        EXPECT_EQ(QFile::exists(dumpPath(rig)), c.error == -1 && !c.viaSection) << c.regtype;
        linkutil::appendToOutput = false;
    }
}

TEST(AllFilesDump, TheSendsDirectoryListIsFilledWithoutALine) {
    RetrievalRig rig(0, 370);
    dumpRegister(rig.reg());
    linkutil::ioFilePath = QDir::current().filePath("other.txt");
    ASSERT_TRUE(linkutil::createOutputFile());
    useRegisterFds = 1;
    rig.ct().job = "/90-00/";
    EXPECT_EQ(comms::establishRecvComms(rig.ct(), comms::HandlerId::suckFds_handler, true, true),
              comms::LinkResult::done);
    useRegisterFds = 0;
    EXPECT_EQ(registerFdsCount, 5);
    EXPECT_EQ(registerFdsEntries[2].fileNumber, 0x11);
    EXPECT_EQ(registerFdsEntries[2].labelSize, 7);
    EXPECT_EQ(registerFdsEntries[2].numFields, 3);
    EXPECT_EQ(registerFdsEntries[2].fieldSizes[1], 0);
    ASSERT_TRUE(linkutil::closeOutputFile());
    EXPECT_EQ(readAll(linkutil::ioFilePath), QByteArray());
}
