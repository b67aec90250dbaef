// The modem dialogue against the simulated modem on a pty: the check, the setup string, the dial and
// its result words, the hang-up, and the modem's faults.
#include "registers_helpers.h"

#include "link/LinkWait.h"
#include "link/StopRequest.h"
#include "registers/Modem.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace registers;

namespace {

constexpr int portNumber = 7;

class ModemDialTest : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        ASSERT_TRUE(modem.isReady());
        modem.timing = regtest::fastSimModem();
        platform::SerialControl::setDevicePath(portNumber, modem.portPath());
        runstate::TlCt.MSComm = &main.serial;
        runstate::TlCt.regno = QStringLiteral("000012");
        regtest::openResults();
    }
    void TearDown() override {
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(portNumber, {});
        regtest::resetRegisterState();
    }

    // A port that was open is closed until the modem has seen DTR drop, as a hang-up does.
    void openPort(const QString& settings = QStringLiteral("9600,N,8,1")) {
        if (main.serial.portOpen()) {
            main.serial.setPortOpen(false);
            ASSERT_TRUE(regtest::eventually([&] { return !modem.programHasPort(); }));
        }
        main.serial.setCommPort(portNumber);
        main.serial.setSettings(settings);
        main.serial.setPortOpen(true);
        ASSERT_TRUE(regtest::eventually([&] { return modem.programHasPort(); }));
    }

    bool dial(const QString& number, const QString& timeout = QStringLiteral("50")) {
        statuses.clear();
        return DialModem(runstate::TlCt, number, extra, timeout, true, [this](const QString& s) {
            statuses << s;
            if (onStatus) onStatus(s);
        });
    }

    // The setup command line the modem received: the one after "ATE0Q0".
    QByteArray setupLine() const {
        const QList<QByteArray> lines = modem.commands();
        const qsizetype check = lines.lastIndexOf("ATE0Q0");
        return check >= 0 && check + 1 < lines.size() ? lines[check + 1] : QByteArray();
    }

    registers::ScopedModemTiming modemTiming{fastModem()};
    comms::ScopedLinkTiming linkTiming{fastTiming()};
    regtest::FakeMainWindow main;
    sim::SimModem modem;
    QString extra;
    QStringList statuses;
    std::function<void(const QString&)> onStatus; // runs as each status is shown
};

// Each result word of the dial gives its status, its row and the dial's result.
TEST_F(ModemDialTest, ResultWordsDecideStatusRowAndResult) {
    struct Case {
        const char* number;
        sim::DialAnswer answer;
        QByteArray connectText;
        bool connected;
        QString status;
        QString row;
    };
    const QList<Case> cases = {
        {"101", sim::DialAnswer::Busy, {}, false, "Line Busy", "Dialing Modem Failed Line Busy"},
        {"102", sim::DialAnswer::NoDialtone, {}, false, "No Dialtone", "Dialing Modem Failed No Dialtone"},
        {"103", sim::DialAnswer::NoCarrier, {}, false, "No Carrier", "Dialing Modem Failed No Carrier"},
        {"104", sim::DialAnswer::Error, {}, false, "Modem Error", "Dialing Modem Failed Error from Modem"},
        {"105", sim::DialAnswer::NoAnswer, {}, false, "No Answer", "Dialing Modem Failed No Answer"},
        {"106", sim::DialAnswer::Connect, "CONNECT 9600", true, "Connected to 106",
         "Dialing Modem Ok Connected to 106"},
        {"107", sim::DialAnswer::Connect, "CONNECT", true, "Connected to 107",
         "Dialing Modem Ok Connected to 107"},
        // Both words in what came: the first in the table's order decides.
        {"108", sim::DialAnswer::Connect, "BUSY\r\nCONNECT 9600", false, "Line Busy",
         "Dialing Modem Failed Line Busy"},
        // Once "OK" stands in what came, no word is looked at: only the time-out ends the wait.
        {"109", sim::DialAnswer::Connect, "OK\r\n\r\nCONNECT 2400", false, "Timed-out",
         "Dialing Modem Failed Timed-out"},
    };
    sim::SimModem farEnd; // any pty that opens stands for the register
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        modem.addNumber(c.number, c.answer, farEnd.portPath(), c.connectText);
        regtest::openResults();
        openPort();
        EXPECT_EQ(dial(QString::fromLatin1(c.number), QStringLiteral("20")), c.connected);
        ASSERT_FALSE(statuses.isEmpty());
        EXPECT_EQ(statuses.last(), c.status);
        EXPECT_EQ(regtest::resultRows(), QStringList{c.row});
        EXPECT_EQ(modem.dialled().last(), QByteArray(c.number));
    }
    EXPECT_EQ(statuses.mid(0, 6),
              (QStringList{"Checking for Modem", "Modem Detected", "Sending Setup String", "Setup Successful",
                           "Dialing Modem", "Waiting for Connection"}));
}

