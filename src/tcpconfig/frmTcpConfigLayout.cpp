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

#include <variant>

namespace {

// Marks the gaming part of the form: the captions of the emphasised frames and the tab texts of
// SSTabGaming.
const QColor kDarkBlue{0, 0, 192};

// The password box shows every character it holds as "*", whatever the style's own choice.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only this one hint is answered here. The result is the character code to draw, and all
        // other hints go on to the base style, so the box otherwise looks like its neighbours.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Starts from the font the widget has now, which includes what it inherits from its parent, so a
// widget made inside an emphasised frame starts from that frame's larger face. A 10 point font
// with a scale of 1.2 becomes 12 point.
QFont bold(const QWidget* w, double scale = 1.0) {
    QFont font = w->font();
    font.setBold(true);
    // The size is touched only when a scale is asked for. A font set in pixels reports a point
    // size of -1, which must not be written back for a plain change to bold.
    if (scale != 1.0) font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

constexpr bool kFigures = true; // textBox's number: a box of figures, right-aligned and bold

// The object name is more than a label: buildFocusTables picks up text boxes whose name starts
// with "txt", and storableEntries finds the box of a text column by it. A renamed box can drop out
// of both without any compile error.
QLineEdit* textBox(QWidget* parent, const char* name, const char* toolTip = nullptr, bool number = false) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (toolTip) box->setToolTip(QString::fromUtf8(toolTip));
    if (number) {
        // Right alignment also serves as the mark of a number box: keepChildrenPlain looks for it
        // to decide which text boxes stay bold.
        box->setAlignment(Qt::AlignRight);
        box->setFont(bold(box));
    }
    return box;
}

// fillLists uses the object name as the key for the list's items, so the name must match what
// tcpListItems expects.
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

// An emphasised frame gets a bold caption a fifth larger and in dark blue. Qt hands a widget's
// font and palette down to its children, so the controls inside would take on the same look;
// buildControls undoes that with keepChildrenPlain.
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
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
    // would then press one of them. Switched off, Enter does not start an edit or close the form
    // by accident.
    b->setAutoDefault(false);
    return b;
}

// The emphasis of a frame's caption is for the caption alone: its controls keep the form's colours and
// face, bold where the form shows them bold (captions, check boxes, the number boxes).
void keepChildrenPlain(QGroupBox* g, const QWidget* form) {
    // The search goes through all descendants that exist at this moment, so this has to run after
    // the frame has been filled. A control added later would keep the inherited blue and large
    // face.
    for (QWidget* w : g->findChildren<QWidget*>()) {
        QPalette p = w->palette();
        // Only the caption colour role is put back; the other roles of each control's palette stay
        // as they are.
        p.setColor(QPalette::WindowText, form->palette().color(QPalette::WindowText));
        w->setPalette(p);
        QFont font = form->font();
        auto* box = qobject_cast<QLineEdit*>(w);
        // The form's font replaces the control's own, so the bold set by textBox, checkBox and
        // caption has to be given again here. Drop-down lists and left-aligned text boxes come out
        // in the form's normal weight.
        font.setBold(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                     (box && box->alignment() & Qt::AlignRight));
        w->setFont(font);
    }
}

} // namespace

