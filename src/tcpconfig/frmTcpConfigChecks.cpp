// The entry checks of the TCP/IP settings editor: rates, point values, the transaction-ID range, the
// addresses and the telephone number, and the whole-form check before a save.
#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "editors/common/FieldRules.h"
#include "linkutil/RegisterNumbers.h"
#include "platform/Prompter.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "tcpconfig/TcpConfigNumbers.h"
#include "tcpconfig/TcpConfigRecord.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr int kWarning = platform::vbOKOnly + platform::vbExclamation;
// This caption and the locked tip below are also written out in buildServerPage, which creates the
// button. Change both places together, or the button would change its wording at the first
// InitTransIdThings.
const QString kEditIds = QStringLiteral("Edit ID's");
const QString kLockedTip = QStringLiteral(
    "Warning - edit these settings with care, as they must be unique for each ECR in the Site!");
const QString kUnlockedTip = QStringLiteral(
    "Accept the changes to the Transaction ID's  NB: this does not write data back to the database!");

// A bound as the message writes it: the shortest decimal text ("0", "999.999999", "1000000").
QString boundText(int64_t n, int decimals, const QLocale& locale) {
    QString text = tcpconfig::fixedText(n, decimals, 1, locale);
    // Only a fraction is trimmed. With six decimals 0 goes from "0.000000" to "0." to "0", while
    // 1000000 with no decimals must keep its zeros or it would read "1".
    if (decimals > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint())) text.chop(locale.decimalPoint().size());
    }
    return text;
}

bool passesWithoutTest(QLineEdit* box) {
    return box->text().isEmpty() || box->text() == QLatin1String("0.0.0.0");
}

} // namespace

// high_Num and the parsed entry are whole numbers scaled by decimals, so 999999999 with six
// decimals means 999.999999. An accepted entry is written back in display form; a refused one
// stays as typed and sets f.bValidationFailed. Success does not clear that flag, so go by the
// return value.
bool frmTcpConfig::HandleNumericEntryValidate(QLineEdit* my_Control, int64_t high_Num, int decimals,
                                              const QString& who_am_I) {
    FS_FUNC_ARGS("HandleNumericEntryValidate",
                 QStringLiteral("(my_Control=%1, who_am_I=%2)").arg(my_Control->objectName(), who_am_I));
    const auto n = tcpconfig::rangedEntry(my_Control->text(), high_Num, decimals,
                                          tcpconfig::Rounding::HalfAwayFromZero, locale);
    if (!n) {
        platform::prompter().msgBox(QStringLiteral("Please enter a valid number from 0 to ") +
                                        boundText(high_Num, decimals, locale),
                                    kWarning, who_am_I);
        f.bValidationFailed = true;
        return false;
    }
    // Whole numbers are written back with group separators, so whoever reads the box again, as
    // HandleTransIdValidate does, has to parse with the same locale.
    my_Control->setText(decimals > 0 ? tcpconfig::fixedText(*n, decimals, 3, locale)
                                     : tcpconfig::groupedText(*n, locale));
    return true;
}

// Entries are read at the scale in pointsDecimals, and both limits in the message and the
// rewritten text go through dispNum, so they match each other. Success leaves f.bValidationFailed
// as it was.
bool frmTcpConfig::HandleInputValidate(QLineEdit* my_Control) {
    FS_FUNC_ARGS("HandleInputValidate", QStringLiteral("(my_Control=%1)").arg(my_Control->objectName()));
    const auto n = tcpconfig::levelEntry(my_Control->text(), pointsDecimals, locale);
    if (!n) {
        platform::prompter().msgBox(QStringLiteral("Please enter a valid number from ") + dispNum(0) +
                                        QStringLiteral(" to ") + dispNum(tcpconfig::levelHigh),
                                    kWarning, QStringLiteral("TCP/IP Configuration"));
        f.bValidationFailed = true;
        return false;
    }
    my_Control->setText(dispNum(*n));
    return true;
}

// Run on leaving a rate box, through the table made in buildFocusTables. Cancel is raised on
// refusal but not cleared on success, so the caller must pass it in as false.
void frmTcpConfig::rateValidate(QLineEdit* box, const QString& who_am_I, bool selectOnRefusal, bool& Cancel) {
    FS_SUB_ARGS("rateValidate", QStringLiteral("(box=%1)").arg(box->objectName()));
    if (HandleNumericEntryValidate(box, tcpconfig::rateHigh, tcpconfig::rateDecimals, who_am_I)) return;
    Cancel = true;
    f.bValidationFailed = true;
    if (selectOnRefusal) registers::SelectAllText(box);
}

// Unlike a rate, a refused point value is selected in every case, so that typing replaces it.
void frmTcpConfig::levelValidate(QLineEdit* box, bool& Cancel) {
    FS_SUB_ARGS("levelValidate", QStringLiteral("(box=%1)").arg(box->objectName()));
    if (HandleInputValidate(box)) return;
    Cancel = true;
    f.bValidationFailed = true;
    registers::SelectAllText(box);
}

