// The TCP/IP settings row through the editor's controls and back, on a real SQLite file.
#include "tcpconfig/TcpConfigFixture.h"

#include "database/Session.h"
#include "tcpconfig/TcpConfigRecord.h"

namespace {

class TcpConfigRecord : public ::testing::Test, public TcpConfigFixture {};

TEST_F(TcpConfigRecord, RowShowsInItsControls) {
    open();
    EXPECT_EQ(form->windowTitle(), "TCP/IP Configuration");
    EXPECT_EQ(label("lblRegisterName"), "Bar");
    EXPECT_EQ(label("lblRegisterType"), "370");
    EXPECT_TRUE(label("lblNoData").isEmpty());
    const QVariantMap s = shown();
    EXPECT_EQ(s["cboGamingPointsTab"], "2");
    EXPECT_EQ(s["txtGamingRegisterName"], "Bar");
    EXPECT_EQ(s["cboGamingServerRedeemTimeout"], "0"); // Null: the first item
    EXPECT_EQ(s["cboGamingInterface"], "Turbo Bonus");
    EXPECT_EQ(s["cboConnectUsing"], "Direct");
    EXPECT_EQ(s["cboModemBaudRate"], "38400");
    EXPECT_EQ(s["txtGamingServerPort"], "8080");
    EXPECT_EQ(s["txtGamingTransIdHigh"], "123,456");
    EXPECT_EQ(s["txtGamingAccrueConv"], "8.200000");
    EXPECT_EQ(s["txtGamingComputaGameReConvertRate"], "1.000000");
    EXPECT_EQ(s["txtGamingRedeemConv"], "64.100000");
    EXPECT_EQ(s["cboGamingAccrueRounding"], "12"); // outside the list: an item of its own names it
    EXPECT_EQ(s["txtGamingAccrueMinLevel"], "12.34");
    EXPECT_EQ(s["txtGamingAccrueMaxLevel"], "9999.99");
    EXPECT_EQ(s["txtGamingAccrueMultiple"], "0.00");
    EXPECT_EQ(s["cboGamingMemberPricelevel"], "8"); // outside the list as well
    EXPECT_EQ(s["cboGamingPointsCalc"], "Item");    // the register's Yes, -1
    EXPECT_EQ(s["chkTLogSendingEnabled"], true);
    EXPECT_EQ(s["chkGamingAllowPPtsOnServerTimeout"], false); // Null
    EXPECT_EQ(s["txtISPPassword"], "Kx9-secret");
    EXPECT_EQ(edit("txtISPPassword")->displayText(), QString(10, QLatin1Char('*')));
    EXPECT_EQ(form->pointsDivisor, 100);
}

TEST_F(TcpConfigRecord, UnchangedSaveKeepsTheRowButForItsNormalisations) {
    const QVariantMap before = storedRow();
    open();
    click(button("btEdit"));
    click(button("btEdit"));
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(button("btEdit")->text(), "&Edit");
    QVariantMap expected = before;
    expected["GamingServerRedeemTimeout"] = 0; // Null: the first item
    // GamingAccrueRounding 12 and GamingMemberPriceLevel 8, outside their lists, stay as stored.
    expected["GamingPointsCalc"] = 1;
    expected["GamingAllowPPtsOnServerTimeout"] = platform::dao::No;
    const QVariantMap after = storedRow();
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(after.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT RegisterName FROM RegisterParameters WHERE RegisterNumber = '000012'")),
        "Bar");
}

TEST_F(TcpConfigRecord, ChangedEntriesAreStoredInTheirUnits) {
    open();
    click(button("btEdit"));
    page(3, 0);
    pick(combo("cboGamingInterface"), 2); // Halcyra: 0 points decimals, so the levels read in units
    type(edit("txtGamingRegisterName"), QStringLiteral("Bar East"));
    page(3, 1);
    type(edit("txtGamingAccrueMinLevel"), QStringLiteral("29"));
    type(edit("txtGamingAccrueConv"), QStringLiteral("1.5"));
    tab();
    EXPECT_EQ(edit("txtGamingAccrueConv")->text(), "001.500000");
    page(0);
    type(edit("txtGatewayAddress"), QStringLiteral("10.1.1.254"));
    page(1);
    pick(combo("cboModemBaudRate"), 5);
    click(button("btEdit"));
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const QVariantMap row = storedRow();
    EXPECT_EQ(row["GamingInterface"].toString(), "2");
    EXPECT_EQ(row["GamingPointsTab"].toInt(), 0);
    EXPECT_EQ(row["GamingAccrueMinLevel"].toInt(), 29);
    EXPECT_EQ(row["GamingRedeemMinLevel"].toInt(), 1250); // shown as 1250 points now, stored as before
    EXPECT_EQ(row["GamingAccrueConv"].toInt(), 1500000);
    EXPECT_EQ(row["GatewayAddress"].toString(), "10.1.1.254");
    EXPECT_EQ(row["GamingModemBaudRate"].toInt(), 5);
    EXPECT_EQ(row["DateUpdated"].toString(), "15/12/2026 09:30:00");
    EXPECT_EQ(
        value(QStringLiteral("SELECT RegisterName FROM RegisterParameters WHERE RegisterNumber = '000012'")),
        "Bar East");
    EXPECT_EQ(label("lblRegisterName"), "Bar East");
    EXPECT_EQ(combo("cbRegno")->currentText(), "000012 - Bar"); // the entry keeps its name until reopened
}

// Retrieval stores the register's two decimal digits: an interface the list cannot name stays as stored
// through an edit of another field, and the next Send gives the register what it had.
TEST_F(TcpConfigRecord, AnInterfaceOutsideTheListStaysThroughAnEditOfAnotherField) {
    exec(QStringLiteral("UPDATE tblTcpConfig SET GamingInterface = '12'"));
    open();
    EXPECT_EQ(shown()["cboGamingInterface"], "12");
    click(button("btEdit"));
    page(1);
    type(edit("txtISPUserName"), QStringLiteral("changed"));
    click(button("btEdit"));
    ASSERT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    const QVariantMap row = storedRow();
    EXPECT_EQ(row["ISPUserName"].toString(), "changed");
    EXPECT_EQ(row["GamingInterface"].toString(), "12");
}

TEST_F(TcpConfigRecord, DecimalsOfThePointsTabRescaleTheShownLevels) {
    open();
    click(button("btEdit"));
    page(3, 2);
    type(edit("txtGamingRedeemMultiple"), QStringLiteral("7"));
    tab();
    EXPECT_EQ(edit("txtGamingRedeemMultiple")->text(), "7.00");
    page(3, 0);
    pick(combo("cboGamingPointsTab"), 0);
    EXPECT_EQ(edit("txtGamingRedeemMaxLevel")->text(), "50.00"); // the list still has the focus
    tab();
    EXPECT_EQ(edit("txtGamingRedeemMaxLevel")->text(), "5000");
    EXPECT_EQ(edit("txtGamingRedeemMultiple")->text(), "25") << "the stored row is shown again, not the 7";
    click(button("btEdit"));
    const QVariantMap row = storedRow();
    EXPECT_EQ(row["GamingRedeemMaxLevel"].toInt(), 5000);
    EXPECT_EQ(row["GamingRedeemMultiple"].toInt(), 25);
    EXPECT_EQ(row["GamingPointsTab"].toInt(), 0);

    // After a save the row just written is the one shown again.
    click(button("btEdit"));
    page(3, 2);
    type(edit("txtGamingRedeemMultiple"), QStringLiteral("7"));
    click(button("btEdit"));
    click(button("btEdit"));
    page(3, 0);
    pick(combo("cboGamingPointsTab"), 1);
    tab();
    EXPECT_EQ(edit("txtGamingRedeemMultiple")->text(), "0.7");
    EXPECT_EQ(edit("txtGamingRedeemMaxLevel")->text(), "500.0");
}

TEST_F(TcpConfigRecord, NameAndRowAreSavedTogetherOrNotAtAll) {
    open();
    exec(QStringLiteral(
        "CREATE TRIGGER refuseTcp BEFORE UPDATE ON tblTcpConfig BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    edit("txtGamingRegisterName")->setText(QStringLiteral("Renamed"));
    platform::dao::Recordset rs = tcpconfig::openTcpConfig(QStringLiteral("000012"));
    EXPECT_ANY_THROW(form->Primary2Db(rs));
    EXPECT_EQ(
        value(QStringLiteral("SELECT RegisterName FROM RegisterParameters WHERE RegisterNumber = '000012'")),
        "Bar");
}

TEST_F(TcpConfigRecord, TheRowThatWasLoadedIsTheRowSaved) {
    // The table has no unique index on the register number: a second row must not take the edit.
    QVariantMap second = fixtureRow();
    second["ISPUserName"] = QStringLiteral("other");
    addSettingsRow(QStringLiteral("000012"), second);
    open();
    click(button("btEdit"));
    page(1);
    type(edit("txtISPUserName"), QStringLiteral("changed"));
    click(button("btEdit"));
    EXPECT_EQ(column(QStringLiteral("SELECT ISPUserName FROM tblTcpConfig ORDER BY rowid")),
              QStringList({"changed", "other"}));
}

} // namespace