// Builds from the outside in: the register frame, the tab pages, the buttons, then the layouts
// that hold them, and last the clean-up of the emphasised frames. The control members are null
// until this has run, so fillLists, setTabOrder, buildFocusTables and the check lists depend on
// it.
void frmTcpConfig::buildControls() {
    setObjectName(QStringLiteral("frmTcpConfig"));
    setWindowTitle(QStringLiteral("TCP/IP Configuration"));
    // CustomizeWindowHint turns off the default title bar buttons, so only the hints named here
    // apply: a title and a close button, with no minimise or maximise. The last flag gives the
    // thin fixed-size frame on Windows.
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
    // A layout constructed with a widget installs itself on that widget, so no separate setLayout
    // call is needed. The register name sits in the second row and spans the columns of the list
    // and the type above it.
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
    // The order of these calls fixes the page numbers: TCP/IP 0, Modem 1, Email 2, Gaming 3.
    // HandleTransIdValidate jumps to page 3 by number and SSTabTcp_GotDuzuz receives such a
    // number, so a page inserted before Gaming means changing them too. The pages are created
    // without a parent; addTab takes them over.
    SSTabTcp->addTab(buildTcpPage(), QStringLiteral("TCP/IP"));
    SSTabTcp->addTab(buildModemPage(), QStringLiteral("Modem"));
    SSTabTcp->addTab(buildEmailPage(), QStringLiteral("Email"));
    SSTabGaming = new QTabWidget;
    SSTabGaming->setObjectName(QStringLiteral("SSTabGaming"));
    // Server must stay page 0, because HandleTransIdValidate opens it by number. The focus list
    // given for SSTabGaming in buildFocusTables follows this order as well.
    SSTabGaming->addTab(buildServerPage(), QStringLiteral("Server"));
    SSTabGaming->addTab(buildAccruePage(), QStringLiteral("Accrue"));
    SSTabGaming->addTab(buildRedeemPage(), QStringLiteral("Redeem"));
    SSTabGaming->addTab(buildMiscPage(), QStringLiteral("Misc"));
    for (int i = 0; i < SSTabGaming->count(); ++i)
        SSTabGaming->tabBar()->setTabTextColor(i, kDarkBlue);
    // The inner tab widget sits in a plain page of its own, whose layout gives it a margin and
    // also becomes the way it gets its parent.
    auto* gaming = new QWidget;
    auto* gamingLayout = new QVBoxLayout(gaming);
    gamingLayout->addWidget(SSTabGaming);
    SSTabTcp->addTab(gaming, QStringLiteral("Gaming"));

    // The letter after "&" is the Alt shortcut: E for Edit, N for Cancel and C for Close. Cancel
    // uses its third letter because Alt+C belongs to Close.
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
    // Ties the dialog to the size its contents ask for. The user cannot resize it, and it adjusts
    // by itself when that size changes, for example with a longer text in a label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because keepChildrenPlain reaches only controls that already exist. A further
    // frame made with the emphasis has to be added to this list.
    for (QGroupBox* g : {fraAccrue, fraRedeem, Frame2})
        keepChildrenPlain(g, this);
}

namespace {

// Rows of caption and control in a grid, from the given column on.
void rows(QGridLayout* grid, int column, const QList<QPair<QLabel*, QWidget*>>& items) {
    // Occupied cells of the caption column are skipped, so several calls on one grid continue
    // below each other. On the modem page the baud rate takes row 0 and the next call on column 0
    // fills rows 1 to 4, while the call on column 2 finds it empty and starts at row 0 again.
    int row = 0;
    for (const auto& [lb, control] : items) {
        // itemAtPosition gives null for a row the grid does not have yet, so the search ends at
        // the first row past the used ones.
        while (grid->itemAtPosition(row, column))
            ++row;
        grid->addWidget(lb, row, column);
        grid->addWidget(control, row, column + 1);
        ++row;
    }
}

} // namespace

// One row of a page: a text box or a drop-down list, with the caption standing left of it.
struct frmTcpConfig::Field {
    // A pointer to the form's member rather than to a control: the control does not exist yet when
    // the table is written, and addFields stores the new one through it. The alternative held also
    // decides whether a text box or a list is made.
    std::variant<QLineEdit * frmTcpConfig::*, QComboBox * frmTcpConfig::*> control;
    // Becomes the control's object name, which the focus table, the list items and the column
    // lookup go by. In the tables below it repeats the member's name.
    const char* name;
    const char* caption;
    const char* toolTip = nullptr;
    bool figures = false; // kFigures for a number box
};

// A check box of a page, its caption on the left.
struct frmTcpConfig::Check {
    // The member that addChecks fills with the new check box.
    QCheckBox* frmTcpConfig::*box;
    const char* name;
    const char* caption;
    const char* toolTip;
};

// A caption label of the label array, standing left of its control.
QLabel* frmTcpConfig::caption(QWidget* parent, const char* text) {
    auto* lb = new QLabel(QString::fromUtf8(text), parent);
    // The number counts up across the whole form in building order: "Gateway Address" becomes
    // label(0), "DNS Server Address" label(1), "T-Log Server Address" label(2). Moving a field or
    // a page therefore renames the captions after it.
    lb->setObjectName(QStringLiteral("label(%1)").arg(labelCount++));
    lb->setFont(bold(lb));
    return lb;
}

