/*
 * Runs the department sender and the linked-EAN sender against a simulated register and compares
 * the records that arrive byte for byte. A test builds a SendRig for one register type, gives it
 * directory entries and database rows, calls the sender, then looks at the register's files and
 * sends, the global lastLinkError and the lists of what was left out. lastLinkError outlives a
 * call, so tests that read it directly set it to untouched first. Expected records are hex text:
 * the key, then the fields in directory order, where a field of size 0 adds nothing.
 */
#include "link/CommsResult.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// The department of the worked example: 7 SALAD at 12.50, status 51h, tax 3, tare 11h.
QVariantMap salad() {
    // On a 370 this row's field 1 reads 03 17 12 01 51 03 02 11: group, halo, KP1 with KP2, a byte
    // of 01, status, tax, commission number and tare. The tare byte 11h is scale entry 1 in bits 4
    // and 5 above tare number 1 in the low four bits.
    return {{"DeptNum", 7},
            {"Group", 3},
            {"Discount", 0},
            {"Halo", 17},
            {"KP1", 1},
            {"KP2", 2},
            {"PS2PrintOnReceipt", 1},
            {"PS21to7", 0},
            {"ProgramAmountEntry", 1},
            {"ProgramSICS", 1},
            {"ProgramPrintOnClerkReport", 1},
            {"ProgramTax", 3},
            {"CommissionNo", 2},
            {"TareTableTareNo", 1},
            {"TareTableScaleEntry", 1},
            {"Price", 12.50},
            {"DEPTDescription", "SALAD"}};
}

// The changes are laid over the salad row: a value already there is replaced, a column that
// salad() lacks, such as PointsX, is added, and an empty QVariant() makes the value Null instead
// of dropping the column. The number stays 7 unless changed, so a test with several departments
// has to change it to tell them apart.
void department(SendRig& rig, QVariantMap changes = {}) {
    QVariantMap row = salad();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        row.insert(it.key(), it.value());
    insertRow(rig.db(), "tblDepartments", row);
}

// The ASCII codes of the five letters in hex. They fill a 5-byte description field exactly; in a
// field of 12 bytes seven blanks follow, in one of 8 bytes three.
const QByteArray saladText = "53414C4144";

// The register's department file of 50 records, with these field sizes.
void departmentFile(SendRig& rig, const QList<int>& sizes) {
    // The two calls serve the two ends: addFile gives the simulated register a file to store
    // records in, fdsRow gives the sender the directory entry with field sizes and capacity. Both
    // take the same sizes so that the two ends agree on the layout.
    rig.reg().addFile(1, 1, sizes, 0);
    rig.fdsRow(1, 1, sizes, 50);
}

} // namespace

// The record must come out the same on every wire transport in the list. Its length follows from
// the sizes: 1 key byte plus 8 + 0 + 3 + 12 makes 24 bytes, with 12.50 as the six decimal digits
// 001250 and seven blanks after SALAD.
TEST(DeptSender, WorkedExampleByteForByte) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        departmentFile(rig, {8, 0, 3, 12});
        department(rig);
        ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));
        EXPECT_EQ(rig.reg().files[1].records, QList<QByteArray>{"07"
                                                                "0317120151030211"
                                                                "001250" +
                                                                saladText + blanks(7)});
        // An ASSERT, because the next check indexes sends[0] and must not run on an empty list.
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        EXPECT_EQ(runstate::ProgressForm::instance().info(), "Record 1 of 1 records [Dept: 7 - SALAD]");
    }
}

