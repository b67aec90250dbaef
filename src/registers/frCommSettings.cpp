/*
 * Shows one register's stored communication settings and lets the user add, change, delete,
 * renumber, retype or choose a register. A change of the index in cbRegno runs cbRegno_Click,
 * which reloads the fields from the database; several methods reset the index on purpose to get
 * that reload. The add and change buttons each serve two presses, the first opening the edit and
 * the second saving it, with the EditCycle telling which is due. Form_Load must run before use, as
 * the constructor only builds the controls. The outcome is left in bRegSelectOk,
 * lastRegisterNumberUsed and the comms record.
 */
#include "registers/frCommSettings.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Counts.h"
#include "database/Descriptions.h"
#include "database/NonCommsLog.h"
#include "database/RegisterOps.h"
#include "database/Session.h"
#include "errortrap/Redact.h"
#include "linkutil/RegisterNumbers.h"
#include "linkutil/TlMiscFds.h"
#include "platform/Prompter.h"
#include "platform/socket/SocketControl.h"
#include "registers/CommsParams.h"
#include "registers/EditState.h"
#include "registers/ModemWindow.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRefusedMove.h"
#include "registers/QtRegisterContext.h"
#include "registers/RefusedWrite.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "registers/RomVersionDialog.h"
#include "runstate/comms_t.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace registers {

namespace {

// Each pair is the caption of a button at rest and while its edit is open; the EditCycle gets all
// four.
const QString kAdd = QStringLiteral("Add New Register");
const QString kSaveAdd = QStringLiteral("Save New Register");
const QString kChange = QStringLiteral("Change Details");
const QString kSaveChange = QStringLiteral("Save Details");
// Title of the message boxes of the number check, kept apart from the button caption of the same
// wording.
const QString kAddTitle = QStringLiteral("Add New Register");
const QString kSelectValid = QStringLiteral("Please select a valid register number");

// The object names are more than labels: SetNonButtonState and clearFields choose controls by the
// prefixes bt, cb and tb, so a renamed control changes how it is enabled or cleared.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = withObjectName(new QComboBox(parent), QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// 32767 is the limit a QLineEdit has by itself, so a box without a given length is left as Qt
// makes it.
QLineEdit* box(QWidget* parent, const char* name, int maxLength = 32767) {
    auto* t = withObjectName(new QLineEdit(parent), QString::fromLatin1(name));
    t->setMaxLength(maxLength);
    return t;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    return withObjectName(new QPushButton(caption, parent), QString::fromLatin1(name));
}

QString beforeFirstBlank(const QString& entry) {
    return registerNumberOfEntry(entry);
}

// The combo item a stored value selects, by the rule of its list; the first item when none matches.
int firstMatch(const QComboBox* cb, const std::function<bool(const QString&)>& matches) {
    // Searches from the top, so list order decides between several matches. The fallback to item 0
    // means a stored value missing from its list shows as the first item; an empty list gives -1,
    // no selection.
    for (int i = 0; i < cb->count(); ++i)
        if (matches(cb->itemText(i))) return i;
    return cb->count() > 0 ? 0 : -1;
}
void selectNumber(QComboBox* cb, int32_t stored) {
    cb->setCurrentIndex(firstMatch(cb, [&](const QString& item) {
        bool ok = false;
        // The ok test keeps an item that is no number from matching a stored 0, since toInt gives
        // 0 on failure.
        return item.toInt(&ok) == stored && ok;
    }));
}
// Works for lists whose items begin with the value, such as "5800 - name" for type 5800. Retries 1
// finds "1" before "10" because of the list order. An empty stored text matches the first item.
void selectByLeadingText(QComboBox* cb, const QString& stored) {
    cb->setCurrentIndex(firstMatch(cb, [&](const QString& item) { return item.startsWith(stored); }));
}
// One letter is enough, so a stored "E" or "Even" both select Even. An empty text matches no
// parity and falls back to Odd, the first item.
void selectByFirstCharacter(QComboBox* cb, const QString& stored) {
    cb->setCurrentIndex(firstMatch(cb, [&](const QString& item) { return item.left(1) == stored.left(1); }));
}

// An empty result is what RegisterEntries means by nothing selected; listNumber then stores Null
// for the columns that pass through it.
QString selectedText(const QComboBox* cb) {
    return cb->currentIndex() >= 0 ? cb->currentText() : QString();
}

} // namespace

// Only the controls exist after this; title and verb wait for Form_Load, which puts them on the
// window and on btCommand in place of the texts set here.
frCommSettings::frCommSettings(QString caption, QString action, QWidget* parent)
    : platform::FormDialog(parent), title(std::move(caption)), verb(std::move(action)) {
    setObjectName(QStringLiteral("frCommSettings"));
    setWindowTitle(QStringLiteral("Register Communication Settings"));
    buildControls();
}