// Creates caption and control for each entry, stores the control in its member and lets rows place
// the pairs. The parent owns the widgets, while the grid only positions them, which is why a grid
// not yet attached to the page can be passed in.
void frmTcpConfig::addFields(QWidget* parent, QGridLayout* grid, int column,
                             std::initializer_list<Field> fields) {
    QList<QPair<QLabel*, QWidget*>> items;
    for (const Field& field : fields) {
        QLabel* lb = caption(parent, field.caption);
        QWidget* control = nullptr;
        // The assignment does two things at once: it sets the form's member through the pointer
        // and keeps the same control for the layout. The variant has just two alternatives, so the
        // other branch can fetch the list pointer without testing for it.
        if (const auto* box = std::get_if<QLineEdit * frmTcpConfig::*>(&field.control))
            control = this->*(*box) = textBox(parent, field.name, field.toolTip, field.figures);
        else
            control = this->*std::get<QComboBox * frmTcpConfig::*>(field.control) =
                          comboBox(parent, field.name, field.toolTip);
        items.append({lb, control});
    }
    rows(grid, column, items);
}

// Creates the boxes and sets their members but places none of them. The caller lays them out in
// the order returned, which is the order of the table.
QList<QCheckBox*> frmTcpConfig::addChecks(QWidget* parent, std::initializer_list<Check> checks) {
    QList<QCheckBox*> made;
    for (const Check& c : checks)
        made << (this->*c.box = checkBox(parent, c.name, c.caption, c.toolTip));
    return made;
}

QWidget* frmTcpConfig::buildTcpPage() {
    auto* page = new QWidget;
    // This grid has no parent yet and is attached by addLayout further down. Giving it the page
    // here would make it the page's main layout, and the vertical one below could not be
    // installed.
    auto* grid = new QGridLayout;
    addFields(page, grid, 0,
              {{&frmTcpConfig::txtGatewayAddress, "txtGatewayAddress", "Gateway Address"},
               {&frmTcpConfig::txtDNSServerAddress, "txtDNSServerAddress", "DNS Server Address"}});
    fraTLog = frame(page, "fraTLog", "T-Log");
    auto* tlog = new QGridLayout(fraTLog);
    addFields(fraTLog, tlog, 0,
              {{&frmTcpConfig::txtTLogServerAddress, "txtTLogServerAddress", "T-Log Server Address"}});
    chkTLogSendingEnabled =
        checkBox(fraTLog, "chkTLogSendingEnabled", "Enable Sending of T-Log Data to T-Log Server",
                 "Check to allow sending of T-Log Data to the T-Log Server");
    // Row 0 was taken by addFields, so the check box goes to row 1 and spans both the caption and
    // the text box column. A second field in this frame would need the row moved down.
    tlog->addWidget(chkTLogSendingEnabled, 1, 0, 1, 2);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    // The stretch takes up the spare height, keeping the addresses at the top and the T-Log frame
    // at the bottom of the page.
    layout->addStretch();
    layout->addWidget(fraTLog);
    return page;
}

