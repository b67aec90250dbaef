/*
 * Sends free keys, direct keys and auto keys to a simulated register and compares what the
 * register ends up holding, byte by byte. A test fills the rig first (register type and transport,
 * directory rows or files, key rows) and sends last. The helpers at the top build the table rows
 * and the codes expected from them. The register type decides between a RAM area and a file, the
 * byte order and the number of levels sent. The last link error is global, so the tests that look
 * at it preset it before the send.
 */
#include "link/LinkFaults.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"
#include "sim/SimKeyboard.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

QByteArray bytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

// The first list entry becomes CodeLevel1. A level past the end of the list gets no column in the
// row at all, so a test that gives one level says nothing about the others.
void directKey(SendRig& rig, int key, const QStringList& levels) {
    QVariantMap row{{"KeyNumber", key}};
    for (int i = 0; i < levels.size(); ++i)
        row.insert(QString("CodeLevel%1").arg(i + 1), levels[i]);
    rig.insert("DirectKey", row);
}

// Steps 1 to 24 count up from firstCode and step 25 is FFFF: 0x0101 gives 0101 to 0118, then FFFF.
// Each layout is its own step number, so one sent at the wrong step shows up. autoKeyCodes repeats
// this rule and must change with it.
void autoKey(SendRig& rig, int key, int firstCode) {
    QVariantMap row{{"KeyNumber", key}};
    for (int step = 1; step <= 25; ++step) {
        row.insert(QString("SKSN%1").arg(step), step == 25 ? 0xFFFF : firstCode + step - 1);
        row.insert(QString("Layout%1").arg(step), step);
    }
    rig.insert("tblAutoKey", row);
}

// Gives the 50 bytes expected for an autoKey row with the same firstCode. For 0x0102 they start 01
// 02 01 03 with the high byte first and 02 01 03 01 with the low byte first; the closing FFFF
// reads the same both ways.
QByteArray autoKeyCodes(int firstCode, bool lowByteFirst) {
    QByteArray codes;
    for (int step = 1; step <= 25; ++step) {
        const int c = step == 25 ? 0xFFFF : firstCode + step - 1;
        const char high = char(c >> 8), low = char(c & 0xFF);
        codes.append(lowByteFirst ? low : high).append(lowByteFirst ? high : low);
    }
    return codes;
}

} // namespace

TEST(KeySenders, FreeKeysOfA130GoLowByteFirst) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 130);
        rig.fdsRow(0x11, 3, {20});
        // Key 2 is inserted before key 1, yet the code of key 1 must come first in the area, so
        // insertion order must not decide. FFFF cannot show the byte order; 0x0102 arriving as 02
        // 01 does.
        rig.insert("FreeKey", {{"KeyNumber", 2}, {"KeyValue", 0xFFFF}});
        rig.insert("FreeKey", {{"KeyNumber", 1}, {"KeyValue", 0x0102}});
        ASSERT_TRUE(sending::SendFreeKeyTable(rig.ct()));
        EXPECT_EQ(rig.reg().ramAreas[0xC3], bytes("0201FFFF"));
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_TRUE(rig.reg().sends[0].ended);
    }
}

TEST(KeySenders, FreeKeysAreOneTransferOfTwoBytesAKey) {
    SendRig rig(runstate::commsSerial, 370);
    rig.fdsRow(0x11, 7, {36, 12});
    // Five keys of two bytes make the 10 data bytes of the second packet below. Key 3 has a null
    // value and still takes its two bytes, so keys 4 and 5 keep their places.
    for (int k = 1; k <= 5; ++k)
        rig.insert("FreeKey", {{"KeyNumber", k}, {"KeyValue", k == 3 ? QVariant() : QVariant(0x0100 + k)}});
    ASSERT_TRUE(sending::SendFreeKeyTable(rig.ct()));
    EXPECT_EQ(rig.reg().ramAreas[0xC3], bytes("01010102000001040105")); // a missing value is 0000 here
    ASSERT_EQ(rig.reg().sends.size(), 1);
    // The raw header lists as many zero sizes as the PLU file has fields.
    EXPECT_EQ(rig.reg().sends[0].headers, (QList<QByteArray>{"/HDR1/00C3"
                                                             "00000000000000000000"}));
    EXPECT_EQ(rig.reg().sends[0].packets, (QList<QByteArray>{"00000A01"
                                                             "01010102000001040105"}));
}

