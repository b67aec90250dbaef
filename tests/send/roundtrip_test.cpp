/*
 * Sends table rows to a simulated register, reads them back with the retrieval code and expects
 * the same values in the database. Each test takes a text snapshot of the compared columns before
 * the send, runs the matching retrieval afterwards and compares a second snapshot with the first.
 * One SendRig serves both directions, because it holds the database as well as the register
 * contents that link the two halves. A mismatch can therefore come from either the sending or the
 * retrieving side.
 */
#include "retrieve/DeptRetrieval.h"
#include "retrieve/EanRetrieval.h"
#include "retrieve/HandlerDispatch.h"
#include "retrieve/LinkedEanRetrieval.h"
#include "retrieve/PluRetrieval.h"
#include "retrieve/TcpConfigRetrieval.h"
#include "send/TlSend.h"
#include "send_helpers.h"
#include "support/QueryRows.h"

#include <gtest/gtest.h>

using namespace comms;

namespace {

// The rows as text, one line a row: the engine's types differ by the path a value took.
QStringList rowsOf(SendRig& rig, const QString& sql) {
    // Row order is kept, so the queries passed in need an ORDER BY as soon as they can return more
    // than one row.
    QStringList rows;
    for (const QVariantList& values : testsupport::queryRows(rig.db(), sql)) {
        QStringList row;
        for (const QVariant& v : values)
            row.append(v.toString());
        rows.append(row.join(" | "));
    }
    return rows;
}

} // namespace

// What a send puts into the register, a retrieval into an emptied table gives back. Not compared: the
// flags Modified and Delete (the register has none), columns the 370 layout does not carry, and the
// print flags, which the EAN retrieval leaves empty.
TEST(SendRoundTrip, ProductsAndEansComeBack) {
    SendRig rig(runstate::commsMws, 370);
    // Nine bytes in field 3 hold three prices of three bytes, enough for Price1 to Price3 in both
    // files.
    rig.file(0x11, 3, {10, 0, 9, 12});
    rig.file(0x31, 7, {9, 0, 9, 12});
    // Used for both snapshots, so the columns line up. Code is compared as text, which means that
    // the key 000123 has to come back as 123. PS2PrintOnReceipt and GroupNumber are filled below
    // but are not in this list.
    const QString columns = "Code, DeptNum, BaseQty, KP1, KP2, ProgramAmountEntry, "
                            "ProgramPrintOnClerkReport, ProgramTax, CommissionNo, TareTableTareNo, "
                            "TareTableScaleEntry, Price1, Price2, Price3, Description1";
    // Neighbouring columns get different values where it matters, such as KP1 1 and KP2 2, or the
    // prices 2.50 and 3.25, so that swapped digits or fields show up.
    insertRow(rig.db(), "tblPluRetail",
              {{"Code", "123"},
               {"DeptNum", 7},
               {"BaseQty", 1},
               {"KP1", 1},
               {"KP2", 2},
               {"PS2PrintOnReceipt", 1},
               {"ProgramAmountEntry", 1},
               {"ProgramPrintOnClerkReport", 1},
               {"ProgramTax", 3},
               {"CommissionNo", 2},
               {"TareTableTareNo", 1},
               {"TareTableScaleEntry", 1},
               {"GroupNumber", 4},
               {"Price1", 2.5},
               {"Price2", 3.25},
               {"Price3", 0},
               {"Description1", "COFFEE"},
               {"Modified", -1},
               {"Delete", 0}});
    // The 13-digit code sends this row to file 31h instead of 11h. Its many zeros check that an
    // empty setting returns as 0, and 199.99 gives a price of five digits.
    insertRow(rig.db(), "tblPluRetail",
              {{"Code", "4006381333931"},
               {"DeptNum", 12},
               {"BaseQty", 0},
               {"KP1", 0},
               {"KP2", 0},
               {"PS2PrintOnReceipt", 0},
               {"ProgramAmountEntry", 2},
               {"ProgramPrintOnClerkReport", 0},
               {"ProgramTax", 1},
               {"CommissionNo", 0},
               {"TareTableTareNo", 0},
               {"TareTableScaleEntry", 0},
               {"Price1", 199.99},
               {"Price2", 0},
               {"Price3", 0},
               {"Description1", "TEA"},
               {"Modified", -1},
               {"Delete", 0}});
    // Taken before the send and the retrieval, because the retrieval writes to the same table.
    const QStringList sent = rowsOf(rig, "SELECT " + columns + " FROM tblPluRetail ORDER BY Code");
    ASSERT_TRUE(sending::sendPLUFile(rig.ct(), false, false));

    // The handlers are in place before the first retrieval call, here and in the other tests.
    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::GetPLUs(rig.ct()));
    // Both retrievals fill tblPluRetail. The comparison expects the two rows together, so this
    // call must leave the product brought in by GetPLUs alone.
    ASSERT_TRUE(retrieve::GetEANs(rig.ct()));
    // Joined into one std::string because GoogleTest prints that as readable text when the
    // comparison fails, which it does not do for Qt's string types.
    EXPECT_EQ(rowsOf(rig, "SELECT " + columns + " FROM tblPluRetail ORDER BY Code").join('\n').toStdString(),
              sent.join('\n').toStdString());
}