QWidget* frmTcpConfig::buildModemPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // This caption carries an object name of its own and is not made by caption(), so it uses up
    // no number of the label count.
    auto* baud = new QLabel(QStringLiteral("Baud Rate"), page);
    baud->setObjectName(QStringLiteral("lblSerial"));
    baud->setFont(bold(baud));
    cboModemBaudRate = comboBox(page, "cboModemBaudRate", "Modem Baud Rate or WorldPad On-Line Baud Rate");
    // Has to come before the addFields call on the same column, which then finds row 0 taken and
    // carries on at row 1.
    rows(grid, 0, {{baud, cboModemBaudRate}});
    addFields(page, grid, 0,
              {{&frmTcpConfig::cboModemRetries, "cboModemRetries", "Modem Retries"},
               {&frmTcpConfig::cboModemTimeout, "cboModemTimeout", "Modem Timeout"},
               {&frmTcpConfig::cboModemHoldoff, "cboModemHoldoff", "Modem Holdoff"},
               {&frmTcpConfig::cboConnectUsing, "cboConnectUsing", "Connect Using"}});
    addFields(page, grid, 2,
              {{&frmTcpConfig::txtISPPhoneNumber, "txtISPPhoneNumber", "ISP Phone Number"},
               {&frmTcpConfig::txtISPUserName, "txtISPUserName", "ISP User Name"},
               {&frmTcpConfig::txtISPPassword, "txtISPPassword", "ISP Password"}});
    txtISPPassword->setEchoMode(QLineEdit::Password);
    auto* stars = new StarPasswordStyle;
    // setStyle does not take ownership of the style, so the box is made its parent and deletes it
    // when the form goes. The style serves this box alone.
    stars->setParent(txtISPPassword);
    txtISPPassword->setStyle(stars);
    // Rows 0 to 4 hold the baud rate and the four lists below it. The empty row 5 takes the spare
    // height, so the fields stay together at the top; with another list this number has to grow.
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* frmTcpConfig::buildEmailPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addFields(page, grid, 0,
              {{&frmTcpConfig::txtSMTPServer, "txtSMTPServer", "SMTP Server"},
               {&frmTcpConfig::txtEmailRecipient, "txtEmailRecipient", "Email Recipient"}});
    for (QLineEdit* box : {txtSMTPServer, txtEmailRecipient})
        box->setMinimumWidth(420);
    // Row 2 and column 2 are the first empty ones after the two fields, and take the spare room so
    // that the boxes stay at the top left.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget* frmTcpConfig::buildServerPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout;
    // The page has two blocks of caption and control: columns 0 and 1 here, columns 2 and 3 in the
    // next call, which starts at row 0 again.
    addFields(page, grid, 0,
              {{&frmTcpConfig::cboGamingInterface, "cboGamingInterface", "Interface"},
               {&frmTcpConfig::txtGamingSystemID, "txtGamingSystemID", "System ID"},
               {&frmTcpConfig::txtGamingServerPort, "txtGamingServerPort", "Server Port"},
               {&frmTcpConfig::txtGamingServerAddress, "txtGamingServerAddress", "Server Address"},
               {&frmTcpConfig::txtGamingRegisterName, "txtGamingRegisterName", "Register Name",
                "The Register Name which will identify the transaction on some Gaming Servers"}});
    addFields(page, grid, 2,
              {{&frmTcpConfig::cboMCRTrack, "cboMCRTrack", "MCR Track Number"},
               {&frmTcpConfig::cboGamingPointsTab, "cboGamingPointsTab", "Points Tab",
                "The number of decimal places for points"}});

    fraTransactionIDs = frame(page, "fraTransactionIDs", "Halcyra Transaction ID's");
    // Caption and tip are those of the locked state, the same texts InitTransIdThings sets.
    // cmdEditTransactionID_Click changes them to "OK" and the other tip while the boxes are open.
    cmdEditTransactionID =
        button(fraTransactionIDs, "cmdEditTransactionID", "Edit ID's",
               "Warning - edit these settings with care, as they must be unique for each ECR in the Site!");
    // These labels are kept in members because ChangeStateTransIdThings enables and disables them
    // with the frame. They have names of their own and take no number from the label count.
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
                                  "The low end of the Transaction ID Range for this ECR", kFigures);
    txtGamingTransIdHigh = textBox(fraTransactionIDs, "txtGamingTransIdHigh",
                                   "The high end of the Transaction ID Range for this ECR", kFigures);
    txtGamingTransIdCurrent =
        textBox(fraTransactionIDs, "txtGamingTransIdCurrent",
                "The current Transaction ID within the above range for this ECR", kFigures);
    auto* ids = new QGridLayout(fraTransactionIDs);
    // The button fills column 0 beside all three ID rows, so the captions start in column 1 and
    // the boxes stand in column 2.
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
    // The emphasis passes to everything inside the frame until buildControls calls
    // keepChildrenPlain for it.
    fraAccrue = frame(page, "fraAccrue", "Accrual Settings", true);
    // The grid is constructed with the frame as its parent, which installs it there at once.
    // Entries marked kFigures are right-aligned and so keep their bold face in keepChildrenPlain;
    // the line break in the last caption keeps the caption column narrow.
    addFields(
        fraAccrue, new QGridLayout(fraAccrue), 0,
        {{&frmTcpConfig::cboGamingAccrueAcc, "cboGamingAccrueAcc", "Account",
          "The account to accrue points to"},
         {&frmTcpConfig::txtGamingAccrueConv, "txtGamingAccrueConv", "Conversion Rate",
          "This is the number that the sale value (displayed) is multiplied by to calculate points to accrue",
          kFigures},
         {&frmTcpConfig::cboGamingAccrueRounding, "cboGamingAccrueRounding", "Rounding",
          "Accrued points are rounded using this method"},
         {&frmTcpConfig::txtGamingAccrueMinLevel, "txtGamingAccrueMinLevel", "Minimum Level",
          "Cannot accrue less than this number (per transaction)", kFigures},
         {&frmTcpConfig::txtGamingAccrueMaxLevel, "txtGamingAccrueMaxLevel", "Maximum Level",
          "Cannot accrue more than this number (per transaction)", kFigures},
         {&frmTcpConfig::txtGamingAccrueMultiple, "txtGamingAccrueMultiple", "Multiples of",
          "Points can only be accrued in multiples of this number", kFigures},
         {&frmTcpConfig::txtGamingComputaGameReConvertRate, "txtGamingComputaGameReConvertRate",
          "ComputaGame Re-\nConversion Rate",
          "This Rate used to convert Points back to Dollars for ComputaGame.", kFigures}});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fraAccrue);
    layout->addStretch();
    return page;
}

