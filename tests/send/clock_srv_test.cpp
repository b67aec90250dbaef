/*
 * Drives the clock and SRV parameter sends against a simulated register and checks what ends up in
 * its RAM areas, D0h for the clock and C1h for the SRV words. Each test builds a rig for one
 * model, adds the file 11h row that a transmission needs, fills the table if there is one, and
 * calls the send. The outcome is read from the register's memory and packets, the last link error
 * and the shared progress form.
 */
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

TEST(ClockAndSrv, TheClockByModel) {
    // The seconds are 59 so that rounding would show: both models get minute 07. The 370 takes 24
    // 03 05 00 14 07, with a zero byte between date and time; the 107 takes the same without it,
    // five bytes instead of six.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 59));
    struct Case {
        int regtype;
        const char* area;
        const char* packet;
    };
    const Case cases[] = {
        {370, "240305001407", "00000601240305001407"},
        {107, "2403051407",
         "0000000501"
         "2403051407"}, // four count digits on the 107
    };
    for (int transport : wireTransports) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << transportName(transport) << " " << c.regtype);
            SendRig rig(transport, c.regtype);
            rig.fdsRow(0x11, 3, {36});
            ASSERT_TRUE(sending::setDateTime(rig.ct(), when));
            EXPECT_EQ(rig.reg().ramAreas[0xD0], QByteArray::fromHex(c.area));
            // Packet text is compared on the serial line only; the other transports are checked by
            // the resulting area.
            if (transport == runstate::commsSerial) {
                EXPECT_EQ(rig.reg().sends[0].packets, QList<QByteArray>{c.packet});
            }
            EXPECT_EQ(runstate::ProgressForm::instance().currentCmd(), "Setting the ECRs Date && Time . . .");
        }
    }
}

TEST(ClockAndSrv, NoClockWithoutThePluFile) {
    // With no row for file 11h the call ends with error 26 before a byte reaches the register.
    SendRig rig(runstate::commsSerial, 370);
    EXPECT_FALSE(sending::setDateTime(rig.ct(), QDateTime::currentDateTime()));
    EXPECT_EQ(runstate::lastLinkError, 26);
    EXPECT_TRUE(rig.reg().received.isEmpty());
}

TEST(ClockAndSrv, SrvWordsGoOneAfterAnother) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        rig.fdsRow(0x11, 3, {36});
        // Inserted out of order on purpose: the words must arrive sorted by SRVjob, and the gap
        // between 902 and 905 leaves no hole in the area.
        rig.insert("SRVparameter", {{"SRVjob", 905}, {"SRVvalue", "0C0D"}});
        rig.insert("SRVparameter", {{"SRVjob", 901}, {"SRVvalue", "0102"}});
        rig.insert("SRVparameter", {{"SRVjob", 902}, {"SRVvalue", "A0B0"}});
        ASSERT_TRUE(sending::SendSRVparmTable(rig.ct()));
        EXPECT_EQ(rig.reg().ramAreas[0xC1], QByteArray::fromHex("0102A0B00C0D"));
        EXPECT_EQ(runstate::ProgressForm::instance().info(), "Record 3 of 3 records");
    }
}

TEST(ClockAndSrv, SrvRowsOfAnotherTypeOrNoneAtAll) {
    SendRig rig(runstate::commsSerial, 370);
    rig.fdsRow(0x11, 3, {36});
    ASSERT_TRUE(sending::SendSRVparmTable(rig.ct())); // none: nothing sent, the link not opened
    EXPECT_TRUE(rig.reg().received.isEmpty());
    EXPECT_EQ(runstate::ProgressForm::instance().bar().maximum(), 100);
    // The table now has a row, but for type 380 while the register is a 370, so this is no longer
    // the empty case that succeeds.
    rig.insert("SRVparameter", {{"SRVjob", 901}, {"SRVvalue", "0102"}, {"RegType", 380}});
    expectQuietRefusal(rig, sending::SendSRVparmTable);
}

// A row's progress shows before its record is handed over: when a full packet goes out during the
// hand-over of a row, that row is already on the progress form.
TEST(ClockAndSrv, SrvProgressShowsARowBeforeItsRecord) {
    SendRig rig(runstate::commsSerial, 370);
    rig.fdsRow(0x11, 3, {36});
    // Jobs 901 to 1000 make 100 rows of two bytes, enough data to need a second packet.
    for (int job = 901; job <= 1000; ++job)
        rig.insert("SRVparameter", {{"SRVjob", job}, {"SRVvalue", "0102"}});
    QStringList shownAtPacket;
    int bytesBefore = 0;
    QList<int> bytesAtPacket;
    // Notes, as each packet arrives, the progress text and the data bytes carried by the packets
    // before it.
    rig.reg().onDataPacket = [&](int, const QByteArray& packet) {
        shownAtPacket << runstate::ProgressForm::instance().info();
        bytesAtPacket << bytesBefore;
        bytesBefore += int(packet.size() / 2) - 4; // address, count and end flag
    };
    ASSERT_TRUE(sending::SendSRVparmTable(rig.ct()));
    ASSERT_GE(shownAtPacket.size(), 2);
    // The first packet goes while the row after its last word is handed over.
    const int rowsInFirst = bytesAtPacket[1] / 2;
    EXPECT_EQ(shownAtPacket[0], QString("Record %1 of 100 records").arg(rowsInFirst + 1));
}