// Each row sends the salad department, with a few changes, to one register type. The families
// differ mainly in the order and length of field 1; the key before it and the price and
// description after it keep their places.
TEST(DeptSender, RecordsPerFamily) {
    struct Case {
        const char* name;
        int regtype;
        QList<int> sizes; // of file 1
        // Adds a directory entry for file 0Fh. With the gaming option set, the 370 rows show the
        // trailer with this entry and no trailer without it.
        bool tcpFile;
        QByteArray options;
        QVariantMap changes;
        QByteArray record;
        // The 107 and 160 rows expect 0 here, all the others 1.
        int sendType;
    };
    // A tax of 12 tells the encodings apart: binary gives 0C, decimal digits would give 12. In the
    // 160's minus rows the last byte of field 1 is 1 for SICS plus 2 for the minus flag, so 03.
    // With file 15 the 370's field 1 has 11 bytes: the usual 8, then 02, then 150 points as 01 50.
    // The 371's has 10: the usual 8, a pad of 00 and promotion group 09.
    const Case cases[] = {
        {"107: tax as a binary byte, the status without SICS, its own halo, SICS beside the minus flag",
         107,
         {5, 0, 3, 8},
         false,
         "",
         {{"ProgramTax", 12}},
         "07"
         "0C00410801"
         "001250" +
             saladText + blanks(3),
         0},
        {"160: a minus department (Discount, group 3) has the flag bit 1",
         160,
         {5, 0, 3, 5},
         false,
         "",
         {{"Discount", -1}},
         "07"
         "0300410703"
         "001250" +
             saladText,
         0},
        {"160: group 10 without Discount is a minus department too",
         160,
         {5, 0, 3, 5},
         false,
         "",
         {{"Group", 10}},
         "07"
         "0300410703"
         "001250" +
             saladText,
         0},
        {"160: a minus department's price of -12.50 goes out as 00 12 50",
         160,
         {5, 0, 3, 5},
         false,
         "",
         {{"Group", 10}, {"Price", -12.5}},
         "07"
         "0300410703"
         "001250" +
             saladText,
         0},
        {"120: tax as a binary byte",
         120,
         {6, 0, 3, 5},
         false,
         "",
         {{"ProgramTax", 12}},
         "07"
         "0317510C0200"
         "001250" +
             saladText,
         1},
        {"370: a minus department goes out in group 10",
         370,
         {8, 0, 3, 5},
         false,
         "",
         {{"Discount", -1}},
         "07"
         "1017120151030211"
         "001250" +
             saladText,
         1},
        {"370: a minus department's price of -12.50 goes out as 00 12 50",
         370,
         {8, 0, 3, 5},
         false,
         "",
         {{"Discount", -1}, {"Price", -12.5}},
         "07"
         "1017120151030211"
         "001250" +
             saladText,
         1},
        {"350: printers right after the halo",
         350,
         {6, 0, 3, 5},
         false,
         "",
         {},
         "07"
         "031712510300"
         "001250" +
             saladText,
         1},
        {"890: key attribute 0 goes out as 0B",
         890,
         {9, 0, 3, 5},
         false,
         "",
         {},
         "07"
         "51110317020312010B"
         "001250" +
             saladText,
         1},
        {"5800: zero-byte pads, the description again in field 20",
         5800,
         {9, 0, 3, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6},
         false,
         "",
         {{"KeyAttribute", 4}},
         "07"
         "511103170203120104"
         "001250" +
             saladText + z(3) + saladText + z(1),
         1},
        {"370 with file 15, option 23 = 2: flags and PointsX",
         370,
         {11, 0, 3, 5},
         true,
         "gamingconfiguration = 2\r\n",
         {{"GamingAllowRedeem", -1}, {"PointsX", 150}},
         "07"
         "0317120151030211"
         "02"
         "0150"
         "001250" +
             saladText,
         1},
        {"370 without file 15: no trailer",
         370,
         {8, 0, 3, 5},
         false,
         "gamingconfiguration = 2\r\n",
         {{"PointsX", 150}},
         "07"
         "0317120151030211"
         "001250" +
             saladText,
         1},
        {"371: padded, then the promotion group",
         371,
         {10, 0, 3, 5},
         false,
         "",
         {{"PromoGroup", 9}},
         "07"
         "0317120151030211"
         "00"
         "09"
         "001250" +
             saladText,
         1},
        {"371 with file 15 and gaming: the promotion group alone still ends the field",
         371,
         {10, 0, 3, 5},
         true,
         "gamingconfiguration = 2\r\n",
         {{"PromoGroup", 9}, {"PointsX", 150}},
         "07"
         "0317120151030211"
         "00"
         "09"
         "001250" +
             saladText,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built before the rig and destroyed after it, so one row's options cover the rig's whole
        // life and end before the next row starts.
        ScopedOptions options(c.options);
        SendRig rig(runstate::commsMws, c.regtype);
        departmentFile(rig, c.sizes);
        if (c.tcpFile) rig.fdsRow(0x0F, 1, {30}, 14);
        department(rig, c.changes);
        ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));
        EXPECT_EQ(rig.reg().files[1].records, QList<QByteArray>{c.record});
        EXPECT_EQ(rig.reg().sends[0].sendType, c.sendType);
    }
}

