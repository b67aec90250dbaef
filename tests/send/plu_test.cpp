/*
 * Runs the PLU send against a simulated register and checks three places after it: the records the
 * register then holds, the Modified flags left in tblPluRetail, and the outcome in lastLinkError
 * and lastLeftOut. A test sets up the register's files first, then inserts products, then calls
 * sendPLUFile, whose second argument restricts the send to modified products and whose third keeps
 * the flags. lastLinkError and bStopComms are globals shared by all tests, so tests that look at
 * the error preset it to untouched, and the one that sets the stop flag puts it back.
 */
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace comms;

namespace {

// A product of the worked example under `code` (COFFEE at 2.50 in department 7), modified.
void product(SendRig& rig, const QString& code, QVariantMap changes = {}) {
    // The three inserts go from general to particular. The changes come last, so a test can
    // replace even Code, Modified or Delete, as the test with nothing to send does.
    QVariantMap row = coffeeProduct();
    row.insert(QVariantMap{{"Code", code}, {"Modified", -1}, {"Delete", 0}});
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    insertRow(rig.db(), "tblPluRetail", row);
}

int modifiedCount(SendRig& rig) {
    // Counts any nonzero flag, so it does not depend on true being stored as -1.
    return rig.work.count("tblPluRetail", "Modified <> 0");
}

// Hex digits of everything after the key: field 1 in 10 bytes, the price 2.50 as 000250 in 3, and
// the name in 12, with the six letters of COFFEE filled up with zero bytes. That makes 25 bytes or
// 50 digits, matching the sizes 10, 0, 3 and 12 in pluFile370, so the two have to change together.
const QByteArray coffeeFields = "07011201810302110400"
                                "000250"
                                "434F46464545000000000000";

// A 370 with a PLU file of label size 3 and the worked example's sizes.
void pluFile370(SendRig& rig) {
    rig.file(0x11, 3, {10, 0, 3, 12});
}

} // namespace

TEST(PluSender, WorkedExampleByteForByte) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        pluFile370(rig);
        product(rig, "123");
        ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));
        // Comparing the whole list also proves that no second record was stored. The key is three
        // bytes, so code 123 goes out as the six digits 000123.
        EXPECT_EQ(rig.reg().files[0x11].records, QList<QByteArray>{"000123" + coffeeFields});
        // An ASSERT, because the lines below index sends[0] and must not run on an empty list.
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        EXPECT_TRUE(rig.reg().sends[0].ended);
        EXPECT_EQ(modifiedCount(rig), 0);
    }
}

TEST(PluSender, LongCodesGoToTheEanFileInASecondTransfer) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        pluFile370(rig);
        // Keys in this file have seven bytes, so the 13-digit code gets one leading zero to make
        // 14 digits. Field 1 is one byte shorter than in the PLU file.
        rig.file(0x31, 7, {9, 0, 3, 12});
        product(rig, "4006381333931", {{"MixMatchTableNo", 12}, {"ProgramNonAccessedRecord", 1}});
        product(rig, " 000123 "); // blanks around: still a PLU of six characters
        ASSERT_TRUE(sending::sendPLUFile(rig.ct(), true, false));
        const QList<sim::SimSend>& sends = rig.reg().sends;
        ASSERT_EQ(sends.size(), 2);
        // One header in each send shows that the two files travel as separate transfers, each with
        // its own end.
        for (const sim::SimSend& s : sends) {
            EXPECT_EQ(s.sendType, 0);
            EXPECT_EQ(s.headers.size(), 1);
            EXPECT_TRUE(s.ended);
        }
        EXPECT_EQ(rig.reg().files[0x11].records, QList<QByteArray>{"000123" + coffeeFields});
        // The first eight bytes of field 1 equal those of the PLU record. The ninth is 12, the
        // MixMatchTableNo set above, and there is no tenth because the field has nine bytes.
        EXPECT_EQ(rig.reg().files[0x31].records, QList<QByteArray>{"04006381333931"
                                                                   "070112018103021112"
                                                                   "000250"
                                                                   "434F46464545000000000000"});
        EXPECT_EQ(modifiedCount(rig), 0);
    }
}

