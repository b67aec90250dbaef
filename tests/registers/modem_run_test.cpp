// A run's road through the modem: the register's comms settings, the dial of the modem status form,
// the comms test over the modem line to the simulated register, and the next register's turn.
#include "registers_helpers.h"

#include "link/CommsResult.h"
#include "link/StopRequest.h"
#include "registers/CommsParams.h"
#include "registers/CommsTest.h"
#include "registers/ModemClock.h"
#include "registers/ModemStatus.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// Takes registers through their turns in a run, with a recording form and a fake main window in
// place of the real ones. The fixture stores five registers: two share a number, one has another
// number, one is on a direct line and one gets a busy signal. dialFor() loads a register's
// settings and then lets handleDialModem() decide whether to dial, reuse the call or hang up
// first; the call state in CommsParams carries over from one turn to the next. The last two tests
// leave the modem out and check the connection clock with a time they set themselves.
constexpr int modemPort = 7;
constexpr int directPort = 8;

// Stands in for the modem status form: it keeps the last info text and counts how often it was
// told to unload, so a test can see that it closed once.
struct StatusForm : ModemStatusView {
    void setInfo(const QString& text) override { info = text; }
    void unload() override { ++unloads; }
    QString info;
    int unloads = 0;
};

class ModemRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        runstate::progressForm = &runstate::ProgressForm::instance();
        modem.timing = regtest::fastSimModem();
        modem.addNumber("5551234", sim::DialAnswer::Connect, front42.slavePath());
        modem.addNumber("5559999", sim::DialAnswer::Connect, front44.slavePath());
        modem.addNumber("5550000", sim::DialAnswer::Busy);
        platform::SerialControl::setDevicePath(modemPort, modem.portPath());
        // The direct port leads straight to the third register's pty, with no modem between.
        platform::SerialControl::setDevicePath(directPort, front45.slavePath());
        const auto add = [&](const QString& regno, int port, const QString& number) {
            db.addRegister(regno, {{"RegType", 370},
                                   {"RegisterPort", port},
                                   {"RegisterBaudRate", 9600},
                                   {"RegisterParity", "None"},
                                   {"RegisterDataBits", 8},
                                   {"RegisterStopBits", 1},
                                   {"RegisterModemNumber", number},
                                   {"RegisterModemTimeout", 50}});
        };
        add("000042", modemPort, "5551234");
        add("000043", modemPort, "5551234");
        add("000044", modemPort, "5559999");
        // An empty number marks a register that is not dialled.
        add("000045", directPort, "");
        add("000046", modemPort, "5550000");
        regtest::setOptions({});
        regtest::openResults();
        setModemClock([this] { return clockMs; });
    }
    void TearDown() override {
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(modemPort, {});
        platform::SerialControl::setDevicePath(directPort, {});
        runstate::progressForm = nullptr;
        regtest::resetRegisterState();
    }

    // One register's turn as a run takes it: load, dial when the number is another, comms test.
    int16_t dialFor(const QString& regno) {
        setCommsParamsForRegno(regno);
        EXPECT_TRUE(setTlCtFromCommsParams());
        // Returns 0 when the line is ready, whether by a new dial or a reused call, and 1 when the
        // dial failed or was cancelled.
        return handleDialModem(form, [this](const QString& s) { statuses << s; });
    }

    comms::ScopedLinkTiming linkTiming{fastTiming()};
    registers::ScopedModemTiming modemTiming{fastModem()};
    regtest::ShippedDatabase db;
    regtest::FakeMainWindow main;
    sim::SimRegister reg42{"000042", 370};
    sim::SimRegister reg44{"000044", 370};
    sim::SimRegister reg45{"000045", 370};
    sim::SimSerialFront front42{reg42};
    sim::SimSerialFront front44{reg44};
    sim::SimSerialFront front45{reg45};
    sim::SimModem modem;
    StatusForm form;
    QStringList statuses;
    qint64 clockMs = 1'000'000;
};

TEST_F(ModemRunTest, DialTestReuseAndRedial) {
    ASSERT_EQ(dialFor("000042"), 0);
    EXPECT_EQ(form.info, "Dialing ECR 000042, on 5551234.\r\n\r\nComms Settings are: COM7 at 9600,N,8,1");
    EXPECT_TRUE(CommsParams.modemConnected);
    EXPECT_EQ(CommsParams.connectedModemNumber, "5551234");
    EXPECT_EQ(lastDialledNumber, "5551234");
    EXPECT_TRUE(main.frameVisible);
    EXPECT_EQ(main.hangupCaption, "&Hangup");
    EXPECT_TRUE(main.timerOn);
    // The clock has not moved since SetUp, so the start of the connection must equal it exactly.
    EXPECT_EQ(modemConnectTime, clockMs);
    EXPECT_TRUE(CommsTest(false));
    EXPECT_TRUE(reg42.jobs.contains("/99-00/")) << "the loop-back job went over the modem line";
    EXPECT_EQ(regtest::resultRows(), (QStringList{"Dialing Modem Ok Connected to 5551234", "Comms Test Ok"}));

    // The next register with the same number uses the call as it is: no modem traffic, no row.
    regtest::openResults();
    // The count of bytes so far; if it is the same after the next turn, nothing went to the modem.
    const qsizetype heard = modem.received().size();
    ASSERT_EQ(dialFor("000043"), 0);
    EXPECT_EQ(modem.received().size(), heard);
    EXPECT_TRUE(regtest::resultRows().isEmpty());
    EXPECT_TRUE(modem.callUp());

    // Another number: the call is hung up first (its row, frame hidden, clock stopped), then dialled.
    ASSERT_EQ(dialFor("000044"), 0);
    EXPECT_EQ(regtest::resultRows(),
              (QStringList{"Hangup Modem Ok Modem Disconnected", "Dialing Modem Ok Connected to 5559999"}));
    EXPECT_TRUE(main.statusTexts.contains("Hanging Up"));
    // The count runs over the whole test, so 1 also confirms that reusing the call for 000043 did
    // not hang up.
    EXPECT_EQ(modem.escapes(), 1);
    EXPECT_EQ(CommsParams.connectedModemNumber, "5559999");
    EXPECT_TRUE(CommsTest(false));
    EXPECT_TRUE(reg44.jobs.contains("/99-00/"));
}