// Creates the controls, lays them out in two columns and connects their signals. No register data
// is read here: the lists filled now are those with fixed items, while cbRegno and cbRegisterType
// stay empty until Form_Load.
void frCommSettings::buildControls() {
    auto* grid = new QGridLayout(this);
    const auto label = [this](const char* name, const QString& caption) {
        return withObjectName(new QLabel(caption, this), QString::fromLatin1(name));
    };
    // Gives names such as opTransport(1), the base followed by the index in brackets.
    const auto indexed = [](const char* base, int i) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
    };

    labelRegNo = label("labelRegNo", QStringLiteral("&Register #:"));
    cbRegno = list(this, "cbRegno", {});
    tbRegno = box(this, "tbRegno");
    tbRegno->setToolTip(QStringLiteral(
        "Enter the ECR number here. It can either be a number from 0 to 999999 or an IP Address."));
    // Stays hidden except during an add, when it takes the place of cbRegno.
    tbRegno->hide();
    lblRegType = label("lblRegType", QStringLiteral("Register &Type:"));
    cbRegisterType = list(this, "cbRegisterType", {});

    // The frame groups the three options so that they can be switched off together: a child of a
    // disabled widget cannot be used, even if it was enabled itself. It is drawn without border or
    // title.
    frTransportType = withObjectName(new QGroupBox(this), QStringLiteral("frTransportType"));
    frTransportType->setFlat(true);
    frTransportType->setStyleSheet(QStringLiteral("QGroupBox#frTransportType { border: none; }"));
    auto* transportRow = new QHBoxLayout(frTransportType);
    transportRow->setContentsMargins(0, 0, 0, 0);
    auto* transports = new QButtonGroup(frTransportType);
    const char* transportCaptions[] = {"Serial", "Web", "MWS"};
    const char* transportTips[] = {"Serial Communications", "HTTP Protocol", "Manager Workstation Protocol"};
    // The index of a button is the value stored as transport: 0 serial, 1 web, 2 MWS.
    // readRegisterParams and selectedTransport both rely on it, so the order here must follow
    // RegisterTransport.
    for (int i = 0; i < 3; ++i) {
        opTransport[i] =
            withObjectName(new QRadioButton(QString::fromLatin1(transportCaptions[i]), frTransportType),
                           indexed("opTransport", i));
        opTransport[i]->setToolTip(QString::fromLatin1(transportTips[i]));
        transports->addButton(opTransport[i], i);
        transportRow->addWidget(opTransport[i]);
        // clicked does not fire when setChecked selects an option from code, so loading a register
        // does not run this handler.
        connect(opTransport[i], &QRadioButton::clicked, this,
                [this, i] { startup::runHandler([&] { opTransport_Click(int16_t(i)); }); });
    }

    // A label array: "lblSerial(0)", "lblSerial(1)", ...
    const auto labelArray = [&](auto& labels, const char* base, const auto& captions) {
        // The loop runs over the label array, so the caption array needs at least as many texts;
        // the index is not checked.
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i] =
                withObjectName(new QLabel(QString::fromLatin1(captions[i]), this), indexed(base, int(i)));
    };
    // The positions matter: the layout below picks captions by index, for instance 2 for the modem
    // number and 3 for parity, not in the order of the rows.
    const char* serialCaptions[] = {"&Port:",      "&Baud Rate:", "&Modem Number:", "P&arity:",
                                    "&Data Bits:", "&Stop Bits:", "M&odemTimeout:"};
    labelArray(lblSerial, "lblSerial", serialCaptions);
    const char* commonCaptions[] = {"Comms &Logging:", "Logo &Width:", "Register &Name:", "Comms R&etries:"};
    labelArray(lblCommon, "lblCommon", commonCaptions);
    const char* tcpCaptions[] = {"Realm User Name:", "Realm Password:", "Transport T&ype:"};
    labelArray(lblTcp, "lblTcp", tcpCaptions);

    QStringList ports;
    for (int p = 1; p <= 16; ++p)
        ports << QString::number(p);
    cbPortNumber = list(this, "cbPortNumber", ports);
    cbBaudRate = list(this, "cbBaudRate", {"38400", "19200", "9600", "4800", "2400", "1200"});
    cbCommsLog = list(this, "cbCommsLog", {"Yes", "No"});
    cbLogoWidth = list(this, "cbLogoWidth", {"30", "40"});
    tbModemNumber = box(this, "tbModemNumber");
    chkModemHangup = withObjectName(new QCheckBox(QStringLiteral("&Hangup Modem when done?"), this),
                                    QStringLiteral("chkModemHangup"));
    chkModemHangup->setLayoutDirection(Qt::RightToLeft); // caption on the left, box on the right
    tbRegisterName = box(this, "tbRegisterName", 30);
    cbParity = list(this, "cbParity", {"Odd", "Even", "None"});
    for (int i = 0; i < 3; ++i)
        cbParity->setItemData(i, i);
    cbDataBits = list(this, "cbDataBits", {"7", "8"});
    cbStopBits = list(this, "cbStopBits", {"1", "2"});
    cbModemTimeout = list(this, "cbModemTimeout", {"30", "60", "90", "120", "150", "180"});
    // The numbers 0 to 9 stand at the index of the same value, which btAddRegister_Click uses to
    // preselect 2 retries with index 2.
    cbRetries = list(this, "cbRetries", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "", "10"});
    tbNetworkName = box(this, "tbNetworkName", 30);
    tbNetworkName->setToolTip(QStringLiteral("Enter a name up to 30 characters"));
    tbNetworkPassword = box(this, "tbNetworkPassword", 30);
    tbNetworkPassword->setToolTip(QStringLiteral("Enter a password up to 30 characters"));
    tbNetworkPassword->setEchoMode(QLineEdit::Password);
    tbNetworkPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    labelLocalIP = label("labelLocalIP", QStringLiteral("Local_IP_Address"));
    QFont bold = labelLocalIP->font();
    bold.setBold(true);
    labelLocalIP->setFont(bold);

    cmdChangeRegType = button(this, "cmdChangeRegType", QStringLiteral("Change RegType"));
    cmdChangeRegType->setToolTip(QStringLiteral("You had better know what you're doing"));
    btChangeSerialToTcp = button(this, "btChangeSerialToTcp", QStringLiteral("Change to TCP/IP"));
    btChangeSerialToTcp->setToolTip(QStringLiteral("Change the current Register # from Serial to TCP/IP"));
    btDeleteRegister = button(this, "btDeleteRegister", QStringLiteral("Delete Register"));
    btAddRegister = button(this, "btAddRegister", kAdd);
    btChangeDetails = button(this, "btChangeDetails", kChange);
    btROMVersion = button(this, "btROMVersion", QStringLiteral("Firmware Version"));
    btCancel = button(this, "btCancel", QStringLiteral("Cancel"));
    btCommand = button(this, "btCommand", QStringLiteral("Action"));
    btCommand->setFont(bold);

    // Left column: identity and transport; right column: the line settings.
    int row = 0;
    // Puts a caption and its field side by side: column 0 fills grid columns 0 and 1, column 1
    // fills 2 and 3. It leaves row as it is, so code that uses it alone must move on to the next
    // row.
    const auto pair = [&](QLabel* l, QWidget* field, int column) {
        l->setBuddy(field); // the label's "&" letter moves the focus to its field
        grid->addWidget(l, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    // Fills both halves of one grid row, then advances row.
    const auto line = [&](QLabel* leftCaption, QWidget* left, QLabel* rightCaption, QWidget* right) {
        pair(leftCaption, left, 0);
        pair(rightCaption, right, 1);
        ++row;
    };
    // The holder has no object name, so SetNonButtonState passes over it and it stays enabled;
    // otherwise cbRegno inside it would be switched off along with it.
    auto* number = new QWidget(this);
    auto* numberLayout = new QGridLayout(number);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->addWidget(cbRegno, 0, 0); // the number box lies exactly over the list
    numberLayout->addWidget(tbRegno, 0, 0);
    line(labelRegNo, number, lblSerial[0], cbPortNumber);
    // line made the holder the buddy, which takes no focus; the caption's letter has to lead to
    // the list.
    labelRegNo->setBuddy(cbRegno);
    line(lblCommon[2], tbRegisterName, lblSerial[1], cbBaudRate);
    line(lblRegType, cbRegisterType, lblSerial[3], cbParity);
    line(lblTcp[2], frTransportType, lblSerial[4], cbDataBits);
    line(lblCommon[0], cbCommsLog, lblSerial[5], cbStopBits);
    line(lblCommon[1], cbLogoWidth, lblSerial[2], tbModemNumber);
    line(lblCommon[3], cbRetries, lblSerial[6], cbModemTimeout);
    pair(lblTcp[0], tbNetworkName, 0);
    // The check box carries its own caption, so it spans both grid columns of the right half,
    // beside the realm user name.
    grid->addWidget(chkModemHangup, row, 2, 1, 2);
    ++row;
    pair(lblTcp[1], tbNetworkPassword, 0);
    grid->addWidget(cmdChangeRegType, row, 3);
    ++row;
    grid->addWidget(labelLocalIP, row++, 0, 1, 4);
    auto* buttons = new QGridLayout;
    QPushButton* order[] = {btChangeSerialToTcp, btDeleteRegister, btAddRegister, btChangeDetails,
                            btROMVersion,        btCancel,         btCommand};
    // Four buttons to a row: index 3 goes to row 0, column 3, and index 4 starts row 1 at column
    // 0.
    for (int i = 0; i < 7; ++i)
        buttons->addWidget(order[i], i / 4, i % 4);
    grid->addLayout(buttons, row, 0, 1, 4);

    // The Tab key runs down the left column, then down the right one, then along the buttons.
    platform::chainTabOrder({cbRegno,          tbRegno,
                             tbRegisterName,   cbRegisterType,
                             opTransport[0],   opTransport[1],
                             opTransport[2],   cbCommsLog,
                             cbLogoWidth,      cbRetries,
                             tbNetworkName,    tbNetworkPassword,
                             cbPortNumber,     cbBaudRate,
                             cbParity,         cbDataBits,
                             cbStopBits,       tbModemNumber,
                             cbModemTimeout,   chkModemHangup,
                             cmdChangeRegType, btChangeSerialToTcp,
                             btDeleteRegister, btAddRegister,
                             btChangeDetails,  btROMVersion,
                             btCancel,         btCommand});

    // Wraps a member function for connect so that it runs inside runHandler. The lambda takes no
    // arguments, which lets currentIndexChanged use it too; Qt drops the index it sends.
    const auto handler = [this](void (frCommSettings::*slot)()) {
        return [this, slot] { startup::runHandler([&] { (this->*slot)(); }); };
    };
    connect(btAddRegister, &QPushButton::clicked, this, handler(&frCommSettings::btAddRegister_Click));
    connect(btChangeDetails, &QPushButton::clicked, this, handler(&frCommSettings::btChangeDetails_Click));
    connect(btCancel, &QPushButton::clicked, this, handler(&frCommSettings::btCancel_Click));
    connect(btDeleteRegister, &QPushButton::clicked, this, handler(&frCommSettings::btDeleteRegister_Click));
    connect(btCommand, &QPushButton::clicked, this, handler(&frCommSettings::btCommand_Click));
    connect(btROMVersion, &QPushButton::clicked, this, handler(&frCommSettings::btROMVersion_Click));
    connect(btChangeSerialToTcp, &QPushButton::clicked, this,
            handler(&frCommSettings::btChangeSerialToTcp_Click));
    connect(cmdChangeRegType, &QPushButton::clicked, this, handler(&frCommSettings::cmdChangeRegType_Click));
    // currentIndexChanged also fires for changes made by code, which populate_cbRegno and
    // btCancel_Click depend on to reload the fields. It does not fire when the index is set to the
    // value it already has.
    connect(cbRegno, &QComboBox::currentIndexChanged, this, handler(&frCommSettings::cbRegno_Click));
    for (QWidget* w : {static_cast<QWidget*>(tbRegno), static_cast<QWidget*>(tbRegisterName),
                       static_cast<QWidget*>(tbModemNumber), static_cast<QWidget*>(tbNetworkName),
                       static_cast<QWidget*>(tbNetworkPassword)})
        w->installEventFilter(this);
    refusedMove = new RefusedMove(this);
    setCancelButton(btCancel);
    setDefaultButton(btCommand);
    // Built after its three buttons exist, as it is handed their pointers.
    cycle = std::make_unique<EditCycle>(btAddRegister, btChangeDetails, btCancel,
                                        EditCycle::Captions{kAdd, kSaveAdd, kChange, kSaveChange});
}

// The focus colouring of the four text boxes, and the number check when the focus leaves tbRegno for a
// control other than Cancel and Firmware Version: a refused number keeps the focus and swallows the click
// that was taking it away, Save New Register's too.
bool frCommSettings::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if (control && control != tbRegno && (in || out)) {
        startup::runHandler(
            [&] { in ? HandleGotDuzuz(control, usrCancel) : HandleLostDuzuz(control, usrCancel); });
    } else if (control == tbRegno && out && tbRegno->isVisible()) {
        // During FocusOut Qt already reports the widget that receives the focus. It is null when
        // the program loses the focus, and it belongs to another window when a dialog opens;
        // neither case checks the number.
        QWidget* next = QApplication::focusWidget();
        const bool checks =
            next && next->window() == this && next != btCancel && next != btROMVersion && !checkingNumber;
        if (checks) {
            bool cancel = false;
            startup::runHandler([&] { tbRegno_Validate(cancel); });
            if (cancel) {
                refusedMove->refuse(tbRegno, next);
                return true; // the box keeps the focus: it does not see itself lose it
            }
            refusedMove->end();
            // The check disables and enables the fields again: the focus stays where it was going.
            if (next->isEnabled() && next->isVisible() && QApplication::focusWidget() != next)
                next->setFocus(Qt::TabFocusReason);
        }
    }
    // The event still goes on to the watched control here, so it handles its focus change as
    // usual.
    return platform::FormDialog::eventFilter(watched, event);
}

