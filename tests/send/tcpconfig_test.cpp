/*
 * Checks how the settings row of a register becomes the numbered records of file 0Fh. Each test
 * puts a row in tblTcpConfig and a header in the program's directory, runs SendTcpConfig, and then
 * reads the result from the simulated register, the progress form or the log. The directory
 * decides how many records go out and how wide they are, so the tests vary it apart from the row.
 * Link errors, progress and debug flags are shared by the whole program, which is why some tests
 * set or reset them by hand.
 */
#include "base/ProgramNames.h"
#include "database/CommsLog.h"
#include "link/LinkFaults.h"
#include "runstate/LinkFlags.h"
#include "runstate/Progress.h"
#include "send/TlSend.h"
#include "send_helpers.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// Bytes in field 1 of file 0Fh. The key byte comes before it, so a whole record is 31 bytes, or 62
// hex digits.
constexpr int S1 = 30;

// The values are chosen to be told apart in the expected records: 258 gives 0102 and 8080 gives
// 1F90, which also show the byte order. A value changed here has to be changed in
// RecordsOneToFourteen as well.
QVariantMap settings() {
    return {{"GamingInterface", "1"},
            {"GamingMcrTrack", 2},
            {"GamingSystemID", 258},
            {"GamingAccrueAcc", 3},
            {"GamingRedeemAcc", 4},
            {"GamingMemberPriceLevel", 2},
            {"GamingVoidsRedeem", -1},
            {"GamingPointsCalc", -1},
            {"GamingServerPort", 8080},
            {"GamingAccrueConv", 1000000},
            {"GamingServerTimeout", 10},
            {"GamingCountdownTimer", 5},
            {"GamingPointsTab", 1},
            {"GamingAccrueRounding", 2},
            {"GamingRedeemRounding", 3},
            {"GamingCardDigitsToDisplay", 4},
            {"GamingServerRedeemTimeout", 20},
            {"GamingManualCardEntryREG", -1},
            {"TLogSendingEnabled", -1},
            {"GamingPosnEqualSign", 1},
            {"GatewayAddress", "192.168.1.1"},
            {"Modemretries", 3},
            {"ModemTimeout", 30},
            {"ModemHoldoff", 2},
            {"UseModem", 1},
            {"GamingComputaGameReConvertRate", 1500000},
            {"GamingModemBaudRate", 4},
            {"ISPPhoneNumber", "0123456789012345678901234567890123"}, // cut at the field
            {"ISPPassword", "isp-secret"},
            {"GamingTransIdLow", 1},
            {"GamingTransIdHigh", 999999},
            {"GamingTransIdCurrent", 5},
            {"GamingAccrueMinLevel", 100},
            {"TLogServerAddress", "10.0.0.2"}};
}

// Pads with zero digits to the full record: 2 digits of key and 60 of field. Record 1 has 18
// digits of content and so gets 44 zeros.
QByteArray filled(const QByteArray& content) {
    return content + QByteArray(2 + 2 * S1 - content.size(), '0');
}

QByteArray hexText(const QByteArray& text) {
    return text.toHex().toUpper();
}

// The register's own address as record 3 carries it: 00 00 00 00 for a six-digit register number.
QByteArray ownAddress(const QString& regno) {
    const QStringList octets = regno.split('.');
    if (octets.size() != 4) return "00000000";
    QByteArray hex;
    for (const QString& o : octets)
        hex += QByteArray::number(o.toInt(), 16).rightJustified(2, '0').toUpper();
    return hex;
}

// A register with file 0Fh of n records and its settings row.
void settingsRow(SendRig& rig) {
    // Goes in through insertRow, not rig.insert, which would add a RegType column to the row.
    QVariantMap row = settings();
    row.insert("RegisterNumber", rig.regno());
    insertRow(rig.db(), "tblTcpConfig", row);
}

void tcpRegister(SendRig& rig, int n) {
    // The register's own file starts empty; n stands only in the directory row, which is where the
    // sender learns the count.
    rig.reg().addFile(0x0F, 1, {S1}, 0);
    rig.fdsRow(0x0F, 1, {S1}, n);
    settingsRow(rig);
}

} // namespace

TEST(TcpConfigSender, RecordsOneToFourteen) {
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        // These three come from the register's comms_t and not from the settings row.
        rig.ct().regname = "Bar";
        rig.ct().netName = "admin";
        rig.ct().netPassword = "net-secret";
        tcpRegister(rig, 14);
        ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), true));
        const QList<QByteArray>& r = rig.reg().files[0x0F].records;
        ASSERT_EQ(r.size(), 14);
        EXPECT_EQ(r[0], filled("01"
                               "0000010001060213"));
        // Plain numbers are binary, but the conversion rate is written in decimal digits: 1000000
        // appears as 0001000000. The content comes to 28 bytes after the key.
        EXPECT_EQ(r[1], filled("02"
                               "01"
                               "02"
                               "0102"
                               "03"
                               "04"
                               "0112"
                               "1F90"
                               "0001000000"
                               "0000000000"
                               "0A"
                               "05"
                               "4321"
                               "01"
                               "14"
                               "0015"));
        EXPECT_EQ(r[2], filled("03" + ownAddress(rig.regno()) +
                               "FFFFFF00"
                               "C0A80101"
                               "00000000"
                               "03"
                               "1E"
                               "02"
                               "01"
                               "0001500000"
                               "04"));
        // The phone number has 34 characters and the field 30, so the last four are dropped.
        EXPECT_EQ(r[3], "04" + hexText("012345678901234567890123456789"));
        EXPECT_EQ(r[4], "05" + QByteArray("20").repeated(S1)); // an empty text: blanks
        EXPECT_EQ(r[9], "0A" + hexText("Bar") + QByteArray("20").repeated(S1 - 3));
        EXPECT_EQ(r[10], "0B" + hexText("admin") + QByteArray("20").repeated(S1 - 5));
        // The highest transaction id, 999999, is binary (000F423F), but the minimum level of 100
        // is in decimal digits (000100).
        EXPECT_EQ(r[12], filled("0D"
                                "00000001"
                                "000F423F"
                                "00000005"
                                "000100"
                                "000000"
                                "000000"
                                "000000"
                                "000000"
                                "000000"));
        EXPECT_EQ(r[13], filled("0E"
                                "0A000002"));
        ASSERT_EQ(rig.reg().sends.size(), 1);
        EXPECT_EQ(rig.reg().sends[0].sendType, 1);
        EXPECT_EQ(ProgressForm::instance().info(), "Record 1 of 1 records");
    }
}

