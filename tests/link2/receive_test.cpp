/*
 * Runs whole receive conversations against simulated registers on the serial, web, socket and
 * keyboard-file transports. A test sets up a file or a fault, puts a job into the comms record and
 * calls establishRecvComms, which passes each packet to the installed record handler and returns a
 * LinkResult. The finer reason for a failure is left in the global lastLinkError. The
 * parameterised tests hold every transport to the same packets, and the rest cover refusals, split
 * arrivals, timeouts and stops. Handlers are global too, so a test that installs one takes it out
 * again.
 */
#include "link/Conversation.h"
#include "link/Framing.h"
#include "link/LinkFaults.h"
#include "link2_helpers.h"
#include "sim/SimSocketCommon.h"

#include <QElapsedTimer>

using namespace comms;

namespace {
constexpr int keyboardFile = 0xC3; // free keys: a file the keyboard-file transport can carry

QByteArray readJob() {
    return "/20-00/C3/";
}

// The register's hex packets as the socket protocol carries them.
QList<QByteArray> socketForm(const QList<QByteArray>& hex) {
    QList<QByteArray> out;
    for (const QByteArray& p : hex) {
        // A header keeps its text prefix and only the digits after it become bytes. A data packet
        // has its first eight digits rearranged: one that begins 00010300 becomes the bytes 00 01
        // 00 03, and the rest is converted as it stands.
        if (p.startsWith("/HDR1/"))
            out << "/HDR1/" + QByteArray::fromHex(p.mid(6));
        else
            out << QByteArray::fromHex(p.left(4)) + QByteArray(1, '\0') + QByteArray::fromHex(p.mid(4, 2)) +
                       QByteArray::fromHex(p.mid(8));
    }
    return out;
}

class ReceiveOverEveryTransport : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        link = std::make_unique<LinkOverTransport>(GetParam());
        link->reg.addFile(keyboardFile, 2, {3, 1}, 3);
        link->ct().job = readJob();
        link->ct().currentFile = keyboardFile;
        // The keyboard transport reads a file, so that file is written beforehand, and only after
        // the register has been given its records.
        if (link->keyboard) {
            ASSERT_TRUE(link->keyboard->writeFileFor(keyboardFile));
        }
    }
    // The expected packets come from the same simulated register that answers the link, so the
    // comparison shows what the transport did to them on the way.
    QList<QByteArray> expectedPackets() const {
        const QList<QByteArray> hex = link->reg.answer(readJob());
        return GetParam() == runstate::commsMws ? socketForm(hex) : hex;
    }
    std::unique_ptr<LinkOverTransport> link;
};
} // namespace

TEST_P(ReceiveOverEveryTransport, ThreeRecordFileArrivesInOrder) {
    HandlerLog log;
    EXPECT_EQ(establishRecvComms(link->ct(), HandlerId::is_handler), LinkResult::done);
    ASSERT_EQ(link->reg.answer(readJob()).size(), 2); // header and one packet of three records
    EXPECT_EQ(log.packets, expectedPackets());
    // Index 0 is the header; the three records share the packet with index 1.
    EXPECT_EQ(log.indexes, (QList<int>{0, 1}));
    // The simulator pointers are set only for the transport in use, so these checks apply to one
    // transport each.
    if (link->mws) {
        EXPECT_EQ(link->mws->framesIn.last().code, 129); // the program's acknowledgement
    }
    if (link->http) {
        // If no request was recorded, value(0) gives an empty array and the check fails without
        // reading past the end.
        EXPECT_TRUE(link->http->requests.value(0).startsWith("GET /comms.cgi?job=/20-00/C3/ HTTP/1.0\r\n"));
    }
}

TEST_P(ReceiveOverEveryTransport, HandlerStopGivesMinusFour) {
    HandlerLog log;
    // Stopping at the header means the data packet must never reach the handler.
    log.stopAt = 0;
    EXPECT_EQ(establishRecvComms(link->ct(), HandlerId::is_handler), LinkResult::handlerStopped);
    EXPECT_EQ(log.packets.size(), 1);
    if (link->serial) {
        // Three in the address burst, one turning the line round, one ending the receive.
        EXPECT_EQ(link->reg.received.count(char(EOT)), 5);
    }
}

std::string transportName(const ::testing::TestParamInfo<int>& info) {
    // Indexed by the transport's own value, so the order here must follow the values of the
    // constants and not the order in which the suite lists them.
    static const char* const names[] = {"Serial", "Http", "Socket", "KeyboardFile"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Transports, ReceiveOverEveryTransport,
                         ::testing::Values(runstate::commsSerial, runstate::commsWeb, runstate::commsMws,
                                           runstate::commsFile),
                         transportName);

TEST(Receive, JobRefusedWithEotGivesMinusOne) {
    LinkOverTransport link(runstate::commsSerial);
    // The register turns the job down before sending any packet, so the handler must not be called
    // at all.
    link.serial->faults.refuseJob = true;
    link.ct().job = "/20-00/11/";
    HandlerLog log;
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::refused);
    EXPECT_TRUE(log.packets.isEmpty());
}

