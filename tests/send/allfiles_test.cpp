#include "link/ReceiveConversation.h"
#include "linkutil/TlMiscFiles.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace comms;

namespace {

// Handler 32 through the program's own receive dispatcher.
struct DirectoryHandler {
    DirectoryHandler() { retrieve::installRetrievalHandlers(); }
};

QByteArray join(const QList<int>& values) {
    QByteArray out;
    for (int v : values)
        out += ',' + QByteArray::number(v);
    return out;
}

// The dump of a register in the format the all-files dump writes: its directory, a section per file
// (one line a record: address, block, highest block, 1, the key and each sized field) and per table.
QByteArray dumpOf(const sim::SimRegister& r, const QString& regno, const QList<int>& tables = {}) {
    QByteArray out = "[FDS]\r\n";
    for (const sim::SimFile& f : r.files)
        out += regno.toLatin1() + ',' + QByteArray::number(r.regtype) +
               join({f.number, int(f.fieldSizes.size()), int(f.records.size()), f.labelSize}) +
               join(f.fieldSizes) + "\r\n";
    for (const sim::SimFile& f : r.files) {
        out += "[File  " + sim::hexByte(f.number) + "]\r\n";
        for (int i = 0; i < f.records.size(); ++i) {
            QByteArray line = QByteArray::number(i + 1) + ",1,1,1";
            int at = 0;
            for (int size : QList<int>{f.labelSize} + f.fieldSizes) {
                if (size == 0) continue;
                line += ',' + f.records[i].mid(at, 2 * size);
                at += 2 * size;
            }
            out += line + "\r\n";
        }
    }
    for (int t : tables) {
        out += "[Table " + sim::hexByte(t) + "]\r\n";
        out += "0,0,0," + QByteArray::number(r.ramAreas[t].size()) + ',' + r.ramAreas[t].toHex().toUpper() +
               "\r\n";
    }
    return out;
}

// A source register of type 370 and its dump: the files a 370 gets back and some it does not.
struct Dumped {
    sim::SimRegister source{"000007", 370};
    Dumped() {
        source.addFile(0x01, 1, {10}, 3);
        source.addFile(0x11, 7, {36, 0, 12}, 4);
        source.addFile(0x0F, 1, {40}, 2); // TCP/IP settings: not sent to a 370
        source.addFile(0xA3, 2, {20}, 2); // not compared, not sent
        for (sim::SimFile& f : source.files)
            for (QByteArray& rec : f.records)
                rec.replace(2 * f.labelSize, rec.size(),
                            QByteArray("9C").repeated((rec.size() - 2 * f.labelSize) / 2));
        source.ramAreas[0xD4] = QByteArray::fromHex("0102030405060708");
        source.ramAreas[0xC1] = QByteArray::fromHex("AABB"); // SRV parameters: not sent to a 370
    }
};

void giveTheSameFiles(SendRig& rig, const sim::SimRegister& source) {
    for (const sim::SimFile& f : source.files)
        rig.file(f.number, f.labelSize, f.fieldSizes, int(f.records.size()));
}

void writeDump(SendRig& rig, const QByteArray& text) {
    linkutil::ioFilePath = "Suck" + rig.regno() + ".txt";
    QFile file(linkutil::ioFilePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(AllFilesSend, ADumpGoesBackFileForFile) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        DirectoryHandler handler;
        Dumped dumped;
        SendRig rig(transport, 370);
        giveTheSameFiles(rig, dumped.source);
        const sim::SimRegister before = rig.reg();
        writeDump(rig, dumpOf(dumped.source, "000007", {0xC1, 0xD4}));
        ASSERT_TRUE(sending::blow_Tavik_register(rig.ct()));
        EXPECT_EQ(rig.reg().files[0x01].records, dumped.source.files[0x01].records);
        EXPECT_EQ(rig.reg().files[0x11].records, dumped.source.files[0x11].records);
        EXPECT_EQ(rig.reg().files[0x0F].records, before.files[0x0F].records);
        EXPECT_EQ(rig.reg().files[0xA3].records, before.files[0xA3].records);
        EXPECT_EQ(rig.reg().ramAreas[0xD4], dumped.source.ramAreas[0xD4]);
        EXPECT_FALSE(rig.reg().ramAreas.contains(0xC1));
        EXPECT_EQ(rig.reg().jobs.first(), "/90-00/");
        EXPECT_EQ(rig.reg().sends.size(), 3); // files 01h and 11h, table D4h
        for (const sim::SimSend& s : rig.reg().sends)
            EXPECT_TRUE(s.ended);
    }
}

TEST(AllFilesSend, LayoutsAreComparedBeforeAnythingGoes) {
    struct Case {
        const char* name;
        int regtype;
        int file;
        QList<int> registersSizes;
        bool result;
    };
    const Case cases[] = {
        {"a field of another size", 370, 0x11, {36, 0, 13}, false},
        {"another field count", 370, 0x01, {10, 2}, false},
        {"a file 370s leave alone", 370, 0xA3, {21}, true},
        {"the same file on a 107, which compares every file", 107, 0xA3, {21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryHandler handler;
        Dumped dumped;
        SendRig rig(runstate::commsSerial, c.regtype);
        giveTheSameFiles(rig, dumped.source);
        rig.reg().files[c.file].fieldSizes = c.registersSizes;
        writeDump(rig, dumpOf(dumped.source, "000007"));
        EXPECT_EQ(sending::blow_Tavik_register(rig.ct()), c.result);
        if (!c.result) {
            EXPECT_EQ(rig.reg().jobs, QList<QByteArray>{"/90-00/"});
        }
    }
}

TEST(AllFilesSend, DumpsThatAreNotSent) {
    struct Case {
        const char* name;
        QByteArray dump;
        bool result;
        int reason;     // -999: not looked at
        bool contacted; // the register was asked for its directory
    };
    const QByteArray directory = "[FDS]\r\n000007,370,1,1,3,1,10\r\n";
    const Case cases[] = {
        {"only the directory", directory, true, -999, false},
        {"the directory and a last header", directory + "[File  01]\r\n", true, -999, false},
        {"a blank after [FDS]", "[FDS] \r\n000007,370,1,1,3,1,10\r\n[File  01]\r\n1,1,1,1,01,00\r\n", false,
         77, false},
        {"an empty file", "", false, 77, false},
        {"more than 79 fields", "[FDS]\r\n000007,370,1,80,3,1\r\n[File  01]\r\n1,1,1,1,01\r\n", false, 28,
         false},
        {"fewer sizes than fields", "[FDS]\r\n000007,370,1,2,3,1,10\r\n[File  01]\r\n", false, 28, false},
        {"a data line of four fields", directory + "[File  01]\r\n1,1,1,1\r\n[File  01]\r\n1,1,1,1,01,00\r\n",
         false, 28, true},
        {"a header without a number", directory + "[File  ]\r\n1,1,1,1,01,00\r\n", false, 28, true},
        {"a file the dump's directory lacks", directory + "[File  02]\r\n1,1,1,1,01,00\r\n", false, 26, true},
        {"a record short of its layout", directory + "[File  01]\r\n1,1,1,1,01,0011\r\n", false, 28, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DirectoryHandler handler;
        SendRig rig(runstate::commsSerial, 370);
        rig.file(0x01, 1, {10}, 3);
        writeDump(rig, c.dump);
        runstate::lastLinkError = 77;
        EXPECT_EQ(sending::blow_Tavik_register(rig.ct()), c.result);
        if (c.reason != -999) {
            EXPECT_EQ(runstate::lastLinkError, c.reason);
        }
        EXPECT_EQ(!rig.reg().jobs.isEmpty(), c.contacted);
        EXPECT_TRUE(rig.reg().sends.isEmpty());
    }
}

TEST(AllFilesSend, ASectionTheRegisterRefusesFailsTheSendButTheRestGoes) {
    DirectoryHandler handler;
    Dumped dumped;
    SendRig rig(runstate::commsSerial, 370);
    giveTheSameFiles(rig, dumped.source);
    writeDump(rig, dumpOf(dumped.source, "000007", {0xD4}));
    rig.reg().refuseDataPacket = 0; // the one packet of file 01h, every time it comes
    EXPECT_FALSE(sending::blow_Tavik_register(rig.ct()));
    EXPECT_EQ(rig.reg().files[0x11].records, dumped.source.files[0x11].records);
    EXPECT_EQ(rig.reg().ramAreas[0xD4], dumped.source.ramAreas[0xD4]);
    EXPECT_NE(rig.reg().files[0x01].records, dumped.source.files[0x01].records);
}

TEST(AllFilesSend, BlocksGoUnderAHeaderEach) {
    DirectoryHandler handler;
    SendRig rig(runstate::commsSerial, 107);
    rig.file(0x31, 1, {2}, 0);
    writeDump(rig, "[FDS]\r\n000007,107,49,1,4,1,2\r\n[File  31]\r\n1,1,2,1,01,AAAA\r\n2,1,2,1,02,BBBB\r\n"
                   "1,2,2,1,03,CCCC\r\n");
    ASSERT_TRUE(sending::blow_Tavik_register(rig.ct()));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].headers.size(), 2);
    EXPECT_EQ(rig.reg().files[0x31].records, (QList<QByteArray>{"01AAAA", "02BBBB", "03CCCC"}));
}

// The 370 and 390 keep their TCP/IP settings, function texts and SRV parameters (files 0Fh and A3h,
// table C1h here); every other model outside the terminal families, the 371 and 391 among them, gets
// every file compared and every section sent. A table goes under a header that lists as many zero sizes
// as the file sent before it has fields (A3h: one; 11h, the last sent to a 370 or 390: three).
TEST(AllFilesSend, WhatEachModelLeavesAlone) {
    struct Case {
        int regtype;
        bool everythingSent;
        QByteArray tableSizes;
    };
    const Case cases[] = {{370, false, "000000"},
                          {390, false, "000000"},
                          {371, true, "00"},
                          {391, true, "00"},
                          {107, true, "00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regtype);
        DirectoryHandler handler;
        Dumped dumped;
        SendRig rig(runstate::commsSerial, c.regtype);
        giveTheSameFiles(rig, dumped.source);
        const sim::SimRegister before = rig.reg();
        writeDump(rig, dumpOf(dumped.source, "000007", {0xC1, 0xD4}));
        ASSERT_TRUE(sending::blow_Tavik_register(rig.ct()));
        const QList<QByteArray>& settings = (c.everythingSent ? dumped.source : before).files[0x0F].records;
        EXPECT_EQ(rig.reg().files[0x0F].records, settings);
        const QList<QByteArray>& texts = (c.everythingSent ? dumped.source : before).files[0xA3].records;
        EXPECT_EQ(rig.reg().files[0xA3].records, texts);
        EXPECT_EQ(rig.reg().ramAreas.contains(0xC1), c.everythingSent);
        EXPECT_EQ(rig.reg().ramAreas[0xD4], dumped.source.ramAreas[0xD4]);
        ASSERT_FALSE(rig.reg().sends.isEmpty());
        EXPECT_EQ(rig.reg().sends.last().headers,
                  QList<QByteArray>{"/HDR1/00D40000000000000000" + c.tableSizes});
    }
}

// The KV-5800 family compares table F7h but does not send it.
TEST(AllFilesSend, TheKv5800ComparesTableF7hButKeepsIt) {
    for (bool sameLayout : {true, false}) {
        SCOPED_TRACE(sameLayout);
        DirectoryHandler handler;
        sim::SimRegister source{"000007", 5800};
        source.addFile(0x01, 1, {10}, 3);
        source.addFile(0xF7, 0, {4}, 0);
        source.ramAreas[0xF7] = QByteArray::fromHex("01020304");
        SendRig rig(runstate::commsSerial, 5800);
        giveTheSameFiles(rig, source);
        if (!sameLayout) rig.reg().files[0xF7].fieldSizes = {5};
        writeDump(rig, dumpOf(source, "000007", {0xF7}));
        EXPECT_EQ(sending::blow_Tavik_register(rig.ct()), sameLayout);
        EXPECT_FALSE(rig.reg().ramAreas.contains(0xF7));
        EXPECT_EQ(rig.reg().sends.size(), sameLayout ? 1 : 0); // file 01h alone
    }
}

// A line of a table whose packet held no bytes is handed over as it is: the register gets the job, the
// header and a packet of none.
TEST(AllFilesSend, ATablePacketOfNoBytesGoesBackAsOne) {
    DirectoryHandler handler;
    SendRig rig(runstate::commsSerial, 370);
    rig.file(0x01, 1, {10}, 3);
    writeDump(rig, "[FDS]\r\n000007,370,1,1,3,1,10\r\n[Table D4]\r\n0,0,0,0,\r\n");
    ASSERT_TRUE(sending::blow_Tavik_register(rig.ct()));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].headers.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].packets.size(), 1);
    EXPECT_TRUE(rig.reg().sends[0].ended);
    EXPECT_TRUE(rig.reg().ramAreas[0xD4].isEmpty());
}