QWidget* frmTcpConfig::buildRedeemPage() {
    auto* page = new QWidget;
    fraRedeem = frame(page, "fraRedeem", "Redemption Settings", true);
    addFields(
        fraRedeem, new QGridLayout(fraRedeem), 0,
        {{&frmTcpConfig::cboGamingRedeemAcc, "cboGamingRedeemAcc", "Account",
          "The account to redeem points from"},
         {&frmTcpConfig::txtGamingRedeemConv, "txtGamingRedeemConv", "Conversion Rate",
          "This is the number that the sale value (displayed) is multiplied by to calculate points to redeem",
          kFigures},
         {&frmTcpConfig::cboGamingRedeemRounding, "cboGamingRedeemRounding", "Rounding",
          "Redeemed points are rounded using this method"},
         {&frmTcpConfig::txtGamingRedeemMinLevel, "txtGamingRedeemMinLevel", "Minimum Level",
          "Cannot redeem less than this number (per transaction)", kFigures},
         {&frmTcpConfig::txtGamingRedeemMaxLevel, "txtGamingRedeemMaxLevel", "Maximum Level",
          "Cannot redeem more than this number (per transaction)", kFigures},
         {&frmTcpConfig::txtGamingRedeemMultiple, "txtGamingRedeemMultiple", "Multiples of",
          "Points can only be redeemed in multiples of this number", kFigures}});

    Frame2 = frame(page, "Frame2", "Redemption Flags", true);
    auto* flagsLayout = new QVBoxLayout(Frame2);
    // The order of the table is the order on screen. The order for the Tab key is written
    // separately in setTabOrder, so a new flag has to be added there as well.
    const QList<QCheckBox*> flags = addChecks(
        Frame2,
        {{&frmTcpConfig::chkGamingAllowVoids, "chkGamingAllowVoids", "Allow Void Transactions to Redeem",
          "Check to allow points redemption in Void Mode"},
         {&frmTcpConfig::chkGamingAllowRefunds, "chkGamingAllowRefunds",
          "Allow Refund Transactions to Redeem", "Check to allow points redemption in Refund Mode"},
         {&frmTcpConfig::chkGamingPreCheckPoints, "chkGamingPreCheckPoints", "Pre-Check Points Sufficiency",
          "Allow Pre-Check of points in Pay-ByPoints (before contacting server)."},
         {&frmTcpConfig::chkGamingAllowPPtsOnServerTimeout, "chkGamingAllowPPtsOnServerTimeout",
          "Allow P/Pts on Server Timeout", "Allow Pay-By-Points to proceed even if server didn't respond."},
         {&frmTcpConfig::chkGamingSuppressErrorOnServerTimeout, "chkGamingSuppressErrorOnServerTimeout",
          "Suppress Error on Server Timeout",
          "Suppress error message on operator display when server times out on a Redeem"},
         {&frmTcpConfig::chkGamingDisallowPartPPts, "chkGamingDisallowPartPPts",
          "Disallow Partial Pay By Points", "Tick to not allow partial Payment By Points"},
         {&frmTcpConfig::chkDisallowPartVisaTend, "chkDisallowPartVisaTend",
          "Disallow Partial Pay By Visa Cash Tender",
          "Tick to not allow partial Payment By Visa Cash (World Pad)"},
         {&frmTcpConfig::chkGamingRestrictPPtsToAccruePoints, "chkGamingRestrictPPtsToAccruePoints",
          "Restrict P/Pts to Transaction Accrue Points",
          "Tick to restrict the maximum number of points to Redeem to no more than you would Accrue"},
         {&frmTcpConfig::chkGamingRestrictPPtsToOncePerTransaction,
          "chkGamingRestrictPPtsToOncePerTransaction", "Restrict P/Pts to One Per Transaction",
          "Tick to restrict Pay By Points to once per transaction"}});
    for (QCheckBox* c : flags)
        flagsLayout->addWidget(c);

    auto* layout = new QHBoxLayout(page);
    // Two frames side by side. The stretch under the settings keeps that frame at its natural
    // height, while the taller list of flags decides the height of the page.
    auto* left = new QVBoxLayout;
    left->addWidget(fraRedeem);
    left->addStretch();
    layout->addLayout(left);
    layout->addWidget(Frame2);
    return page;
}