TEST(KeySenders, FreeKeysAndDirectKeysOverKeyboardFiles) {
    SendRig rig(runstate::commsFile, 890);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0xB3, 1, {35});
    // Key 7 is already in the register's file. It must still be there after key 9 is sent, so a
    // send adds to the file and does not clear it first.
    rig.reg().files[0xB3].records = {"07" + QByteArray("11").repeated(35)};
    rig.insert("FreeKey", {{"KeyNumber", 1}, {"KeyValue", 0x1234}});
    const QStringList levels{"00000000000123", "FE000000000001", "FF000000000000", "00000000000124",
                             "00000000000125"};
    directKey(rig, 9, levels);
    ASSERT_TRUE(sending::SendFreeKeyTable(rig.ct()));
    ASSERT_TRUE(sending::SendDirectKeyTable(rig.ct()));
    // On this transport each table is taken over under its own number, C3 and B3, before the
    // register's contents are compared.
    ASSERT_TRUE(rig.link->keyboard->takeFileFrom(0xC3));
    ASSERT_TRUE(rig.link->keyboard->takeFileFrom(0xB3));
    EXPECT_EQ(rig.reg().ramAreas[0xC3], bytes("1234"));
    EXPECT_EQ(rig.reg().files[0xB3].records,
              (QList<QByteArray>{"07" + QByteArray("11").repeated(35), "09" + levels.join("").toLatin1()}));
}

TEST(KeySenders, DirectKeysOfA370GoInThreePassesLevelByLevel) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        rig.fdsRow(0x11, 3, {36});
        // Each code carries its level in the prefix and its key in the last digit, so FE0003 can
        // only be level 2 of key 3. A wrong order of passes or keys is then visible in the area.
        for (int k = 1; k <= 4; ++k)
            directKey(rig, k,
                      {QString("00000%1").arg(k), QString("FE000%1").arg(k), QString("FF000%1").arg(k)});
        ASSERT_TRUE(sending::SendDirectKeyTable(rig.ct()));
        EXPECT_EQ(rig.reg().ramAreas[0xD5], bytes("000001000002000003000004"
                                                  "FE0001FE0002FE0003FE0004"
                                                  "FF0001FF0002FF0003FF0004"));
        // Progress counts a key once in each pass: 4 keys in 3 passes make 12 records.
        EXPECT_EQ(runstate::ProgressForm::instance().info(), "Record 12 of 12 records");
    }
}

TEST(KeySenders, DirectKeyFamilies) {
    struct Case {
        int regtype;
        const char* area; // D5h after the send; nullptr: nothing sent
    };
    const Case cases[] = {
        {120, "000001FE0001FF0001"
              "000002FE0002FF0002"}, // levels 1 to 3 in one 9-byte record
        {240, "000001000002"},       // level 1 only
        {5800, nullptr},
        {107, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regtype);
        SendRig rig(runstate::commsSerial, c.regtype);
        rig.fdsRow(0x11, 3, {36});
        for (int k = 1; k <= 2; ++k)
            directKey(rig, k,
                      {QString("00000%1").arg(k), QString("FE000%1").arg(k), QString("FF000%1").arg(k)});
        // An arbitrary value that a refusal must leave alone. For the types without an area the
        // sender returns false, keeps the 77 and the register receives nothing.
        runstate::lastLinkError = 77;
        EXPECT_EQ(sending::SendDirectKeyTable(rig.ct()), c.area != nullptr);
        if (c.area) {
            EXPECT_EQ(rig.reg().ramAreas[0xD5], bytes(c.area));
        } else {
            EXPECT_EQ(runstate::lastLinkError, 77);
            EXPECT_TRUE(rig.reg().received.isEmpty());
        }
    }
}

