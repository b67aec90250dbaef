// The controls of the TCP/IP settings editor: tabs, frames, captions, tool tips, focus order and colouring.
#include "editors/common/gui/EntryFocus.h"
#include "tcpconfig/TcpConfigRecord.h"
#include "tcpconfig/frmTcpConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor kDarkBlue{0, 0, 192};

// The password box shows every character it holds as "*", whatever the style's own choice.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QFont bold(const QWidget* w, double scale = 1.0) {
    QFont font = w->font();
    font.setBold(true);
    if (scale != 1.0) font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

QLineEdit* textBox(QWidget* parent, const char* name, const char* toolTip = nullptr, bool number = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (toolTip) box->setToolTip(QString::fromUtf8(toolTip));
    if (number) {
        box->setAlignment(Qt::AlignRight);
        box->setFont(bold(box));
    }
    return box;
}

QComboBox* comboBox(QWidget* parent, const char* name, const char* toolTip = nullptr) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false); // a drop-down list: picked from, never typed into
    if (toolTip) c->setToolTip(QString::fromUtf8(toolTip));
    return c;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, const char* toolTip) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(QString::fromUtf8(toolTip));
    c->setLayoutDirection(Qt::RightToLeft); // caption on the left, box at the right edge
    c->setFont(bold(c));
    return c;
}

QGroupBox* frame(QWidget* parent, const char* name, const char* caption, bool emphasised = false) {
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(QString::fromLatin1(name));
    if (emphasised) {
        g->setFont(bold(g, 1.2));
        QPalette p = g->palette();
        p.setColor(QPalette::WindowText, kDarkBlue);
        g->setPalette(p);
    }
    return g;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* toolTip) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromUtf8(toolTip));
    b->setFont(bold(b));
    b->setAutoDefault(false);
    return b;
}

// The emphasis of a frame's caption is for the caption alone: its controls keep the form's colours and
// face, bold where the form shows them bold (captions, check boxes, the number boxes).
void keepChildrenPlain(QGroupBox* g, const QWidget* form) {
    for (QWidget* w : g->findChildren<QWidget*>()) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, form->palette().color(QPalette::WindowText));
        w->setPalette(p);
        QFont font = form->font();
        auto* box = qobject_cast<QLineEdit*>(w);
        font.setBold(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                     (box && box->alignment() & Qt::AlignRight));
        w->setFont(font);
    }
}

} // namespace

