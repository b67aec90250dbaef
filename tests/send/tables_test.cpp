#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

QByteArray hexText(const QByteArray& text) {
    return text.toHex().toUpper();
}

void condimentSlot(SendRig& rig, int table, int seq, const QString& code, int link = 0,
                   const QString& desc = {}) {
    QVariantMap row{{"CondoTable", table}, {"CondoPluSeq", seq}, {"CondoPluNum", code}};
    if (seq == 1) {
        row.insert("CondoLink", link);
        row.insert("CondoDesc", desc);
    }
    rig.insert("CondimentTables", row);
}

void menuSlot(SendRig& rig, int menu, int seq, const QString& slot, const QString& desc = {}) {
    QVariantMap row{{"MenuNumber", menu}, {"MenuPluSeq", seq}, {"MenuPluNum", slot}};
    if (seq == 1) row.insert("MenuDesc", desc);
    rig.insert("PluMenuPreset", row);
}

const QByteArray zeros14 = QByteArray(14, '0');

} // namespace

TEST(TableSenders, CondimentTableTwelveWithLinkThree) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 890);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0x14, 1, {36, 0, 0, 10}); // (36 - 1) \ 7: five slots, then the link
        condimentSlot(rig, 12, 1, "1234", 3, "Sauces^");
        condimentSlot(rig, 12, 2, "0");
        for (int s = 3; s <= 5; ++s)
            condimentSlot(rig, 12, s, "");
        ASSERT_TRUE(sending::TLSendCondimentFile(rig.ct()));
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        const QByteArray expected = "12"
                                    "00000000001234" +
                                    zeros14.repeated(4) + "03" +
                                    "536175636573FF2020"
                                    "20";
        EXPECT_EQ(rig.reg().files[0x14].records, QList<QByteArray>{expected});
    }
}

// A record goes out at the row of slot N: a table or menu needs rows for slot 1 and slot N.
TEST(TableSenders, OnlyATableWithRowsForItsFirstAndLastSlotIsSent) {
    const QByteArray code12 = "00000000000012";
    struct Case {
        const char* name;
        QList<int> rows; // the slots of table 1, which holds code 12 in each, link 2 on slot 1
        QList<QByteArray> records;
    };
    const Case cases[] = {
        {"slots 1 to N", {1, 2, 3, 4, 5}, {"01" + code12.repeated(5) + "02"}},
        {"slot rows that stop before N", {1, 2, 3, 4}, {}},
        {"no slot-1 row", {2, 3, 4, 5}, {}},
        {"a slot past N adds nothing", {1, 2, 3, 4, 5, 7}, {"01" + code12.repeated(5) + "02"}},
        {"a slot between without a row is empty",
         {1, 2, 4, 5},
         {"01" + code12.repeated(2) + zeros14 + code12.repeated(2) + "02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsSerial, 380);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0x14, 1, {36, 0, 0, 0}); // five slots, no description field
        for (int seq : c.rows)
            condimentSlot(rig, 1, seq, "12", 2);
        condimentSlot(rig, 2, 1, "1"); // another table, whole on its own slot 1 ... 5
        for (int seq = 2; seq <= 5; ++seq)
            condimentSlot(rig, 2, seq, "0");
        ASSERT_TRUE(sending::TLSendCondimentFile(rig.ct()));
        QList<QByteArray> expected = c.records;
        expected << "02"
                    "00000000000001" +
                        zeros14.repeated(4) + "00";
        EXPECT_EQ(rig.reg().files[0x14].records, expected);
        // Every row counts in the progress and steps the bar, those of a table not sent as well.
        EXPECT_EQ(runstate::ProgressForm::instance().info(),
                  QStringLiteral("Record %1 of %1 records").arg(c.rows.size() + 5));
        EXPECT_EQ(runstate::ProgressForm::instance().bar().value(), c.rows.size() + 5);
    }
    // The PLU menus the same: a menu whose slots stop before N sends nothing, its rows still show.
    SendRig rig(runstate::commsSerial, 890);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0xAB, 1, {28, 0, 0, 0}); // four slots
    for (int seq = 1; seq <= 3; ++seq)
        menuSlot(rig, 1, seq, "12");
    ASSERT_TRUE(sending::TLSendPluMenuFile(rig.ct()));
    EXPECT_TRUE(rig.reg().received.isEmpty());
    EXPECT_EQ(runstate::ProgressForm::instance().info(), "Record 3 of 3 records");
    EXPECT_EQ(runstate::ProgressForm::instance().bar().value(), 3);
}

// (field 1 - 1) \ L17 slots: a field 1 of whole codes leaves no room for the link byte, so it holds one
// slot less, and the link stays the field's last byte with zero bytes before it. A menu's field 1 the
// same: its slots, then zero bytes to its size.
TEST(TableSenders, SlotsLeaveTheLinkItsByteAndFillTheField) {
    SendRig rig(runstate::commsSerial, 890);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0x14, 1, {35, 0, 0, 0}); // five codes of 7 bytes: four slots and the link
    for (int seq = 1; seq <= 5; ++seq)
        condimentSlot(rig, 1, seq, QString::number(seq), 3);
    rig.file(0xAB, 1, {30, 0, 0, 0}); // four slots and two bytes over
    for (int seq = 1; seq <= 4; ++seq)
        menuSlot(rig, 2, seq, QString::number(seq));
    ASSERT_TRUE(sending::TLSendCondimentFile(rig.ct()));
    ASSERT_TRUE(sending::TLSendPluMenuFile(rig.ct()));
    const QByteArray codes = "00000000000001"
                             "00000000000002"
                             "00000000000003"
                             "00000000000004";
    EXPECT_EQ(rig.reg().files[0x14].records, QList<QByteArray>{"01" + codes + z(6) + "03"});
    EXPECT_EQ(rig.reg().files[0xAB].records, QList<QByteArray>{"02" + codes + z(2)});
}