// A register on a direct line while a call is up: the call ends in order before the port is taken.
TEST_F(ModemRunTest, ADirectLineAfterACallHangsUpFirst) {
    ASSERT_EQ(dialFor("000042"), 0);
    regtest::openResults();
    setCommsParamsForRegno("000045");
    // Loading the settings is enough to end the call; handleDialModem() is not called for a direct
    // line here.
    ASSERT_TRUE(setTlCtFromCommsParams());
    EXPECT_EQ(modem.escapes(), 1);
    EXPECT_FALSE(modem.callUp());
    EXPECT_FALSE(CommsParams.modemConnected);
    EXPECT_EQ(CommsParams.connectedModemNumber, "");
    EXPECT_FALSE(main.frameVisible);
    EXPECT_FALSE(main.timerOn);
    EXPECT_EQ(regtest::resultRows(), QStringList{"Hangup Modem Ok Modem Disconnected"});
    EXPECT_EQ(main.serial.commPort(), directPort);
    EXPECT_TRUE(CommsTest(false));
    EXPECT_TRUE(reg45.jobs.contains("/99-00/"));
}

TEST_F(ModemRunTest, AFailedDialLeavesNoConnection) {
    ASSERT_EQ(dialFor("000046"), 1);
    // The form is told to close on a failed dial too, and only once.
    EXPECT_EQ(form.unloads, 1);
    EXPECT_FALSE(CommsParams.modemConnected);
    EXPECT_EQ(CommsParams.connectedModemNumber, "");
    EXPECT_FALSE(main.frameVisible);
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed Line Busy"});
}

// The dial starts afresh: a hang-up asked for earlier, or an old stop, does not end it.
TEST_F(ModemRunTest, AnOldHangupRequestDoesNotSpoilTheNextDial) {
    // Both flags would stop a dial if they were still set when its waits begin, so this passes
    // only if the dial clears them first.
    bHangupRequested = true;
    runstate::modemAbort = true;
    EXPECT_EQ(dialFor("000042"), 0);
}

TEST_F(ModemRunTest, StopDuringTheModemCheckCancels) {
    // A silent modem keeps the dial waiting in its modem check, which gives the timer below time
    // to act.
    modem.faults.noModem = true;
    dialNumber = QStringLiteral("5551234");
    QTimer checkSent; // Stop once the modem check is on the line
    QObject::connect(&checkSent, &QTimer::timeout, [&] {
        // Until the check command has arrived, the timer just tries again a millisecond later.
        // Stopping sooner would prove nothing, as a dial clears old stop requests when it begins.
        if (!modem.received().contains("ATE0Q0")) return;
        // The timer stops itself first, so that the stop is requested only once.
        checkSent.stop();
        comms::ModemStopComms();
    });
    checkSent.start(1);
    EXPECT_EQ(dialFor("000042"), 1);
    EXPECT_EQ(statuses.last(), "Phone Number : 5551234");
    // A cancelled dial returns 1 like a failed one, but its row reads "Ok Cancelled" and not
    // "Failed".
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Ok Cancelled"});
}

TEST_F(ModemRunTest, TheConnectionClock) {
    StartTiming();
    EXPECT_TRUE(main.timerOn);
    clockMs += 61'000;
    EXPECT_EQ(connectionTimeText(), "00:01:01");
    StartTiming(); // a restart counts from zero
    // Part of a second is dropped, not rounded: 999 ms still shows as zero.
    clockMs += 999;
    EXPECT_EQ(connectionTimeText(), "00:00:00");
    StopTiming();
    // Stopping a stopped clock is allowed; it leaves the timer off and writes the status text
    // again.
    StopTiming();
    EXPECT_FALSE(main.timerOn);
    EXPECT_EQ(main.statusTexts, (QStringList{"Hanging Up", "Hanging Up"}));
}

TEST_F(ModemRunTest, TheConnectionClockStartsAgainFromZeroAfterADay) {
    StartTiming();
    // One day is 86,400,000 ms, the point at which the display goes back to zero.
    const qint64 day = 24 * 3'600'000LL;
    const struct {
        qint64 elapsedMs;
        const char* shown;
    } cases[] = {
        {day - 1'000, "23:59:59"},
        {day - 1, "23:59:59"},
        {day, "00:00:00"},
        {day + 61'000, "00:01:01"},
        {2 * day + 3'600'000, "01:00:00"},
    };
    for (const auto& c : cases) {
        // Counted from the start of the connection and not from the case before, so the order of
        // the cases does not matter.
        clockMs = modemConnectTime + c.elapsedMs;
        EXPECT_EQ(connectionTimeText().toStdString(), c.shown) << c.elapsedMs << " ms after the dial";
    }
}

} // namespace
