// The comms test framed with rows, the status light and messages, against the simulated register on a
// pty and on its socket server.
#include "registers_helpers.h"

#include "base/ProgramNames.h"
#include "link/CommsResult.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"
#include "sim/SimSocket.h"

#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

constexpr int portNumber = 7;
// Colours have red in the lowest byte and green in the one above it, the reverse of the usual
// RRGGBB order.
constexpr int green = 0xFF00;
constexpr int red = 0xFF;

// The tests run the whole path from a stored row through CommsParams and TlCt to a simulated
// register that answers or stays silent. The progress form, the results window and the stop flag
// are global, so what one round leaves there is seen by the next.
class CommsTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        base::programDisplayName = QStringLiteral("Palquin");
        // The comms code reaches the form through this global pointer; TearDown sets it back to
        // null.
        runstate::progressForm = &runstate::ProgressForm::instance();
        platform::SerialControl::setDevicePath(portNumber, front.slavePath());
        db.addRegister("000042", {{"RegType", 370},
                                  {"RegisterPort", portNumber},
                                  {"RegisterBaudRate", 9600},
                                  {"RegisterParity", "None"},
                                  {"RegisterDataBits", 8},
                                  {"RegisterStopBits", 1}});
    }
    void TearDown() override {
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(portNumber, {});
        runstate::progressForm = nullptr;
        regtest::resetRegisterState();
    }

    // It returns void because ASSERT_TRUE can only be used in a function that does.
    void load(const QString& regno) {
        setCommsParamsForRegno(regno);
        ASSERT_TRUE(setTlCtFromCommsParams());
    }
    runstate::ProgressForm& progress() { return runstate::ProgressForm::instance(); }

    // The scoped timings replace the link's and the modem's waits for one test, so that a dead
    // line is given up quickly.
    comms::ScopedLinkTiming linkTiming{fastTiming()};
    registers::ScopedModemTiming modemTiming{fastModem()};
    regtest::ShippedDatabase db;
    regtest::FakeMainWindow main;
    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront front{reg};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
};

TEST_F(CommsTestTest, AnAnsweringRegister) {
    struct Case {
        bool display;
        bool resultsOpen;
        QStringList rows;
        QString message;
    };
    // A good test adds its row only when the results window is open already. Asking for display
    // adds the Finished row and the message box.
    const QList<Case> cases = {
        {false, false, {}, {}},
        {false, true, {"Comms Test Ok"}, {}},
        {true,
         true,
         {"Comms Test Ok", "Finished"},
         "Comms established to register 000042, an MC-B370 on Com7 at 9600 baud."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        prompter.clear();
        // The window is a single instance, so rows and the open state of the previous case would
        // carry over without this.
        comms::CommsResultWindow::instance().unload();
        if (c.resultsOpen) regtest::openResults();
        load("000042");
        EXPECT_TRUE(CommsTest(c.display));
        EXPECT_EQ(regtest::resultRows(), c.rows);
        EXPECT_EQ(progress().ledColour(), green);
        EXPECT_EQ(progress().currentCmd(), "Comms OK");
        EXPECT_EQ(progress().caption(), "Test Comms to ECR 000042");
        EXPECT_EQ(prompter.messages().isEmpty(), c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.lastMessage(), c.message);
            EXPECT_EQ(prompter.messages().last().title, "Comms Test Result");
            EXPECT_EQ(prompter.messages().last().style, platform::vbInformation);
            // The result-row layout with empty register, operation and status columns.
            const QString text = comms::CommsResultWindow::instance().text();
            // The closing line break is cut off first, since splitting with it in place would give
            // an empty last piece.
            const QString last = text.chopped(2).split("\r\n").last();
            EXPECT_TRUE(text.endsWith("\r\n"));
            // Three blanks, eight characters of time and 59 blanks put the text after 70
            // characters.
            EXPECT_TRUE(QRegularExpression("^   \\d\\d:\\d\\d:\\d\\d {59}Finished$").match(last).hasMatch())
                << last.toStdString();
        }
        EXPECT_FALSE(runstate::bStopComms);
    }
    // The simulated register got this job, so the good result came from real traffic on the pty.
    EXPECT_TRUE(reg.jobs.contains("/99-00/"));
}

TEST_F(CommsTestTest, ARegisterThatDoesNotAnswer) {
    front.faults.deadLine = true;
    for (bool display : {false, true}) {
        SCOPED_TRACE(display);
        // A failed test leaves the stop flag set, so it is cleared before the second round.
        runstate::bStopComms = false;
        prompter.clear();
        load("000042");
        EXPECT_FALSE(CommsTest(display));
        // Unlike the good result, the failure is listed although the test never opened the results
        // window.
        ASSERT_FALSE(regtest::resultRows().isEmpty());
        EXPECT_TRUE(regtest::resultRows().last().startsWith("Comms Test Failed Timed out (RS232 comms)"))
            << regtest::resultRows().last().toStdString();
        EXPECT_EQ(progress().ledColour(), red);
        EXPECT_EQ(progress().currentCmd(), "Comms Failed");
        EXPECT_TRUE(runstate::bStopComms);
        // The row, the light and the stop flag are the same in both rounds; only the box depends
        // on display.
        EXPECT_EQ(prompter.messages().size(), display ? 1 : 0);
    }
    const auto box = prompter.messages().last();
    EXPECT_EQ(box.title, "Communications Failed");
    EXPECT_EQ(box.style, platform::vbCritical);
    EXPECT_TRUE(box.prompt.startsWith("There was no register detected.  Please check that the register"));
    EXPECT_TRUE(
        box.prompt.endsWith("again.  \r\n\r\nPalquin is currently using ECR 000042, an MC-B370 on COM7 at "
                            "9600,N,8,1."));
}

// A stop by the user is listed as a row but shows no box, even with display asked for, and the
// stop flag stays set.
TEST_F(CommsTestTest, AStopDuringTheTest) {
    // The silent line keeps the test waiting, so it cannot end with an answer before the stop
    // arrives.
    front.faults.deadLine = true;
    load("000042");
    // The timer fires only if the wait for the register runs the event loop, and 40 ms must be
    // shorter than the link's time-out, or the row would say Timed out.
    QTimer::singleShot(40, [] { runstate::bStopComms = true; });
    EXPECT_FALSE(CommsTest(true));
    EXPECT_EQ(regtest::resultRows().last(), "Comms Test Failed User aborted");
    EXPECT_TRUE(prompter.messages().isEmpty());
    EXPECT_TRUE(runstate::bStopComms);
}

// A TCP/IP register's message names no port, whatever its transport.
TEST_F(CommsTestTest, ATcpRegisterAnswers) {
    sim::SimRegister tcp{"000000", 380};
    sim::SimSocket server(tcp);
    ASSERT_TRUE(server.start());
    // The address is known only once the server has started, so the register gets its number here,
    // and the database row is stored under the same address.
    tcp.regno = server.address().toLatin1();
    // No transport is stored, so the type's default decides, which for a 380 is commsMws.
    db.addRegister(server.address(), {{"RegType", 380}});
    load(server.address());
    EXPECT_EQ(runstate::TlCt.commsType, runstate::commsMws);
    EXPECT_TRUE(CommsTest(true));
    EXPECT_EQ(prompter.lastMessage(),
              "Comms established to register " + server.address() + ", a KV-380 over TCP/IP.");
}

} // namespace
