#include "runstate/LinkFlags.h"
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

TEST(TableSenders, CondimentTablesAreBuiltFromTheirOwnRows) {
    SendRig rig(commsSerial, 380);
    rig.fdsRow(0x11, 7, {36});
    rig.file(0x14, 1, {36, 0, 0, 0}); // no description field
    condimentSlot(rig, 1, 1, "11", 2);
    condimentSlot(rig, 1, 2, "12");
    condimentSlot(rig, 1, 7, "99"); // past the fifth slot: not sent
    condimentSlot(rig, 2, 2, "22"); // table 2 lacks slot 1 and slots 3 to 5
    rig.insert("CondimentTables",
               {{"CondoTable", 3}, {"CondoPluSeq", 1}, {"CondoPluNum", "31"}, {"RegType", 370}});
    ASSERT_TRUE(sending::TLSendCondimentFile(rig.ct()));
    EXPECT_EQ(rig.reg().files[0x14].records,
              (QList<QByteArray>{"01"
                                 "00000000000011"
                                 "00000000000012" +
                                     zeros14.repeated(3) + "02",
                                 "02" + zeros14 + "00000000000022" + zeros14.repeated(3) + "00"}));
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
        SendRig rig(commsMws, 890);
        rig.fdsRow(0x11, c.plu, {36});
        rig.file(0xAB, 1, {c.fieldOne, 0, 0, 10});
        menuSlot(rig, 5, 1, "FC000000000012", "Lunch");
        menuSlot(rig, 5, 2, "123456");
        ASSERT_TRUE(sending::TLSendPluMenuFile(rig.ct()));
        EXPECT_EQ(rig.ct().pluCodeDigits, 2 * c.plu);
        EXPECT_EQ(rig.reg().files[0xAB].records, QList<QByteArray>{c.record.toUpper()});
    }
}

TEST(TableSenders, MenusAndCondimentsOutsideTheirModelsSendNothing) {
    {
        SendRig rig(commsSerial, 870);
        rig.fdsRow(0x11, 7, {36});
        rig.file(0xAB, 1, {28, 0, 0, 0});
        menuSlot(rig, 1, 1, "1");
        expectQuietRefusal(rig, sending::TLSendPluMenuFile);
        EXPECT_EQ(rig.ct().pluCodeDigits, 14); // set for every model
    }
    SendRig rig(commsSerial, 370);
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

TEST(TableSenders, FunctionTextsOfA107GoToFileA4hUnderItsFixedHeader) {
    SendRig rig(commsSerial, 107);
    rig.fdsRow(0x11, 3, {36});
    rig.file(0xA4, 2, {12});
    rig.insert("FuncText", {{"FuncNo", 18}, {"FuncText", "CASH^"}});
    ASSERT_TRUE(sending::SendFuncTextTable(rig.ct()));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].sendType, 0);
    EXPECT_EQ(rig.reg().sends[0].headers, QList<QByteArray>{"/HDR1/A4000082000000010102"
                                                            "0C"});
    EXPECT_EQ(rig.reg().files[0xA4].records,
              QList<QByteArray>{"0012" + hexText("CASH") + "FD" + "20202020202020"});
}

TEST(TableSenders, FunctionTextsOfAn890TakeTheirDirectory) {
    SendRig rig(commsMws, 890);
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
        SendRig rig(commsSerial, 380);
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
    SendRig rig(commsSerial, 999);
    rig.insert("tblLogoText", {{"LogoLine", 1}, {"LogoText", "X"}});
    EXPECT_FALSE(sending::SendLogoFile(rig.ct(), 0, false));
    EXPECT_EQ(lastLinkError, 30);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}