TEST(KeySenders, DirectKeysOfFileB3hHoldTheCodesItsFieldHas) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 890);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0xB3, 1, {35}); // 35 bytes of 7-byte codes: five levels a key
        const QStringList levels{"00000000000123", "FE000000000001", "FF000000000000",
                                 "00000000000124", "00000000000125", "00000000000999"};
        // Six levels are given for a field with room for 35 / 7 = 5, so the last one must not go
        // out. The key number leads the record as a hex byte: 12 becomes 0C.
        directKey(rig, 12, levels);
        ASSERT_TRUE(sending::SendDirectKeyTable(rig.ct()));
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        EXPECT_EQ(rig.reg().files[0xB3].records,
                  QList<QByteArray>{"0C" + levels.mid(0, 5).join("").toLatin1()});
    }
}

TEST(KeySenders, AutoKeysOfFileB5hWithAndWithoutLayouts) {
    // 75 bytes hold 25 two-byte codes and 25 one-byte layouts. 50 bytes hold the codes alone, and
    // the layouts in the table then stay out of the record.
    for (int fieldOne : {75, 50}) {
        SCOPED_TRACE(fieldOne);
        SendRig rig(runstate::commsMws, 380);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0xB5, 1, {fieldOne});
        autoKey(rig, 7, 0x0101);
        ASSERT_TRUE(sending::SendAutoKeys(rig.ct()));
        // The layouts follow as one block after all the codes, one hex byte a step: step 10 is 0A
        // and step 25 is 19.
        QByteArray expected = "07" + autoKeyCodes(0x0101, false).toHex().toUpper();
        if (fieldOne == 75)
            for (int step = 1; step <= 25; ++step)
                expected += QByteArray::number(step, 16).toUpper().rightJustified(2, '0');
        EXPECT_EQ(rig.reg().files[0xB5].records, QList<QByteArray>{expected});
    }
}

TEST(KeySenders, AutoKeysInRamAreFiftyBytesAKey) {
    for (int regtype : {240, 120}) {
        SCOPED_TRACE(regtype);
        SendRig rig(runstate::commsSerial, regtype);
        rig.fdsRow(0x11, 3, {36});
        autoKey(rig, 1, 0x0102);
        autoKey(rig, 2, 0x0A0B);
        ASSERT_TRUE(sending::SendAutoKeys(rig.ct()));
        // The 120 takes the low byte first, the 240 the high byte. Key 2 starts right after the 50
        // bytes of key 1, with no key number between them.
        const bool low = regtype == 120;
        EXPECT_EQ(rig.reg().ramAreas[0xD4], autoKeyCodes(0x0102, low) + autoKeyCodes(0x0A0B, low));
    }
}

TEST(KeySenders, AutoKeysOutsideTheirModelsSendNothing) {
    SendRig rig(runstate::commsSerial, 999);
    // The row is there so that the refusal comes from the register type and not from an empty
    // table.
    autoKey(rig, 1, 1);
    expectQuietRefusal(rig, sending::SendAutoKeys);
}