TEST(Receive, OnlineStatusMismatchGivesMinusSix) {
    for (int transport : {runstate::commsWeb, runstate::commsMws}) {
        LinkOverTransport link(transport);
        // The third and fourth bytes are both 01, so code 1 matches and code 2 does not.
        link.reg.onlineStatusRecord = "00000101";
        // The status handler: the third byte must be the discernment code and the fourth set.
        setRecordHandlerDispatch([](runstate::comms_t& ct, HandlerId handler, int32_t, const QByteArray& p) {
            // The socket protocol delivers raw bytes; turned into hex, they can be checked at the
            // same positions as the other form.
            const QByteArray hex = ct.commsType == runstate::commsMws ? p.toHex().toUpper() : p;
            if (handler == HandlerId::OnLineStatus_handler &&
                hex.mid(4, 2).toInt(nullptr, 16) == ct.staticInt1 && hex.mid(6, 2) != "00")
                ct.onlineStatusFound = true;
            return HandlerVerdict::goOn;
        });
        // The register does answer here. The result reports that no record carried the wanted
        // code, which is a different outcome from a failed conversation.
        EXPECT_EQ(registerOnLineStatusCheck(link.ct(), 2), LinkResult::noStatusMatch) << transport;
        EXPECT_EQ(registerOnLineStatusCheck(link.ct(), 1), LinkResult::done) << transport;
        EXPECT_EQ(link.reg.jobs.last(), "/99-01/");
        setRecordHandlerDispatch({});
    }
}

TEST(Receive, LoopBackJobByTransport) {
    LinkOverTransport web(runstate::commsWeb);
    EXPECT_EQ(registerCommsTest(web.ct()), LinkResult::done);
    // The same test goes out as a different job on each transport: "ct" over the web and /99-00/
    // over the socket.
    EXPECT_EQ(web.reg.jobs.last(), "ct");
    LinkOverTransport mws(runstate::commsMws);
    EXPECT_EQ(registerCommsTest(mws.ct()), LinkResult::done);
    EXPECT_EQ(mws.reg.jobs.last(), "/99-00/");
}

TEST(Receive, HttpUnauthorizedGivesItsCode) {
    LinkOverTransport link(runstate::commsWeb);
    // The password is the only thing wrong here, and the refusal has an error code of its own,
    // which tells it from other cases of no answer.
    link.ct().netPassword = QStringLiteral("wrong");
    link.ct().job = "/20-00/11/";
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::noAnswer);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::unauthorized);
}

TEST(Receive, HttpReturnOtherThanSuccessIsAFailureOfItsOwn) {
    // Every one of these values must give the same result and error, whether zero, positive or
    // negative.
    for (int value : {0, 3, 5, 6, -1}) {
        LinkOverTransport link(runstate::commsWeb);
        link.reg.addFile(0x11, 2, {3}, 1);
        link.http->returnValue = value;
        link.ct().job = "/20-00/11/";
        HandlerLog log;
        EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::noAnswer) << value;
        EXPECT_EQ(runstate::lastLinkError, errRegisterReturnedFailure) << value;
        // The header and the one data packet have already reached the handler when the return
        // value is judged. Packets received are therefore no proof of success; callers must look
        // at the result.
        EXPECT_EQ(log.packets.size(), 2) << value; // the data lines, never the "Return=" line
    }
}

TEST(Receive, HttpRepliesCutIntoSmallArrivals) {
    LinkOverTransport link(runstate::commsWeb);
    // Twenty records make the reply long enough to arrive in many pieces of seven bytes.
    link.reg.addFile(0x11, 2, {3, 1}, 20);
    link.http->chunk = 7; // every CR LF and line split across arrivals
    link.ct().job = "/20-00/11/";
    HandlerLog log;
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::done);
    EXPECT_EQ(log.packets, link.reg.answer("/20-00/11/"));
}

TEST(Receive, HttpStatusLineFailsAsSocketDied) {
    LinkOverTransport link(runstate::commsWeb);
    // A reply that opens with a status line is treated as a broken connection, even though the
    // line itself says 200.
    link.http->statusLine = "HTTP/1.0 200 OK";
    link.ct().job = "/20-00/11/";
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::noAnswer);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::socketDied);
}

TEST(Receive, SocketFramesSplitOrJoinedArriveWhole) {
    for (int chunk : {3, 40}) {
        LinkOverTransport link(runstate::commsMws);
        link.reg.addFile(0x11, 2, {3, 1}, 40); // several data frames
        link.mws->chunk = chunk;               // a frame across arrivals, or one and a half in one
        link.ct().job = "/20-00/11/";
        HandlerLog log;
        EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::done) << chunk;
        // The packets must match one for one, so a frame cut short, joined to its neighbour or
        // lost would show.
        EXPECT_EQ(log.packets, socketForm(link.reg.answer("/20-00/11/"))) << chunk;
    }
}

