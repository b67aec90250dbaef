/*
 * Runs conversations with the comms log switched on and reads the log back. The header is written
 * once, when LoggedRun is built, and describes the register known at that moment; packet traces
 * are added as the conversation runs. The link and any loaded serial settings must therefore be in
 * place before the LoggedRun.
 */
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/Conversation.h"
#include "link2_helpers.h"
#include "runstate/CommsLogRegister.h"

using namespace comms;

namespace {
// A run with the comms log on: the header names the register the comms record is set up for, and
// the packet traces follow while the debugging flag and option 2 are on.
struct LoggedRun {
    testsupport::CommsLogFile log;
    // The register source, option and debug flag are set before the header is appended, because
    // the header is written with what they hold then.
    LoggedRun() {
        database::setCurrentRegisterSource(commsLogRegister);
        testsupport::setOptions("debuggingmode = y\r\n");
        startup::bDebugMode = true;
        database::AppendHeaderToLogFile(true, true);
    }
    // The log is closed first; the settings are put back afterwards because they are global and
    // would carry over into other tests.
    ~LoggedRun() {
        database::CloseTheLogFile();
        startup::bDebugMode = false;
        testsupport::setOptions({});
        setLoadedSerialSettings({});
        database::setCurrentRegisterSource({});
    }
    // The register is named on the fourth line; a shorter log gives an empty string, which fails
    // the comparison.
    QString registerLine() const { return log.lines().value(3); }
    int traceLines() const {
        int n = 0;
        for (const QString& line : log.lines())
            if (line.startsWith(QStringLiteral("Send: ")) || line.startsWith(QStringLiteral("Recv: "))) ++n;
        return n;
    }
};
} // namespace

TEST(CommsLogRun, SocketRegisterIsNamedByItsAddressAndModel) {
    LinkOverTransport link(commsMws, 380);
    LoggedRun run;
    EXPECT_EQ(registerCommsTest(link.ct()), LinkResult::done);
    EXPECT_EQ(run.registerLine(),
              QStringLiteral("ECR ") + link.ct().regno + QStringLiteral(", a KV-380 using TCP/IP"));
    EXPECT_GT(run.traceLines(), 0);
}

TEST(CommsLogRun, SerialRegisterIsNamedWithThePortAndSettingsOfTheRun) {
    LinkOverTransport link(commsSerial, 370);
    // These loaded settings differ from those of the open port in every value, so the expected
    // line shows which of the two was used.
    setLoadedSerialSettings({4, 19200, QStringLiteral("E"), 7, 2}); // the serial control's settings win
    LoggedRun run;
    EXPECT_EQ(registerCommsTest(link.ct()), LinkResult::done);
    EXPECT_EQ(run.registerLine(), QStringLiteral("ECR 000042, an MC-B370 on COM9 at 9600,N,8,1"));
}

TEST(CommsLogRun, KeyboardFileRegisterIsNamedWithTheSettingsLoadedForIt) {
    LinkOverTransport link(commsFile, 5899);
    setLoadedSerialSettings({3, 19200, QStringLiteral("E"), 7, 1});
    LoggedRun run;
    EXPECT_EQ(run.registerLine(), QStringLiteral("ECR 000042, a KV-5899 on COM3 at 19200,E,7,1"));
}

TEST(CommsLogRun, DebuggingModeSwitchedOffMidRunStopsThePacketTraces) {
    LinkOverTransport link(commsMws, 380);
    link.reg.addFile(0xC3, 2, {3, 1}, 3);
    link.ct().job = "/20-00/C3/";
    link.ct().currentFile = 0xC3;
    LoggedRun run;
    // A handler that never runs leaves -1 here, and the check for a count above 0 then fails.
    int tracesAtSwitch = -1;
    setRecordHandlerDispatch([&](comms_t&, HandlerId, int32_t index, const QByteArray&) {
        // Index 0 is the file's header packet. A data packet still follows it, so traces that went
        // on after the switch would raise the count.
        if (index == 0) {
            tracesAtSwitch = run.traceLines();
            testsupport::setOptions("debuggingmode = n\r\n");
        }
        return HandlerVerdict::goOn;
    });
    EXPECT_EQ(establishRecvComms(link.ct(), HandlerId::is_handler), LinkResult::done);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    setRecordHandlerDispatch({});
    EXPECT_GT(tracesAtSwitch, 0);
    EXPECT_EQ(run.traceLines(), tracesAtSwitch);
}