// "OK" and nothing after it: "Ringing" as the text comes, "Waiting for Connection" again on the rounds
// that bring nothing, then the dial's own time-out, and the modem is put on-hook.
TEST_F(ModemDialTest, OkThenNothingRingsAndTimesOut) {
    modem.addNumber("200", sim::DialAnswer::OkThenNothing);
    openPort();
    EXPECT_FALSE(dial(QStringLiteral("200"), QStringLiteral("20")));
    const qsizetype ringing = statuses.indexOf("Ringing");
    ASSERT_GE(ringing, 1);
    EXPECT_EQ(statuses[ringing - 1], "Waiting for Connection");
    ASSERT_GE(statuses.size(), ringing + 3);
    EXPECT_EQ(statuses.mid(statuses.size() - 2), (QStringList{"Waiting for Connection", "Timed-out"}));
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed Timed-out"});
    EXPECT_TRUE(regtest::eventually([&] { return modem.commands().endsWith("ATH0"); }))
        << "a dial given up leaves the modem on-hook";
}

TEST_F(ModemDialTest, DialTimeOutTexts) {
    const QList<std::pair<QString, int>> cases = {
        {"", 120}, {"0", 120}, {"x", 120}, {"45", 45}, {" 45s", 45}, {"-5", 120}, {"99999999999", 32767},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(dialTimeoutSeconds(text), seconds) << text.toStdString();
}

// The setup command: option 4 joined to the caller's commands in the order of option 5, backquote
// sequences replaced, upper case; a "+ms=" rate must be the port's.
TEST_F(ModemDialTest, SetupStringAndRateCheck) {
    struct Case {
        QByteArray options;
        QString extra;
        QString settings;
        bool dials;
        QByteArray setupLine; // empty when nothing may be sent
    };
    const QList<Case> cases = {
        {"", "", "9600,N,8,1", true, "AT"},
        {"modemsetupstring = &c1\r\n", "", "9600,N,8,1", true, "AT&C1"},
        {"modemsetupstring = &c1\r\n", "x1", "9600,N,8,1", true, "ATX1&C1"},
        {"modemsetupstring = &c1\r\nmodemstringfirst = True\r\n", "x1", "9600,N,8,1", true, "AT&C1X1"},
        {"modemsetupstring = `b\r\n", "", "19200,N,8,1", true, "AT19200"},
        {"modemsetupstring = x``y`qz`\r\n", "", "9600,N,8,1", true, "ATX`YZ"},
        {"modemsetupstring = +ms=11,1,9600,9600\r\n", "", "9600,N,8,1", true, "AT+MS=11,1,9600,9600"},
        {"modemsetupstring = +MS=11,1,9600,9600\r\n", "", "19200,N,8,1", false, {}},
        {"modemsetupstring = +ms=11,1,2400,9600\r\n", "", "9600,N,8,1", false, {}},
        {"modemsetupstring = +ms=11,1\r\n", "", "9600,N,8,1", true, "AT+MS=11,1"},
    };
    modem.addNumber("300", sim::DialAnswer::NoCarrier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.toStdString() + " / " + c.settings.toStdString());
        regtest::setOptions(c.options);
        extra = c.extra;
        openPort(c.settings);
        const qsizetype before = modem.received().size();
        regtest::openResults();
        EXPECT_FALSE(dial(QStringLiteral("300")));
        if (c.dials) {
            EXPECT_EQ(setupLine(), c.setupLine);
            EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed No Carrier"});
        } else {
            EXPECT_EQ(modem.received().size(), before) << "nothing is sent";
            EXPECT_TRUE(statuses.isEmpty());
            EXPECT_TRUE(regtest::resultRows().isEmpty());
        }
    }
}