// The stored halo is a code of the other models (the editor gives a new department 17), and every
// register shares the departments: the 107 and 160 get their own halo whatever the row holds.
TEST(DeptSender, The107And160SendTheirOwnHaloWhateverIsStored) {
    struct Case {
        int regtype;
        // A QVariant, since an int could not express the Null case.
        QVariant stored;
        QByteArray fieldOne;
    };
    // Field 1 reads tax 03, 00, status 41, halo, SICS 01, so just the fourth byte tells the models
    // apart: 08 on the 107 and 07 on the 160, the same for a stored 17, 0 or Null.
    const Case cases[] = {
        {107, 17, "0300410801"}, {107, 0, "0300410801"}, {107, QVariant(), "0300410801"},
        {160, 17, "0300410701"}, {160, 0, "0300410701"}, {160, QVariant(), "0300410701"},
    };
    for (const Case& c : cases) {
        // A Null variant converts to an empty string, so the trace spells it out to keep that case
        // recognisable.
        SCOPED_TRACE(QString("%1, halo %2")
                         .arg(c.regtype)
                         .arg(c.stored.isNull() ? "Null" : c.stored.toString())
                         .toStdString());
        SendRig rig(runstate::commsSerial, c.regtype);
        departmentFile(rig, {5, 0, 3, 5});
        department(rig, {{"Halo", c.stored}});
        ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));
        EXPECT_EQ(rig.reg().files[1].records, QList<QByteArray>{"07" + c.fieldOne + "001250" + saladText});
    }
}

// The department list is one for the whole database and the editor offers SIF to every department;
// the 107 and 160 know only SICS and normal ones, so a SIF department (and a stored 3) goes out there as
// a normal one, with the others of the same send.
TEST(DeptSender, The107And160TakeEveryDepartmentTypeSifAsNormal) {
    struct Type {
        int stored;
        QByteArray lastByte; // of field 1: the SICS flag in bit 0
    };
    // The values 2 and 3 guard against copying bits straight into the byte: an unmasked 2 would
    // set the minus flag, and the low bit of 3 would mark the department as SICS. Both must give
    // 00.
    const Type types[] = {{0, "00"}, {1, "01"}, {2, "00"}, {3, "00"}};
    for (const auto& [regtype, halo] : {std::pair{107, "08"}, std::pair{160, "07"}}) {
        SCOPED_TRACE(regtype);
        SendRig rig(runstate::commsSerial, regtype);
        departmentFile(rig, {5, 0, 3, 5});
        QList<QByteArray> expected;
        for (const Type& t : types) {
            // Numbers 10 to 13 have two digits, so their decimal text is already the hex text of
            // the one-byte key; a number below 10 would need a leading zero.
            const int number = 10 + t.stored;
            department(rig, {{"DeptNum", number}, {"ProgramSICS", t.stored}});
            expected << QByteArray::number(number) + "030041" + halo + t.lastByte + "001250" + saladText;
        }
        // A marker value: finding it unchanged after the call shows that no department was given a
        // reason, which the true result alone would not prove.
        runstate::lastLinkError = untouched;
        ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));
        EXPECT_EQ(runstate::lastLinkError, untouched);
        EXPECT_TRUE(sending::lastLeftOut().isEmpty());
        EXPECT_EQ(rig.reg().files[1].records, expected);
    }
}