// Codes as the direct-key editor writes them, as wide as the register's PLU codes, go into the RAM
// area's narrower or wider codes; a code whose number the area cannot hold is left out by name and its
// bytes keep what the register holds, the keys after it their places.
TEST(KeySenders, DirectKeyCodesAreBroughtToTheAreasWidth) {
    struct Case {
        const char* name;
        int regtype;
        QList<QStringList> keys; // the levels of keys 1, 2, ...
        // Both are hex text. An empty before leaves the area as the rig made it; after is compared
        // with upper-case hex and has to be written that way.
        QByteArray before, after;
        QStringList leftOut;
    };
    // Leading zeros may go, and an FE or FF in front stays. In two bytes FE0007 becomes FE07,
    // while 012345 would lose its 1 and FE0107 has only one byte left for 0107. The AA and BB fill
    // marks the places that were skipped. On the 370, two keys in three passes of three bytes make
    // 18 bytes, and key 2 misses only its place in the second pass.
    const Case cases[] = {
        {"350: two-byte codes from six digits",
         350,
         {{"001234"}, {"012345"}, {"FE0007"}, {"FF0000"}, {"4321"}, {"FE0107"}},
         "AAAAAAAAAAAAAAAAAAAAAAAA",
         "1234AAAAFE07FF004321AAAA",
         {"Direct Key 2", "Direct Key 6"}},
        {"350: fourteen digits that fit", 350, {{"00000000009999"}, {"FE000000000012"}}, "", "9999FE12", {}},
        {"240: three-byte codes from four and fourteen digits",
         240,
         {{"1234"}, {"FE000000000007"}},
         "",
         "001234FE0007",
         {}},
        {"370: a level too wide is left out in its own pass",
         370,
         {{"000001", "FE0001", "FF0000"}, {"000002", "01234567", "FF0000"}},
         "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
         "000001000002FE0001BBBBBBFF0000FF0000",
         {"Direct Key 2"}},
        {"390: a key too wide in every level is named once",
         390,
         {{"000001", "FE0001", "FF0000"}, {"01234567", "FE01234567", "FF01234567"}},
         "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
         "000001BBBBBBFE0001BBBBBBFF0000BBBBBB",
         {"Direct Key 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, c.regtype);
        rig.fdsRow(0x11, 3, {36});
        if (!c.before.isEmpty()) rig.reg().ramAreas[0xD5] = bytes(c.before);
        for (int k = 0; k < c.keys.size(); ++k)
            directKey(rig, k + 1, c.keys[k]);
        runstate::lastLinkError = untouched;
        // One code left out makes the send return false, even though the codes that fit have
        // arrived.
        EXPECT_EQ(sending::SendDirectKeyTable(rig.ct()), c.leftOut.isEmpty());
        EXPECT_EQ(rig.reg().ramAreas[0xD5].toHex().toUpper(), c.after);
        EXPECT_EQ(sending::lastLeftOut(), c.leftOut);
        EXPECT_EQ(runstate::lastLinkError, c.leftOut.isEmpty() ? untouched : int(errValueDoesNotFit));
        // A key left out still counts in the progress.
        const int records = int(c.keys.size()) * (c.regtype == 370 || c.regtype == 390 ? 3 : 1);
        EXPECT_EQ(runstate::ProgressForm::instance().info(),
                  QStringLiteral("Record %1 of %1 records").arg(records));
        EXPECT_EQ(runstate::ProgressForm::instance().bar().value(), records);
    }
}

// A level that holds no code (none, an empty text, an odd or non-hex one) refuses the whole table
// before anything is sent: it would go out as a code nobody entered.
TEST(KeySenders, ADirectKeyLevelThatIsNoCodeSendsNothing) {
    const std::pair<const char*, QVariant> levels[] = {{"none", QVariant()},
                                                       {"empty", QVariant("")},
                                                       {"odd", QVariant("123")},
                                                       {"not hex", QVariant("12G4")}};
    for (const auto& [name, level] : levels) {
        SCOPED_TRACE(name);
        SendRig rig(runstate::commsSerial, 240);
        rig.fdsRow(0x11, 3, {36});
        // Key 1 is good and has the lower number, so an empty receive log shows that the bad level
        // of key 2 was found before the first key went out.
        directKey(rig, 1, {"000001"});
        rig.insert("DirectKey", {{"KeyNumber", 2}, {"CodeLevel1", level}});
        runstate::lastLinkError = untouched;
        EXPECT_FALSE(sending::SendDirectKeyTable(rig.ct()));
        EXPECT_EQ(runstate::lastLinkError, errBadTableData);
        EXPECT_TRUE(rig.reg().received.isEmpty());
    }
}