// Program3to4 and the price shift have two bits each: 3 fills them, a larger value (a database written
// elsewhere) would turn on the bits beside them, so that product is left out by name and stays modified.
TEST(PluSender, AProgramSettingTooBigForItsBitsIsLeftOutByName) {
    // Product 1 holds the largest values that fit. Products 2 and 3 each go over in one setting,
    // so both limits are tested separately.
    SendRig rig(runstate::commsSerial, 370);
    pluFile370(rig);
    product(rig, "1", {{"Program3to4", 3}, {"ProgramPriceShift", 3}});
    product(rig, "2", {{"Program3to4", 4}});
    // Price shift sits in bits 5 and 6, so a 4 there would become 80h, the clerk report bit. With
    // that setting at 0, the bit could only come from the overflow.
    product(rig, "3", {{"ProgramPriceShift", 4}, {"ProgramPrintOnClerkReport", 0}}); // bit 7 free
    runstate::lastLinkError = untouched;
    // The result is false although product 1 was sent and acknowledged: one product left out is
    // enough to fail the call.
    EXPECT_FALSE(sending::sendPLUFile(rig.ct(), false, false));
    EXPECT_EQ(runstate::lastLinkError, errValueDoesNotFit);
    EXPECT_EQ(sending::lastLeftOut(), (QStringList{"PLU 2", "PLU 3"}));
    QByteArray fields = coffeeFields;
    // Offset 8 is the fifth byte, as each byte takes two digits. It was 81h; a 3 in bits 5 and 6
    // adds 60h and a 3 in bits 3 and 4 adds 18h, giving F9h.
    fields.replace(8, 2, "F9"); // print on clerk report, price shift 3, Program3to4 3, amount entry 1
    EXPECT_EQ(rig.reg().files[0x11].records, QList<QByteArray>{"000001" + fields});
    EXPECT_EQ(rig.work.count("tblPluRetail", "Modified <> 0"), 2);
}

TEST(PluSender, WhatEachModelPlaces) {
    // One model with the codes offered to it and the labels expected in the register. Each case
    // offers one code that can be placed and one that cannot.
    struct Case {
        const char* name;
        int regtype;
        // Only the 107 case takes its limit from this number. The 160 stops at 500 although its
        // file has 999 records, and the 240 accepts code 123 with a count of 10.
        int records; // of the PLU file
        QStringList codes;
        QStringList sent; // labels of the records the register holds
        int sendType;     // of an ALL send
    };
    const Case cases[] = {
        {"240: no EAN file, the 13-digit code stays", 240, 10, {"123", "4006381333931"}, {"000123"}, 1},
        {"160: 500 is sent, 501 is not", 160, 999, {"500", "501"}, {"000500"}, 0},
        {"107 with 300 records: 300 is sent, 301 is not", 107, 300, {"300", "301"}, {"000300"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        const QList<int> sizes{c.regtype == 107 || c.regtype == 160 ? 2 : 6, 0, 3, 12};
        // The simulated register and the file layout row in the database are set up separately
        // here, because the record count belongs to the layout row.
        rig.reg().addFile(0x11, 3, sizes, 0);
        rig.fdsRow(0x11, 3, sizes, c.records);
        rig.fdsRow(0x31, 7, {6, 0, 3, 12}); // the 240 sends no EANs, file or not
        for (const QString& code : c.codes)
            product(rig, code);
        // A code the model has no place for does not fail the call, unlike a value too big for its
        // field. Its remaining Modified flag is the trace checked below.
        ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));
        QStringList labels;
        for (const QByteArray& r : rig.reg().files[0x11].records)
            labels.append(QString::fromLatin1(r.left(6)));
        EXPECT_EQ(labels, c.sent);
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].sendType, c.sendType);
        EXPECT_EQ(modifiedCount(rig), 1); // the product not placed stays modified
    }
}