// The order matters: LoadFormDefaults fills the type list, and populate_cbRegno then selects a
// register, which through cbRegno_Click picks an item in that list. The other way round the chosen
// type would be cleared again.
void frCommSettings::Form_Load() {
    FS_SUB("Form_Load");
    setWindowTitle(title);
    btCommand->setText(verb);
    LoadFormDefaults();
    populate_cbRegno();
    // Without a modem window there is no socket control to ask, and the address stays blank.
    const QString localIP = hasModemWindow() ? modemWindow().Winsock1().localIP() : QString();
    labelLocalIP->setText(base::programShortName + QStringLiteral(" IP Address: ") + localIP);
    labelLocalIP->setStyleSheet(QStringLiteral("color: blue;"));
    cycle->setState(editBrowsing);
    btChangeSerialToTcp->setEnabled(true);
    cmdChangeRegType->setVisible(base::bDeveloperMachine);
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frCommSettings::LoadFormDefaults() {
    FS_SUB("LoadFormDefaults");
    // No item is selected until a register's values are read; readRegisterParams sets the index of
    // these lists again.
    for (QComboBox* cb : {cbPortNumber, cbBaudRate, cbParity, cbDataBits, cbStopBits, cbCommsLog, cbLogoWidth,
                          cbModemTimeout, cbRetries})
        cb->setCurrentIndex(-1);
    // Stays false until btCommand_Click accepts a register, so closing the form in another way
    // reports no choice.
    bRegSelectOk = false;
    SetNonButtonState(false, true);
    populate_cbRegType();
}

// Each item begins with the type code, which selectByLeadingText looks for and shownRegisterType
// cuts off again. The refill ends with nothing selected, so the register's type has to be selected
// afterwards by readRegisterParams.
void frCommSettings::populate_cbRegType() {
    FS_SUB("populate_cbRegType");
    cbRegisterType->clear();
    platform::dao::Recordset rs = database::dbWorking.OpenRecordset(
        QStringLiteral("SELECT RegisterCode, registerType FROM tblRegisterTypes ORDER BY RegisterCode"));
    for (; !rs.eof(); rs.MoveNext())
        cbRegisterType->addItem(rs.value(0).toString() + QStringLiteral(" - ") + rs.value(1).toString());
    rs.Close();
    cbRegisterType->setCurrentIndex(-1);
}

void frCommSettings::populate_cbRegno() {
    FS_SUB("populate_cbRegno");
    int select = 0;
    {
        // Clearing, adding the first item and the reset to -1 can each change the index. While
        // signals are blocked they do not run cbRegno_Click on a half-filled list.
        const QSignalBlocker quiet(cbRegno);
        cbRegno->clear();
        platform::dao::Recordset rs = database::dbWorking.OpenRecordset(QStringLiteral(
            "SELECT RegisterNumber, RegisterName FROM RegisterParameters ORDER BY RegisterNumber"));
        for (; !rs.eof(); rs.MoveNext()) {
            const QString regno = rs.value(0).toString();
            const QString name = rs.value(1).toString();
            // The count before addItem is the index the new item gets. If the last used number is
            // not in the table, select stays 0.
            if (regno == lastRegisterNumberUsed) select = cbRegno->count();
            cbRegno->addItem(name.isEmpty() ? regno : regno + QStringLiteral(" - ") + name);
        }
        rs.Close();
        cbRegno->setCurrentIndex(-1);
    }
    if (cbRegno->count() > 0) {
        // The blocker is gone and the index is -1, so this is a real change and cbRegno_Click
        // loads the register, even if the same one was shown before.
        cbRegno->setCurrentIndex(select);
        return;
    }
    // With no registers in the table, the buttons that need one go off and the fields are emptied;
    // btAddRegister is not touched, so a first register can be added.
    showButtonsForRegister(false);
    for (QLineEdit* t : {tbRegisterName, tbModemNumber, tbNetworkName, tbNetworkPassword})
        t->clear();
    LoadFormDefaults();
}

// btChangeSerialToTcp is not among these; Form_Load and the start and end of an edit switch it
// separately.
void frCommSettings::showButtonsForRegister(bool on) {
    for (QPushButton* b : {btChangeDetails, btCommand, btDeleteRegister})
        b->setEnabled(on);
}

// Loads the row of regno into the fields, or starting values for a number without a row: type
// 5800, port 1, 38400 baud, 7 data bits, 1 stop bit. Nothing is written, so it also serves to
// throw away edits by showing the stored values again.
void frCommSettings::readRegisterParams(const QString& regno) {
    FS_SUB_ARGS("readRegisterParams", regno);
    const std::optional<StoredRegister> row = readStoredRegister(regno);
    StoredRegister s;
    if (row) {
        s = *row;
        ECRDeveloperName = s.ECRDeveloperName;
        ECRModel = s.ECRModel;
        ECRTavikBaseVersion = s.ECRTavikBaseVersion;
        ECRDeveloperVersion = s.ECRDeveloperVersion;
        ECRBuildOptions = s.ECRBuildOptions;
        ECRSoftwareBuildDate = s.ECRSoftwareBuildDate;
        errortrap::addSecret(s.netPassword);
        fillBox(tbNetworkName, s.netName);
        fillBox(tbNetworkPassword, s.netPassword);
    } else {
        s.regtype = 5800;
        s.port = 1;
        s.baudRate = 38400;
        s.parity = QStringLiteral("Odd");
        s.dataBits = 7;
        s.stopBits = 1;
        s.retries = 2;
        s.logoWidth = 30;
        s.modemTimeout = 120;
        s.commsLog = QStringLiteral("Yes");
    }
    // Clamped because the stored value is used as an array index: 5 selects the third option and
    // -1 the first.
    opTransport[std::clamp<int>(s.transport, 0, 2)]->setChecked(true);
    selectNumber(cbPortNumber, s.port);
    selectNumber(cbBaudRate, s.baudRate);
    selectNumber(cbDataBits, s.dataBits);
    selectNumber(cbStopBits, s.stopBits);
    selectByFirstCharacter(cbParity, s.parity);
    // Needs the type list filled by populate_cbRegType; on an empty list nothing gets selected.
    selectByLeadingText(cbRegisterType, QString::number(s.regtype));
    selectByLeadingText(cbRetries, QString::number(s.retries));
    selectByLeadingText(cbLogoWidth, QString::number(s.logoWidth));
    selectByLeadingText(cbModemTimeout, QString::number(s.modemTimeout));
    selectByLeadingText(cbCommsLog, s.commsLog);
    fillBox(tbRegisterName, s.name);
    fillBox(tbModemNumber, s.modemNumber);
    chkModemHangup->setChecked(s.modemHangup);
}

// Walks the child widgets and sets those that count as fields or captions. Buttons named bt...,
// the register list and the local address keep their state, and so does the type list when
// include_regtype is false; cmdChangeRegType, with its cmd prefix, is switched like a field. Three
// parents are accepted: the form, the transport frame and the holder of tbRegno.
void frCommSettings::SetNonButtonState(bool state, bool include_regtype) {
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || w == cbRegno || w == labelLocalIP ||
            name.startsWith(QLatin1String("bt")) || (w == cbRegisterType && !include_regtype))
            continue;
        if (w->parentWidget() != this && w->parentWidget() != frTransportType &&
            w->parentWidget() != cbRegno->parentWidget())
            continue; // the inner widgets of a control follow their control
        w->setEnabled(state);
    }
}

