// Programming a modem from a stored setup, against the simulated modem on a pty.
#include "registers_helpers.h"

#include "registers/CommsParams.h"
#include "registers/Modem.h"
#include "registers/ModemProgramming.h"
#include "registers/ModemStatus.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimSerial.h"

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Runs programModem() with setups of different shapes and compares the bytes the simulated modem
// received, the statuses and the message boxes. The fixture maps Com3 to the modem and gives the
// setup line settings that a pty accepts; each test fills in the steps it needs and calls
// program(). The tests cover a full run, a stop at the first failing command, steps that wait for
// no answer, an empty setup, a port that will not open and a port with a call on it. The last one
// looks at the list of steps without any port.
constexpr int portPosition = 2; // Com3

class ModemProgrammingTest : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        modem.timing = regtest::fastSimModem();
        // The setup holds a position counted from zero, while device paths go by COM number, so
        // position 2 is mapped as port 3.
        platform::SerialControl::setDevicePath(portPosition + 1, modem.portPath());
        // A pty takes 8 data bits without parity only.
        setup.port = portPosition;
        setup.baudRate = 4; // 9600
        setup.parity = 2;   // None
        setup.dataBits = 1; // 8
    }
    void TearDown() override {
        // The port is closed while its path is still mapped and the modem still exists.
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(portPosition + 1, {});
        regtest::resetRegisterState();
    }

    void program() {
        // Each run starts with an empty list, so last() and contains() speak of that run alone.
        statuses.clear();
        programModem(setup, [this](const QString& s) { statuses << s; });
    }

    registers::ScopedModemTiming modemTiming{fastModem()};
    regtest::FakeMainWindow main;
    sim::SimModem modem;
    ModemSetup setup;
    QStringList statuses;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
};

// Every command goes twice (a probe, then the setting), in upper case; the summary lists them as typed.
TEST_F(ModemProgrammingTest, EveryStepTwiceAndTheSummaryAsTyped) {
    setup.preamble = 3; // Netcomm factory reset "&F.": no carriage return
    // AT is put in front of a string even if it already starts with it, so "ATe1" goes out as
    // "ATATE1". The empty third string sends nothing.
    setup.strings = {QStringLiteral("s0=1"), QStringLiteral("ATe1"), QString()};
    // Postamble 2 stores to the numbered profile, here "&W3"; postamble 1, used further down,
    // gives a plain "&W".
    setup.postamble = 2;
    setup.profile = 3;
    runstate::modemAbort = true; // left over from an earlier stop: the run starts afresh
    bHangupRequested = true;
    program();
    // Four steps with a command, each sent twice, make eight entries. The profile number appears
    // only in the last pair.
    EXPECT_EQ(modem.commands(), (QList<QByteArray>{"AT&F.", "AT&F.", "ATS0=1", "ATS0=1", "ATATE1", "ATATE1",
                                                   "AT&W3", "AT&W3"}));
    // Compares the raw bytes, since the split into commands does not show where a carriage return
    // was sent.
    EXPECT_TRUE(modem.received().startsWith("AT&F.AT&F.ATS0=1\r"))
        << "only the Netcomm reset goes without CR";
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().last().title, "Program Result");
    EXPECT_EQ(prompter.lastMessage(),
              "The selected setup has been \r\nsuccessfuly sent to the modem \r\n"
              "connected to Com3.\r\n\r\nThe following AT commands\r\nwere sent;\r\n\r\n"
              "AT&F.\r\nATs0=1\r\nATATe1\r\nAT&W3\r\n");
    EXPECT_FALSE(main.serial.portOpen());
    EXPECT_EQ(statuses.last(), "");
    // The run leaves the setup's choices in CommsParams as real values: position 2 has become port
    // 3, and baud position 4 has become 9600.
    EXPECT_EQ(CommsParams.port, 3);
    EXPECT_EQ(CommsParams.baudRate, 9600);
    EXPECT_EQ(CommsParams.parity, "N");
    EXPECT_EQ(CommsParams.dataBits, 8);
    EXPECT_EQ(CommsParams.stopBits, 1);
    EXPECT_TRUE(statuses.contains("String 1 - Modem Detected"));
    EXPECT_TRUE(statuses.contains("Postamble - Setup Successful"));
}

