// Loading a register's comms settings and building the comms record from them, on a copy of the
// shipped database with the register's port on a pty.
#include "registers_helpers.h"

#include "database/CommsLog.h"
#include "errortrap/Redact.h"
#include "registers/CommsParams.h"
#include "runstate/CommsLogRegister.h"
#include "runstate/LinkFlags.h"
#include "runstate/comms_t.h"
#include "sim/SimRegister.h"
#include "sim/SimSerial.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace registers;

namespace {

// The number is only a key: SetUp ties it to the pty's slave path and addSerial stores it as
// RegisterPort. The comms log test expects it spelled out as COM7, and it must differ from 9,
// which the refused port uses.
constexpr int portNumber = 7;

// CommsParams, TlCt and the port-to-device table are shared by the whole process, so SetUp and
// TearDown both clean them. The database, window and simulated register are new for each test.
class CommsParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        regtest::resetRegisterState();
        platform::SerialControl::setDevicePath(portNumber, front.slavePath());
    }
    void TearDown() override {
        // The port is closed while the pty still exists, since the fixture's members are destroyed
        // only after TearDown has run.
        main.serial.setPortOpen(false);
        platform::SerialControl::setDevicePath(portNumber, {});
        regtest::resetRegisterState();
    }

    // A serial register on the pty at 9600,N,8,1 with the given columns on top.
    void addSerial(const QString& regno, QMap<QString, QVariant> columns) {
        // These fill the gaps only: a column the test gives itself wins. With RegisterDataBits 7
        // passed in, the row gets 7 data bits and takes the port, 9600, None and 1 stop bit from
        // here.
        const QMap<QString, QVariant> serial{{"RegisterPort", portNumber},
                                             {"RegisterBaudRate", 9600},
                                             {"RegisterParity", "None"},
                                             {"RegisterDataBits", 8},
                                             {"RegisterStopBits", 1}};
        for (auto it = serial.cbegin(); it != serial.cend(); ++it)
            if (!columns.contains(it.key())) columns.insert(it.key(), it.value());
        db.addRegister(regno, columns);
    }

    // The order matters: the first call reads the row into CommsParams, the second builds TlCt
    // from that and, for a serial register, opens the port. The result is the second call's, false
    // when the number or the port is refused.
    bool load(const QString& regno) {
        setCommsParamsForRegno(regno);
        return setTlCtFromCommsParams();
    }

    // Members are built in this order and destroyed in reverse: reg must stand before front, which
    // is built on it, and prompter before the scope that points to it.
    regtest::ShippedDatabase db;
    regtest::FakeMainWindow main;
    sim::SimRegister reg{"000042", 370};
    sim::SimSerialFront front{reg};
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scope{&prompter};
};