TEST(SendRoundTrip, DepartmentsComeBack) {
    SendRig rig(runstate::commsSerial, 370);
    // The register's own file and the layout row in the database are given separately, the latter
    // with a count of 50 records. Departments 7 and 8 are well inside it.
    rig.reg().addFile(1, 1, {8, 0, 3, 12}, 0);
    rig.fdsRow(1, 1, {8, 0, 3, 12}, 50);
    // Group stands in brackets because it is a reserved word in SQL.
    const QString columns = "DeptNum, [Group], Halo, KP1, KP2, ProgramAmountEntry, ProgramSICS, "
                            "ProgramPrintOnClerkReport, ProgramTax, CommissionNo, TareTableTareNo, "
                            "TareTableScaleEntry, Price, DEPTDescription";
    // Group, price and description depend on the number: department 7 gets group 3 and 19.50,
    // department 8 gets group 4 and 20.50. Records that changed places would be noticed.
    for (int n : {7, 8})
        insertRow(rig.db(), "tblDepartments",
                  {{"DeptNum", n},
                   {"Group", n - 4},
                   {"Halo", 17},
                   {"KP1", 1},
                   {"KP2", 2},
                   {"ProgramAmountEntry", 1},
                   {"ProgramSICS", 1},
                   {"ProgramPrintOnClerkReport", 1},
                   {"ProgramTax", 3},
                   {"CommissionNo", 2},
                   {"TareTableTareNo", 1},
                   {"TareTableScaleEntry", 1},
                   {"Price", 12.5 + n},
                   {"DEPTDescription", n == 7 ? "SALAD" : "SOUP"}});
    const QStringList sent = rowsOf(rig, "SELECT " + columns + " FROM tblDepartments ORDER BY DeptNum");
    ASSERT_TRUE(sending::sendDEPTFile(rig.ct(), false));

    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::getDepts(rig.ct()));
    EXPECT_EQ(
        rowsOf(rig, "SELECT " + columns + " FROM tblDepartments ORDER BY DeptNum").join('\n').toStdString(),
        sent.join('\n').toStdString());
}

// The register keeps both codes of a link as digits of its fields (the EAN in the 14-digit key, the PLU
// in field 1), and the retrieval stores them so: the same numbers come back, zero-padded.
TEST(SendRoundTrip, LinkedEansComeBack) {
    SendRig rig(runstate::commsSerial, 370);
    // Key and field 1 have seven bytes each, room for 14 digits, so both codes of a link come back
    // longer than they were entered.
    rig.file(0xB2, 7, {7});
    insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "4006381333931"}, {"PluNum", "000123"}});
    insertRow(rig.db(), "tblLinkedBarcodes", {{"EanNum", "5012345678900"}, {"PluNum", "000456"}});
    // The casts remove the zero padding: 000123 and the 14-digit form from the register both read
    // as 123. Sorting by the text still works, because both EANs have 13 digits and gain the same
    // leading zero.
    const QString sql = "SELECT CAST(EanNum AS INTEGER), CAST(PluNum AS INTEGER) FROM tblLinkedBarcodes "
                        "ORDER BY EanNum";
    const QStringList sent = rowsOf(rig, sql);
    ASSERT_TRUE(sending::sendLinkedEanFile(rig.ct(), false, false));

    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::GetEanPluLinks(rig.ct()));
    EXPECT_EQ(rowsOf(rig, sql).join('\n').toStdString(), sent.join('\n').toStdString());
}