TEST(PluSender, ModifiedFlagsAfterEachKindOfRun) {
    // Enough products for two packets; a first run tells how many packets a transport takes for them.
    constexpr int products = 40;
    // Keyed by transport, because the same products may be split into a different number of
    // packets on each.
    QMap<int, int> packetsOf;
    for (int transport : wireTransports) {
        SendRig rig(transport, 370);
        pluFile370(rig);
        for (int i = 1; i <= products; ++i)
            product(rig, QString::number(i));
        ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));
        packetsOf[transport] = int(rig.reg().sends[0].packets.size());
        // With a single packet, the last one would also be the first, and the failure cases below
        // would not show that flags survive after part of the data was accepted.
        ASSERT_GE(packetsOf[transport], 2) << transportName(transport);
    }
    // The cases that refuse or drop a packet run on the serial transport, so its count applies.
    // Packets are numbered from 0, which makes packets - 1 the last. The extra product 999 is
    // skipped and does not change the count.
    const int packets = packetsOf[runstate::commsSerial];
    struct Case {
        const char* name;
        int transport;
        bool modifiedOnly, keepFlags;
        // -1 means that no packet is refused or dropped.
        int refuse, drop; // data packet refused / at which the line goes silent
        bool stop;
        // Tells whether the register acknowledged the transfer, not what sendPLUFile returns.
        bool result;
        // Includes the skipped product: 1 when the flags of the 40 sent ones were cleared, 41 when
        // none were.
        int modifiedAfter;
    };
    const Case cases[] = {
        {"acknowledged, flags cleared", runstate::commsSerial, true, false, -1, -1, false, true, 1},
        {"acknowledged over the socket", runstate::commsMws, false, false, -1, -1, false, true, 1},
        {"acknowledged, option 4 keeps them", runstate::commsSerial, true, true, -1, -1, false, true,
         products + 1},
        {"last packet refused", runstate::commsSerial, true, false, packets - 1, -1, false, false,
         products + 1},
        {"line dropped at the last packet", runstate::commsSerial, true, false, -1, packets - 1, false, false,
         products + 1},
        {"stopped", runstate::commsSerial, false, false, -1, -1, true, false, products + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(c.transport, 370);
        pluFile370(rig);
        for (int i = 1; i <= products; ++i)
            product(rig, QString::number(i));
        product(rig, "999", {{"DeptNum", 123}}); // skipped: its department would go out as 23
        rig.reg().refuseDataPacket = c.refuse;
        rig.reg().dropAtDataPacket = c.drop;
        runstate::bStopComms = c.stop;
        runstate::lastLinkError = untouched;
        // False in every case, as product 999 is left out even where the transfer itself succeeds.
        EXPECT_EQ(sending::sendPLUFile(rig.ct(), c.modifiedOnly, c.keepFlags), false);
        // Reset before the next case, since the flag is global and would stop the runs that
        // follow.
        runstate::bStopComms = false;
        // The left-out product is the reported reason only when the transfer went through. After a
        // refusal, a dropped line or a stop, lastLinkError must hold something else.
        EXPECT_EQ(runstate::lastLinkError == errValueDoesNotFit, c.result);
        // The list names the product whatever becomes of the transfer, including the stopped run.
        EXPECT_EQ(sending::lastLeftOut(), QStringList{"PLU 999"});
        EXPECT_EQ(modifiedCount(rig), c.modifiedAfter);
        EXPECT_EQ(rig.work.count("tblPluRetail", "Code = '999' AND Modified <> 0"), 1);
        if (c.result) {
            EXPECT_EQ(rig.reg().files[0x11].records.size(), products);
        }
        EXPECT_EQ(rig.ct().send.fileInProgress, 0);
    }
}