// Sets the captions alone. btChangeDetails_Click turns them off after SetNonButtonState has turned
// them on, then enables again those that fit the kind of number.
void frCommSettings::SetNonLabelState(bool state) {
    labelRegNo->setEnabled(state);
    lblRegType->setEnabled(state);
    for (QLabel* l : lblCommon)
        l->setEnabled(state);
    for (QLabel* l : lblSerial)
        l->setEnabled(state);
    for (QLabel* l : lblTcp)
        l->setEnabled(state);
}

// Sets up the fields for a register numbered by an address: the fields go off first, then the ones
// that apply come on again, while serial transport and the line settings stay off. With add_Ecr
// the type list is opened and MWS preselected; without it the type list stays disabled and the
// transport selection is kept.
void frCommSettings::DisableNonTcpThings(bool add_Ecr) {
    SetNonButtonState(false, true);
    tbRegisterName->setEnabled(true);
    // The frame has to come on along with its options: while it is disabled, they cannot be used.
    frTransportType->setEnabled(true);
    opTransport[0]->setEnabled(false);
    opTransport[1]->setEnabled(true);
    opTransport[2]->setEnabled(true);
    if (add_Ecr) {
        opTransport[2]->setChecked(true);
        cbRegisterType->setEnabled(true);
        lblRegType->setEnabled(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(cbCommsLog), static_cast<QWidget*>(cbLogoWidth),
                       static_cast<QWidget*>(cbRetries), static_cast<QWidget*>(tbNetworkName),
                       static_cast<QWidget*>(tbNetworkPassword)})
        w->setEnabled(true);
    for (QLabel* l : lblCommon)
        l->setEnabled(true);
    for (QLabel* l : lblTcp)
        l->setEnabled(true);
}

