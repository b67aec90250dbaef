/*
 * Runs the link's steps over a pty against a simulated register that can be told to misbehave. A
 * conversation goes in a fixed order: sendIdEnq opens the link, sendJob or sendMsg sends frames,
 * sendEot ends the sending or turns the line around, and sendAck then draws one packet after
 * another. Each test sets its faults on the front before the step they should hit, then checks the
 * step's result, the bytes the register received and, for failures, the recorded link error. The
 * fixture allows 2 retries, so a step that keeps failing is tried 3 times.
 */
#include "serial_helpers.h"

#include "link/Framing.h"
#include "link/LinkFaults.h"
#include "link/LinkOutput.h"
#include "link/LinkWait.h"
#include "runstate/LinkFlags.h"

#include <QCoreApplication>
#include <QTimer>

using namespace comms;

namespace {

// Three EOTs, six digits and an ENQ make ten bytes. The digits stand in a literal of their own
// because a hex escape takes in every hex digit that follows it, so "\x04000042" would be read as
// one oversized escape.
const QByteArray burst42 = QByteArray("\x04\x04\x04") + "000042" + '\x05';

int count(const QByteArray& bytes, const QByteArray& what) {
    return static_cast<int>(bytes.count(what));
}

} // namespace

TEST_F(SerialLinkTest, AddressBurstIsTheExactTenBytesAndAnAckOpensTheLink) {
    EXPECT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(reg.received, burst42);
}

TEST_F(SerialLinkTest, AnIntegerRegisterNumberIsSentAsSixDigits) {
    ct().regno = QStringLiteral("42");
    EXPECT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(reg.received, burst42);
}

TEST_F(SerialLinkTest, NakToEveryBurstGivesMinusOneAfterRetriesPlusOneBursts) {
    // Far more NAKs than there are attempts, so the retry limit ends the step: 2 retries plus the
    // first burst give 3.
    front.faults.nakBursts = 100;
    EXPECT_EQ(sendIdEnq(ct()), -1);
    EXPECT_EQ(front.burstsSeen(), 3);
    EXPECT_EQ(count(reg.received, burst42), 3);
}

TEST_F(SerialLinkTest, SilenceGivesNoAnswerWithTheSerialTimeOutCode) {
    front.faults.deadLine = true;
    // One retry keeps the test short: two bursts, each left unanswered for the fixture's 250 ms.
    ct().retries = 1;
    EXPECT_EQ(sendIdEnq(ct()), 0);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::serialTimedOut);
    EXPECT_EQ(front.burstsSeen(), 2);
}

TEST_F(SerialLinkTest, EotToTheBurstIsARefusalAfterEveryAttempt) {
    front.faults.eotBursts = true;
    EXPECT_EQ(sendIdEnq(ct()), 2);
    EXPECT_EQ(front.burstsSeen(), 3);
}

TEST_F(SerialLinkTest, JunkBeforeTheAckStillCountsAsAck) {
    front.faults.junkBeforeAck = "xyz\x7f";
    EXPECT_EQ(sendIdEnq(ct()), 1);
}

TEST_F(SerialLinkTest, ASilentBurstIsRepeatedAndTheSecondAnswered) {
    front.faults.silentBursts = 1;
    EXPECT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(front.burstsSeen(), 2);
}

TEST_F(SerialLinkTest, TheJobGoesOutAsAFrameAndIsTaken) {
    ASSERT_EQ(sendIdEnq(ct()), 1);
    // The block number supplies the digit after the STX. The check digits agree with the text: the
    // codes of "0/99-00/" add up to 397, or 0x18D, and 0x73 brings that to 0x200, whose low byte
    // is zero.
    ct().send.block = 0;
    EXPECT_EQ(sendJob(ct(), "/99-00/"), 1);
    EXPECT_TRUE(reg.received.endsWith(QByteArray("\x02"
                                                 "0/99-00/73\r")));
    EXPECT_EQ(reg.jobs, QList<QByteArray>{"/99-00/"});
}

TEST_F(SerialLinkTest, ANakedMessageIsSentAgainAndThenTaken) {
    front.faults.nakFrames = 1;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    EXPECT_EQ(sendJob(ct(), "/99-00/"), 1);
    EXPECT_EQ(count(reg.received, "/99-00/"), 2);
}

TEST_F(SerialLinkTest, EotToAMessageReturnsTwoAtOnceWithoutAnotherAttempt) {
    front.faults.refuseJob = true;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    // Unlike an EOT to the address burst, which is tried again up to the limit, an EOT to a
    // message is final, so the text is on the line only once.
    EXPECT_EQ(sendJob(ct(), "/20-00/11/"), 2);
    EXPECT_EQ(count(reg.received, "/20-00/11/"), 1);
}

