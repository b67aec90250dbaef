#include "keyboard/Keyboard.h"
#include "keyboard_helpers.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "sim/SimKeyboard.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace comms;

namespace {

// The fixture with a key whose levels mix a department and a PLU: the one thing a round trip changes,
// since a row keeps one kind for all its levels (the last level's).
sim::Keyboard5800 mixedKeyboard() {
    sim::Keyboard5800 kb = sim::wholeKeyboard5800();
    kb.directKeys[0][0] = sim::directKeyRecord(1, {"FE0012", "001234"});
    return kb;
}

sim::Keyboard5800 afterRoundTrip(sim::Keyboard5800 kb) {
    kb.directKeys[0][0] = sim::directKeyRecord(1, {"000012", "001234"});
    return kb;
}

void expectSameKeyboard(const sim::Keyboard5800& got, const sim::Keyboard5800& want) {
    EXPECT_EQ(got.freeKeys.toHex(), want.freeKeys.toHex());
    EXPECT_EQ(got.keySizes.toHex(), want.keySizes.toHex());
    EXPECT_EQ(got.screenNames.toHex(), want.screenNames.toHex());
    EXPECT_EQ(got.keyAttributes.toHex(), want.keyAttributes.toHex());
    EXPECT_EQ(got.directKeys, want.directKeys);
}

// The register forgets its keyboard tables, so that only what the send brings is there.
void emptyTables(sim::SimRegister& reg) {
    for (int area : {0xC3, 0xCC, 0xCD, 0xCE})
        reg.ramAreas.remove(area);
    reg.sends.clear();
    reg.jobs.clear();
}

int hexAt(const QByteArray& text, int pos, int digits) {
    return sim::readHex(text, pos, digits);
}

} // namespace

class KeyboardRoundTrip : public testing::TestWithParam<int> {};

// Retrieved into the tables and sent back, the keyboard lands in the register byte for byte.
TEST_P(KeyboardRoundTrip, RegisterHoldsTheSameBytes) {
    const sim::Keyboard5800 kb = mixedKeyboard();
    KeyboardRig rig(GetParam(), 5800, kb);
    ASSERT_TRUE(rig.retrieveSection());
    emptyTables(rig.reg());
    ASSERT_TRUE(keyboard::SendKeyData(rig.ct(), true)) << runstate::lastLinkError;
    expectSameKeyboard(sim::keyboardIn(rig.reg()), afterRoundTrip(kb));
    EXPECT_FALSE(runstate::stepOverallProgress);
}

INSTANTIATE_TEST_SUITE_P(Transports, KeyboardRoundTrip, testing::ValuesIn(wireTransports),
                         [](const auto& info) { return std::string(transportName(info.param)); });

// The keyboard files take the same bytes: each file as a register reads it back.
TEST(KeyboardRoundTripFiles, KeyboardFilesHoldTheSameBytes) {
    const sim::Keyboard5800 kb = mixedKeyboard();
    KeyboardRig rig(runstate::commsSerial, 5800, kb);
    ASSERT_TRUE(rig.retrieveSection());
    emptyTables(rig.reg());
    rig.ct().commsType = runstate::commsFile;
    ASSERT_TRUE(keyboard::SendKeyData(rig.ct(), false)) << runstate::lastLinkError;
    EXPECT_TRUE(rig.reg().jobs.isEmpty());
    sim::SimKeyboardFront files(rig.reg());
    for (int file : {0xC3, 0xCD, 0xCE, 0xB3, 0xCC})
        ASSERT_TRUE(files.takeFileFrom(file)) << file;
    expectSameKeyboard(sim::keyboardIn(rig.reg()), afterRoundTrip(kb));
}