// The flag is cleared before the entry is looked at, so after the call it holds the result of this
// check alone. ValidateEntries relies on that and ignores Cancel. While the user is cancelling
// nothing is tested and the flag stays clear.
void frmTcpConfig::addressValidate(QLineEdit* box, const QString& message, bool& Cancel) {
    FS_SUB_ARGS("addressValidate", QStringLiteral("(box=%1)").arg(box->objectName()));
    f.bValidationFailed = false;
    if (f.bUserCancel || passesWithoutTest(box)) return;
    comms::regno_type_t kind = comms::regnoInvalid;
    // The text has to verify and also be of the IP kind; one that verifies as another kind is
    // refused like a malformed one.
    if (comms::verifyRegisterNumber(box->text(), kind) && kind == comms::regnoIpAddress) return;
    editors::refuseEntry(message);
    box->setSelection(0, int(box->text().size()));
    Cancel = true;
    f.bValidationFailed = true;
}

// Only digits count as a telephone number: blanks, signs, separators and exponents do not.
void frmTcpConfig::txtISPPhoneNumber_Validate(bool& Cancel) {
    FS_SUB("txtISPPhoneNumber_Validate");
    // Cleared first for the same reason as in addressValidate. An empty number is accepted,
    // "5550100" passes, and "555 0100" is refused for its blank.
    f.bValidationFailed = false;
    if (f.bUserCancel || txtISPPhoneNumber->text().isEmpty() ||
        editors::digitsOnly(txtISPPhoneNumber->text()))
        return;
    editors::refuseEntry(QStringLiteral("Please enter a valid Telephone Number."));
    txtISPPhoneNumber->setSelection(0, int(txtISPPhoneNumber->text().size()));
    Cancel = true;
    f.bValidationFailed = true;
}

void frmTcpConfig::SetDuzuzOn(QLineEdit* my_Control) {
    FS_SUB_ARGS("SetDuzuzOn", QStringLiteral("(my_Control=%1)").arg(my_Control->objectName()));
    editors::focusIfShown(my_Control);
    registers::SelectAllText(my_Control);
}

// Returns 0 for an acceptable range, 1 when Low exceeds High, 2 when Current lies outside the
// range and 3 when a box holds no valid number. With Low 100 and High 199, a Current of 199 gives
// 0 and 200 gives 2. Only case 3 moves the focus here; acceptTransIds does it for 1 and 2.
int frmTcpConfig::HandleTransIdValidate() {
    FS_FUNC("HandleTransIdValidate");
    const QList<QPair<QLineEdit*, QString>> boxes{
        {txtGamingTransIdLow, QStringLiteral("Edit Transaction ID Low")},
        {txtGamingTransIdHigh, QStringLiteral("Edit Transaction ID High")},
        {txtGamingTransIdCurrent, QStringLiteral("Edit Transaction ID Current")}};
    for (const auto& [box, title] : boxes) {
        if (!HandleNumericEntryValidate(box, tcpconfig::transIdHigh, 0, title)) {
            // Page 3 is Gaming and its page 0 is Server, by the order of the addTab calls in
            // buildControls. They are brought forward first so that the box is visible when
            // SetDuzuzOn focuses it.
            SSTabTcp->setCurrentIndex(3);
            SSTabGaming->setCurrentIndex(0);
            SetDuzuzOn(box);
            return 3;
        }
    }
    const int64_t low = tcpconfig::transIdEntry(txtGamingTransIdLow->text(), locale).value_or(0);
    const int64_t high = tcpconfig::transIdEntry(txtGamingTransIdHigh->text(), locale).value_or(0);
    const int64_t current = tcpconfig::transIdEntry(txtGamingTransIdCurrent->text(), locale).value_or(0);
    if (low > high) {
        platform::prompter().msgBox(
            QStringLiteral("Transaction ID Low must be less than Transaction ID High!"), kWarning,
            startup::programTitle);
        return 1;
    }
    if (current < low || current > high) {
        platform::prompter().msgBox(
            QStringLiteral(
                "Transaction ID Current must be between Transaction ID Low and Transaction ID High!"),
            kWarning, startup::programTitle);
        return 2;
    }
    return 0;
}

void frmTcpConfig::cmdEditTransactionID_Click() {
    FS_SUB("cmdEditTransactionID_Click");
    // One button with two states: this click opens the boxes, the next one runs acceptTransIds. A
    // refusal there leaves the boxes open and the button at "OK".
    if (!transIdsUnlocked) {
        transIdsUnlocked = true;
        cmdEditTransactionID->setText(QStringLiteral("OK"));
        cmdEditTransactionID->setToolTip(kUnlockedTip);
        for (QLineEdit* box : {txtGamingTransIdCurrent, txtGamingTransIdHigh, txtGamingTransIdLow})
            box->setEnabled(true);
        editors::focusIfShown(txtGamingTransIdLow);
        return;
    }
    (void)acceptTransIds();
}

// The range check and what its refusal asks: the box to focus (a refused number has been focused
// already); an accepted range locks the boxes again.
bool frmTcpConfig::acceptTransIds() {
    switch (HandleTransIdValidate()) {
    case 0:
        InitTransIdThings();
        return true;
    case 1:
        SetDuzuzOn(txtGamingTransIdLow);
        f.bValidationFailed = true;
        return false;
    case 2:
        SetDuzuzOn(txtGamingTransIdCurrent);
        f.bValidationFailed = true;
        return false;
    // Code 3 needs no flag here, because HandleNumericEntryValidate has set it already.
    default:
        return false;
    }
}