// A department that is not a minus department may have no price (an open price): it goes out as
// 0.00; only a price below 0 is left out for its sign.
TEST(DeptSender, AnOpenPriceIsSentANegativeOneIsNot) {
    SendRig rig(runstate::commsSerial, 370);
    departmentFile(rig, {8, 0, 3, 5});
    department(rig, {{"Price", 0}});
    department(rig, {{"DeptNum", 8}, {"Price", QVariant()}});
    // One cent below zero, the nearest negative price with two decimals, which tests the sign
    // check right at its edge.
    department(rig, {{"DeptNum", 9}, {"Price", -0.01}});
    runstate::lastLinkError = untouched;
    // A single department left out makes the whole call return false, even though the other two
    // have reached the register.
    EXPECT_FALSE(sending::sendDEPTFile(rig.ct(), false));
    const QByteArray fieldOne = "0317120151030211";
    // The outer parentheses keep the preprocessor from splitting the list at its commas into extra
    // macro arguments; braces do not protect them.
    EXPECT_EQ(rig.reg().files[1].records, (QList<QByteArray>{"07" + fieldOne + "000000" + saladText,
                                                             "08" + fieldOne + "000000" + saladText}));
    EXPECT_EQ(sending::lastLeftOut(), QStringList{"Dept 9"});
    EXPECT_EQ(runstate::lastLinkError, errNegativePrice);
}