void frCommSettings::clearFields() {
    for (QWidget* w : findChildren<QWidget*>()) {
        // Hidden or disabled controls are passed over. In an add this spares cbRegno, whose index
        // would otherwise move and load a stored register into the fields; it also means the
        // fields have to be enabled before the call.
        if (!w->isVisible() || !w->isEnabled()) continue;
        const QString name = w->objectName();
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && name.startsWith(QLatin1String("cb")))
            cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
        else if (auto* tb = qobject_cast<QLineEdit*>(w); tb && name.startsWith(QLatin1String("tb")))
            tb->clear();
        else if (w == chkModemHangup)
            chkModemHangup->setChecked(false);
    }
}

// Tells whether typed cannot serve as a new register number, and shows the reason itself, so a
// caller need not add a message for a refusal. The look-up uses the stored form: 42 is refused
// when 000042 exists. regnoAlreadyDefined is set for a duplicate only; tbRegno_Validate resets it
// beforehand.
bool frCommSettings::refuseNumber(const QString& typed) {
    const QString stored = storedRegisterNumber(typed.trimmed());
    checkingNumber = true; // the message box takes the focus: no second check for that
    bool refused = true;
    if (stored.isEmpty()) {
        platform::prompter().msgBox(QStringLiteral("Please ensure the register number [") + typed +
                                        QStringLiteral("] is valid."),
                                    platform::vbExclamation, kAddTitle);
    } else if (database::CheckIfRegisterExists(stored)) {
        regnoAlreadyDefined = true;
        platform::prompter().msgBox(QStringLiteral("Register ") + stored +
                                        QStringLiteral(" is already defined. Select it and click Change "
                                                       "Details to change the settings."),
                                    platform::vbExclamation, kAddTitle);
    } else {
        refused = false;
    }
    checkingNumber = false;
    return refused;
}

// Checks the number in tbRegno and, if it is accepted, lays the fields out for its kind: an
// address gets the TCP fields, a number the serial transport. Cancel set to true asks the caller
// to keep the focus; a refused number leaves the fields as they were. btChangeSerialToTcp_Click
// calls it as well, and reads regnoAlreadyDefined afterwards.
void frCommSettings::tbRegno_Validate(bool& Cancel) {
    FS_SUB("tbRegno_Validate");
    regnoAlreadyDefined = false;
    // During a cancel the number is about to be dropped, so it is not checked.
    if (usrCancel) return;
    if (refuseNumber(tbRegno->text())) {
        Cancel = true;
        return;
    }
    linkutil::regno_type_t kind = linkutil::regnoInvalid;
    (void)linkutil::verifyRegisterNumber(tbRegno->text().trimmed(), kind);
    if (kind == linkutil::regnoIpAddress) {
        // The argument is true in an add only; the move to TCP/IP gets here with false, so the
        // selected type and transport stay as shown.
        DisableNonTcpThings(editState == editAdding);
        return;
    }
    // A plain number runs over the serial line: the realm fields and the other two transports go
    // off.
    for (QWidget* w : {static_cast<QWidget*>(lblTcp[0]), static_cast<QWidget*>(lblTcp[1]),
                       static_cast<QWidget*>(tbNetworkName), static_cast<QWidget*>(tbNetworkPassword),
                       static_cast<QWidget*>(opTransport[1]), static_cast<QWidget*>(opTransport[2]),
                       static_cast<QWidget*>(frTransportType)})
        w->setEnabled(false);
    opTransport[0]->setChecked(true);
}

void frCommSettings::opTransport_Click(int16_t Index) {
    (void)Index; // the choice is read when the row is written
}

// Taken from the list, not from tbRegno, so during an add it still names the register shown
// before.
QString frCommSettings::shownRegisterNumber() const {
    return beforeFirstBlank(selectedText(cbRegno));
}

QString frCommSettings::shownRegisterType() const {
    return beforeFirstBlank(selectedText(cbRegisterType));
}

int16_t frCommSettings::selectedTransport() const {
    for (int16_t i = 0; i < 3; ++i)
        if (opTransport[i]->isChecked()) return i;
    return transportSerial;
}

// Collects what the controls hold, disabled ones included, so values the user could not edit are
// handed on as shown. An unselected type gives 0, as toInt fails on an empty text.
RegisterEntries frCommSettings::entries() const {
    RegisterEntries e;
    e.regtype = shownRegisterType().toInt();
    e.transport = selectedTransport();
    e.name = tbRegisterName->text();
    e.port = selectedText(cbPortNumber);
    e.baudRate = selectedText(cbBaudRate);
    e.parity = selectedText(cbParity);
    e.dataBits = selectedText(cbDataBits);
    e.stopBits = selectedText(cbStopBits);
    e.modemNumber = tbModemNumber->text();
    e.modemHangup = chkModemHangup->isChecked();
    e.modemTimeout = selectedText(cbModemTimeout);
    e.logoWidth = selectedText(cbLogoWidth);
    e.retries = selectedText(cbRetries);
    e.commsLog = selectedText(cbCommsLog);
    e.netName = tbNetworkName->text();
    e.netPassword = tbNetworkPassword->text();
    return e;
}

void frCommSettings::cbRegno_Click() {
    // The index passes through -1 when a caller forces a reload; there is nothing to read then.
    // The method is also called directly to show the stored values again.
    if (cbRegno->currentIndex() < 0) return;
    readRegisterParams(shownRegisterNumber());
    showButtonsForRegister(true);
}

