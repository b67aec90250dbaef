#include "database/CommsLog.h"
#include "retrieve/AllRamRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "runstate/LinkFlags.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace comms;

namespace {

void image(SendRig& rig, const QList<QByteArray>& messages, int type = -1) {
    for (int i = 0; i < messages.size(); ++i)
        rig.insert("allram", {{"RecordNumber", i},
                              {"data", QString::fromLatin1(messages[i])},
                              {"RegType", type < 0 ? int(rig.ct().regtype) : type}});
}

// Reads the register's RAM image back into table allram, the way a Retrieve run does, and gives its
// messages in RecordNumber order.
QList<QByteArray> readBack(SendRig& rig) {
    retrieve::installRetrievalHandlers();
    EXPECT_TRUE(retrieve::GetAllRamData(rig.ct()));
    QList<QByteArray> messages;
    platform::dao::Recordset rs = rig.db().OpenRecordset(
        QStringLiteral("SELECT data FROM allram WHERE RegisterNumber = ? ORDER BY RecordNumber"),
        {rig.regno()});
    for (; !rs.eof(); rs.MoveNext())
        messages.append(rs.value(0).toString().toLatin1());
    return messages;
}

} // namespace

// An image as table allram keeps it: the packet text of a serial or HTTP read (address, count, end flag,
// data), or on the socket transport the hex of the packet's bytes (address, count, data).
QList<QByteArray> storedImage(int transport) {
    if (transport == runstate::commsMws) return {"0000000411223344", "00040004AABBCCDD", "0008000101"};
    return {"00000400"
            "11223344",
            "00040400"
            "AABBCCDD",
            "00080101"
            "01"};
}

TEST(RamImage, SentThenReadBack) {
    for (int transport : {runstate::commsSerial, runstate::commsMws, runstate::commsWeb}) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        image(rig, storedImage(transport));
        ASSERT_TRUE(sending::SendAllRamData(rig.ct(), true));
        EXPECT_EQ(rig.reg().jobs.last(), "/40-00/");
        EXPECT_EQ(rig.reg().ramImage, storedImage(runstate::commsSerial)); // the register's own form
        EXPECT_EQ(readBack(rig), storedImage(transport));
    }
}

TEST(RamImage, TheOlderModelsTakeEachMessageInHalves) {
    const QList<QByteArray> halves{"0110000011223344", "0110040055667788", "01200000AABB", "01200201CCDDEE"};
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 120);
        image(rig, {"01100000"
                    "1122334455667788",
                    "01200001"
                    "AABBCCDDEE"});
        ASSERT_TRUE(sending::SendAllRamData(rig.ct(), false));
        // On the socket the halves go as bytes, cut before the conversion; they read back the same.
        EXPECT_EQ(transport == runstate::commsMws ? readBack(rig) : rig.reg().ramImage, halves);
    }
}

// The MC-B240S and MC-B250S take the image only a second and a half after the job was accepted.
TEST(RamImage, TheMcB240SSeriesTakesTheImageAfterAPause) {
    for (int regtype : {244, 254}) {
        SCOPED_TRACE(regtype);
        SendRig rig(runstate::commsSerial, regtype);
        image(rig, storedImage(runstate::commsSerial));
        QElapsedTimer sinceJob;
        qint64 firstMessageAfter = -1;
        rig.reg().onJob = [&](const QByteArray&) {
            sinceJob.start();
            return sim::SimJobVerdict{};
        };
        rig.reg().onDataPacket = [&](int, const QByteArray&) {
            if (firstMessageAfter < 0) firstMessageAfter = sinceJob.elapsed();
        };
        ASSERT_TRUE(sending::SendAllRamData(rig.ct(), false));
        EXPECT_GE(firstMessageAfter, 1500);
        EXPECT_EQ(rig.reg().ramImage, storedImage(runstate::commsSerial));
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
        SendRig rig(runstate::commsWeb, c.regtype);
        rig.link->http->returnValue = c.httpReturn;
        image(rig, c.messages, c.rowType);
        EXPECT_FALSE(sending::SendAllRamData(rig.ct(), true));
        EXPECT_EQ(rig.reg().jobs.isEmpty(), c.httpReturn != 0); // only a good image is sent
    }
}

TEST(RamImage, ADroppedLineEndsTheSendWithoutAnEnd) {
    SendRig rig(runstate::commsSerial, 370);
    image(rig, {"0000010011", "0001010022", "0002010133"});
    rig.reg().dropAtDataPacket = 1;
    EXPECT_FALSE(sending::SendAllRamData(rig.ct(), true));
    ASSERT_EQ(rig.reg().sends.size(), 1);
    EXPECT_EQ(rig.reg().sends[0].packets, QList<QByteArray>{"0000010011"});
    EXPECT_FALSE(rig.reg().sends[0].ended);
}

// With option 31 on, an HTTP register is given time after every tenth message: the next one goes only
// once its star line came.
TEST(RamImage, SynchronousHttpWaitsForTheStarLineAfterEveryTenthMessage) {
    ScopedOptions options("synchronoustcpipcomms = y\r\n");
    SendRig rig(runstate::commsWeb, 370);
    QList<QByteArray> messages;
    for (int i = 0; i < 25; ++i)
        messages.append(QByteArray::number(i, 16).rightJustified(4, '0').toUpper() + "0100" +
                        sim::hexByte(i));
    image(rig, messages);
    rig.link->http->starLineEvery = 10;
    rig.link->http->starLineDelayMs = 100; // well inside the reply wait of the test timing
    ASSERT_TRUE(sending::SendAllRamData(rig.ct(), true));
    const QList<int>& stars = rig.link->http->starsBeforeFrame;
    ASSERT_EQ(stars.size(), 25);
    EXPECT_EQ(stars[9], 0);
    EXPECT_EQ(stars[10], 1); // the 11th message waited for the first star line
    EXPECT_EQ(stars[20], 2);
    EXPECT_EQ(rig.reg().ramImage, messages);
}

// A send that fails says so in the comms log: no image (#2) or an image the register did not take (#1).
TEST(RamImage, TheCommsLogTellsWhyASendFailed) {
    struct Case {
        const char* name;
        bool withImage;
        int httpReturn;
        const char* line; // nullptr: neither line
    };
    const Case cases[] = {{"no image", false, 1, "Recv: Bad #2"},
                          {"refused", true, 0, "Recv: Bad #1"},
                          {"taken", true, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(runstate::commsWeb, 370);
        rig.link->http->returnValue = c.httpReturn;
        if (c.withImage) image(rig, {"000010010011"});
        database::OpenTheLogFile();
        database::logComms = true;
        EXPECT_EQ(sending::SendAllRamData(rig.ct(), true), c.line == nullptr);
        database::logComms = false;
        const QStringList lines = rig.log.lines();
        for (const char* bad : {"Recv: Bad #1", "Recv: Bad #2"})
            EXPECT_EQ(lines.contains(bad), c.line && QByteArray(c.line) == bad) << bad;
    }
}