// Also reached on a save whose IDs pass, since ValidateEntries calls acceptTransIds whether or not
// the boxes were opened.
void frmTcpConfig::InitTransIdThings() {
    FS_SUB("InitTransIdThings");
    transIdsUnlocked = false;
    cmdEditTransactionID->setText(kEditIds);
    cmdEditTransactionID->setToolTip(kLockedTip);
    for (QLineEdit* box : {txtGamingTransIdCurrent, txtGamingTransIdHigh, txtGamingTransIdLow}) {
        box->setEnabled(false);
        registers::setBackColor(box, registers::duzuzWhite);
    }
}

void frmTcpConfig::ChangeStateTransIdThings(bool state) {
    FS_SUB_ARGS("ChangeStateTransIdThings", QStringLiteral("(state=%1)").arg(state ? "True" : "False"));
    // The three ID boxes are left out on purpose of the lock: a box disabled in its own right
    // stays disabled when its frame is enabled, until the button opens it.
    fraTransactionIDs->setEnabled(state);
    for (QLabel* lb : {lblTransIdLow, lbltransIdHigh, lblTransIdCurrent})
        lb->setEnabled(state);
    cmdEditTransactionID->setEnabled(state && registers::editState == registers::editEditing);
}

// Values the row cannot carry as typed: the port and system ID go to the register in two bytes, and a
// text column holds a limited number of characters. Refused before anything is written.
bool frmTcpConfig::storableEntries() {
    for (QLineEdit* box : {txtGamingServerPort, txtGamingSystemID}) {
        if (tcpconfig::wholeEntry(box->text(), 65535)) continue;
        editors::refuseEntry(QStringLiteral("Please enter a whole number from 0 to 65535."));
        f.bValidationFailed = true;
        SetDuzuzOn(box);
        return false;
    }
    const QHash<QString, int> sizes = tcpconfig::textColumnSizes();
    // Control names from tcpColumns() are looked up as object names, so a text column with a known
    // size must name a QLineEdit of this form. A column without an entry in the size map yields 0
    // and is skipped. With a size of 20, 20 characters pass and 21 are refused.
    for (const tcpconfig::TcpColumn& c : tcpconfig::tcpColumns()) {
        if (c.kind != tcpconfig::TcpKind::Text) continue;
        const int size = sizes.value(QString::fromLatin1(c.column).toLower());
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(c.control));
        if (size <= 0 || box->text().size() <= size) continue;
        editors::refuseEntry(QStringLiteral("Please enter no more than %1 characters.").arg(size));
        f.bValidationFailed = true;
        SetDuzuzOn(box);
        return false;
    }
    return true;
}

// Stops at the first refusal and leaves the outcome in f.bValidationFailed. The level and rate
// checks return at once when they fail; past them, the address and telephone checks clear the
// flag, so it ends false unless a later check sets it.
void frmTcpConfig::ValidateEntries() {
    FS_SUB("ValidateEntries");
    for (QLineEdit* box : levelBoxes())
        if (!HandleInputValidate(box)) return SetDuzuzOn(box);
    for (const RateCheck& rate : rateChecks())
        if (!HandleNumericEntryValidate(rate.box, tcpconfig::rateHigh, tcpconfig::rateDecimals, rate.title))
            return SetDuzuzOn(rate.box);
    for (const auto& [box, message] : addressChecks()) {
        bool ignored = false;
        addressValidate(box, message, ignored);
        if (f.bValidationFailed) return SetDuzuzOn(box);
    }
    bool ignored = false;
    txtISPPhoneNumber_Validate(ignored);
    if (f.bValidationFailed) return SetDuzuzOn(txtISPPhoneNumber);
    if (!acceptTransIds()) return;
    (void)storableEntries();
}

// The list copies the control pointers as they are now, so buildControls must have run first.
// ValidateEntries takes no notice of selectOnRefusal, as it selects the refused box anyway.
QList<frmTcpConfig::RateCheck> frmTcpConfig::rateChecks() const {
    return {
        {txtGamingAccrueConv, QStringLiteral("Edit Accrue Conversion Rate"), false},
        {txtGamingRedeemConv, QStringLiteral("Edit Redeem Conversion Rate"), true},
        {txtGamingComputaGameReConvertRate, QStringLiteral("Edit ComputaGame Re-Conversion Rate"), false}};
}

QList<QPair<QLineEdit*, QString>> frmTcpConfig::addressChecks() const {
    return {{txtDNSServerAddress, QStringLiteral("Please enter a valid DNS Server IP Address.")},
            {txtGamingServerAddress, QStringLiteral("Please enter a valid Gaming Server IP Address.")},
            {txtGatewayAddress, QStringLiteral("Please enter a valid Gateway IP Address.")},
            {txtTLogServerAddress, QStringLiteral("Please enter a valid T-Log Server IP Address.")}};
}