// The first press opens the add, the second saves it; addSaves tells which. A refused or failed
// save returns with the add still open, so the entries are kept.
void frCommSettings::btAddRegister_Click() {
    FS_SUB("btAddRegister_Click");
    if (!cycle->addSaves()) {
        cycle->beginAdd();
        for (QPushButton* b : {btChangeDetails, btCommand, btChangeSerialToTcp, btDeleteRegister})
            b->setEnabled(false);
        // The usual default, btCommand, has just been disabled, so Cancel takes its place.
        setDefaultButton(btCancel);
        // Must come before clearFields, which skips disabled controls; cbRegno must be hidden by
        // then too.
        SetNonButtonState(true, true);
        cbRegno->hide();
        tbRegno->show();
        if (tbRegno->isEnabled()) tbRegno->setFocus();
        usrCancel = false;
        clearFields();
        // clearFields has put the lists on their first items. The user has to choose a type, so
        // that list goes back to none; index 2 of the retries is 2 and index 3 of the timeouts is
        // 120, the values readRegisterParams gives a register without a row.
        cbRegisterType->setCurrentIndex(-1);
        opTransport[0]->setChecked(true);
        cbRetries->setCurrentIndex(2);
        cbModemTimeout->setCurrentIndex(3);
        return;
    }
    if (shownRegisterType().isEmpty()) {
        platform::prompter().msgBox(QStringLiteral("Please select a register type."), platform::vbOKOnly, {});
        if (cbRegisterType->isEnabled() && cbRegisterType->isVisible()) cbRegisterType->setFocus();
        return;
    }
    // The number again: one put into the box while the focus went to Firmware Version, which checks
    // nothing, has not been checked, and one already stored would fail the insert.
    if (refuseNumber(tbRegno->text())) return;
    const QString stored = storedRegisterNumber(tbRegno->text().trimmed());
    // The box shows the form that will be stored, such as 000042 after 42 was typed, also if the
    // save fails.
    tbRegno->setText(stored);
    if (!savedOrTold(QStringLiteral("Register ") + stored, [&] { addRegisterRow(stored, entries()); }))
        return; // the add stays open with its entries
    cycle->endEdit();
    for (QPushButton* b : {btChangeDetails, btCommand, btChangeSerialToTcp, btDeleteRegister})
        b->setEnabled(true);
    SetNonButtonState(false, true);
    tbRegno->hide();
    cbRegno->show();
    populate_cbRegno();
    // populate_cbRegno goes by the last used register, so the new one has to be looked for. Its
    // number is compared with the start of the item, which may go on with a name.
    for (int i = 0; i < cbRegno->count(); ++i) {
        if (cbRegno->itemText(i).left(stored.size()) == stored) {
            cbRegno->setCurrentIndex(i);
            break;
        }
    }
}

// The first press opens the change for the shown register, the second saves it. How the fields
// open depends on the number: an address gets the TCP layout, a plain number the serial one. The
// type cannot be edited here, as cbRegisterType stays disabled in both.
void frCommSettings::btChangeDetails_Click() {
    FS_SUB("btChangeDetails_Click");
    if (!cycle->changeSaves()) {
        linkutil::regno_type_t kind = linkutil::regnoInvalid;
        if (!linkutil::verifyRegisterNumber(shownRegisterNumber(), kind)) {
            platform::prompter().msgBox(kSelectValid, platform::vbExclamation, {});
            return;
        }
        // Editing starts only once the number is accepted: a refused change that left the edit state
        // set would have the close box and Cancel ask about pending edits that do not exist.
        cycle->beginChange();
        setDefaultButton(btCancel);
        for (QWidget* w : {static_cast<QWidget*>(btCommand), static_cast<QWidget*>(btChangeSerialToTcp),
                           static_cast<QWidget*>(btDeleteRegister), static_cast<QWidget*>(cbRegno),
                           static_cast<QWidget*>(btAddRegister)})
            w->setEnabled(false);
        // The fields go on except the type list, then the branches below take back what does not
        // apply to this kind of number.
        SetNonButtonState(true, false);
        SetNonLabelState(false);
        if (kind == linkutil::regnoIpAddress) {
            for (QLabel* l : lblTcp)
                l->setEnabled(true);
            chkModemHangup->setEnabled(false);
            DisableNonTcpThings(false);
        } else {
            // A plain number keeps its line settings; realm name, password and transport cannot be
            // edited, yet their shown values are still saved.
            for (QLabel* l : lblSerial)
                l->setEnabled(true);
            for (QWidget* w : {static_cast<QWidget*>(tbNetworkName), static_cast<QWidget*>(tbNetworkPassword),
                               static_cast<QWidget*>(opTransport[0]), static_cast<QWidget*>(opTransport[1]),
                               static_cast<QWidget*>(opTransport[2]), static_cast<QWidget*>(frTransportType),
                               static_cast<QWidget*>(lblTcp[0]), static_cast<QWidget*>(lblTcp[1])})
                w->setEnabled(false);
        }
        for (QLabel* l : lblCommon)
            l->setEnabled(true);
        return;
    }
    (void)savedOrTold(QStringLiteral("Register ") + shownRegisterNumber(), [this] { saveChangedDetails(); });
}

// The change ends only if the write did not throw; after a failure the form stays in the edit with
// what was typed.
void frCommSettings::saveChangedDetails() {
    writeChangedDetails();
    endChange();
}

// Writes without ending the edit, so that the type change can call it inside its transaction.
void frCommSettings::writeChangedDetails() {
    // The type column is the type change's own: the disabled combo may show a model that is not the
    // register's, and right after a type change the column holds the new type already.
    saveRegisterDetails(shownRegisterNumber(), entries(),
                        editState != editRetyping && cbRegisterType->isEnabled());
}

// Unlocks the controls, leaves the edit state and reloads the list from the database. It must run
// after the write, since populate_cbRegno replaces the field contents with stored values.
void frCommSettings::endChange() {
    for (QWidget* w : {static_cast<QWidget*>(cbRegno), static_cast<QWidget*>(btCommand),
                       static_cast<QWidget*>(btChangeSerialToTcp), static_cast<QWidget*>(btAddRegister),
                       static_cast<QWidget*>(btDeleteRegister)})
        w->setEnabled(true);
    cycle->endEdit();
    SetNonButtonState(false, true);
    populate_cbRegno();
}