// Five transmissions in order, each its own send job; byte tables in packets filled to 990 characters
// across unit boundaries; the direct keys block by block under headers naming the highest block.
TEST(KeyboardSend, WhatReachesTheRegister) {
    KeyboardRig rig(runstate::commsSerial);
    ASSERT_TRUE(rig.retrieveSection());
    emptyTables(rig.reg());
    QStringList infos;
    QObject::connect(&runstate::ProgressForm::instance(), &runstate::ProgressForm::changed,
                     [&] { infos << runstate::ProgressForm::instance().info(); });
    ASSERT_TRUE(keyboard::SendKeyData(rig.ct(), true));
    QObject::disconnect(&runstate::ProgressForm::instance(), &runstate::ProgressForm::changed, nullptr,
                        nullptr);

    const QList<sim::SimSend>& sends = rig.reg().sends;
    ASSERT_EQ(sends.size(), 5);
    QList<int> named;
    for (const sim::SimSend& s : sends) {
        EXPECT_EQ(s.job, QByteArray("/10-00/"));
        EXPECT_TRUE(s.ended);
        const QByteArray& h = s.headers.first();
        named << (hexAt(h, 6, 2) != 0 ? hexAt(h, 6, 2) : hexAt(h, 8, 2));
    }
    EXPECT_EQ(named, (QList<int>{0xC3, 0xCD, 0xCE, 0xB3, 0xCC}));

    const QList<QByteArray>& freeKeys = sends[0].packets;
    EXPECT_EQ(freeKeys[0].left(10), QByteArray("000001EF00")); // 49 key records and 5 bytes of the 50th
    EXPECT_EQ(freeKeys[0].size(), 10 + 990);
    EXPECT_EQ(hexAt(freeKeys[1], 0, 4), 495);
    EXPECT_EQ(hexAt(freeKeys.last(), 0, 4) + hexAt(freeKeys.last(), 4, 4), 35640);
    EXPECT_EQ(freeKeys.last().mid(8, 2), QByteArray("01"));

    const sim::SimSend& direct = sends[3];
    ASSERT_EQ(direct.headers.size(), 2);
    EXPECT_EQ(direct.headers[0].mid(20, 4), QByteArray("0001")); // block 0 of blocks up to 1
    EXPECT_EQ(direct.headers[1].mid(20, 4), QByteArray("0101"));
    EXPECT_EQ(direct.packets.first().mid(6, 2), QByteArray("01")); // block 0 ends with its flag
    EXPECT_TRUE(infos.contains(QStringLiteral("Record 3 of 4203 records")));
    EXPECT_TRUE(infos.contains(QStringLiteral("Record 4203 of 4203 records")));
}

// Each byte-table row goes to the address its own key names: key sizes 5, 6, 7 to bytes 5, 6, 7, a
// screen name of screen 3 to byte 51; empty tables send nothing.
TEST(KeyboardSend, RowsGoToTheirOwnAddresses) {
    KeyboardRig rig(runstate::commsSerial);
    for (int a : {5, 6, 7})
        rig.db().Execute(
            "INSERT INTO KeySize5800 (RegisterNumber, RegType, Address, Data) VALUES (?, 5800, ?, ?)",
            {rig.regno(), a, a * 16});
    rig.db().Execute("INSERT INTO KeyboardName5800 (RegisterNumber, RegType, KeyBoard, Description) VALUES "
                     "(?, 5800, 3, 'DRINKS')",
                     {rig.regno()});
    ASSERT_TRUE(keyboard::SendKeyData(rig.ct(), false)) << runstate::lastLinkError;
    const QList<sim::SimSend>& sends = rig.reg().sends;
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends[0].packets, (QList<QByteArray>{"0033001101" + QByteArray("DRINKS").toHex().toUpper() +
                                                   QByteArray(22, '0')}));
    EXPECT_EQ(sends[1].packets, (QList<QByteArray>{"0005000301506070"}));
}