TEST_F(SerialLinkTest, StopDuringAMessageEndsItAndTheMessageIsNotSentAgain) {
    ASSERT_EQ(sendIdEnq(ct()), 1);
    // The line goes dead only after the link is open, so the wait that the stop interrupts is the
    // message's own. The stop comes at 50 ms, well inside the 250 ms answer limit, and the
    // recorded reason tells this 0 from a time-out.
    front.faults.deadLine = true;
    QTimer::singleShot(50, [] { runstate::bStopComms = true; });
    EXPECT_EQ(sendMsg(ct(), runstate::pktData, "0001030100", false), 0);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
    EXPECT_EQ(count(reg.received, "0001030100"), 1);
}

// An ACK already waiting when the stop is seen (the register's answer to the stop's own burst)
// is not taken as the answer awaited.
TEST_F(SerialLinkTest, AnAnswerWaitingWhenTheStopIsSeenIsNotTaken) {
    port.output(burst42);
    ASSERT_TRUE(WaitForOutputToFlush(ct()));
    // Waits until the ACK is really in the input buffer before the stop flag is raised; otherwise
    // the result 3 could come merely from an answer that had not arrived yet.
    ASSERT_EQ(
        waitUntil([&] { return port.inBufferCount() > 0; }, 2000, WaitOn{false, false}, {port.device()}),
        WaitEnd::Condition);
    runstate::bStopComms = true;
    EXPECT_EQ(wait_for_resp(ct(), ACK, 1000), 3);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
}

TEST_F(SerialLinkTest, StopDuringTheBurstWaitGivesThree) {
    front.faults.deadLine = true;
    // The stop comes once the burst is on the line, however busy the machine is.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (front.burstsSeen() >= 1) runstate::bStopComms = true;
    });
    poll.start(2);
    // A stop gives 3 here, while sendMsg reports a stop as 0.
    EXPECT_EQ(sendIdEnq(ct()), 3);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
    EXPECT_EQ(front.burstsSeen(), 1);
}

TEST_F(SerialLinkTest, ThreeRecordReadDeliversHeaderAndPacketsInOrder) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    // Eight characters of packet prefix and one 12-character record (2 + 3 + 1 bytes in hex) make
    // exactly 20. Three records therefore give three data packets, and the header makes four.
    reg.packetChars = 20; // one record per packet
    const auto r = readJob("/20-00/11/");
    // readJob goes on while sendAck gives 1, so its end value is the first other result; 2 is the
    // normal end of the data.
    EXPECT_EQ(r.end, 2);
    const QList<QByteArray> expected =
        QList<QByteArray>{reg.headerOf(reg.files[0x11])} + reg.dataPacketsOf(reg.files[0x11]);
    ASSERT_EQ(expected.size(), 4);
    EXPECT_EQ(r.packets, expected);
    EXPECT_EQ(r.packets[1], "00010100"
                            "010101010101");
}

TEST_F(SerialLinkTest, FramesSplitAcrossWritesAreJoined) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    front.faults.splitFrames = true;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 2);
    // With the packet size left alone, the three records fit in one data packet after the header.
    EXPECT_EQ(r.packets.size(), 2);
    EXPECT_EQ(front.nakSent(), 0);
    EXPECT_EQ(count(reg.received, QByteArray(1, NAK)), 0);
}

TEST_F(SerialLinkTest, ABadChecksumIsAnsweredNakAndTheGoodResendAccepted) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    reg.packetChars = 20;
    // Packets count from 0, the header, so this spoils the second data packet. One NAK brings it
    // again and the caller still sees four packets.
    front.faults.badChecksumPacket = 2;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 2);
    EXPECT_EQ(r.packets.size(), 4);
    EXPECT_EQ(count(reg.received, QByteArray(1, NAK)), 1);
}

TEST_F(SerialLinkTest, EotAfterTheProgramsNakEndsAtOnceWithMinusOne) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    front.faults.badChecksumPacket = 1;
    front.faults.eotOnNak = true;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, -1);
    // Only the header was delivered; the spoiled packet 1 is not handed on.
    EXPECT_EQ(r.packets.size(), 1);
}

TEST_F(SerialLinkTest, APartFrameThenSilenceIsAnsweredNak) {
    reg.addFile(0x11, 2, {3, 1}, 1);
    front.faults.partialPacket = 1;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 2);
    EXPECT_EQ(r.packets.size(), 2);
    // A partial frame draws a NAK, whereas silence with no bytes at all draws another ACK, as the
    // next test shows.
    EXPECT_EQ(count(reg.received, QByteArray(1, NAK)), 1);
}

TEST_F(SerialLinkTest, SilenceWithNothingReceivedIsAnsweredAckAgain) {
    reg.addFile(0x11, 2, {3, 1}, 1);
    front.faults.silentPacket = 0;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    ASSERT_EQ(sendJob(ct(), "/20-00/11/"), 1);
    ASSERT_EQ(sendEot(ct(), true), 1);
    // Marks the end of the opening exchange, so that only the bytes sent by sendAck are compared:
    // the first ACK, and a second one after the silence.
    const qsizetype before = reg.received.size();
    QByteArray buf;
    EXPECT_EQ(sendAck(ct(), true, buf), 1);
    EXPECT_EQ(reg.received.mid(before), QByteArray(2, ACK));
}