// These cases must end before anything is sent. An empty table counts as success even on the 361,
// which has no department record, so emptiness decides before the model does.
TEST(DeptSender, RefusedBeforeAnythingGoesOut) {
    struct Case {
        const char* name;
        int regtype;
        int records; // of file 1; 0: no entry
        int rows;
        QVariantMap changes;
        bool result;
        // The lastLinkError expected afterwards; untouched where the refusal sets no reason of its
        // own.
        int reason;
    };
    // The values of reason 62 are each too wide: 105 needs three digits where the key byte holds
    // two, 12345.67 needs seven where the price holds six, and a tare number of 16 is 10h, the
    // very bit that a scale entry of 1 sets.
    const Case cases[] = {
        {"empty table", 370, 50, 0, {}, true, untouched},
        {"no department file", 370, 0, 1, {}, false, 26},
        {"more rows than the file holds", 370, 2, 3, {}, false, untouched},
        {"a model without a department record", 361, 50, 1, {}, false, untouched},
        {"... and an empty table", 361, 50, 0, {}, true, untouched},
        {"department 105 in a one-byte key", 370, 50, 1, {{"DeptNum", 105}}, false, 62},
        {"a price of -12.50 outside a minus department", 370, 50, 1, {{"Price", -12.5}}, false, 64},
        {"a price of 12345.67", 370, 50, 1, {{"Price", 12345.67}}, false, 62},
        {"a Null department number", 370, 50, 1, {{"DeptNum", QVariant()}}, false, 60},
        {"an amount entry of 4, the receipt type's bit", 370, 50, 1, {{"ProgramAmountEntry", 4}}, false, 62},
        {"a tare number of 16, the scale entry's bits", 370, 50, 1, {{"TareTableTareNo", 16}}, false, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        // Just the directory entry is made, without a file in the register, because no record may
        // arrive there.
        if (c.records > 0) rig.fdsRow(1, 1, {8, 0, 3, 5}, c.records);
        for (int i = 1; i <= c.rows; ++i) {
            QVariantMap changes = c.changes;
            // contains() is also true for a DeptNum that is present but Null, so that case keeps
            // its Null. Later rows are renumbered by the next line: three rows become departments
            // 1, 12 and 13.
            if (!changes.contains("DeptNum")) changes.insert("DeptNum", i);
            if (i > 1) changes.insert("DeptNum", 10 + i);
            department(rig, changes);
        }
        expectNothingSent(
            rig, [](runstate::comms_t& ct) { return sending::sendDEPTFile(ct, false); }, c.result, c.reason);
    }
}

// A negative value in a field of bits would borrow from the fields above it (-1 in the scale entry's
// two bits beside a 6to7 of 1 would send 6to7 0 and a scale entry of 3): that department is left out.
TEST(DeptSender, ANegativeValueInAFieldOfBitsIsNeverSpiltIntoTheFieldsAboveIt) {
    // Worked through with tare number 1: 6to7 adds 64, a scale entry of -1 takes away 16, and 64 -
    // 16 + 1 is 49, or 31h. That byte reads as 6to7 0, scale entry 3, tare number 1.
    SendRig rig(runstate::commsSerial, 370);
    departmentFile(rig, {8, 0, 3, 12});
    department(rig, {{"DeptNum", 1}, {"TareTableScaleEntry", -1}, {"TareTable6to7", 1}});
    // The counterpart with a scale entry of 0 must pass, which shows that 6to7 itself is not what
    // gets department 1 refused.
    department(rig, {{"DeptNum", 2}, {"TareTableScaleEntry", 0}, {"TareTable6to7", 1}});
    runstate::lastLinkError = untouched;
    EXPECT_FALSE(sending::sendDEPTFile(rig.ct(), false));
    EXPECT_EQ(runstate::lastLinkError, errValueDoesNotFit);
    EXPECT_EQ(sending::lastLeftOut(), QStringList{"Dept 1"});
    ASSERT_EQ(rig.reg().files[1].records.size(), 1);
    EXPECT_TRUE(rig.reg().files[1].records[0].startsWith("02"));
}

// A value that does not fit its field is never sent cut: that department is left out, the others go.
TEST(DeptSender, ADepartmentThatDoesNotFitIsLeftOutAndTheRestAreSent) {
    SendRig rig(runstate::commsSerial, 370);
    departmentFile(rig, {8, 0, 3, 12});
    department(rig);
    department(rig, {{"DeptNum", 105}});                    // a one-byte key holds 2 digits
    department(rig, {{"DeptNum", 8}, {"Price", 12345.67}}); // the price field holds 6 digits
    department(rig, {{"DeptNum", 9}, {"Price", -1}});       // no sign in the price field, no minus flag
    department(rig, {{"DeptNum", 10}, {"Price", -1}, {"Discount", -1}}); // the minus flag is the sign
    runstate::lastLinkError = untouched;
    EXPECT_FALSE(sending::sendDEPTFile(rig.ct(), false));
    // Dept 9 is refused last, and for its sign, yet the reason left standing is that of Dept 105,
    // the first one left out.
    EXPECT_EQ(runstate::lastLinkError, errValueDoesNotFit);
    EXPECT_EQ(sending::lastLeftOut(), (QStringList{"Dept 105", "Dept 8", "Dept 9"}));
    using Reasons = QList<QPair<int16_t, QStringList>>;
    // The same three names grouped by reason, so the negative price that lastLinkError does not
    // show can still be reported.
    EXPECT_EQ(sending::lastLeftOutByReason(),
              (Reasons{{errValueDoesNotFit, {"Dept 105", "Dept 8"}}, {errNegativePrice, {"Dept 9"}}}));
    ASSERT_EQ(rig.reg().files[1].records.size(), 2);
    EXPECT_TRUE(rig.reg().files[1].records[0].startsWith("07"));
    // The first 10 is the key, the second the group: on a 370 the minus department goes out in
    // group 10 instead of its stored 3.
    EXPECT_TRUE(rig.reg().files[1].records[1].startsWith("10"
                                                         "10"));
    // Departments left out do not break off the transfer; it is still closed with an end of
    // transmission.
    EXPECT_TRUE(rig.reg().sends[0].ended);
}

// The capacity check lets a table through that fills the department file exactly.
TEST(DeptSender, ATableOfExactlyTheFilesRecordsIsSentWhole) {
    SendRig rig(runstate::commsSerial, 370);
    const QList<int> sizes{8, 0, 3, 12};
    rig.reg().addFile(1, 1, sizes, 0);
    // Three rows against three records is the limit that must pass; three rows against two records
    // are refused in RefusedBeforeAnythingGoesOut.
    rig.fdsRow(1, 1, sizes, 3);
    for (int d = 1; d <= 3; ++d)
        department(rig, {{"DeptNum", d}});
    ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));
    EXPECT_EQ(rig.reg().files[1].records.size(), 3);
    EXPECT_EQ(runstate::ProgressForm::instance().info(), "Record 3 of 3 records [Dept: 3 - SALAD]");
}

// A record the directory gives another shape (a price field of 4 bytes) is refused before the
// register is contacted, and said so.
TEST(DeptSender, ARecordThatDoesNotFitTheFileIsNotSent) {
    SendRig rig(runstate::commsSerial, 370);
    // The 370's record has 1 + 8 + 3 + 12 = 24 bytes, while this entry describes 25, so every byte
    // after the price would land one place off.
    rig.fdsRow(1, 1, {8, 0, 4, 12}, 50);
    department(rig);
    expectNothingSent(
        rig, [](runstate::comms_t& ct) { return sending::sendDEPTFile(ct, false); }, false, errRecordRefused);
    EXPECT_EQ(GetErrorReason({}, false), "Not sent: record does not fit ECR file");
}

