/*
 * Tests what the table senders share around a transfer: the checks before it, the packets, the
 * progress and the way it ends. A test fills a table and the directory, calls one sender and looks
 * at what the simulated register received. Rows and directory entries are checked before the first
 * byte goes out, so a refusal leaves the wire silent; a failure during the transfer leaves the
 * records already taken and no end of transmission. The transfer state lives in ct.send, and an
 * open transfer has to be closed or abandoned before the next one.
 */
#include "link/SendSession.h"
#include "linkutil/TlMiscFds.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// Function texts of a 370: file A4h, one 102-byte record a packet.
void functionTexts(SendRig& rig, int rows, int regtype = 370) {
    // RegType is stored in each row, so a test can mix in rows that belong to another model.
    for (int i = 1; i <= rows; ++i)
        rig.insert("FuncText",
                   {{"FuncNo", i}, {"FuncText", QString("TEXT %1").arg(i)}, {"RegType", regtype}});
}

} // namespace

TEST(SenderFrame, OutcomesBeforeAndDuringTheTransfer) {
    struct Case {
        const char* name;
        bool directoryEntry;
        int rows;
        int rowType;
        int refusePacket;
        bool result;
        int reason;     // lastLinkError after the call (untouched where nothing set it)
        bool wireQuiet; // nothing at all went to the register, not even the address burst
        int packetsTaken;
    };
    // refusePacket counts from 0, and -1 refuses none: with 1 the first packet is taken and the
    // second refused, so one record is stored. A reason of -999 means that lastLinkError is not
    // compared.
    const Case cases[] = {
        {"empty table", true, 0, 370, -1, true, untouched, true, 0},
        {"no directory entry", false, 3, 370, -1, false, 26, true, 0},
        {"rows of another type", true, 3, 390, -1, false, untouched, true, 0},
        {"failure at the third record", true, 5, 370, 1, false, -999, false, 1},
        {"all accepted", true, 5, 370, -1, true, -999, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, 370);
        // File 17 is listed in every case, so reason 26 in the second one can come only from the
        // missing entry for A4h.
        rig.fdsRow(0x11, 7, {36, 12});
        if (c.directoryEntry) rig.file(0xA4, 2, {100});
        functionTexts(rig, c.rows, c.rowType);
        rig.reg().refuseDataPacket = c.refusePacket;
        runstate::lastLinkError = untouched;
        EXPECT_EQ(sending::SendFuncTextTable(rig.ct()), c.result);
        if (c.reason != -999) {
            EXPECT_EQ(runstate::lastLinkError, c.reason);
        }
        EXPECT_EQ(rig.reg().received.isEmpty(), c.wireQuiet);
        if (!c.wireQuiet) {
            ASSERT_EQ(rig.reg().sends.size(), 1);
            EXPECT_EQ(rig.reg().sends[0].packets.size(), c.packetsTaken);
            EXPECT_EQ(rig.reg().sends[0].ended, c.result); // no end of transmission after a failure
            EXPECT_EQ(rig.reg().files[0xA4].records.size(), c.packetsTaken);
        }
        // Whatever the outcome, no transfer may stay marked as open, or the next sender would find
        // it in its way.
        EXPECT_EQ(rig.ct().send.fileInProgress, 0);
    }
}

TEST(SenderFrame, EveryRowsTypeIsChecked) {
    SendRig rig(runstate::commsSerial, 370);
    rig.file(0xA4, 2, {100});
    functionTexts(rig, 2);
    // The odd row comes last, after two valid ones, so a check of the first row alone, or one made
    // while sending, would let records out.
    rig.insert("FuncText", {{"FuncNo", 3}, {"FuncText", "LATE"}, {"RegType", 391}});
    expectQuietRefusal(rig, sending::SendFuncTextTable);
}

TEST(SenderFrame, ProgressCountsTheRecordsHandedOver) {
    SendRig rig(runstate::commsMws, 370);
    rig.file(0xA4, 2, {20});
    functionTexts(rig, 5);
    ASSERT_TRUE(sending::SendFuncTextTable(rig.ct()));
    runstate::ProgressForm& form = runstate::ProgressForm::instance();
    EXPECT_EQ(form.caption(), "Send to ECR " + rig.regno());
    EXPECT_EQ(form.currentCmd(), "Sending Function Texts");
    EXPECT_EQ(form.info(), "Record 5 of 5 records");
    EXPECT_EQ(form.bar().value(), 5);
}