// A value its bytes cannot carry, or direct keys without their directory entry, fail the send before
// anything goes to the register, with the reason.
TEST(KeyboardSend, ValuesThatDoNotFitSendNothing) {
    struct Case {
        const char* sql;
        int reason;
    } cases[] = {
        {"UPDATE FreeKey5800 SET Width = 256 WHERE Keye = 7", errValueDoesNotFit},
        {"UPDATE FreeKey5800 SET SKSN = 65536 WHERE Keye = 7", errValueDoesNotFit},
        {"UPDATE FreeKey5800 SET AttributeIndex = 65536 WHERE Keye = 7", errValueDoesNotFit},
        {"UPDATE FreeKey5800 SET Keye = 81 WHERE Keye = 80 AND KeyBoard = 0 AND KeySize = 0",
         errBadTableData},
        {"UPDATE KeyAttribute5800 SET Attribute = 256 WHERE AttributeIndex = 3", errValueDoesNotFit},
        {"UPDATE KeyAttribute5800 SET AttributeIndex = 65536 WHERE AttributeIndex = 3", errValueDoesNotFit},
        {"UPDATE KeySize5800 SET Data = 256 WHERE Address = 3", errValueDoesNotFit},
        {"UPDATE DirectKey5800 SET CodeLevel1 = '10000' WHERE RowType = 0", errValueDoesNotFit},
        {"UPDATE DirectKey5800 SET CodeLevel1 = '1000000' WHERE RowType = 1", errValueDoesNotFit},
        {"UPDATE DirectKey5800 SET KeyPosition = 256 WHERE KeyPosition = 4 AND BlockNumber = 0",
         errValueDoesNotFit},
        {"DELETE FROM fds WHERE FileNumber = 179", errNoFdsEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        KeyboardRig rig(runstate::commsSerial);
        ASSERT_TRUE(rig.retrieveSection());
        rig.reg().jobs.clear();
        rig.db().Execute(c.sql);
        runstate::lastLinkError = 0;
        EXPECT_FALSE(keyboard::SendKeyData(rig.ct(), true));
        EXPECT_EQ(runstate::lastLinkError, c.reason);
        EXPECT_TRUE(rig.reg().jobs.isEmpty());
        EXPECT_FALSE(runstate::stepOverallProgress);
    }
}

// Only a row whose RowType is 0 sends its levels as departments: a Null RowType (a row that the schema
// upgrade gave the column to) sends them as PLU codes, as 1 does; an empty level goes as FF 00 00.
TEST(KeyboardSend, OnlyRowTypeZeroSendsDepartmentCodes) {
    struct Case {
        const char* rowType;
        QByteArray record; // key 2 of block 0 as the register holds it after the send
    } cases[] = {
        {"NULL", sim::directKeyRecord(2, {"000002", "000012"})},
        {"0", sim::directKeyRecord(2, {"FE0002", "FE0012"})},
        {"1", sim::directKeyRecord(2, {"000002", "000012"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowType);
        KeyboardRig rig(runstate::commsSerial);
        ASSERT_TRUE(rig.retrieveSection());
        emptyTables(rig.reg());
        rig.db().Execute(QStringLiteral("UPDATE DirectKey5800 SET RowType = %1, CodeLevel2 = '12', "
                                        "CodeLevel3 = '' WHERE BlockNumber = 0 AND KeyPosition = 2")
                             .arg(QString::fromLatin1(c.rowType)));
        ASSERT_TRUE(keyboard::SendKeyData(rig.ct(), false)) << runstate::lastLinkError;
        const QList<QByteArray> block0 = sim::keyboardIn(rig.reg()).directKeys.value(0);
        ASSERT_GT(block0.size(), 1);
        EXPECT_EQ(block0[1], c.record);
    }
}

// A refusal while the key attributes go out: the free keys and names went in full, nothing after.
TEST(KeyboardSend, FailureStopsTheLaterFiles) {
    KeyboardRig rig(runstate::commsSerial);
    ASSERT_TRUE(rig.retrieveSection());
    emptyTables(rig.reg());
    rig.reg().refuseDataPacket = 72 + 1 + 2; // 72 of free keys, 1 of names, the third of the attributes
    EXPECT_FALSE(keyboard::SendKeyData(rig.ct(), true));
    const QList<sim::SimSend>& sends = rig.reg().sends;
    ASSERT_EQ(sends.size(), 3);
    EXPECT_TRUE(sends[0].ended);
    EXPECT_TRUE(sends[1].ended);
    EXPECT_FALSE(sends[2].ended);
}