TEST(LinkedEanSender, ThirteenDigitEanLinkedToPlu123) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 890);
        // A key of 7 bytes and one field of 7 bytes hold 14 digits each, so the 13-digit EAN gets
        // one leading zero and PLU 000123 gets eight more.
        rig.file(0x0D, 7, {7});
        insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "5012345678900"}, {"PluNum", "000456"}});
        insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "4006381333931"}, {"PluNum", "000123"}});
        ASSERT_TRUE(sending::sendLinkedEanFile(rig.ct(), false, false));
        // In PluNum order, not the order entered.
        EXPECT_EQ(rig.reg().files[0x0D].records, (QList<QByteArray>{"04006381333931"
                                                                    "00000000000123",
                                                                    "05012345678900"
                                                                    "00000000000456"}));
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        // The text names the last link sent and shows its PLU without the leading zeros.
        EXPECT_EQ(runstate::ProgressForm::instance().info(),
                  "Record 2 of 2 records [EAN: 5012345678900 --> 456]");
    }
}

// Every case expects false, the empty table included; that differs from the department sender,
// which returns true when there is nothing to send.
TEST(LinkedEanSender, WhatIsNotSent) {
    struct Case {
        const char* name;
        int regtype;
        QString ean;
        int reason;
    };
    const Case cases[] = {
        {"371 has no link file", 371, "4006381333931", 30},
        {"an empty table", 370, "", untouched},
        {"only an EAN longer than the key", 370, "123456789012345", 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        // The entry is there for the 371 as well, so its reason 30 comes from the model and not
        // from a missing file.
        rig.fdsRow(0xB2, 7, {7});
        if (!c.ean.isEmpty())
            insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", c.ean}, {"PluNum", "000123"}});
        expectNothingSent(
            rig, [](runstate::comms_t& ct) { return sending::sendLinkedEanFile(ct, false, false); }, false,
            c.reason);
    }
}

// A link whose EAN or PLU its field cannot hold is never sent cut (the register would link another
// code): it is left out by name, the others go, and the progress still counts it.
TEST(LinkedEanSender, ALinkThatDoesNotFitIsLeftOutAndTheRestAreSent) {
    struct Case {
        const char* name;
        QString ean, plu;
    };
    // Each row oversteps one of the two 14-digit limits by a single digit and keeps the other
    // value valid, so both checks are tested on their own.
    const Case cases[] = {
        {"an EAN of fifteen digits in a key of fourteen", "123456789012345", "000124"},
        {"a PLU of fifteen digits in a field of fourteen", "4006381333948", "100000000000124"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, 370);
        rig.file(0xB2, 7, {7});
        insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "4006381333931"}, {"PluNum", "000123"}});
        insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", c.ean}, {"PluNum", c.plu}});
        insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "5012345678900"}, {"PluNum", "000456"}});
        runstate::lastLinkError = untouched;
        EXPECT_FALSE(sending::sendLinkedEanFile(rig.ct(), false, false));
        EXPECT_EQ(runstate::lastLinkError, errValueDoesNotFit);
        // The link is named by its full EAN in both cases, even where the PLU is the value that
        // does not fit.
        EXPECT_EQ(sending::lastLeftOut(), QStringList{"EAN " + c.ean});
        EXPECT_EQ(rig.reg().files[0xB2].records, (QList<QByteArray>{"04006381333931"
                                                                    "00000000000123",
                                                                    "05012345678900"
                                                                    "00000000000456"}));
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_TRUE(rig.reg().sends[0].ended);
        // Only the start of the text is compared, because the last link in PLU order differs: in
        // the first case it is the one to 000456, in the second the refused PLU of fifteen digits
        // sorts last.
        EXPECT_TRUE(runstate::ProgressForm::instance().info().startsWith("Record 3 of 3 records [EAN: "));
        EXPECT_EQ(runstate::ProgressForm::instance().bar().value(), 3);
    }
}