// Where a case has several rows, the bad one follows a good one, so silence on the wire shows that
// the whole table is checked before the transfer begins.
TEST(SenderFrame, ValuesTheRegisterCannotTakeSendNothing) {
    struct Case {
        const char* name;
        int regtype;
        std::function<void(SendRig&)> setUp;
        // std::function lets the table hold plain senders next to lambdas that fill in an extra
        // argument.
        std::function<bool(runstate::comms_t&)> send;
        int reason;
    };
    // Three levels of six hex digits. The lambdas below capture this map by reference, which works
    // because they run while it is still in scope.
    const QVariantMap goodKey{
        {"KeyNumber", 1}, {"CodeLevel1", "000123"}, {"CodeLevel2", "FE0001"}, {"CodeLevel3", "FF0000"}};
    const Case cases[] = {
        {"a direct-key level missing", 370,
         [&](SendRig& r) {
             r.insert("DirectKey", goodKey);
             r.insert("DirectKey", {{"KeyNumber", 2}, {"CodeLevel1", "000124"}, {"CodeLevel3", "FF0000"}});
         },
         sending::SendDirectKeyTable, 60},
        {"a direct-key level of the wrong width", 120,
         [&](SendRig& r) {
             QVariantMap key = goodKey;
             key["CodeLevel2"] = "00012";
             r.insert("DirectKey", key);
         },
         sending::SendDirectKeyTable, 60},
        {"an SRV value of three digits", 370,
         [](SendRig& r) {
             r.insert("SRVparameter", {{"SRVjob", 901}, {"SRVvalue", "0102"}});
             r.insert("SRVparameter", {{"SRVjob", 902}, {"SRVvalue", "102"}});
         },
         sending::SendSRVparmTable, 60},
        {"an SRV value in lower case", 370,
         [](SendRig& r) {
             r.insert("SRVparameter", {{"SRVjob", 901}, {"SRVvalue", "0a0b"}});
         },
         sending::SendSRVparmTable, 60},
        {"a free key that is no number", 370,
         [](SendRig& r) {
             r.insert("FreeKey", {{"KeyNumber", 1}, {"KeyValue", 5}});
             r.insert("FreeKey", {{"KeyNumber", 2}, {"KeyValue", "x"}});
         },
         sending::SendFreeKeyTable, 29},
        {"a free key without a value on a 130", 130,
         [](SendRig& r) {
             r.insert("FreeKey", {{"KeyNumber", 1}});
         },
         sending::SendFreeKeyTable, 29},
        {"a free key wider than 16 bits", 370,
         [](SendRig& r) {
             r.insert("FreeKey", {{"KeyNumber", 1}, {"KeyValue", 70000}});
         },
         sending::SendFreeKeyTable, 29},
        {"a RAM message of odd length", 370,
         [](SendRig& r) {
             r.insert("allram", {{"RecordNumber", 0}, {"data", "0000100100"}});
             r.insert("allram", {{"RecordNumber", 1}, {"data", "000010010"}});
         },
         [](runstate::comms_t& ct) { return sending::SendAllRamData(ct, false); }, 60},
        {"a condiment table number of three digits", 890,
         [](SendRig& r) {
             r.file(0x14, 1, {4, 0, 0, 0}); // one slot
             r.insert("CondimentTables", {{"CondoTable", 120}, {"CondoPluSeq", 1}, {"CondoPluNum", "1"}});
         },
         sending::TLSendCondimentFile, 60},
        {"an auto-key step over 16 bits", 240,
         [](SendRig& r) {
             r.insert("tblAutoKey", {{"KeyNumber", 1}, {"SKSN3", 65536}});
         },
         sending::SendAutoKeys, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        // A file 17 entry with a 3-byte key makes a code six digits wide; without it the code
        // senders would stop with reason 26 before they looked at the values.
        rig.fdsRow(0x11, 3, {36});
        c.setUp(rig);
        EXPECT_FALSE(c.send(rig.ct()));
        EXPECT_EQ(runstate::lastLinkError, c.reason);
        EXPECT_TRUE(rig.reg().received.isEmpty());
    }
}

TEST(SenderFrame, WithoutThePluFileACodeWidthIsUnknown) {
    struct Case {
        const char* name;
        int regtype;
        int file;
        QList<int> sizes;
        std::function<bool(runstate::comms_t&)> send;
    };
    // Each sender's own file is in the directory, so reason 26 must come from file 17.
    const Case cases[] = {
        {"direct keys of file B3h", 890, 0xB3, {35}, sending::SendDirectKeyTable},
        {"condiment tables", 890, 0x14, {36, 0, 0, 10}, sending::TLSendCondimentFile},
        {"PLU menus", 890, 0xAB, {70, 0, 0, 10}, sending::TLSendPluMenuFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two ways of not knowing the width: no entry for file 17 at all, or an entry whose key
        // size is 0. Both must be refused alike.
        for (bool labelZero : {false, true}) {
            SendRig rig(runstate::commsSerial, c.regtype);
            rig.file(c.file, 1, c.sizes);
            if (labelZero) rig.fdsRow(0x11, 0, {36});
            EXPECT_FALSE(c.send(rig.ct()));
            EXPECT_EQ(runstate::lastLinkError, 26);
            EXPECT_TRUE(rig.reg().received.isEmpty());
        }
    }
}

TEST(SenderFrame, AnAbandonedTransferSendsNothingLater) {
    SendRig rig(runstate::commsSerial, 370);
    rig.file(0xA4, 2, {20});
    functionTexts(rig, 1);
    // A transfer left open with a record in its buffer and nothing sent yet.
    runstate::dataSize_t sizes;
    sizes.sizes[0] = 3;
    // The record is a 1-byte key, 01, and one field of 3 bytes, AABBCC, which matches the size set
    // above.
    ASSERT_EQ(sendFDSRecord(rig.ct(), 0, 0x31, 9, 1, sizes, "01AABBCC", 0, 1), 1);
    abandonFDS(rig.ct());
    EXPECT_EQ(rig.ct().send.fileInProgress, 0);
    ASSERT_TRUE(sending::SendFuncTextTable(rig.ct()));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    // One header, and it is for A4h: the abandoned transfer never announced its own file to the
    // register.
    EXPECT_EQ(rig.reg().sends[0].headers.size(), 1);
    EXPECT_TRUE(rig.reg().sends[0].headers[0].startsWith("/HDR1/A4"));
    // Looks through everything received, since a leftover buffer could also have gone out inside
    // the next transfer's packets.
    EXPECT_FALSE(rig.reg().received.contains("AABBCC"));
}

// A raw job's header lists as many zero field sizes as the cached entry has fields: file 17's when the
// register has one, else the entry that the last look-up left cached.
TEST(SenderFrame, ARawHeaderListsTheFieldsOfTheCachedEntry) {
    struct Case {
        const char* name;
        bool pluFile;
        QByteArray sizes;
    };
    // Each field adds the two digits 00 to the header, so two fields give 0000 and three give
    // 000000.
    const Case cases[] = {
        {"file 17 of two fields", true, "0000"},
        {"no file 17, file A4h of three fields looked up before", false, "000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, 370);
        rig.file(0xA4, 2, {10, 20, 30});
        if (c.pluFile) rig.fdsRow(0x11, 7, {36, 12});
        // This look-up has to come right before the send: it leaves the three-field entry cached.
        // In the first case the sender's own look-up of file 17 replaces it, in the second it
        // stays.
        ASSERT_TRUE(linkutil::GetFDSEntry(rig.ct(), 0xA4));
        rig.insert("SRVparameter", {{"SRVjob", 901}, {"SRVvalue", "0102"}});
        ASSERT_TRUE(sending::SendSRVparmTable(rig.ct()));
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].headers, QList<QByteArray>{"/HDR1/00C10000000000000000" + c.sizes});
    }
}