// What each stored row gives in CommsParams and in the comms record.
TEST_F(CommsParamsTest, RowsGiveTheirTransportNameAndLimits) {
    struct Case {
        QString regno;
        QMap<QString, QVariant> columns;
        bool serial; // a register number on the pty
        linkutil::regno_type_t kind;
        // The stored kind of transport and the record's commsType are separate values. They agree
        // in all rows but 000045, a type 5899 register with transport 0 and commsType 3.
        int transport;
        int commsType;
        QString regname;
        // The record holds a register number padded to six digits, so 42 becomes 000042, while an
        // address stays as it is. The default name keeps the number as it was asked for: Register
        // 42.
        QString tlctRegno;
        int maxPacketChars;
        int countWidth;
    };
    // A missing name and an empty one both fall back to Register and the number; 000043 has the
    // empty one.
    const QList<Case> cases = {
        {"42", {{"RegType", 370}}, true, linkutil::regnoNumber, 0, 0, "Register 42", "000042", 242, 2},
        {"000043",
         {{"RegType", 872}, {"RegisterName", ""}},
         true,
         linkutil::regnoNumber,
         0,
         0,
         "Register 000043",
         "000043",
         990,
         4},
        {"000044",
         {{"RegType", 871}, {"RegisterName", "Bar"}},
         true,
         linkutil::regnoNumber,
         0,
         0,
         "Bar",
         "000044",
         242,
         2},
        {"000045",
         {{"RegType", 5899}},
         false,
         linkutil::regnoNumber,
         0,
         3,
         "Register 000045",
         "000045",
         990,
         4},
        {"10.1.1.5",
         {{"RegType", 380}},
         false,
         linkutil::regnoIpAddress,
         2,
         2,
         "Register 10.1.1.5",
         "10.1.1.5",
         990,
         4},
        {"10.1.1.6",
         {{"RegType", 370}},
         false,
         linkutil::regnoIpAddress,
         1,
         1,
         "Register 10.1.1.6",
         "10.1.1.6",
         242,
         2},
        {"10.1.1.7",
         {{"RegType", 370}, {"RegisterTransportType", 2}},
         false,
         linkutil::regnoIpAddress,
         2,
         2,
         "Register 10.1.1.7",
         "10.1.1.7",
         242,
         2},
        // Renumbered from a serial register: the stored 0 is no TCP/IP transport, the type's default holds.
        {"10.1.1.8",
         {{"RegType", 380}, {"RegisterTransportType", 0}},
         false,
         linkutil::regnoIpAddress,
         2,
         2,
         "Register 10.1.1.8",
         "10.1.1.8",
         990,
         4},
        {"10.1.1.9",
         {{"RegType", 370}, {"RegisterTransportType", 0}},
         false,
         linkutil::regnoIpAddress,
         1,
         1,
         "Register 10.1.1.9",
         "10.1.1.9",
         242,
         2},
    };
    // All rows are stored before the first load, so the second loop does nothing but load one
    // register after another, with the globals left as the previous one set them.
    for (const Case& c : cases) {
        if (c.serial)
            addSerial(c.regno, c.columns);
        else
            db.addRegister(c.regno, c.columns);
    }
    // An MWS register loaded first must not lend its transport to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regno.toStdString());
        // Without this the port that 000044 opened would still be open after the load of 000045,
        // which opens none, and the check of portOpen would fail.
        main.serial.setPortOpen(false);
        ASSERT_TRUE(load(c.regno));
        EXPECT_EQ(CommsParams.regnoType, c.kind);
        EXPECT_EQ(CommsParams.transport, c.transport);
        EXPECT_EQ(runstate::TlCt.commsType, c.commsType);
        EXPECT_EQ(CommsParams.regname, c.regname);
        EXPECT_EQ(runstate::TlCt.regname, c.regname);
        EXPECT_EQ(runstate::TlCt.regno, c.tlctRegno);
        EXPECT_EQ(runstate::TlCt.regnoKey, c.tlctRegno);
        EXPECT_EQ(runstate::TlCt.maxPacketChars, c.maxPacketChars);
        EXPECT_EQ(runstate::TlCt.countWidth, c.countWidth);
        EXPECT_EQ(main.serial.portOpen(), c.serial) << "only a serial register opens the port";
        // Only these two kinds talk through the window's socket; for serial and file registers the
        // pointer is left unchecked.
        if (c.commsType == 1 || c.commsType == 2) {
            EXPECT_EQ(runstate::TlCt.Winsock, &main.socket);
        }
    }
    EXPECT_TRUE(prompter.messages().isEmpty());
}

// Null, empty and odd texts become the record's values without failing.
TEST_F(CommsParamsTest, StoredValuesAsTheRecordTakesThem) {
    addSerial("000050", {{"RegType", QVariant()},
                         {"RegisterParity", "none"},
                         {"RegisterCommsRetries", " 3 "},
                         {"RegisterLogoWidth", "40"},
                         {"RegisterModemTimeout", 12},
                         {"RegisterModemHangup", platform::dao::Yes},
                         {"RegisterCommsLog", "Yes"},
                         {"RegisterNetName", "admin"},
                         {"RegisterNetPassword", "s3cret-pw"}});
    addSerial("000051",
              {{"RegType", 370}, {"RegisterCommsRetries", "abc"}, {"RegisterLogoWidth", QVariant()}});
    ASSERT_TRUE(load("000050"));
    EXPECT_EQ(CommsParams.regtype, 0);
    // The parity is the first letter of the stored text with its case kept: none gives n here,
    // None gives N in the other tests.
    EXPECT_EQ(CommsParams.parity, "n");
    EXPECT_EQ(CommsParams.retries, 3);
    EXPECT_EQ(CommsParams.logoWidth, 40);
    EXPECT_EQ(CommsParams.modemTimeout, 12);
    EXPECT_TRUE(CommsParams.modemHangup);
    EXPECT_EQ(CommsParams.modemNumber, "");
    EXPECT_EQ(runstate::TlCt.retries, 3);
    EXPECT_EQ(runstate::TlCt.netName, "admin");
    EXPECT_EQ(main.serial.settings(), "9600,n,8,1");
    EXPECT_FALSE(errortrap::redact("Static String:      's3cret-pw'").contains("s3cret-pw"))
        << "the loaded password is a secret of the error layer";
    // The second load must also clear what the first one left: retries go from 3 to 0 because abc
    // is no number, the logo width from 40 to 0 because it is null, and the hangup flag from true
    // to false.
    ASSERT_TRUE(load("000051"));
    EXPECT_EQ(CommsParams.retries, 0);
    EXPECT_EQ(CommsParams.logoWidth, 0);
    EXPECT_FALSE(CommsParams.modemHangup);
}