TEST_F(SerialLinkTest, ADroppedLineEndsTheReceiveAsNoAnswer) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    reg.packetChars = 20;
    front.faults.dropAfterPackets = 2;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 0);
    EXPECT_EQ(r.packets.size(), 2);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::serialTimedOut);
}

TEST_F(SerialLinkTest, NoEnqAfterTheTurnAroundEotFailsAfterEveryAttempt) {
    front.faults.noEnq = true;
    ASSERT_EQ(sendIdEnq(ct()), 1);
    ASSERT_EQ(sendJob(ct(), "/99-00/"), 1);
    const qsizetype before = reg.received.size();
    EXPECT_EQ(sendEot(ct(), true), 0);
    // One EOT for each of the three attempts.
    EXPECT_EQ(reg.received.mid(before), QByteArray(3, EOT));
}

TEST_F(SerialLinkTest, ASendJobDeliversHeaderAndRecordsToTheRegister) {
    reg.addFile(0x11, 2, {3, 1}, 0); // a send lands in a file the register has
    ASSERT_EQ(sendIdEnq(ct()), 1);
    ct().send.block = 0;
    ASSERT_EQ(sendJob(ct(), "/10-05/"), 1);
    EXPECT_TRUE(ct().isSendJob);
    // The test numbers the blocks itself: 0 for the job, 1 for the header, 2 for the data.
    ct().send.block = 1;
    ASSERT_EQ(sendMsg(ct(), runstate::pktFdsHeader, "/HDR1/110000020000000101020301", false), 1);
    ct().send.block = 2;
    ASSERT_EQ(sendMsg(ct(), runstate::pktData,
                      "00010201"
                      "0A0B0C0D0E0F"
                      "1A1B1C1D1E1F",
                      false),
              1);
    (void)sendEot(ct(), false);
    // Lets pending events run before the register's side is examined, as this sendEot asks for no
    // turn-around and its result is not checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(reg.sends.size(), 1);
    EXPECT_EQ(reg.sends[0].sendType, 5);
    EXPECT_EQ(reg.files[0x11].records, (QList<QByteArray>{"0A0B0C0D0E0F", "1A1B1C1D1E1F"}));
}

TEST_F(SerialLinkTest, TheOlderModelsGetOneWritePerCharacter) {
    for (int type : {107, 5800}) {
        ASSERT_EQ(sendIdEnq(ct()), 1);
        ct().regtype = static_cast<int16_t>(type);
        // Counted after the burst, so only the frame and the closing EOT are measured. The frame
        // is 12 bytes (STX, block digit, 7 characters of text, 2 check digits, CR), which makes 13
        // writes for type 107 and 2 for type 5800.
        const int before = port.outputWrites();
        ASSERT_EQ(sendMsg(ct(), runstate::pktJob, "/32-01/", false), 1);
        (void)sendEot(ct(), false);
        const int frameWrites = type == 107 ? static_cast<int>(serialFrame(0, "/32-01/").size()) : 1;
        EXPECT_EQ(port.outputWrites() - before, frameWrites + 1) << type; // and the EOT
    }
}

TEST_F(SerialLinkTest, AFaultOfTheSerialControlGivesZeroAndIsRecorded) {
    port.setPortOpen(false);
    EXPECT_EQ(wait_for_resp(ct(), ACK, 100), 0);
    // Read before the further calls below, so that the number and the place belong to
    // wait_for_resp.
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::caughtRuntimeError);
    EXPECT_EQ(runstate::linkErrorNumber, QString::number(platform::SerialControl::errPortNotOpen));
    EXPECT_EQ(runstate::linkErrorPlace, QStringLiteral("Wait For Response"));
    QByteArray buf;
    EXPECT_EQ(sendMsg(ct(), runstate::pktJob, "/99-00/", false), 0);
    EXPECT_EQ(sendAck(ct(), true, buf), 0);
    EXPECT_EQ(sendEot(ct(), true), 0);
}

TEST_F(SerialLinkTest, AFrameSentAgainAfterALostAckIsTakenOnce) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    reg.packetChars = 20;
    front.faults.repeatPacket = 2;
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 2);
    const QList<QByteArray> expected =
        QList<QByteArray>{reg.headerOf(reg.files[0x11])} + reg.dataPacketsOf(reg.files[0x11]);
    // The repeated packet 2 must appear once, so the list is the same as in a read without faults.
    EXPECT_EQ(r.packets, expected);
}

TEST_F(SerialLinkTest, AFrameLostOnTheLineEndsTheReceiveInsteadOfBeingSkipped) {
    reg.addFile(0x11, 2, {3, 1}, 3);
    reg.packetChars = 20;
    front.faults.silentPacket = 2; // our ACK after the silence draws packet 3
    const auto r = readJob("/20-00/11/");
    EXPECT_EQ(r.end, 0);
    // The header and packet 1 were delivered. Packet 3 does not follow packet 1, so it is refused
    // as malformed rather than leaving a gap in the records.
    EXPECT_EQ(r.packets.size(), 2);
    EXPECT_EQ(runstate::lastLinkError, errMalformedReply);
}
