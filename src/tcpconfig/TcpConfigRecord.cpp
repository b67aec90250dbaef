/*
 * Describes the settings row as data and opens it for one register. tcpColumns ties a database
 * column to its form control and conversion kind, and tcpListItems supplies the combo texts whose
 * positions serve as the stored values. openTcpConfig fetches the row, storedWhole turns its
 * loosely typed values into whole numbers, and textColumnSizes gives the length limits for text
 * entries. The two tables are built on first use and kept for the life of the program, so their
 * order and spelling form a contract with both the form and the saved data.
 */
#include "tcpconfig/TcpConfigRecord.h"

#include "base/FailSafe.h"
#include "base/TlMiscNullSafe.h"
#include "database/Session.h"

#include <QHash>

#include <cmath>

namespace tcpconfig {

namespace {

// The item text equals its position, so numbers(3) yields "0", "1", "2" and the stored index is
// also the number the user sees.
QStringList numbers(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(i);
    return out;
}

} // namespace

const QList<TcpColumn>& tcpColumns() {
    using K = TcpKind;
    // Both names are spelled out because one cannot be derived from the other: GamingMCRTrack is
    // shown in cboMCRTrack and UseModem in cboConnectUsing. A new setting needs its entry here,
    // and a K::List one also needs its items in tcpListItems under the same control name.
    static const QList<TcpColumn> columns{
        {"GamingPointsTab", "cboGamingPointsTab", K::List},
        {"GamingCountdownTimer", "cboGamingCountdownTimer", K::List},
        {"GamingServerTimeout", "cboGamingServerTimeout", K::List},
        {"GamingServerRedeemTimeout", "cboGamingServerRedeemTimeout", K::List},
        {"GamingInterface", "cboGamingInterface", K::List}, // a text column: the index as its digits
        {"GamingMCRTrack", "cboMCRTrack", K::List},
        {"UseModem", "cboConnectUsing", K::List},
        {"GamingModemBaudRate", "cboModemBaudRate", K::List},
        {"Modemretries", "cboModemRetries", K::List},
        {"modemtimeout", "cboModemTimeout", K::List},
        {"ModemHoldoff", "cboModemHoldoff", K::List},
        {"GamingServerPort", "txtGamingServerPort", K::Number},
        {"EmailRecipient", "txtEmailRecipient", K::Text},
        {"GamingServerAddress", "txtGamingServerAddress", K::Text},
        {"GamingSystemID", "txtGamingSystemID", K::Number},
        {"GatewayAddress", "txtGatewayAddress", K::Text},
        {"DNSServerAddress", "txtDNSServerAddress", K::Text},
        {"TLogServerAddress", "txtTLogServerAddress", K::Text},
        {"SMTPServer", "txtSMTPServer", K::Text},
        {"ISPPassword", "txtISPPassword", K::Text},
        {"ISPUserName", "txtISPUserName", K::Text},
        {"ISPPhoneNumber", "txtISPPhoneNumber", K::Text},
        {"GamingTransIdLow", "txtGamingTransIdLow", K::Grouped},
        {"GamingTransIdHigh", "txtGamingTransIdHigh", K::Grouped},
        {"GamingTransIdCurrent", "txtGamingTransIdCurrent", K::Grouped},
        {"GamingAccrueAcc", "cboGamingAccrueAcc", K::List},
        {"GamingAccrueConv", "txtGamingAccrueConv", K::Rate},
        {"GamingComputaGameReConvertRate", "txtGamingComputaGameReConvertRate", K::Rate},
        {"GamingAccrueRounding", "cboGamingAccrueRounding", K::List},
        {"GamingAccrueMinLevel", "txtGamingAccrueMinLevel", K::Level},
        {"GamingAccrueMaxLevel", "txtGamingAccrueMaxLevel", K::Level},
        {"GamingAccrueMultiple", "txtGamingAccrueMultiple", K::Level},
        {"GamingRedeemAcc", "cboGamingRedeemAcc", K::List},
        {"GamingRedeemConv", "txtGamingRedeemConv", K::Rate},
        {"GamingRedeemRounding", "cboGamingRedeemRounding", K::List},
        {"GamingRedeemMinLevel", "txtGamingRedeemMinLevel", K::Level},
        {"GamingRedeemMaxLevel", "txtGamingRedeemMaxLevel", K::Level},
        {"GamingRedeemMultiple", "txtGamingRedeemMultiple", K::Level},
        {"TLogSendingEnabled", "chkTLogSendingEnabled", K::Flag},
        {"GamingVoidsRedeem", "chkGamingAllowVoids", K::Flag},
        {"GamingRefundsRedeem", "chkGamingAllowRefunds", K::Flag},
        {"GamingManualCardEntryMGR", "chkAllowManualCardEntryMGRmode", K::Flag},
        {"GamingManualCardEntryVOID", "chkAllowManualCardEntryVOIDmode", K::Flag},
        {"GamingPreCheckPoints", "chkGamingPreCheckPoints", K::Flag},
        {"GamingAllowPPtsOnServerTimeout", "chkGamingAllowPPtsOnServerTimeout", K::Flag},
        {"GamingSuppressErrorOnServerTimeout", "chkGamingSuppressErrorOnServerTimeout", K::Flag},
        {"GamingManualCardEntryREG", "chkAllowManualCardEntryREGmode", K::Flag},
        {"GamingPPtsOnManualCardEntryREG", "chkAllowPPtsOnManualCardEntryREGmode", K::Flag},
        {"GamingDisallowPartVisaTend", "chkDisallowPartVisaTend", K::Flag},
        {"GamingDisallowPartPPts", "chkGamingDisallowPartPPts", K::Flag},
        {"GamingRestrictPPtsToAccruePoints", "chkGamingRestrictPPtsToAccruePoints", K::Flag},
        {"GamingRestrictPPtsToOncePerTransaction", "chkGamingRestrictPPtsToOncePerTransaction", K::Flag},
        {"GamingMemberPricelevel", "cboGamingMemberPricelevel", K::List},
        {"GamingPointsCalc", "cboGamingPointsCalc", K::PointsCalc},
        {"GamingCardDigitsToDisplay", "cboGamingCardDigitsToDisplay", K::List},
        {"GamingPosnEqualSign", "cboGamingPosnEqualSign", K::List},
    };
    return columns;
}

QStringList tcpListItems(const QString& combo) {
    // The lambda runs once, on the first call; later calls look up the finished table. Inserting
    // or reordering items in a list whose index is stored would change the meaning of rows already
    // saved, so new items belong at the end.
    static const QHash<QString, QStringList> lists = [] {
        QHash<QString, QStringList> l;
        l.insert(QStringLiteral("cboConnectUsing"), {QStringLiteral("Modem"), QStringLiteral("Direct")});
        // frmTcpConfig tests this list by position: index 2 (Halcyra) opens the transaction ID
        // group and index 5 (ComputaGame) the reconvert rate. Moving an item means changing those
        // tests too.
        l.insert(QStringLiteral("cboGamingInterface"),
                 {QStringLiteral("KelvoPoints"), QStringLiteral("Turbo Bonus"), QStringLiteral("Halcyra"),
                  QStringLiteral("Dacom"), QStringLiteral("Sentinel"), QStringLiteral("ComputaGame"),
                  QStringLiteral("Pulse"), QStringLiteral("eBet"), QStringLiteral("Bounty"),
                  QStringLiteral("Ideal Reward Centre")});
        // These combos offer 0 to 99, so a stored value of 100 or more has no item to match.
        for (const char* name : {"cboGamingServerTimeout", "cboGamingCountdownTimer",
                                 "cboGamingServerRedeemTimeout", "cboModemHoldoff", "cboModemRetries",
                                 "cboModemTimeout", "cboGamingRedeemAcc", "cboGamingAccrueAcc"})
            l.insert(QString::fromLatin1(name), numbers(100));
        // With "Disabled" at 0, the index is also the track number: 2 is "Track 2".
        l.insert(QStringLiteral("cboMCRTrack"), {QStringLiteral("Disabled"), QStringLiteral("Track 1"),
                                                 QStringLiteral("Track 2"), QStringLiteral("Track 3")});
        // The column holds the position and not the speed: 9600 baud is stored as 5, 300 baud as
        // 0.
        l.insert(QStringLiteral("cboModemBaudRate"),
                 {QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                  QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                  QStringLiteral("19200"), QStringLiteral("38400")});
        // The choices 0, 1 and 2 are the decimal counts that pointsDivisorOf knows, with divisors
        // 1, 10 and 100.
        l.insert(QStringLiteral("cboGamingPointsTab"), numbers(3));
        for (const char* name : {"cboGamingAccrueRounding", "cboGamingRedeemRounding"})
            l.insert(QString::fromLatin1(name),
                     {QStringLiteral("4/5"), QStringLiteral("Up"), QStringLiteral("Down")});
        // Unlike the other lists, this position is not the stored value: the PointsCalc kind reads
        // any value other than 0 or Null as "Item", including -1.
        l.insert(QStringLiteral("cboGamingPointsCalc"),
                 {QStringLiteral("Transaction $"), QStringLiteral("Item")});
        for (const char* name : {"cboGamingCardDigitsToDisplay", "cboGamingPosnEqualSign"})
            l.insert(QString::fromLatin1(name), numbers(10));
        l.insert(QStringLiteral("cboGamingMemberPricelevel"), numbers(8));
        return l;
    }();
    // A name without a list gives an empty QStringList instead of an error, so a misspelled
    // control name shows up as an empty combo.
    return lists.value(combo);
}

int64_t storedWhole(const QVariant& stored) {
    const double v = base::NullSafeNum(stored).toDouble();
    // Infinities and NaN are turned away before llround, whose result would be unspecified for
    // them. The bound lies just below 2^53 (about 9.007e15), up to which a double holds every
    // whole number exactly. Values beyond it read as 0 and are not clamped, so 1e16 gives 0.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15) return 0;
    // Fractions round to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5
    // gives -3.
    return int64_t(std::llround(v));
}

platform::dao::Recordset openTcpConfig(const QString& regno) {
    FS_FUNC_ARGS("openTcpConfig", regno);
    // The register number is bound to the placeholder, so a quote in it stays part of the value
    // and does not end the SQL string. Selecting all columns means an added tcpColumns entry needs
    // no change to this query.
    return database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT * FROM tblTcpConfig WHERE RegisterNumber = ?"), {regno});
}

QHash<QString, int> textColumnSizes() {
    QHash<QString, int> sizes;
    // Keys are lower-cased so that a difference in case between the catalogue and tcpColumns does
    // not matter; a caller must lower-case the name too, as in "emailrecipient" for
    // EmailRecipient. Columns that report no size are left out, so that a 0 is not taken for a
    // limit of no characters.
    for (const platform::dao::FieldInfo& f : database::dbWorking.tableDef(tcpConfigTable).Fields())
        if (f.type == platform::dao::dbText && f.size > 0) sizes.insert(f.name.toLower(), f.size);
    return sizes;
}

} // namespace tcpconfig