// A stored number beyond its field's range loads as the field's limit, each limit at its exact value;
// the load goes on instead of stopping the program.
TEST_F(CommsParamsTest, NumbersBeyondTheirFieldKeepItsLimit) {
    // The fields other than the baud rate are limited to -32768 to 32767, the baud rate to the
    // 32-bit range. The port is one above its limit, the stop bits one below. Only the first
    // loading step is run on these rows, so no port is opened.
    db.addRegister("000090", {{"RegType", 32767},
                              {"RegisterPort", 32768},
                              {"RegisterDataBits", -32768},
                              {"RegisterStopBits", -32769},
                              {"RegisterModemTimeout", 1e9},
                              {"RegisterCommsRetries", " 40000 "},
                              {"RegisterLogoWidth", "-1e6"},
                              {"RegisterBaudRate", 2147483647}});
    // The retries show the rounding of halves to the even neighbour: 2.5 gives 2 here and 3.5
    // gives 4 in the next row.
    db.addRegister("000091", {{"RegisterBaudRate", "2147483648"}, {"RegisterCommsRetries", "2.5"}});
    // This is exactly the lowest 32-bit value, given as a double; the next row's text is one below
    // it, and both must load as the same number.
    db.addRegister("000092", {{"RegisterBaudRate", -2147483648.0}, {"RegisterCommsRetries", "3.5"}});
    db.addRegister("000093", {{"RegisterBaudRate", "-2147483649"}});

    ASSERT_NO_THROW(setCommsParamsForRegno("000090"));
    EXPECT_EQ(CommsParams.regtype, 32767);
    EXPECT_EQ(CommsParams.port, 32767);
    EXPECT_EQ(CommsParams.dataBits, -32768);
    EXPECT_EQ(CommsParams.stopBits, -32768);
    EXPECT_EQ(CommsParams.modemTimeout, 32767);
    EXPECT_EQ(CommsParams.retries, 32767);
    EXPECT_EQ(CommsParams.logoWidth, -32768);
    EXPECT_EQ(CommsParams.baudRate, 2147483647);
    ASSERT_NO_THROW(setCommsParamsForRegno("000091"));
    EXPECT_EQ(CommsParams.baudRate, 2147483647);
    EXPECT_EQ(CommsParams.retries, 2);
    ASSERT_NO_THROW(setCommsParamsForRegno("000092"));
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(CommsParams.baudRate, -2147483647 - 1);
    EXPECT_EQ(CommsParams.retries, 4);
    ASSERT_NO_THROW(setCommsParamsForRegno("000093"));
    EXPECT_EQ(CommsParams.baudRate, -2147483647 - 1);
}

// The text is made of the baud rate, the parity's first letter, the data bits and the stop bits.
TEST_F(CommsParamsTest, SettingsTextOfTheOpenedPort) {
    addSerial("000060", {{"RegType", 370}, {"RegisterParity", "Even"}, {"RegisterDataBits", 7}});
    // A pty takes only 8 data bits without parity, so it refuses to open at these; the text the
    // control was given is what counts here.
    (void)load("000060");
    EXPECT_EQ(main.serial.commPort(), portNumber);
    EXPECT_EQ(main.serial.settings(), "9600,E,7,1");
}