// Drops an open add or change and returns to browsing; with nothing open it closes the form
// without a choice. usrCancel is true while the edit is being dropped, so tbRegno_Validate does
// not check the abandoned number.
void frCommSettings::btCancel_Click() {
    FS_SUB("btCancel_Click");
    usrCancel = true;
    const EditCycle::Step pending = cycle->openStep();
    if (pending == EditCycle::Step::Adding) {
        btChangeSerialToTcp->setEnabled(true);
        tbRegno->hide();
        cbRegno->show();
        if (cbRegno->count() > 0) {
            // Going through -1 makes the next line a change even if index 0 was current, so
            // cbRegno_Click runs, reloads the fields and enables the register buttons. With an
            // empty list they stay disabled.
            cbRegno->setCurrentIndex(-1);
            cbRegno->setCurrentIndex(0);
        }
    } else if (pending == EditCycle::Step::Changing) {
        for (QWidget* w : {static_cast<QWidget*>(btCommand), static_cast<QWidget*>(btChangeSerialToTcp),
                           static_cast<QWidget*>(cbRegno), static_cast<QWidget*>(btAddRegister)})
            w->setEnabled(true);
        if (cbRegno->count() > 0) {
            // The same detour, but back to the register that was being changed. The reload also
            // enables btDeleteRegister, which the loop above does not cover.
            const int at = cbRegno->currentIndex();
            cbRegno->setCurrentIndex(-1);
            cbRegno->setCurrentIndex(at);
        }
    } else {
        bRegSelectOk = false;
        usrCancel = false;
        Unload();
        return;
    }
    cycle->endEdit();
    // Needed in both cases, because reloading a register does not disable the fields the edit had
    // opened.
    SetNonButtonState(false, true);
    setDefaultButton(btCommand);
    if (btCommand->isEnabled() && btCommand->isVisible()) btCommand->setFocus();
    usrCancel = false;
}

void frCommSettings::btDeleteRegister_Click() {
    FS_SUB("btDeleteRegister_Click");
    const QString number = shownRegisterNumber();
    // The stored type, not the list's: a type the list lacks shows as another model, which the log of
    // the deletion would then name.
    const std::optional<RegisterDetails> stored = registerDetails(number);
    const int16_t regtype = int16_t(stored ? stored->regtype : 0);
    const QString title = QStringLiteral("Delete Register");
    // An answer other than OK ends the deletion. A register with rows in fds needs a second
    // confirmation.
    if (platform::prompter().msgBox(QStringLiteral("Confirm Delete of Register ") + number + QLatin1Char('.'),
                                    platform::vbOKCancel + platform::vbQuestion, title) != platform::vbOK)
        return;
    const bool hasData =
        database::dbWorking
            .scalar(QStringLiteral("SELECT COUNT(*) FROM fds WHERE RegisterNumber = ?"), {number})
            .toInt() > 0;
    if (hasData &&
        platform::prompter().msgBox(QStringLiteral("Register ") + number +
                                        QStringLiteral(" has data. Are you sure you want to delete it?"),
                                    platform::vbOKCancel + platform::vbQuestion, title) != platform::vbOK)
        return;
    database::DeleteRegister(number, regtype);
    // If the deleted register was the last used one, the list falls back to its first entry; if it
    // was the only one, the form empties.
    populate_cbRegno();
}

// Accepts the shown register as the choice and closes the form. The steps build on each other: the
// comms parameters are set for the number, the comms record is set from them, and GetFDSEntry then
// works on that record. bRegSelectOk turns true only after this, so an early return leaves the
// form open without a choice.
void frCommSettings::btCommand_Click() {
    FS_SUB("btCommand_Click");
    const QString number = shownRegisterNumber();
    linkutil::regno_type_t kind = linkutil::regnoInvalid;
    if (!linkutil::verifyRegisterNumber(number, kind)) {
        platform::prompter().msgBox(kSelectValid, platform::vbExclamation, {});
        return;
    }
    setCommsParamsForRegno(number);
    if (!setTlCtFromCommsParams()) return;
    runstate::TlCt.hasTcpConfig = linkutil::GetFDSEntry(runstate::TlCt, 15);
    bRegSelectOk = true;
    // Later fills of a register list start on this number.
    lastRegisterNumberUsed = CommsParams.regno;
    Unload();
}

void frCommSettings::btROMVersion_Click() {
    FS_SUB("btROMVersion_Click");
    // The developer name stands for the whole firmware block: if it is empty, the other firmware
    // values are not looked at.
    if (ECRDeveloperName.isEmpty()) {
        platform::prompter().msgBox(QStringLiteral("No data available for this ECR."),
                                    platform::vbInformation, QStringLiteral("Firmware Version Details"));
        return;
    }
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    // The firmware values are those kept from the last row read; they are not read again here. The
    // list's whole entry is passed, not just the number.
    showRomVersionDialog({selectedText(cbRegno), tbRegisterName->text(), ECRDeveloperName, ECRModel,
                          ECRTavikBaseVersion, ECRDeveloperVersion, ECRBuildOptions, ECRSoftwareBuildDate},
                         this);
}