QWidget* frmTcpConfig::buildMiscPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    addFields(
        page, grid, 0,
        {{&frmTcpConfig::cboGamingServerTimeout, "cboGamingServerTimeout", "Server Timeout",
          "How long to wait for the Gaming Server to respond."},
         {&frmTcpConfig::cboGamingCountdownTimer, "cboGamingCountdownTimer", "Countdown Timer",
          "How long  (in seconds) you have to start a transaction after the Gaming Server responds."},
         {&frmTcpConfig::cboGamingServerRedeemTimeout, "cboGamingServerRedeemTimeout", "Redeem Timeout",
          "How long to wait for the Gaming Server to respond to a redeem request."},
         {&frmTcpConfig::cboGamingMemberPricelevel, "cboGamingMemberPricelevel", "Member Price Level",
          "Change to this price level when the member card is swiped"},
         {&frmTcpConfig::cboGamingPointsCalc, "cboGamingPointsCalc", "Points Calculation",
          "Points are calculated using this method"},
         {&frmTcpConfig::cboGamingCardDigitsToDisplay, "cboGamingCardDigitsToDisplay",
          "Card Digits to Display", "The member number is this many digits from the RHS (0 = Display All)"},
         {&frmTcpConfig::cboGamingPosnEqualSign, "cboGamingPosnEqualSign", "Posn of Turbo '=' Sign",
          "The position of the 'equal' sign in the card number used by some older Turbo NSW Sites"}});
    const QList<QCheckBox*> manualEntry = addChecks(
        page,
        {{&frmTcpConfig::chkAllowManualCardEntryMGRmode, "chkAllowManualCardEntryMGRmode",
          "Allow Manual Card Entry in MGR Mode", "Check to allow manual card number entry in MGR Mode"},
         {&frmTcpConfig::chkAllowManualCardEntryVOIDmode, "chkAllowManualCardEntryVOIDmode",
          "Allow Manual Card Entry in VOID Mode", "Check to allow manual card number entry in VOID Mode"},
         {&frmTcpConfig::chkAllowManualCardEntryREGmode, "chkAllowManualCardEntryREGmode",
          "Allow Manual Card Entry in REG Mode", "Check to allow manual card number entry in REG Mode"},
         {&frmTcpConfig::chkAllowPPtsOnManualCardEntryREGmode, "chkAllowPPtsOnManualCardEntryREGmode",
          "Allow Pay-By-Points on Manual Card Entry in REG Mode",
          "Check to allow Pay-By-Points when manual card number is entered in REG Mode"}});
    // The check boxes count their own rows from 0 in column 2, beside the first four of the seven
    // lists, and do not depend on how many lists there are.
    int row = 0;
    for (QCheckBox* c : manualEntry)
        grid->addWidget(c, row++, 2);
    // Keeps the check box column wide, as the boxes stand at its right edge with their captions to
    // the left.
    grid->setColumnMinimumWidth(2, 360);
    return page;
}