// A port that will not open: the control's error in the message, the port closed, and the record
// keeps the register handled before.
TEST_F(CommsParamsTest, APortThatWillNotOpen) {
    addSerial("000070", {{"RegType", 370}});
    addSerial("000071", {{"RegType", 370}, {"RegisterPort", 9}});
    platform::SerialControl::setDevicePath(9, QStringLiteral("/nonexistent/tty"));
    // The good register is loaded first so that the record has something to keep and port 7 is
    // open; the refused load must then leave the control closed.
    ASSERT_TRUE(load("000070"));
    EXPECT_FALSE(load("000071"));
    EXPECT_EQ(prompter.lastMessage(), "Error 8002 (Invalid port number) when trying to use Comm port.");
    EXPECT_EQ(prompter.messages().last().title, "Action");
    EXPECT_EQ(prompter.messages().last().style, platform::vbExclamation);
    EXPECT_FALSE(main.serial.portOpen());
    EXPECT_EQ(runstate::TlCt.regno, "000070");
    // TearDown clears the path of portNumber only, so this one is removed here.
    platform::SerialControl::setDevicePath(9, {});
}

TEST_F(CommsParamsTest, AnInvalidNumberIsRefused) {
    // The row exists, so the load is refused for the form of the number and not because nothing is
    // stored under it.
    db.addRegister("12x4", {{"RegType", 370}});
    // A marker put straight into the record: finding it again after the load shows that the record
    // was not written.
    runstate::TlCt.regno = QStringLiteral("000001");
    EXPECT_FALSE(load("12x4"));
    EXPECT_EQ(prompter.lastMessage(), "Register number 12x4 is neither a register number nor an IP address.");
    EXPECT_EQ(runstate::TlCt.regno, "000001");
}

// The modem is connected to this register's number: the open call is used as it is.
TEST_F(CommsParamsTest, TheConnectedNumberKeepsThePortAsItIs) {
    // The row asks for 2400 baud while the port is opened by hand at 9600, so a load that set the
    // port up again would show in the settings text.
    addSerial("000080", {{"RegType", 370}, {"RegisterModemNumber", "5551234"}, {"RegisterBaudRate", 2400}});
    main.serial.setCommPort(portNumber);
    main.serial.setSettings(QStringLiteral("9600,N,8,1"));
    main.serial.setPortOpen(true);
    // This single write is the mark: a count of 1 after the load shows that the load sent nothing
    // itself.
    main.serial.output("x");
    // The open call counts as this register's only with both set: the connected number equal to
    // the row's RegisterModemNumber, and the connected flag.
    CommsParams.connectedModemNumber = QStringLiteral("5551234");
    CommsParams.modemConnected = true;
    ASSERT_TRUE(load("000080"));
    EXPECT_TRUE(main.serial.portOpen());
    EXPECT_EQ(main.serial.settings(), "9600,N,8,1") << "not set up again";
    EXPECT_EQ(main.serial.outputWrites(), 1) << "not reopened";
    EXPECT_TRUE(CommsParams.modemConnected);
}

// A kind without a name, such as 7, gives an empty text.
TEST_F(CommsParamsTest, CommsTypeNames) {
    const QList<std::pair<int, QString>> names = {
        {0, "Serial"}, {1, "WEB"}, {2, "MWS"}, {3, "File"}, {7, ""}};
    for (const auto& [kind, name] : names) {
        runstate::TlCt.commsType = kind;
        EXPECT_EQ(GetCommsType(runstate::TlCt), name);
    }
}

// The comms log's header names the register the run loaded.
TEST_F(CommsParamsTest, TheCommsLogNamesTheLoadedRegister) {
    // The log asks this source for the register in use. It is a global setting, so it is taken
    // back below once the headers are written.
    database::setCurrentRegisterSource(runstate::commsLogRegister); // as the start-up sets it
    addSerial("12", {{"RegType", 370}});
    db.addRegister("10.1.1.5", {{"RegType", 380}});
    database::commsLogPath = db.dir().file(QStringLiteral("PalquinLog.Txt"));
    for (const QString& regno : {QStringLiteral("12"), QStringLiteral("10.1.1.5")}) {
        ASSERT_TRUE(load(regno));
        database::AppendHeaderToLogFile(true, true);
        // Closing after each header means the second one reopens the file and must append, as both
        // lines are looked for in the same log.
        database::CloseTheLogFile();
    }
    database::setCurrentRegisterSource({});
    const QByteArray log = db.dir().read(QStringLiteral("PalquinLog.Txt"));
    EXPECT_TRUE(log.contains("ECR 000012, an MC-B370 on COM7 at 9600,N,8,1\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("ECR 10.1.1.5, a KV-380 using TCP/IP\r\n")) << log.toStdString();
}

} // namespace