// The progress counts rows, not records: the one row shows once, after its last record.
TEST(TcpConfigSender, TheProgressShowsOncePerRow) {
    SendRig rig(commsSerial, 370);
    tcpRegister(rig, 14);
    ProgressBar& bar = activeProgressBar();
    int barChanges = 0;
    // The handler holds a reference to the local counter, so it has to be disconnected before the
    // test returns.
    const QMetaObject::Connection counting =
        QObject::connect(&bar, &ProgressBar::changed, [&] { ++barChanges; });
    ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), false));
    QObject::disconnect(counting);
    EXPECT_EQ(barChanges, 3); // started at 0 of 1, then one step
    EXPECT_EQ(bar.value(), 1);
    EXPECT_EQ(ProgressForm::instance().info(), "Record 1 of 1 records");
}

TEST(TcpConfigSender, TheFileDecidesHowManyRecords) {
    struct Case {
        int n;
        QList<QByteArray> keys;
    };
    // Keys are the record numbers in hex: record 10 is 0A and record 20 is 14.
    QList<QByteArray> twenty;
    for (int k = 1; k <= 20; ++k)
        twenty.append(QByteArray::number(k, 16).rightJustified(2, '0').toUpper());
    const Case cases[] = {{14, twenty.mid(0, 14)}, {20, twenty}, {10, twenty.mid(0, 10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        SendRig rig(commsSerial, 370);
        tcpRegister(rig, c.n);
        ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), false));
        const QList<QByteArray>& r = rig.reg().files[0x0F].records;
        QList<QByteArray> keys;
        for (const QByteArray& record : r)
            keys.append(record.left(2));
        EXPECT_EQ(keys, c.keys);
        // Runs only for the file of 20: records 15 to 20 carry their key and nothing but zeros.
        for (int k = 15; k <= c.n; ++k)
            EXPECT_EQ(r[k - 1], filled(c.keys[k - 1]));
        // Byte 25 of the field, after 24 bytes of 2 digits each. It follows the second argument of
        // SendTcpConfig: 00 for false here, 01 for true in RecordsOneToFourteen.
        EXPECT_EQ(r[1].mid(2 + 2 * 24, 2), "00"); // the transaction ids may not be changed
    }
}

TEST(TcpConfigSender, WhatIsNotSent) {
    struct Case {
        const char* name;
        bool row;
        int file; // records of file 0Fh; -1 no entry
        int fieldOne;
        bool result;
        int reason;
    };
    // Having nothing to send counts as success and leaves the reason alone; a missing directory
    // entry or a record too long for its field is a failure with a reason. In the last case record
    // 1 needs only 8 bytes and would fit in 20, but record 2 needs 28, and still not even record 1
    // may reach the wire.
    const Case cases[] = {
        {"no settings row", false, 14, S1, true, untouched},
        {"no file 0Fh", true, -1, S1, false, 26},
        {"file 0Fh of no records", true, 0, S1, true, untouched},
        {"field 1 of 20 bytes: record 2 would overrun it", true, 14, 20, false, errRecordRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendRig rig(commsSerial, 370);
        // A directory row is enough, since no case may get as far as the register's store.
        if (c.file >= 0) rig.fdsRow(0x0F, 1, {c.fieldOne}, c.file);
        if (c.row) settingsRow(rig);
        expectNothingSent(
            rig, [](comms_t& ct) { return sending::SendTcpConfig(ct, false); }, c.result, c.reason);
    }
}

TEST(TcpConfigSender, TheTraceShowsNoPassword) {
    ScopedOptions options("debuggingmode = y\r\n");
    for (int transport : wireTransports) {
        SCOPED_TRACE(transportName(transport));
        SendRig rig(transport, 370);
        rig.ct().netPassword = "net-secret";
        tcpRegister(rig, 14);
        // Log file, debug mode and comms logging are all switched on before the send, so that the
        // trace is really written.
        database::OpenTheLogFile();
        startup::bDebugMode = true;
        database::logComms = true;
        ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), false));
        const QString log = rig.log.lines().join('\n');
        // Proves that the send was traced; with an empty log the checks below would pass without
        // showing anything.
        EXPECT_TRUE(log.contains("Send: ")) << log.toStdString();
        for (const char* secret : {"isp-secret", "net-secret"}) {
            EXPECT_FALSE(log.contains(secret));
            // Records are built as hex digits, so a password could show up in that form too.
            EXPECT_FALSE(log.contains(QString::fromLatin1(hexText(secret))));
        }
    }
    // Both flags are global and would otherwise stay on for the tests that run next.
    startup::bDebugMode = false;
    database::logComms = false;
}