// The first command the modem does not take ends the run with its message; what went before stays.
TEST_F(ModemProgrammingTest, TheFirstFailureStopsTheRun) {
    // One failing second string, with the message box and the commands expected from it.
    struct Case {
        const char* name;
        bool noModem;
        QString second; // the second string; the third is "&c1"
        QString message;
        QString title;
        QList<QByteArray> commands;
    };
    // The first string is accepted and so appears twice. The second fails on its probe, so "ATX9"
    // appears once and its setting is never sent. The third string, "&c1", is in no list, which
    // shows that the run stopped.
    const QList<Case> cases = {
        {"error",
         false,
         "x9",
         "Modem returned an error while processing the setup string.",
         "Modem Setup Error",
         {"ATS0=1", "ATS0=1", "ATX9"}},
        {"no modem", true, "x9", "No modem detected on Com3.", "Error Initialising Modem", {}},
        {"busy",
         false,
         "d5550000",
         "Sending the setup to the modem connected to Com3 failed.",
         "Failed",
         {"ATS0=1", "ATS0=1", "ATD5550000"}},
        // A carriage return inside a string would make the rest of it a command of its own: not sent.
        {"a control character",
         false,
         "s7=1\rz",
         "Sending the setup to the modem connected to Com3 failed.",
         "Failed",
         {"ATS0=1", "ATS0=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new modem for each case keeps its record of commands free of earlier cases; the port
        // is pointed at it before the run.
        sim::SimModem fresh;
        fresh.timing = regtest::fastSimModem();
        fresh.faults.noModem = c.noModem;
        // Given in upper case, as the command arrives at the modem after conversion.
        fresh.rejected << "X9";
        // Makes the dial command in the "busy" case end with a result that is neither acceptance
        // nor an error, which gets the general failure message.
        fresh.addNumber("5550000", sim::DialAnswer::Busy);
        platform::SerialControl::setDevicePath(portPosition + 1, fresh.portPath());
        setup.strings = {QStringLiteral("s0=1"), c.second, QStringLiteral("&c1")};
        prompter.clear();
        program();
        EXPECT_EQ(fresh.commands(), c.commands);
        ASSERT_EQ(prompter.messages().size(), 1);
        EXPECT_EQ(prompter.lastMessage(), c.message);
        EXPECT_EQ(prompter.messages().last().title, c.title);
        EXPECT_EQ(prompter.messages().last().style, platform::vbCritical);
        EXPECT_FALSE(main.serial.portOpen());
    }
}

TEST_F(ModemProgrammingTest, UnconfirmedStepsNeedNoAnswer) {
    // The modem stays silent but the bytes still reach it, so received() can be checked although
    // nothing is answered.
    modem.faults.noModem = true;
    setup.strings = {QStringLiteral("s0=1"), QString(), QString()};
    // With the waits off, silence is not a failure: both sends of each step go out and the run
    // ends with its normal summary.
    setup.stringWaits = {false, false, false};
    setup.postamble = 1;
    setup.postambleWait = false;
    program();
    EXPECT_EQ(modem.received(), "ATS0=1\rATS0=1\rAT&W\rAT&W\r");
    EXPECT_EQ(prompter.messages().last().title, "Program Result");
}

TEST_F(ModemProgrammingTest, AnEmptySetupOpensAndClosesThePortOnly) {
    // The fixture fills in line settings only, so no step has a command and there is neither
    // traffic nor a summary box.
    program();
    EXPECT_EQ(main.serial.commPort(), portPosition + 1);
    EXPECT_FALSE(main.serial.portOpen());
    EXPECT_TRUE(modem.received().isEmpty());
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// A port that will not open: the control's error, Retry once the port is there, or Cancel.
TEST_F(ModemProgrammingTest, APortThatWillNotOpen) {
    setup.strings = {QStringLiteral("s0=1"), QString(), QString()};
    platform::SerialControl::setDevicePath(portPosition + 1, QStringLiteral("/nonexistent/tty"));
    // Cancel ends the run after this one question, with no second message and nothing sent.
    prompter.answerMsg(platform::vbCancel);
    program();
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastMessage(), "Error 8002 (Invalid port number) when trying to use Com3.");
    EXPECT_EQ(prompter.messages().last().style, platform::vbRetryCancel + platform::vbExclamation);
    EXPECT_EQ(prompter.messages().last().title, "Action");
    EXPECT_TRUE(modem.received().isEmpty());

    prompter.clear();
    // A prompter that makes the port available while the "Action" box is being answered, so that
    // the Retry which follows finds a modem at the path. The answer is taken first, and other
    // boxes change nothing.
    struct Freeing : platform::ScriptedPrompter {
        QString path;
        int msgBox(const QString& prompt, int style, const QString& title) override {
            const int answer = ScriptedPrompter::msgBox(prompt, style, title);
            if (title == QLatin1String("Action")) platform::SerialControl::setDevicePath(3, path);
            return answer;
        }
    } freeing;
    freeing.path = modem.portPath();
    freeing.answerMsg(platform::vbRetry);
    platform::ScopedPrompter retrying(&freeing);
    program();
    // One pair only: the attempt that could not open the port sent nothing, and the retry ran the
    // setup once.
    EXPECT_EQ(modem.commands(), (QList<QByteArray>{"ATS0=1", "ATS0=1"}));
    EXPECT_EQ(freeing.messages().last().title, "Program Result");
}

// A call on the port is ended in order before the run takes it.
TEST_F(ModemProgrammingTest, ALiveCallIsHungUpFirst) {
    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront far{reg};
    modem.addNumber("5551234", sim::DialAnswer::Connect, far.slavePath());
    main.serial.setCommPort(portPosition + 1);
    main.serial.setPortOpen(true);
    runstate::TlCt.MSComm = &main.serial;
    // The dial must wait until the simulated modem has noticed that the port was opened.
    ASSERT_TRUE(regtest::eventually([&] { return modem.programHasPort(); }));
    ASSERT_TRUE(DialModem(runstate::TlCt, QStringLiteral("5551234"), {}, QStringLiteral("50"), false, {}));
    // DialModem() is called directly here, so the marks of a live call, with its number and the
    // visible frame, are set by hand for the run to find.
    CommsParams.modemConnected = true;
    CommsParams.connectedModemNumber = QStringLiteral("5551234");
    main.frameVisible = true;
    program();
    // The setup has no commands, so the single escape belongs to the hang-up and not to a
    // programming step.
    EXPECT_EQ(modem.escapes(), 1);
    EXPECT_FALSE(CommsParams.modemConnected);
    EXPECT_EQ(CommsParams.connectedModemNumber, "");
    EXPECT_FALSE(main.frameVisible);
}

TEST_F(ModemProgrammingTest, StepsAndSettingsOfASetup) {
    const ModemSetup defaults;
    // The defaults differ from the fixture's 9600,N,8,1, which is why SetUp has to replace them
    // before a pty is used.
    EXPECT_EQ(modemSettingsText(defaults), "19200,O,7,1");
    ModemSetup s;
    s.preamble = 1;
    s.postamble = 1;
    const QList<ModemProgramStep> steps = modemProgramSteps(s);
    // Preamble, three strings and postamble each keep their place even when the strings are empty,
    // so the postamble is at index 4.
    ASSERT_EQ(steps.size(), 5);
    EXPECT_EQ(steps[0].command, "Z");
    EXPECT_TRUE(steps[0].addCR);
    EXPECT_EQ(steps[4].command, "&W");
    EXPECT_EQ(steps[4].name, "Postamble");
}

} // namespace