TEST(TableSenders, MenuSlotsOnTwelveAndFourteenDigitCodes) {
    struct Case {
        int plu;      // label size of file 17, in bytes
        int fieldOne; // field 1 of file ABh
        QByteArray record;
    };
    const Case cases[] = {
        {7, 28,
         "05"
         "FC000000000012"
         "00000000123456" +
             zeros14.repeated(2) + hexText("Lunch     ")},
        {6, 24,
         "05"
         "FC0000000012"
         "000000123456" +
             QByteArray(12, '0').repeated(2) + hexText("Lunch     ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plu);
        SendRig rig(runstate::commsMws, 890);
        rig.fdsRow(0x11, c.plu, {36});
        rig.file(0xAB, 1, {c.fieldOne, 0, 0, 10});
        menuSlot(rig, 5, 1, "FC000000000012", "Lunch");
        menuSlot(rig, 5, 2, "123456");
        menuSlot(rig, 5, 3, "0");
        menuSlot(rig, 5, 4, "0"); // slot N ends the menu
        ASSERT_TRUE(sending::TLSendPluMenuFile(rig.ct()));
        EXPECT_EQ(rig.ct().pluCodeDigits, 2 * c.plu);
        EXPECT_EQ(rig.reg().files[0xAB].records, QList<QByteArray>{c.record.toUpper()});
    }
}

TEST(TableSenders, MenusAndCondimentsOutsideTheirModelsSendNothing) {
    {
        SendRig rig(runstate::commsSerial, 870);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0xAB, 1, {28, 0, 0, 0});
        menuSlot(rig, 1, 1, "1");
        expectQuietRefusal(rig, sending::TLSendPluMenuFile);
        EXPECT_EQ(rig.ct().pluCodeDigits, 14); // set for every model
    }
    {
        // Without file 17 the code width is unknown: 0, not the width of the register before.
        SendRig rig(runstate::commsSerial, 870);
        rig.ct().pluCodeDigits = 14;
        expectQuietRefusal(rig, sending::TLSendPluMenuFile);
        EXPECT_EQ(rig.ct().pluCodeDigits, 0);
    }
    SendRig rig(runstate::commsSerial, 370);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0x14, 1, {36, 0, 0, 0});
    condimentSlot(rig, 1, 1, "1");
    expectQuietRefusal(rig, sending::TLSendCondimentFile);
}