// Asks for an address, checks it, then renumbers the register and clears data as the prompt
// explains. No register data is written before renumberToAddress, so leaving the input box empty
// only needs the fields restored.
void frCommSettings::btChangeSerialToTcp_Click() {
    FS_SUB("btChangeSerialToTcp_Click");
    const QString oldNumber = GetRegisterNumber(*this);
    // The stored type: the list shows its first model for a type it does not list.
    const int16_t regtype = oldNumber.isEmpty() ? 0 : int16_t(registerTypeFromDatabase(oldNumber).toInt());
    // The empty number is tested first, so mayChangeToTcp is asked only about the type of a real
    // selection.
    if (oldNumber.isEmpty() || !mayChangeToTcp(regtype)) {
        platform::prompter().msgBox(
            oldNumber.isEmpty() ? QStringLiteral("Probably be useful to have a register to start with!")
                                : QStringLiteral("You cannot convert these register types to TCP/IP!"),
            platform::vbExclamation, QStringLiteral("Selection Error"));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString prompt =
        QStringLiteral("Current ECR Number is: ") + oldNumber + crlf + crlf +
        QStringLiteral("Please note that only register types that support "
                       "TCP/IP Gaming can be changed.  If the register already has an IP address, "
                       "then it is assumed that you are simply re-numbering an existing register and hence "
                       "no data will be deleted. "
                       "If the register currently doesn't have an IP Address then FDS and All Ram Data will "
                       "be deleted, "
                       "as well as Function Text for Gaming Registers. "
                       "KV-5800's will have the Touch Screen keyboard data converted to Gaming.") +
        crlf + crlf + QStringLiteral("NB: THE ONLY WAY TO UNDO THIS OPERATION IS TO RESTORE FROM A BACKUP!") +
        crlf + crlf + QStringLiteral("Enter a TCP/IP Address to change the ECR to and select OK.");
    QString answer;
    // Repeats until an unused address is entered or the box is left empty; the last answer is
    // offered again for correction.
    for (;;) {
        answer = platform::prompter().inputBox(prompt, QStringLiteral("Change Register Number"), answer);
        if (answer.isEmpty()) {
            // The number checks below lay the fields out as for an add: back to the shown register.
            SetNonButtonState(false, true);
            cbRegno_Click();
            return;
        }
        // tbRegno_Validate takes its text from this box, even though it is hidden now.
        tbRegno->setText(answer.trimmed());
        linkutil::regno_type_t kind = linkutil::regnoInvalid;
        if (linkutil::verifyRegisterNumber(tbRegno->text(), kind)) {
            bool cancel = false;
            tbRegno_Validate(cancel);
            // refuseNumber has already told the user, so the message below is skipped.
            if (regnoAlreadyDefined) continue;
            // A plain number such as 42 can pass verifyRegisterNumber but is not an address, and
            // falls through to the message.
            if (kind == linkutil::regnoIpAddress) break;
        }
        platform::prompter().msgBox(answer + QStringLiteral(" is not a valid IP Address, please re-enter."),
                                    platform::vbExclamation, QStringLiteral("Entry Error"));
    }
    const QString newAddress = tbRegno->text();
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    const bool clearSrvAndFuncText =
        platform::prompter().msgBox(
            QStringLiteral(
                "If you are converting this register for use with Kelvoran Gaming or Gravlo firmware, "
                "then you should delete the stored SRV Parameters and Function Text.  Please "
                "confirm deletion of this data."),
            platform::vbYesNo + platform::vbQuestion,
            QStringLiteral("Change to IP Address")) == platform::vbYes;
    if (!savedOrTold(QStringLiteral("Register ") + oldNumber + QStringLiteral(" as ") + newAddress,
                     [&] { renumberToAddress(newAddress, oldNumber, regtype, clearSrvAndFuncText); })) {
        // tbRegno_Validate has enabled the TCP fields by now; they go off again before the stored
        // values are shown.
        SetNonButtonState(false, true);
        cbRegno_Click(); // the register as it is stored
        startup::setScreenPointer(startup::ScreenPointer::Default);
        return;
    }
    LoadFormDefaults();
    // Set before populate_cbRegno, which then selects the register under its new address instead
    // of the first entry.
    lastRegisterNumberUsed = newAddress;
    populate_cbRegno();
    startup::setScreenPointer(startup::ScreenPointer::Default);
    platform::prompter().msgBox(
        QStringLiteral("Register number ") + oldNumber + QStringLiteral(" has been converted to ") +
            newAddress + QStringLiteral(".") + crlf + crlf +
            QStringLiteral("Don't forget to add the Realm User Name and Realm Password "
                           "if this is a Gaming Register."),
        platform::vbInformation, {});
    database::LogNonCommsMessage(QStringLiteral("Changed ECR ") + oldNumber + QStringLiteral(", ") +
                                 database::EcrDescription(regtype) + QStringLiteral(" --> ") + newAddress);
}

// Changes the type code of the shown register in the tables, together with the edited details if a
// change is open. The cycle is moved to editRetyping inside the transaction so that
// writeChangedDetails leaves the type column alone.
void frCommSettings::cmdChangeRegType_Click() {
    FS_SUB("cmdChangeRegType_Click");
    const QString title = QStringLiteral("Change Register Type");
    if (editState == editAdding) {
        // The shown register is not the one being added: retyping it now would save it half-edited.
        platform::prompter().msgBox(QStringLiteral("Save or cancel the new register first."),
                                    platform::vbExclamation, title);
        return;
    }
    const QString number = shownRegisterNumber();
    linkutil::regno_type_t kind = linkutil::regnoInvalid;
    if (!linkutil::verifyRegisterNumber(number, kind)) {
        platform::prompter().msgBox(kSelectValid, platform::vbExclamation, {});
        return;
    }
    setCommsParamsForRegno(number);
    if (!setTlCtFromCommsParams()) return;
    // regno and oldType are kept as copies, because the messages after the change still need the
    // old values.
    const QString regno = runstate::TlCt.regno;
    const QString oldType = QString::number(runstate::TlCt.regtype);
    const QString answer = platform::prompter().inputBox(QStringLiteral("Current ECR Type is ") + oldType +
                                                             QStringLiteral(".  Please enter a new Type."),
                                                         title, oldType);
    if (answer.isEmpty()) return;
    bool isNumber = false;
    const int newType = answer.trimmed().toInt(&isNumber);
    // Tested before the accepted types, so entering the present code again gets its own message.
    // An input that is no number skips this and is refused below.
    if (isNumber && newType == runstate::TlCt.regtype) {
        platform::prompter().msgBox(
            QStringLiteral("Well that would be a waste of time.  The register is already a ") + oldType +
                QStringLiteral("!"),
            platform::vbExclamation, QStringLiteral("Why"));
        return;
    }
    if (!isNumber || !isAcceptedRegisterType(newType)) {
        platform::prompter().msgBox(QStringLiteral("Be reasonable!  What is a '") + answer +
                                        QStringLiteral("'?"),
                                    platform::vbExclamation, QStringLiteral("Wrong!"));
        return;
    }
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    // The retype and the save of the edited details are one change. The form leaves the change only once
    // it is committed: a commit the disk refused once closed it, and the details typed were gone.
    const bool changeOpen = cycle->changeSaves();
    // changeOpen was read before the state moves to editRetyping; it decides afterwards how the
    // edit is ended or restored.
    const bool retyped = savedOrTold(QStringLiteral("The type of register ") + regno, [&] {
        platform::dao::Transaction txn(database::dbWorkspace);
        database::ChangeRegTypeInAllTables(database::dbWorking, regno, newType);
        cycle->setState(editRetyping);
        // Runs in the same transaction as the retype: if it throws, commit is not reached and the
        // two stand or fall together.
        if (changeOpen) writeChangedDetails();
        txn.commit();
    });
    if (!retyped) {
        // The register keeps its type: an open change stays open, else the stored details show.
        if (cycle->state() == editRetyping) cycle->setState(changeOpen ? editEditing : editBrowsing);
        if (cycle->openStep() == EditCycle::Step::Browsing) cbRegno_Click();
        startup::setScreenPointer(startup::ScreenPointer::Default);
        return;
    }
    if (changeOpen)
        endChange();
    else
        btChangeDetails_Click();
    // Set before the refill, so that the list comes back to this register.
    lastRegisterNumberUsed = regno;
    populate_cbRegno();
    startup::setScreenPointer(startup::ScreenPointer::Default);
    platform::prompter().beep();
    platform::prompter().msgBox(QStringLiteral("Register ") + regno +
                                    QStringLiteral(" has been changed from a ") + oldType +
                                    QStringLiteral(" to a ") + QString::number(newType) + QStringLiteral("."),
                                platform::vbInformation, QStringLiteral("Finished"));
}

// Whether the form may close is left to HandleUnloadMode, which gets Cancel by reference and can
// refuse through it.
void frCommSettings::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    HandleUnloadMode(*this, Cancel, UnloadMode);
}

} // namespace registers
