/*
 * Checks the packet limits chosen by register type and the text dump of the shared comms record.
 * The dump is compared line by line for a record without a serial control, then against the error
 * layer's output, and finally with the fixture's open port behind it.
 */
#include "serial_helpers.h"

#include "errortrap/FailSafeHooks.h"
#include "linkutil/RegisterNumbers.h"
#include "runstate/CommsTrace.h"

#include <QTextStream>

using namespace comms;

TEST(CommsRecord, PacketLimitsByRegisterType) {
    for (int type : {107, 120, 130, 160, 244, 254, 360, 380, 872, 890, 891, 5800, 5801, 5899}) {
        EXPECT_EQ(base::packetLimitsFor(type).maxPacketChars, 990) << type;
        EXPECT_EQ(base::packetLimitsFor(type).countWidth, 4) << type;
    }
    // Neighbouring numbers can differ: 5801 has the large limits and 5802 the small ones, which
    // type 0 gets too.
    for (int type : {370, 390, 0, 5802}) {
        EXPECT_EQ(base::packetLimitsFor(type).maxPacketChars, 242) << type;
        EXPECT_EQ(base::packetLimitsFor(type).countWidth, 2) << type;
    }
}

TEST(CommsRecord, TheDumpWritesTenLinesAlsoWithoutASerialControl) {
    // A plain test has no fixture to clear the shared record, so it does so itself, here and at
    // the end.
    resetLinkState();
    runstate::TlCt.regno = base::RNFormat(42);
    runstate::TlCt.regtype = 370;
    runstate::TlCt.staticInt1 = -7;
    const QString text = runstate::commsTraceText(runstate::TlCt);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The CR LF after the tenth line leaves an empty eleventh piece when the text is split.
    ASSERT_EQ(lines.size(), 11); // ten lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("Register Number:    '000042'"));
    EXPECT_EQ(lines[1], QStringLiteral("Register Name:      ''"));
    EXPECT_EQ(lines[2], QStringLiteral("Register Type:      '370'"));
    EXPECT_EQ(lines[3], QStringLiteral("Comms Type:         '0'"));
    EXPECT_EQ(lines[4], QStringLiteral("Comms Port:         '0'"));
    EXPECT_EQ(lines[5], QStringLiteral("Comms Baud Rate:    ''"));
    EXPECT_EQ(lines[6], QStringLiteral("Comms Parameters:   ''"));
    EXPECT_EQ(lines[7], QStringLiteral("Static Int1:        '-7'"));
    EXPECT_EQ(lines[8], QStringLiteral("Static Int2:        '0'"));
    EXPECT_EQ(lines[9], QStringLiteral("Static String:      ''"));

    // The error report gets the same lines through the error layer's hook.
    QString report;
    {
        // The inner block ends the stream before the report is compared, so no output can still be
        // held in it.
        QTextStream out(&report);
        errortrap::writeCommsTrace(out);
    }
    EXPECT_EQ(report, text);
    resetLinkState();
}

TEST_F(SerialLinkTest, TheDumpShowsThePortOfTheSerialControl) {
    ct().job = "/99-00/";
    const QString text = runstate::commsTraceText(ct());
    // The 7 is the fixture's port number; without a control the same line shows 0.
    EXPECT_TRUE(text.contains(QStringLiteral("Comms Port:         '7'\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Comms Parameters:   '/99-00/'\r\n")));
}