TEST(TableSenders, FunctionTextsOfA240AreEightBytesInRam) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 240);
        rig.insert("FuncText", {{"FuncNo", 2}, {"FuncText", "ABCDEFGHIJ"}});
        rig.insert("FuncText", {{"FuncNo", 1}, {"FuncText", "TAX"}});
        ASSERT_TRUE(sending::SendFuncTextTable(rig.ct()));
        EXPECT_EQ(rig.reg().ramAreas[0xD6], QByteArray("TAX     ABCDEFGH"));
    }
}

// File A4h goes under a fixed header (130 records, key of 2 bytes); the key inside each record is as
// wide as the register's directory row of A4h says.
TEST(TableSenders, FunctionTextsOfA107GoToFileA4hUnderItsFixedHeader) {
    const struct {
        int L; // label size of A4h in the directory
        QByteArray key;
    } cases[] = {{2, "0012"}, {1, "12"}, {3, "000012"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        SendRig rig(runstate::commsSerial, 107);
        rig.fdsRow(0x11, 3, {36});
        rig.reg().addFile(0xA4, 2, {12}, 0);
        rig.fdsRow(0xA4, c.L, {12});
        QList<QByteArray> packets;
        rig.reg().onDataPacket = [&](int, const QByteArray& packet) { packets << packet; };
        rig.insert("FuncText", {{"FuncNo", 18}, {"FuncText", "CASH^"}});
        // The register takes only records that match the header: a key of 2 bytes.
        EXPECT_EQ(sending::SendFuncTextTable(rig.ct()), c.L == 2);
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].sendType, 0);
        EXPECT_EQ(rig.reg().sends[0].headers, QList<QByteArray>{"/HDR1/A4000082000000010102"
                                                                "0C"});
        ASSERT_FALSE(packets.isEmpty());
        EXPECT_TRUE(packets[0].endsWith(c.key + hexText("CASH") + "FD" + "20202020202020"));
    }
}

TEST(TableSenders, FunctionTextsOfAn890TakeTheirDirectory) {
    SendRig rig(runstate::commsMws, 890);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0xA2, 1, {6});
    rig.insert("FuncText", {{"FuncNo", 3}, {"FuncText", QVariant()}});
    ASSERT_TRUE(sending::SendFuncTextTable(rig.ct()));
    EXPECT_EQ(rig.reg().sends[0].sendType, 1);
    EXPECT_EQ(rig.reg().files[0xA2].records, QList<QByteArray>{"03"
                                                               "202020202020"});
}

TEST(TableSenders, TheLogoShopOnA370IsCentredInTwentyOneCharacters) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        rig.fdsRow(0x11, 3, {36});
        rig.insert("tblLogoText", {{"LogoLine", 2}, {"LogoText", "SHOP"}});
        rig.insert("tblLogoText", {{"LogoLine", 1}, {"LogoText", QVariant()}});
        ASSERT_TRUE(sending::SendLogoFile(rig.ct(), 0, false));
        EXPECT_EQ(rig.reg().ramAreas[0xD2],
                  QByteArray(21, ' ') + QByteArray(8, ' ') + "SHOP" + QByteArray(9, ' '));
    }
}

TEST(TableSenders, LogoOfFileA1hNarrowedToItsWidth) {
    for (bool update : {false, true}) {
        SendRig rig(runstate::commsSerial, 380);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0xA1, 1, {30});
        rig.insert("tblLogoText", {{"LogoLine", 1}, {"LogoText", "THE LONGEST SHOP NAME IN TOWN!"}});
        ASSERT_TRUE(sending::SendLogoFile(rig.ct(), 24, update));
        EXPECT_EQ(rig.reg().sends[0].sendType, update ? 0 : 1);
        EXPECT_EQ(rig.reg().files[0xA1].records,
                  QList<QByteArray>{"01" + hexText("THE LONGEST SHOP NAME IN" + QByteArray(6, ' '))});
    }
}

TEST(TableSenders, LogoOutsideItsModelsIsNotSupported) {
    SendRig rig(runstate::commsSerial, 999);
    rig.insert("tblLogoText", {{"LogoLine", 1}, {"LogoText", "X"}});
    EXPECT_FALSE(sending::SendLogoFile(rig.ct(), 0, false));
    EXPECT_EQ(runstate::lastLinkError, 30);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}