void frmTcpConfig::fillLists() {
    // The items are looked up by object name for each list on the form. cbRegno is left out
    // because it chooses the register and is no setting of the row. addItems appends, so a second
    // call would show each item twice.
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != cbRegno) c->addItems(tcpconfig::tcpListItems(c->objectName()));
}

// ValidateEntries goes through the boxes in this order, so it also decides which refused value is
// reported first. A point value missing from this list would not be checked on saving.
QList<QLineEdit*> frmTcpConfig::levelBoxes() const {
    return {txtGamingAccrueMinLevel, txtGamingAccrueMaxLevel, txtGamingAccrueMultiple,
            txtGamingRedeemMinLevel, txtGamingRedeemMaxLevel, txtGamingRedeemMultiple};
}

void frmTcpConfig::setTabOrder() {
    // The fields follow page by page, then the buttons, the two tab strips and the register list.
    // Qt passes over controls that are hidden or disabled, so Tab stays on the page in front and
    // then moves to the buttons, and it skips the transaction ID boxes while they are locked.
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
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back: first to second, second to third and so on. Starting at 1 gives the first
    // widget a partner. All of them must already be in the same window, which is why the pages are
    // built beforehand.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmTcpConfig::buildFocusTables() {
    using editors::FocusEntry;
    using editors::Paint;
    focus = new editors::EntryFocus(this, f.bUserCancel);
    // Gives each text box the shared colouring, going by the "txt" prefix. A box whose name begins
    // otherwise would get no entry here.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (box->objectName().startsWith(QLatin1String("txt")))
            focus->add(box, FocusEntry{Paint::Shared, Paint::Shared});
    for (QCheckBox* c : findChildren<QCheckBox*>())
        focus->add(c, FocusEntry{Paint::SharedCheckBox, Paint::SharedCheckBox});

    // These boxes are in the table already from the loop above; the entry given now has the same
    // colouring and adds the check. The empty third field is the action on leaving, which is used
    // for the points tab below.
    auto validated = [this](QLineEdit* box, std::function<void(bool&)> check) {
        focus->add(box, FocusEntry{Paint::Shared, Paint::Shared, {}, std::move(check)});
    };
    // The rate is captured by value, because the list returned by rateChecks() is gone once the
    // loop ends while the check runs much later. ValidateEntries uses the same list, so the titles
    // agree on leaving a box and on saving.
    for (const RateCheck& rate : rateChecks())
        validated(rate.box, [this, rate](bool& Cancel) {
            rateValidate(rate.box, rate.title, rate.selectOnRefusal, Cancel);
        });
    // The accrual minimum and maximum are not in this list; they are checked on saving, when
    // ValidateEntries goes through levelBoxes().
    for (QLineEdit* box :
         {txtGamingAccrueMultiple, txtGamingRedeemMinLevel, txtGamingRedeemMaxLevel, txtGamingRedeemMultiple})
        validated(box, [this, box](bool& Cancel) { levelValidate(box, Cancel); });
    // Captured by value for the same reason as the rates: the pair must outlive the temporary
    // list.
    for (const auto& address : addressChecks())
        validated(address.first,
                  [this, address](bool& Cancel) { addressValidate(address.first, address.second, Cancel); });
    validated(txtISPPhoneNumber, [this](bool& Cancel) { txtISPPhoneNumber_Validate(Cancel); });

    // The points tab is never painted yellow; leaving it paints it white and re-scales the point values.
    focus->add(cboGamingPointsTab,
               FocusEntry{Paint::None, Paint::Shared, [this] { cboGamingPointsTab_LostDuzuz(); }});
    // Moving to Cancel must not run the check of the box being left, or a refused entry could hold
    // the user in the very edit he wants to give up.
    focus->setCausesValidation(btCancel, false);
    focus->addTabStrip(SSTabTcp, {txtGatewayAddress, cboModemBaudRate, txtSMTPServer, cboGamingAccrueAcc},
                       [this](int page) { SSTabTcp_GotDuzuz(page); });
    // One control for each tab, in the order Server, Accrue, Redeem, Misc of buildControls.
    // Reordering the tabs means reordering this list.
    focus->addTabStrip(SSTabGaming,
                       {cboGamingInterface, cboGamingAccrueAcc, cboGamingRedeemAcc, cboGamingServerTimeout});
    // Stands after the last entry, so that the table is complete when it is installed.
    focus->install();
}