// The flags of a sent pass are cleared in statements of a few hundred rows: a pass of exactly one
// statement's rows and one of a row more leave no sent product modified and the skipped one modified.
TEST(PluSender, EveryFlagOfALongPassIsCleared) {
    for (int products : {500, 501}) {
        SCOPED_TRACE(products);
        SendRig rig(runstate::commsMws, 370);
        pluFile370(rig);
        for (int i = 1; i <= products; ++i) {
            product(rig, QString::number(i));
            // Inserted after product 250 in both passes, since 501 / 2 is also 250. Clearing rows
            // by position instead of by what was sent would be likely to catch it.
            if (i == products / 2) product(rig, "99999", {{"DeptNum", 123}}); // skipped, between the sent
        }
        EXPECT_FALSE(sending::sendPLUFile(rig.ct(), false, false));
        EXPECT_EQ(rig.reg().files[0x11].records.size(), products);
        EXPECT_EQ(modifiedCount(rig), 1);
        EXPECT_EQ(rig.work.count("tblPluRetail", "Code = '99999' AND Modified <> 0"), 1);
    }
}

TEST(PluSender, NothingToSendContactsNoOne) {
    SendRig rig(runstate::commsSerial, 370);
    pluFile370(rig);
    runstate::lastLinkError = untouched;
    // The table is still empty here. The second call finds rows but passes over both: 123 is not
    // modified, and 124 is modified but marked as deleted.
    EXPECT_TRUE(sending::sendPLUFile(rig.ct(), false, false));
    product(rig, "123", {{"Modified", 0}});
    product(rig, "124", {{"Delete", -1}});
    EXPECT_TRUE(sending::sendPLUFile(rig.ct(), true, false));
    EXPECT_EQ(runstate::lastLinkError, untouched);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}

TEST(PluSender, RefusalsBeforeAnythingGoesOut) {
    struct Case {
        const char* name;
        int regtype;
        QList<int> sizes; // of the PLU file; empty: no entry
        QVariantMap changes;
        // The value expected in lastLinkError; untouched marks refusals that set no reason.
        int reason;
    };
    const Case cases[] = {
        {"no PLU file", 370, {}, {}, 26},
        {"890 with a description field of 50 bytes", 890, {33, 0, 3, 50}, {}, 53},
        {"890 with 48 bytes and five prices", 890, {33, 0, 15, 48}, {}, untouched},
        {"a model without a product record", 361, {10, 0, 3, 12}, {}, untouched},
        {"891 with F4 41: a field 1 of 33 bytes has no room for the promotion group",
         891,
         {33, 0, 3, 41},
         {{"PromoGroup", 1}},
         errRecordRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        // No file is set up for the empty list, which makes the first case a register without a
        // PLU file.
        if (!c.sizes.isEmpty()) rig.file(0x11, 7, c.sizes);
        product(rig, "123", c.changes);
        expectNothingSent(
            rig, [](runstate::comms_t& ct) { return sending::sendPLUFile(ct, false, false); }, false,
            c.reason);
        // A refused send must leave the flag set, so that the product is still due next time.
        EXPECT_EQ(modifiedCount(rig), 1);
    }
}

TEST(PluSender, ProgressNamesTheProduct) {
    SendRig rig(runstate::commsMws, 370);
    pluFile370(rig);
    for (int i = 1; i <= 9; ++i)
        product(rig, QString::number(i));
    // Product 123 is both the last inserted and the highest number, so it is record 10. The form
    // should show its name without the blanks and its code padded to 14 digits.
    product(rig, "123", {{"Description1", "  COFFEE  "}});
    ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));
    runstate::ProgressForm& form = runstate::ProgressForm::instance();
    EXPECT_EQ(form.caption(), "Send to ECR " + rig.regno());
    EXPECT_EQ(form.currentCmd(), "Sending PLUs");
    EXPECT_EQ(form.info(), "Record 10 of 10 records [PLU: 00000000000123 - COFFEE]");
}
