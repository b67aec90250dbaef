#include "link/ReceiveConversation.h"
#include "runstate/LinkFlags.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

void image(SendRig& rig, const QList<QByteArray>& messages, int type = -1) {
    for (int i = 0; i < messages.size(); ++i)
        rig.insert("allram", {{"RecordNumber", i},
                              {"data", QString::fromLatin1(messages[i])},
                              {"RegType", type < 0 ? int(rig.ct().regtype) : type}});
}

// Reads the register's RAM image back, each packet as hex text.
QList<QByteArray> readBack(comms_t& ct) {
    QList<QByteArray> packets;
    setRecordHandlerDispatch([&](comms_t& c, int16_t, int32_t, const QByteArray& packet) {
        packets.append(c.commsType == commsMws ? packet.toHex().toUpper() : packet);
        return int16_t(0);
    });
    ct.job = "/50-00/";
    EXPECT_EQ(establishRecvComms(ct, 2, false, true), 1);
    setRecordHandlerDispatch({});
    return packets;
}

} // namespace

TEST(RamImage, SentThenReadBack) {
    const QList<QByteArray> messages{"000010010011223344", "0004100100AABBCCDD", "000810010101"};
    for (int transport : {commsSerial, commsMws, commsWeb}) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        image(rig, messages);
        ASSERT_TRUE(sending::SendAllRamData(rig.ct(), true));
        EXPECT_EQ(rig.reg().jobs.last(), "/40-00/");
        EXPECT_EQ(rig.reg().ramImage, messages);
        EXPECT_EQ(readBack(rig.ct()), messages);
    }
}

TEST(RamImage, TheOlderModelsTakeEachMessageInHalves) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 120);
        image(rig, {"01100000"
                    "1122334455667788",
                    "01200001"
                    "AABBCCDDEE"});
        ASSERT_TRUE(sending::SendAllRamData(rig.ct(), false));
        EXPECT_EQ(rig.reg().ramImage, (QList<QByteArray>{"0110000011223344", "0110040055667788",
                                                         "01200000AABB", "01200201CCDDEE"}));
    }
}

TEST(RamImage, WhatIsNotSent) {
    struct Case {
        const char* name;
        QList<QByteArray> messages;
        int rowType;
        int httpReturn;
        int regtype;
    };
    const Case cases[] = {
        {"no image", {}, -1, 1, 370},
        {"an image of another type", {"000010010011"}, 390, 1, 370},
        {"a message too short to split", {"011000"}, -1, 1, 130},
        {"the register refuses the image", {"000010010011"}, -1, 0, 370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(commsWeb, c.regtype);
        rig.link->http->returnValue = c.httpReturn;
        image(rig, c.messages, c.rowType);
        EXPECT_FALSE(sending::SendAllRamData(rig.ct(), true));
        EXPECT_EQ(rig.reg().jobs.isEmpty(), c.httpReturn != 0); // only a good image is sent
    }
}

TEST(RamImage, ADroppedLineEndsTheSendWithoutAnEnd) {
    SendRig rig(commsSerial, 370);
    image(rig, {"000010010011", "000110010022", "000210010033"});
    rig.reg().dropAtDataPacket = 1;
    EXPECT_FALSE(sending::SendAllRamData(rig.ct(), true));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].packets, QList<QByteArray>{"000010010011"});
    EXPECT_FALSE(rig.reg().sends[0].ended);
}