// A register with the twenty records of file 0Fh: the twentieth, sent with its number alone, is the end
// record the retrieval stores the row at.
TEST(SendRoundTrip, TcpConfigComesBack) {
    SendRig rig(runstate::commsMws, 370);
    // One field of 30 bytes for each record, so the settings below have to be spread over many
    // records and put together again into a single row.
    rig.reg().addFile(0x0F, 1, {30}, 0);
    rig.fdsRow(0x0F, 1, {30}, 20);
    // Flags that are set hold -1 and are compared as text, so a flag returning as 1 would fail.
    // Several numbers need more than one byte, such as 258, which is 1 * 256 + 2 in binary, so a
    // mistake in the byte order would show.
    const QVariantMap settings{{"GamingInterface", 1},
                               {"GamingMcrTrack", 2},
                               {"GamingSystemID", 258},
                               {"GamingAccrueAcc", 3},
                               {"GamingRedeemAcc", 4},
                               {"GamingMemberPriceLevel", 2},
                               {"GamingVoidsRedeem", -1},
                               {"GamingPointsCalc", -1},
                               {"GamingSuppressErrorOnServerTimeout", -1},
                               {"GamingServerPort", 8080},
                               {"GamingAccrueConv", 1000000},
                               {"GamingRedeemConv", 250},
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
                               {"GamingRestrictPPtsToOncePerTransaction", -1},
                               {"GatewayAddress", "192.168.1.1"},
                               {"DNSServerAddress", "192.168.1.2"},
                               {"Modemretries", 3},
                               {"ModemTimeout", 30},
                               {"ModemHoldoff", 2},
                               {"UseModem", 1},
                               {"GamingComputaGameReConvertRate", 1500000},
                               {"GamingModemBaudRate", 4},
                               {"ISPPhoneNumber", "0123456789"},
                               {"ISPUserName", "dealer"},
                               {"ISPPassword", "isp-secret"},
                               {"SMTPServer", "mail.example.test"},
                               {"EmailRecipient", "shop@example.test"},
                               {"GamingServerAddress", "10.0.0.9"},
                               {"GamingTransIdLow", 1},
                               {"GamingTransIdHigh", 999999},
                               {"GamingTransIdCurrent", 5},
                               {"GamingAccrueMinLevel", 100},
                               {"GamingAccrueMaxLevel", 5000},
                               {"GamingAccrueMultiple", 10},
                               {"GamingRedeemMinLevel", 200},
                               {"GamingRedeemMaxLevel", 6000},
                               {"GamingRedeemMultiple", 20},
                               {"TLogServerAddress", "10.0.0.2"}};
    // RegisterNumber goes into a copy, because the keys of settings become the list of compared
    // columns and should hold only the settings themselves.
    QVariantMap row = settings;
    row.insert("RegisterNumber", rig.regno());
    insertRow(rig.db(), "tblTcpConfig", row);
    // QMap returns its keys sorted, so the column order is fixed. A setting added to the map is
    // compared without any change here.
    const QString sql = "SELECT " + QStringList(settings.keys()).join(", ") + " FROM tblTcpConfig";
    const QStringList sent = rowsOf(rig, sql);
    ASSERT_TRUE(sending::SendTcpConfig(rig.ct(), false));

    // With the row gone, whatever the second query finds must have come from the register.
    rig.db().Execute("DELETE FROM tblTcpConfig");
    retrieve::installRetrievalHandlers();
    ASSERT_TRUE(retrieve::GetTcpConfig(rig.ct()));
    EXPECT_EQ(rowsOf(rig, sql).join('\n').toStdString(), sent.join('\n').toStdString());
}