TEST_F(ModemDialTest, NoModemAndACancelledCheck) {
    modem.faults.noModem = true;
    openPort();
    EXPECT_FALSE(dial(QStringLiteral("400")));
    EXPECT_EQ(statuses.last(), "No Modem Detected");
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed No Modem Detected"});

    // Stop pressed during the check: the number shown, an Ok row "Cancelled".
    regtest::openResults();
    dialNumber = QStringLiteral("400");
    const qsizetype heard = modem.received().size();
    QTimer checkSent; // Stop once the modem check is on the line
    QObject::connect(&checkSent, &QTimer::timeout, [&] {
        if (!modem.received().mid(heard).contains("ATE0Q0")) return;
        checkSent.stop();
        comms::ModemStopComms();
    });
    checkSent.start(1);
    EXPECT_FALSE(dial(QStringLiteral("400")));
    EXPECT_EQ(statuses.last(), "Phone Number : 400");
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Ok Cancelled"});
}

// A stop, or a port closed under the dial, once the modem is detected or the dial is about to go out:
// False with no further status and no row, and the dial command is not sent.
TEST_F(ModemDialTest, AStopOrAClosedPortBetweenTheStepsEndsTheDialWithoutARow) {
    struct Case {
        const char* at; // the status at which it happens
        bool stop;      // else the port is closed
    };
    const Case cases[] = {
        {"Modem Detected", true},
        {"Modem Detected", false},
        {"Dialing Modem", true},
        {"Dialing Modem", false},
    };
    modem.addNumber("450", sim::DialAnswer::NoCarrier);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at) + (c.stop ? " stop" : " port closed"));
        runstate::modemAbort = false;
        regtest::openResults();
        openPort();
        const qsizetype dials = modem.dialled().size();
        onStatus = [&](const QString& s) {
            if (s != QLatin1String(c.at)) return;
            if (c.stop)
                comms::ModemStopComms();
            else
                main.serial.setPortOpen(false);
        };
        EXPECT_FALSE(dial(QStringLiteral("450")));
        EXPECT_EQ(statuses.last(), c.at);
        EXPECT_TRUE(regtest::resultRows().isEmpty()) << regtest::resultRows().join('|').toStdString();
        EXPECT_EQ(modem.dialled().size(), dials);
    }
    onStatus = {};
    runstate::modemAbort = false;
}

// A carriage return inside a number or a setup text would end its command early and make the rest a
// command of its own: neither is sent.
TEST_F(ModemDialTest, ANumberWithAControlCharacterIsNotSent) {
    openPort();
    const qsizetype before = modem.received().size();
    EXPECT_FALSE(dial(QStringLiteral("5551\rATH")));
    EXPECT_EQ(modem.received().size(), before);
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed Invalid Modem Number"});

    regtest::openResults();
    extra = QStringLiteral("x1\rZ");
    EXPECT_FALSE(dial(QStringLiteral("5551")));
    EXPECT_EQ(modem.received().size(), before);
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed Invalid Modem Setup String"});
}

// Results in pieces and with bit 7 set are read as the words they are.
TEST_F(ModemDialTest, SplitResultsAndHighBits) {
    sim::SimModem farEnd;
    modem.addNumber("500", sim::DialAnswer::Connect, farEnd.portPath());
    for (int variant = 0; variant < 2; ++variant) {
        modem.faults.splitResults = variant == 0;
        modem.faults.highBits = variant == 1;
        openPort();
        EXPECT_TRUE(dial(QStringLiteral("500"))) << variant << statuses.join(" | ").toStdString();
    }
}

// A modem that never stops talking: the kept text stays within its cap and the dial times out.
TEST_F(ModemDialTest, EndlessRepliesAreCappedAndTimeOut) {
    registers::ModemTiming t = fastModem();
    t.responseCap = 64;
    registers::ScopedModemTiming small(t);
    modem.faults.endlessReplies = true;
    openPort();
    EXPECT_FALSE(dial(QStringLiteral("600"), QStringLiteral("30")));
    EXPECT_EQ(statuses.last(), "Timed-out");
    EXPECT_GT(modem.sent().size(), 4 * t.responseCap);
    EXPECT_LE(modemResponse.size(), t.responseCap);
}

// Output the modem never takes: the bounded wait fails the step instead of waiting for ever.
TEST_F(ModemDialTest, OutputNeverReadFailsTheStep) {
    modem.faults.outputNeverRead = true;
    openPort();
    EXPECT_FALSE(dial(QStringLiteral("700")));
    EXPECT_EQ(statuses.last(), "Modem Not Responding");
    EXPECT_EQ(regtest::resultRows(), QStringList{"Dialing Modem Failed Modem Not Responding"});
}