TEST(Receive, SocketEmptyEndFrameIsNotARecord) {
    LinkOverTransport link(runstate::commsMws);
    link.reg.addFile(0x11, 2, {3}, 2);
    // The empty frame only marks the end. The two packets counted below are the header and the one
    // holding both records.
    link.mws->endWithEndFrame = true;
    link.ct().job = "/20-00/11/";
    HandlerLog log;
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::done);
    EXPECT_EQ(log.packets.size(), 2);
    EXPECT_FALSE(log.packets.contains(QByteArray()));
}

TEST(Receive, SocketRefusedDroppedOrSilent) {
    // Three ways to get no data, told apart by result and code: a refused job gives failed, while
    // a dropped connection and a silent register both give noAnswer with different error codes.
    LinkOverTransport refused(runstate::commsMws);
    refused.mws->refuseJobs = true;
    refused.ct().job = "/20-00/11/";
    EXPECT_EQ(establishRecvComms(refused.ct(), HandlerId::is_handler), LinkResult::failed);

    LinkOverTransport dropped(runstate::commsMws);
    // Fifty records are more than one frame carries, so the connection is lost with data still to
    // come.
    dropped.reg.addFile(0x11, 2, {3}, 50);
    dropped.mws->dropAfterFrames = 1;
    dropped.ct().job = "/20-00/11/";
    EXPECT_EQ(establishRecvComms(dropped.ct(), HandlerId::is_handler), LinkResult::noAnswer);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::socketDied);

    LinkOverTransport silent(runstate::commsMws);
    silent.mws->silent = true;
    silent.ct().job = "/20-00/11/";
    EXPECT_EQ(establishRecvComms(silent.ct(), HandlerId::is_handler), LinkResult::noAnswer);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::socketTimedOut);
}

TEST(Receive, UnreachableAddressFailsWithinTheConnectLimit) {
    for (int transport : {runstate::commsWeb, runstate::commsMws}) {
        LinkOverTransport link(transport);
        sim::SimSilentAddress nothing(transport == runstate::commsWeb ? httpPort : mwsPort);
        link.ct().regno = nothing.address();
        link.ct().job = "/20-00/11/";
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::noAnswer);
        EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::connectTimedOut);
        // The lower bound shows that the connect was given its full time; the upper one allows
        // 1500 ms for everything around it.
        EXPECT_GE(clock.elapsed(), fastTiming().tcpConnectMs);
        EXPECT_LT(clock.elapsed(), fastTiming().tcpConnectMs + 1500);
    }
}

TEST(Receive, StopDuringAWaitGivesZeroAndItsCode) {
    LinkOverTransport link(runstate::commsMws);
    // A register that says nothing keeps the receive waiting, so the stop at 50 ms falls inside a
    // wait.
    link.mws->silent = true;
    link.ct().job = "/20-00/11/";
    QTimer::singleShot(50, [] { runstate::bStopComms = true; });
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::failed);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
}

// The close pauses on the TCP/IP transports whether or not the socket was open, and does nothing
// on the others.
TEST(Receive, CloseOfTheSocketPausesOnlyOnTheTcpTransports) {
    comms::LinkTiming t = fastTiming();
    // A pause of 300 ms is long enough to measure, and the serial case must finish in less.
    t.socketClosePauseMs = 300;
    for (int transport : {runstate::commsWeb, runstate::commsMws, runstate::commsSerial}) {
        LinkOverTransport link(transport);
        comms::ScopedLinkTiming timing(t);
        // The first pass closes the socket it opened, so the second finds it already closed and
        // must still pause on the TCP transports.
        for (bool open : {true, false}) {
            if (open) {
                ASSERT_EQ(sendIdEnq(link.ct()), 1) << transport;
            }
            QElapsedTimer clock;
            clock.start();
            closeMWSSocket(link.ct());
            if (transport == runstate::commsSerial) {
                EXPECT_LT(clock.elapsed(), t.socketClosePauseMs) << open;
                EXPECT_TRUE(link.ct().MSComm->portOpen()); // the port belongs to the run
            } else {
                EXPECT_GE(clock.elapsed(), t.socketClosePauseMs) << transport << open;
                // State 0 is the closed state and is expected after both passes.
                EXPECT_EQ(link.ct().Winsock->state(), 0);
            }
        }
    }
}

// A stop that comes while a packet is handled is seen at the top of the packet loop: the receive
// ends without asking for the next packet, and its reason is the stop's, not the last one left.
TEST(Receive, StopSeenBetweenPacketsGivesZeroWithTheStopsReason) {
    LinkOverTransport link(runstate::commsSerial);
    // This file gives a header and one data packet, so a receive that missed the stop would call
    // the handler twice.
    link.reg.addFile(0x11, 2, {3, 1}, 3);
    link.ct().job = "/20-00/11/";
    int handled = 0;
    setRecordHandlerDispatch([&](runstate::comms_t&, HandlerId, int32_t, const QByteArray&) {
        ++handled;
        runstate::bStopComms = true;
        return HandlerVerdict::goOn;
    });
    // Starting from -1 shows that the receive itself writes the stop code.
    runstate::lastLinkError = -1; // as a run leaves it before each section
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::failed);
    // The handler counts into a local variable, so it must be gone before the test returns.
    setRecordHandlerDispatch({});
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(runstate::lastLinkError, runstate::linkerr::stoppedByUser);
}