void frmTcpConfig::buildControls() {
    setObjectName(QStringLiteral("frmTcpConfig"));
    setWindowTitle(QStringLiteral("TCP/IP Configuration"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Frame1 = frame(this, "Frame1", "Current ECR");
    lblRegisterNumber = new QLabel(QStringLiteral("Register:"), Frame1);
    lblRegisterNumber->setObjectName(QStringLiteral("lblRegisterNumber"));
    lblRegisterNumber->setFont(bold(lblRegisterNumber, 1.2));
    cbRegno = comboBox(Frame1, "cbRegno");
    cbRegno->setMinimumWidth(220);
    lblRegisterType = new QLabel(Frame1);
    lblRegisterType->setObjectName(QStringLiteral("lblRegisterType"));
    lblRegisterType->setToolTip(QStringLiteral("The selected Register Type"));
    lblRegisterName = new QLabel(Frame1);
    lblRegisterName->setObjectName(QStringLiteral("lblRegisterName"));
    for (QLabel* lb : {lblRegisterType, lblRegisterName}) {
        lb->setFrameShape(QFrame::Box);
        lb->setAlignment(Qt::AlignCenter);
        lb->setFont(bold(lb, 1.2));
        lb->setMinimumWidth(80);
    }
    auto* regGrid = new QGridLayout(Frame1);
    regGrid->addWidget(lblRegisterNumber, 0, 0);
    regGrid->addWidget(cbRegno, 0, 1);
    regGrid->addWidget(lblRegisterType, 0, 2);
    regGrid->addWidget(lblRegisterName, 1, 1, 1, 2);

    lblNoData = new QLabel(this);
    lblNoData->setObjectName(QStringLiteral("lblNoData"));
    lblNoData->setAlignment(Qt::AlignCenter);
    lblNoData->setWordWrap(true);
    lblNoData->setMinimumHeight(70);

    SSTabTcp = new QTabWidget(this);
    SSTabTcp->setObjectName(QStringLiteral("SSTabTcp"));
    SSTabTcp->addTab(buildTcpPage(), QStringLiteral("TCP/IP"));
    SSTabTcp->addTab(buildModemPage(), QStringLiteral("Modem"));
    SSTabTcp->addTab(buildEmailPage(), QStringLiteral("Email"));
    SSTabGaming = new QTabWidget;
    SSTabGaming->setObjectName(QStringLiteral("SSTabGaming"));
    SSTabGaming->addTab(buildServerPage(), QStringLiteral("Server"));
    SSTabGaming->addTab(buildAccruePage(), QStringLiteral("Accrue"));
    SSTabGaming->addTab(buildRedeemPage(), QStringLiteral("Redeem"));
    SSTabGaming->addTab(buildMiscPage(), QStringLiteral("Misc"));
    for (int i = 0; i < SSTabGaming->count(); ++i)
        SSTabGaming->tabBar()->setTabTextColor(i, kDarkBlue);
    auto* gaming = new QWidget;
    auto* gamingLayout = new QVBoxLayout(gaming);
    gamingLayout->addWidget(SSTabGaming);
    SSTabTcp->addTab(gaming, QStringLiteral("Gaming"));

    btEdit = button(this, "btEdit", "&Edit", "Edit/Accept the changes");
    btCancel = button(this, "btCancel", "Ca&ncel", "Restore the previous values");
    btClose = button(this, "btClose", "&Close", "Close the form");

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1);
    top->addWidget(lblNoData, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btEdit);
    buttons->addWidget(btCancel);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(SSTabTcp, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QGroupBox* g : {fraAccrue, fraRedeem, Frame2})
        keepChildrenPlain(g, this);
}

namespace {

// Rows of caption and control in a grid, from the given column on.
void rows(QGridLayout* grid, int column, const QList<QPair<QLabel*, QWidget*>>& items) {
    int row = 0;
    for (const auto& [lb, control] : items) {
        while (grid->itemAtPosition(row, column))
            ++row;
        grid->addWidget(lb, row, column);
        grid->addWidget(control, row, column + 1);
        ++row;
    }
}

} // namespace

// A caption label of the label array, standing left of its control.
QLabel* frmTcpConfig::caption(QWidget* parent, const char* text) {
    auto* lb = new QLabel(QString::fromUtf8(text), parent);
    lb->setObjectName(QStringLiteral("label(%1)").arg(labelCount++));
    lb->setFont(bold(lb));
    return lb;
}

QWidget* frmTcpConfig::buildTcpPage() {
    auto* page = new QWidget;
    txtGatewayAddress = textBox(page, "txtGatewayAddress");
    txtDNSServerAddress = textBox(page, "txtDNSServerAddress");
    auto* grid = new QGridLayout;
    rows(grid, 0,
         {{caption(page, "Gateway Address"), txtGatewayAddress},
          {caption(page, "DNS Server Address"), txtDNSServerAddress}});
    fraTLog = frame(page, "fraTLog", "T-Log");
    txtTLogServerAddress = textBox(fraTLog, "txtTLogServerAddress");
    chkTLogSendingEnabled =
        checkBox(fraTLog, "chkTLogSendingEnabled", "Enable Sending of T-Log Data to T-Log Server",
                 "Check to allow sending of T-Log Data to the T-Log Server");
    auto* tlog = new QGridLayout(fraTLog);
    rows(tlog, 0, {{caption(fraTLog, "T-Log Server Address"), txtTLogServerAddress}});
    tlog->addWidget(chkTLogSendingEnabled, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(fraTLog);
    return page;
}

QWidget* frmTcpConfig::buildModemPage() {
    auto* page = new QWidget;
    cboModemBaudRate = comboBox(page, "cboModemBaudRate", "Modem Baud Rate or WorldPad On-Line Baud Rate");
    cboModemRetries = comboBox(page, "cboModemRetries");
    cboModemTimeout = comboBox(page, "cboModemTimeout");
    cboModemHoldoff = comboBox(page, "cboModemHoldoff");
    cboConnectUsing = comboBox(page, "cboConnectUsing");
    txtISPPhoneNumber = textBox(page, "txtISPPhoneNumber");
    txtISPUserName = textBox(page, "txtISPUserName");
    txtISPPassword = textBox(page, "txtISPPassword");
    txtISPPassword->setEchoMode(QLineEdit::Password);
    auto* stars = new StarPasswordStyle;
    stars->setParent(txtISPPassword);
    txtISPPassword->setStyle(stars);
    auto* baud = new QLabel(QStringLiteral("Baud Rate"), page);
    baud->setObjectName(QStringLiteral("lblSerial"));
    baud->setFont(bold(baud));
    auto* grid = new QGridLayout(page);
    rows(grid, 0,
         {{baud, cboModemBaudRate},
          {caption(page, "Modem Retries"), cboModemRetries},
          {caption(page, "Modem Timeout"), cboModemTimeout},
          {caption(page, "Modem Holdoff"), cboModemHoldoff},
          {caption(page, "Connect Using"), cboConnectUsing}});
    rows(grid, 2,
         {{caption(page, "ISP Phone Number"), txtISPPhoneNumber},
          {caption(page, "ISP User Name"), txtISPUserName},
          {caption(page, "ISP Password"), txtISPPassword}});
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* frmTcpConfig::buildEmailPage() {
    auto* page = new QWidget;
    txtSMTPServer = textBox(page, "txtSMTPServer");
    txtEmailRecipient = textBox(page, "txtEmailRecipient");
    for (QLineEdit* box : {txtSMTPServer, txtEmailRecipient})
        box->setMinimumWidth(420);
    auto* grid = new QGridLayout(page);
    rows(grid, 0,
         {{caption(page, "SMTP Server"), txtSMTPServer},
          {caption(page, "Email Recipient"), txtEmailRecipient}});
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* frmTcpConfig::buildServerPage() {
    auto* page = new QWidget;
    cboGamingInterface = comboBox(page, "cboGamingInterface");
    txtGamingSystemID = textBox(page, "txtGamingSystemID");
    txtGamingServerPort = textBox(page, "txtGamingServerPort");
    txtGamingServerAddress = textBox(page, "txtGamingServerAddress");
    txtGamingRegisterName =
        textBox(page, "txtGamingRegisterName",
                "The Register Name which will identify the transaction on some Gaming Servers");
    cboMCRTrack = comboBox(page, "cboMCRTrack");
    cboGamingPointsTab = comboBox(page, "cboGamingPointsTab", "The number of decimal places for points");
    auto* grid = new QGridLayout;
    rows(grid, 0,
         {{caption(page, "Interface"), cboGamingInterface},
          {caption(page, "System ID"), txtGamingSystemID},
          {caption(page, "Server Port"), txtGamingServerPort},
          {caption(page, "Server Address"), txtGamingServerAddress},
          {caption(page, "Register Name"), txtGamingRegisterName}});
    rows(grid, 2,
         {{caption(page, "MCR Track Number"), cboMCRTrack},
          {caption(page, "Points Tab"), cboGamingPointsTab}});

    fraTransactionIDs = frame(page, "fraTransactionIDs", "Halcyra Transaction ID's");
    cmdEditTransactionID =
        button(fraTransactionIDs, "cmdEditTransactionID", "Edit ID's",
               "Warning - edit these settings with care, as they must be unique for each ECR in the Site!");
    auto idLabel = [this](const char* name, const char* text) {
        auto* lb = new QLabel(QString::fromLatin1(text), fraTransactionIDs);
        lb->setObjectName(QString::fromLatin1(name));
        lb->setFont(bold(lb));
        return lb;
    };
    lblTransIdLow = idLabel("lblTransIdLow", "Low");
    lbltransIdHigh = idLabel("lbltransIdHigh", "High");
    lblTransIdCurrent = idLabel("lblTransIdCurrent", "Current");
    txtGamingTransIdLow = textBox(fraTransactionIDs, "txtGamingTransIdLow",
                                  "The low end of the Transaction ID Range for this ECR", true);
    txtGamingTransIdHigh = textBox(fraTransactionIDs, "txtGamingTransIdHigh",
                                   "The high end of the Transaction ID Range for this ECR", true);
    txtGamingTransIdCurrent = textBox(fraTransactionIDs, "txtGamingTransIdCurrent",
                                      "The current Transaction ID within the above range for this ECR", true);
    auto* ids = new QGridLayout(fraTransactionIDs);
    ids->addWidget(cmdEditTransactionID, 0, 0, 3, 1);
    rows(ids, 1,
         {{lblTransIdLow, txtGamingTransIdLow},
          {lbltransIdHigh, txtGamingTransIdHigh},
          {lblTransIdCurrent, txtGamingTransIdCurrent}});

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(fraTransactionIDs);
    layout->addStretch();
    return page;
}

QWidget* frmTcpConfig::buildAccruePage() {
    auto* page = new QWidget;
    fraAccrue = frame(page, "fraAccrue", "Accrual Settings", true);
    cboGamingAccrueAcc = comboBox(fraAccrue, "cboGamingAccrueAcc", "The account to accrue points to");
    txtGamingAccrueConv = textBox(
        fraAccrue, "txtGamingAccrueConv",
        "This is the number that the sale value (displayed) is multiplied by to calculate points to accrue",
        true);
    cboGamingAccrueRounding =
        comboBox(fraAccrue, "cboGamingAccrueRounding", "Accrued points are rounded using this method");
    txtGamingAccrueMinLevel = textBox(fraAccrue, "txtGamingAccrueMinLevel",
                                      "Cannot accrue less than this number (per transaction)", true);
    txtGamingAccrueMaxLevel = textBox(fraAccrue, "txtGamingAccrueMaxLevel",
                                      "Cannot accrue more than this number (per transaction)", true);
    txtGamingAccrueMultiple = textBox(fraAccrue, "txtGamingAccrueMultiple",
                                      "Points can only be accrued in multiples of this number", true);
    txtGamingComputaGameReConvertRate =
        textBox(fraAccrue, "txtGamingComputaGameReConvertRate",
                "This Rate used to convert Points back to Dollars for ComputaGame.", true);
    auto* grid = new QGridLayout(fraAccrue);
    rows(grid, 0,
         {{caption(fraAccrue, "Account"), cboGamingAccrueAcc},
          {caption(fraAccrue, "Conversion Rate"), txtGamingAccrueConv},
          {caption(fraAccrue, "Rounding"), cboGamingAccrueRounding},
          {caption(fraAccrue, "Minimum Level"), txtGamingAccrueMinLevel},
          {caption(fraAccrue, "Maximum Level"), txtGamingAccrueMaxLevel},
          {caption(fraAccrue, "Multiples of"), txtGamingAccrueMultiple},
          {caption(fraAccrue, "ComputaGame Re-\nConversion Rate"), txtGamingComputaGameReConvertRate}});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraAccrue);
    layout->addStretch();
    return page;
}

QWidget* frmTcpConfig::buildRedeemPage() {
    auto* page = new QWidget;
    fraRedeem = frame(page, "fraRedeem", "Redemption Settings", true);
    cboGamingRedeemAcc = comboBox(fraRedeem, "cboGamingRedeemAcc", "The account to redeem points from");
    txtGamingRedeemConv = textBox(
        fraRedeem, "txtGamingRedeemConv",
        "This is the number that the sale value (displayed) is multiplied by to calculate points to redeem",
        true);
    cboGamingRedeemRounding =
        comboBox(fraRedeem, "cboGamingRedeemRounding", "Redeemed points are rounded using this method");
    txtGamingRedeemMinLevel = textBox(fraRedeem, "txtGamingRedeemMinLevel",
                                      "Cannot redeem less than this number (per transaction)", true);
    txtGamingRedeemMaxLevel = textBox(fraRedeem, "txtGamingRedeemMaxLevel",
                                      "Cannot redeem more than this number (per transaction)", true);
    txtGamingRedeemMultiple = textBox(fraRedeem, "txtGamingRedeemMultiple",
                                      "Points can only be redeemed in multiples of this number", true);
    auto* grid = new QGridLayout(fraRedeem);
    rows(grid, 0,
         {{caption(fraRedeem, "Account"), cboGamingRedeemAcc},
          {caption(fraRedeem, "Conversion Rate"), txtGamingRedeemConv},
          {caption(fraRedeem, "Rounding"), cboGamingRedeemRounding},
          {caption(fraRedeem, "Minimum Level"), txtGamingRedeemMinLevel},
          {caption(fraRedeem, "Maximum Level"), txtGamingRedeemMaxLevel},
          {caption(fraRedeem, "Multiples of"), txtGamingRedeemMultiple}});

    Frame2 = frame(page, "Frame2", "Redemption Flags", true);
    chkGamingAllowVoids = checkBox(Frame2, "chkGamingAllowVoids", "Allow Void Transactions to Redeem",
                                   "Check to allow points redemption in Void Mode");
    chkGamingAllowRefunds = checkBox(Frame2, "chkGamingAllowRefunds", "Allow Refund Transactions to Redeem",
                                     "Check to allow points redemption in Refund Mode");
    chkGamingPreCheckPoints =
        checkBox(Frame2, "chkGamingPreCheckPoints", "Pre-Check Points Sufficiency",
                 "Allow Pre-Check of points in Pay-ByPoints (before contacting server).");
    chkGamingAllowPPtsOnServerTimeout =
        checkBox(Frame2, "chkGamingAllowPPtsOnServerTimeout", "Allow P/Pts on Server Timeout",
                 "Allow Pay-By-Points to proceed even if server didn't respond.");
    chkGamingSuppressErrorOnServerTimeout =
        checkBox(Frame2, "chkGamingSuppressErrorOnServerTimeout", "Suppress Error on Server Timeout",
                 "Suppress error message on operator display when server times out on a Redeem");
    chkGamingDisallowPartPPts =
        checkBox(Frame2, "chkGamingDisallowPartPPts", "Disallow Partial Pay By Points",
                 "Tick to not allow partial Payment By Points");
    chkDisallowPartVisaTend =
        checkBox(Frame2, "chkDisallowPartVisaTend", "Disallow Partial Pay By Visa Cash Tender",
                 "Tick to not allow partial Payment By Visa Cash (World Pad)");
    chkGamingRestrictPPtsToAccruePoints =
        checkBox(Frame2, "chkGamingRestrictPPtsToAccruePoints", "Restrict P/Pts to Transaction Accrue Points",
                 "Tick to restrict the maximum number of points to Redeem to no more than you would Accrue");
    chkGamingRestrictPPtsToOncePerTransaction =
        checkBox(Frame2, "chkGamingRestrictPPtsToOncePerTransaction", "Restrict P/Pts to One Per Transaction",
                 "Tick to restrict Pay By Points to once per transaction");
    auto* flagsLayout = new QVBoxLayout(Frame2);
    for (QCheckBox* c : {chkGamingAllowVoids, chkGamingAllowRefunds, chkGamingPreCheckPoints,
                         chkGamingAllowPPtsOnServerTimeout, chkGamingSuppressErrorOnServerTimeout,
                         chkGamingDisallowPartPPts, chkDisallowPartVisaTend,
                         chkGamingRestrictPPtsToAccruePoints, chkGamingRestrictPPtsToOncePerTransaction})
        flagsLayout->addWidget(c);

    auto* layout = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    left->addWidget(fraRedeem);
    left->addStretch();
    layout->addLayout(left);
    layout->addWidget(Frame2);
    return page;
}

QWidget* frmTcpConfig::buildMiscPage() {
    auto* page = new QWidget;
    cboGamingServerTimeout =
        comboBox(page, "cboGamingServerTimeout", "How long to wait for the Gaming Server to respond.");
    cboGamingCountdownTimer =
        comboBox(page, "cboGamingCountdownTimer",
                 "How long  (in seconds) you have to start a transaction after the Gaming Server responds.");
    cboGamingServerRedeemTimeout =
        comboBox(page, "cboGamingServerRedeemTimeout",
                 "How long to wait for the Gaming Server to respond to a redeem request.");
    cboGamingMemberPricelevel = comboBox(page, "cboGamingMemberPricelevel",
                                         "Change to this price level when the member card is swiped");
    cboGamingPointsCalc = comboBox(page, "cboGamingPointsCalc", "Points are calculated using this method");
    cboGamingCardDigitsToDisplay =
        comboBox(page, "cboGamingCardDigitsToDisplay",
                 "The member number is this many digits from the RHS (0 = Display All)");
    cboGamingPosnEqualSign =
        comboBox(page, "cboGamingPosnEqualSign",
                 "The position of the 'equal' sign in the card number used by some older Turbo NSW Sites");
    chkAllowManualCardEntryMGRmode =
        checkBox(page, "chkAllowManualCardEntryMGRmode", "Allow Manual Card Entry in MGR Mode",
                 "Check to allow manual card number entry in MGR Mode");
    chkAllowManualCardEntryVOIDmode =
        checkBox(page, "chkAllowManualCardEntryVOIDmode", "Allow Manual Card Entry in VOID Mode",
                 "Check to allow manual card number entry in VOID Mode");
    chkAllowManualCardEntryREGmode =
        checkBox(page, "chkAllowManualCardEntryREGmode", "Allow Manual Card Entry in REG Mode",
                 "Check to allow manual card number entry in REG Mode");
    chkAllowPPtsOnManualCardEntryREGmode = checkBox(
        page, "chkAllowPPtsOnManualCardEntryREGmode", "Allow Pay-By-Points on Manual Card Entry in REG Mode",
        "Check to allow Pay-By-Points when manual card number is entered in REG Mode");
    auto* grid = new QGridLayout(page);
    rows(grid, 0,
         {{caption(page, "Server Timeout"), cboGamingServerTimeout},
          {caption(page, "Countdown Timer"), cboGamingCountdownTimer},
          {caption(page, "Redeem Timeout"), cboGamingServerRedeemTimeout},
          {caption(page, "Member Price Level"), cboGamingMemberPricelevel},
          {caption(page, "Points Calculation"), cboGamingPointsCalc},
          {caption(page, "Card Digits to Display"), cboGamingCardDigitsToDisplay},
          {caption(page, "Posn of Turbo '=' Sign"), cboGamingPosnEqualSign}});
    int row = 0;
    for (QCheckBox* c : {chkAllowManualCardEntryMGRmode, chkAllowManualCardEntryVOIDmode,
                         chkAllowManualCardEntryREGmode, chkAllowPPtsOnManualCardEntryREGmode})
        grid->addWidget(c, row++, 2);
    grid->setColumnMinimumWidth(2, 360);
    return page;
}

void frmTcpConfig::fillLists() {
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != cbRegno) c->addItems(tcpconfig::tcpListItems(c->objectName()));
}

QList<QLineEdit*> frmTcpConfig::levelBoxes() const {
    return {txtGamingAccrueMinLevel, txtGamingAccrueMaxLevel, txtGamingAccrueMultiple,
            txtGamingRedeemMinLevel, txtGamingRedeemMaxLevel, txtGamingRedeemMultiple};
}

void frmTcpConfig::setTabOrder() {
    const QList<QWidget*> order{txtGatewayAddress,
                                txtDNSServerAddress,
                                txtTLogServerAddress,
                                chkTLogSendingEnabled,
                                cboModemBaudRate,
                                cboModemRetries,
                                cboModemTimeout,
                                cboModemHoldoff,
                                cboConnectUsing,
                                txtISPPhoneNumber,
                                txtISPUserName,
                                txtISPPassword,
                                txtSMTPServer,
                                txtEmailRecipient,
                                cboGamingInterface,
                                txtGamingSystemID,
                                txtGamingServerPort,
                                txtGamingServerAddress,
                                txtGamingRegisterName,
                                cboMCRTrack,
                                cboGamingPointsTab,
                                cmdEditTransactionID,
                                txtGamingTransIdLow,
                                txtGamingTransIdHigh,
                                txtGamingTransIdCurrent,
                                cboGamingAccrueAcc,
                                txtGamingAccrueConv,
                                cboGamingAccrueRounding,
                                txtGamingAccrueMinLevel,
                                txtGamingAccrueMaxLevel,
                                txtGamingAccrueMultiple,
                                txtGamingComputaGameReConvertRate,
                                cboGamingRedeemAcc,
                                txtGamingRedeemConv,
                                cboGamingRedeemRounding,
                                txtGamingRedeemMinLevel,
                                txtGamingRedeemMaxLevel,
                                txtGamingRedeemMultiple,
                                chkGamingAllowVoids,
                                chkGamingAllowRefunds,
                                chkGamingPreCheckPoints,
                                chkGamingAllowPPtsOnServerTimeout,
                                chkGamingSuppressErrorOnServerTimeout,
                                chkGamingDisallowPartPPts,
                                chkDisallowPartVisaTend,
                                chkGamingRestrictPPtsToAccruePoints,
                                chkGamingRestrictPPtsToOncePerTransaction,
                                cboGamingServerTimeout,
                                cboGamingCountdownTimer,
                                cboGamingServerRedeemTimeout,
                                cboGamingMemberPricelevel,
                                cboGamingPointsCalc,
                                cboGamingCardDigitsToDisplay,
                                cboGamingPosnEqualSign,
                                chkAllowManualCardEntryMGRmode,
                                chkAllowManualCardEntryVOIDmode,
                                chkAllowManualCardEntryREGmode,
                                chkAllowPPtsOnManualCardEntryREGmode,
                                btEdit,
                                btCancel,
                                btClose,
                                SSTabTcp->tabBar(),
                                SSTabGaming->tabBar(),
                                cbRegno};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmTcpConfig::buildFocusTables() {
    using editors::FocusEntry;
    using editors::Paint;
    focus = new editors::EntryFocus(this, f.bUserCancel);
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().startsWith(QLatin1String("txt")))
            focus->add(box, FocusEntry{Paint::Shared, Paint::Shared});
    for (QCheckBox* c : findChildren<QCheckBox*>())
        focus->add(c, FocusEntry{Paint::SharedCheckBox, Paint::SharedCheckBox});

    auto validated = [this](QLineEdit* box, std::function<void(bool&)> check) {
        focus->add(box, FocusEntry{Paint::Shared, Paint::Shared, {}, std::move(check)});
    };
    validated(txtGamingAccrueConv, [this](bool& Cancel) {
        rateValidate(txtGamingAccrueConv, QStringLiteral("Edit Accrue Conversion Rate"), false, Cancel);
    });
    validated(txtGamingComputaGameReConvertRate, [this](bool& Cancel) {
        rateValidate(txtGamingComputaGameReConvertRate, QStringLiteral("Edit ComputaGame Re-Conversion Rate"),
                     false, Cancel);
    });
    validated(txtGamingRedeemConv, [this](bool& Cancel) {
        rateValidate(txtGamingRedeemConv, QStringLiteral("Edit Redeem Conversion Rate"), true, Cancel);
    });
    for (QLineEdit* box :
         {txtGamingAccrueMultiple, txtGamingRedeemMinLevel, txtGamingRedeemMaxLevel, txtGamingRedeemMultiple})
        validated(box, [this, box](bool& Cancel) { levelValidate(box, Cancel); });
    validated(txtGatewayAddress, [this](bool& Cancel) {
        addressValidate(txtGatewayAddress, QStringLiteral("Please enter a valid Gateway IP Address."),
                        Cancel);
    });
    validated(txtDNSServerAddress, [this](bool& Cancel) {
        addressValidate(txtDNSServerAddress, QStringLiteral("Please enter a valid DNS Server IP Address."),
                        Cancel);
    });
    validated(txtTLogServerAddress, [this](bool& Cancel) {
        addressValidate(txtTLogServerAddress, QStringLiteral("Please enter a valid T-Log Server IP Address."),
                        Cancel);
    });
    validated(txtGamingServerAddress, [this](bool& Cancel) {
        addressValidate(txtGamingServerAddress,
                        QStringLiteral("Please enter a valid Gaming Server IP Address."), Cancel);
    });
    validated(txtISPPhoneNumber, [this](bool& Cancel) { txtISPPhoneNumber_Validate(Cancel); });

    // The points tab is never painted yellow; leaving it paints it white and re-scales the point values.
    focus->add(cboGamingPointsTab,
               FocusEntry{Paint::None, Paint::Shared, [this] { cboGamingPointsTab_LostDuzuz(); }});
    focus->setCausesValidation(btCancel, false);
    focus->addTabStrip(SSTabTcp, {txtGatewayAddress, cboModemBaudRate, txtSMTPServer, cboGamingAccrueAcc},
                       [this](int page) { SSTabTcp_GotDuzuz(page); });
    focus->addTabStrip(SSTabGaming,
                       {cboGamingInterface, cboGamingAccrueAcc, cboGamingRedeemAcc, cboGamingServerTimeout});
    focus->install();
}