// A hang-up that closes the port inside the dial's wait ends the dial with a row naming it.
TEST_F(ModemDialTest, AHangupInsideTheDialWaitEndsIt) {
    modem.addNumber("800", sim::DialAnswer::Silence);
    openPort();
    QTimer dialled; // hang up once the dial is on the line
    QObject::connect(&dialled, &QTimer::timeout, [&] {
        if (modem.dialled().isEmpty()) return;
        dialled.stop();
        (void)HangupModem(runstate::TlCt, false, {});
    });
    dialled.start(1);
    EXPECT_FALSE(dial(QStringLiteral("800")));
    EXPECT_EQ(statuses.last(), "Hangup Requested");
    EXPECT_TRUE(regtest::resultRows().contains("Dialing Modem Failed Hangup Requested"));
    EXPECT_FALSE(main.serial.portOpen());
}

// The device goes away while the dial waits (a USB adapter pulled): the wait ends with the lost
// line as its reason, not as a hang-up that nobody asked for.
TEST_F(ModemDialTest, APortLostInsideTheDialWaitEndsItWithTheLostLine) {
    modem.addNumber("800", sim::DialAnswer::Silence);
    openPort();
    QTimer dialled;
    QObject::connect(&dialled, &QTimer::timeout, [&] {
        if (modem.dialled().isEmpty()) return;
        dialled.stop();
        modem.pullCable();
    });
    dialled.start(1);
    EXPECT_FALSE(dial(QStringLiteral("800")));
    EXPECT_EQ(statuses.last(), "Serial line lost (RS232 comms)");
    EXPECT_TRUE(regtest::resultRows().contains("Dialing Modem Failed Serial line lost (RS232 comms)"))
        << regtest::resultRows().join('|').toStdString();
    EXPECT_FALSE(main.serial.portOpen());
    EXPECT_TRUE(main.serial.portLost());
}

// The hang-up: the escape with its guard times, ATH0, then DTR dropped by closing the port.
TEST_F(ModemDialTest, HangupBytesAndTheClosedPort) {
    sim::SimModem farEnd; // any pty that opens stands for the register
    modem.addNumber("900", sim::DialAnswer::Connect, farEnd.portPath());
    openPort();
    ASSERT_TRUE(dial(QStringLiteral("900")));
    ASSERT_TRUE(modem.callUp());
    const qsizetype before = modem.received().size();
    const int drops = modem.dtrDrops();
    QStringList texts;
    EXPECT_TRUE(HangupModem(runstate::TlCt, true, [&](const QString& s) { texts << s; }));
    EXPECT_EQ(modem.received().mid(before), "+++ATH0\r");
    EXPECT_EQ(modem.escapes(), 1);
    EXPECT_FALSE(modem.callUp());
    EXPECT_FALSE(main.serial.portOpen());
    EXPECT_TRUE(regtest::eventually([&] { return modem.dtrDrops() == drops + 2; }))
        << "closed, opened, closed";
    EXPECT_EQ(texts, (QStringList{"Hanging-Up Modem", "Modem Disconnected"}));
    EXPECT_EQ(regtest::resultRows().last(), "Hangup Modem Ok Modem Disconnected");

    // With the port closed nothing is sent, and the row is written all the same.
    regtest::openResults();
    EXPECT_TRUE(HangupModem(runstate::TlCt, false, {}));
    EXPECT_EQ(modem.received().size(), before + 8);
    EXPECT_EQ(regtest::resultRows(), QStringList{"Hangup Modem Ok Modem Disconnected"});
}

TEST_F(ModemDialTest, WaitForModemResponseEdges) {
    openPort();
    EXPECT_EQ(WaitForModemResponse(main.serial, {}, 100), QByteArray()) << "nothing awaited, nothing read";
    // A time-out keeps what came after the first line feed.
    modem.faults.noModem = false;
    modemResponse.clear();
    main.serial.output("AT&F.");
    EXPECT_EQ(WaitForModemResponse(main.serial, "OK", 300), "OK");
    modemResponse.clear();
    main.serial.output("ATD1\r"); // an unknown number: NO CARRIER
    EXPECT_EQ(WaitForModemResponse(main.serial, "CONNECT", 200), "NO CARRIER\r\n");
    bHangupRequested = true;
    EXPECT_EQ(WaitForModemResponse(main.serial, "CONNECT", 50), "Hangup Requested");
}

} // namespace
