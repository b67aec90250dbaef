/*
 * Runs the TCP/IP settings editor: choosing a register opens its row and shows it, Edit unlocks
 * the controls, and accepting or cancelling writes the row or shows it again. The constructor
 * wires the controls, Form_Load puts them into the browsing state, and the first activation fills
 * the register list. rsTcpConfig holds the current row for loading, saving and cancelling alike.
 * The button handlers hand over to the RecordCycle object, which calls back into beginEdit,
 * acceptEdit, afterSave and afterCancel.
 */
#include "tcpconfig/frmTcpConfig.h"

#include "base/FailSafe.h"
#include "database/Session.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/RecordBinding.h"
#include "editors/common/gui/RecordCycle.h"
#include "registers/EditState.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "startup/QtStartupSupport.h"
#include "tcpconfig/TcpConfigRecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QColor kWhite{255, 255, 255};

// The controls whose state ChangeControlState leaves alone: the register frame, the tab strips, the
// buttons and the message, and the transaction-ID group, whose state is its own.
bool keepsItsState(const QString& name) {
    // Names are compared exactly, including case, so an entry must match the control's object name
    // letter for letter; a renamed control that is not updated here would be switched along with
    // the rest.
    static const QStringList names{QStringLiteral("Frame1"),
                                   QStringLiteral("cbRegno"),
                                   QStringLiteral("lblRegisterNumber"),
                                   QStringLiteral("lblRegisterName"),
                                   QStringLiteral("lblRegisterType"),
                                   QStringLiteral("SSTabTcp"),
                                   QStringLiteral("SSTabGaming"),
                                   QStringLiteral("btEdit"),
                                   QStringLiteral("btCancel"),
                                   QStringLiteral("btClose"),
                                   QStringLiteral("lblNoData"),
                                   QStringLiteral("fraTransactionIDs"),
                                   QStringLiteral("txtGamingTransIdLow"),
                                   QStringLiteral("txtGamingTransIdHigh"),
                                   QStringLiteral("txtGamingTransIdCurrent"),
                                   QStringLiteral("lblTransIdLow"),
                                   QStringLiteral("lbltransIdHigh"),
                                   QStringLiteral("lblTransIdCurrent"),
                                   QStringLiteral("cmdEditTransactionID")};
    return names.contains(name);
}

} // namespace

frmTcpConfig::frmTcpConfig(QWidget* parent) : platform::FormDialog(parent) {
    buildControls();
    fillLists();
    setTabOrder();
    buildFocusTables();
    focus->onClick(btEdit, [this] { btEdit_Click(); });
    focus->onClick(btCancel, [this] { btCancel_Click(); });
    focus->onClick(btClose, [this] { btClose_Click(); });
    focus->onClick(cmdEditTransactionID, [this] { cmdEditTransactionID_Click(); });
    // Connected after fillLists, so index changes made while the lists are being filled do not
    // reach these handlers.
    connect(cbRegno, &QComboBox::currentIndexChanged, this, [this] { cbRegno_Click(); });
    connect(cboGamingInterface, &QComboBox::currentIndexChanged, this,
            [this] { cboGamingInterface_Click(); });

    editors::RecordCycleOptions options;
    options.cancelFocusesGrid = false;
    options.savedWhat = QStringLiteral("The TCP/IP settings");
    // The hooks ignore the number they are passed, because they all work on the one row in
    // rsTcpConfig. The last function lets the cycle ask whether there is such a row.
    cycle = std::make_unique<editors::RecordCycle>(
        this, cbRegno, editors::RecordButtons{nullptr, btEdit, nullptr, btCancel, btClose}, options,
        editors::RecordCycle::Hooks{[this](int32_t) { beginEdit(); },
                                    [this](int32_t) { return acceptEdit(); },
                                    [this](int32_t) { afterSave(); }, [this](int32_t) { afterCancel(); }},
        [this] { return hasRow(); });
    setDefaultButton(btEdit); // Enter presses Edit or Ok for the whole life of the form
}

frmTcpConfig::~frmTcpConfig() = default;

bool frmTcpConfig::hasRow() const {
    return database::AnyData(rsTcpConfig);
}

void frmTcpConfig::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivation = true;
    cycle->edits().setState(registers::editBrowsing);
    buildBinding();
    const auto select = [](QComboBox* c, int index) { c->setCurrentIndex(index); };
    // The register combo is left out because choosing an entry in it loads a row through
    // cbRegno_Click.
    for (QComboBox* c : findChildren<QComboBox*>())
        if (c != cbRegno) select(c, 0);
    // These defaults must follow the loop, which would set them back to 0. In the number lists the
    // index is the value itself, so the timeouts become 10, 5 and 10, but baud rate index 5 means
    // 9600.
    select(cboGamingServerTimeout, 10);
    select(cboGamingCountdownTimer, 5);
    select(cboGamingServerRedeemTimeout, 10);
    select(cboModemBaudRate, 5);
    select(cboGamingMemberPricelevel, 1);
    ChangeControlState(false, kWhite);
    // Needs its own call, because ChangeControlState skips the transaction ID controls.
    ChangeStateTransIdThings(false);
    InitTransIdThings();
    lblNoData->setText(QString());
    btCancel->setEnabled(false);
    btClose->setEnabled(true);
    setCancelButton(btClose);
    // Nothing can be edited until a register's row is shown (an empty register list shows none).
    btEdit->setEnabled(false);
    SSTabTcp->setCurrentIndex(3);
    SSTabGaming->setCurrentIndex(1);
}

void frmTcpConfig::Form_Activate() {
    FS_SUB("Form_Activate");
    if (bFirstActivation) {
        registers::GUIpopulate_cbRegno(*this, tcpconfig::tcpConfigFile, true, false);
        editors::focusIfShown(cbRegno);
    }
    // Cleared after the register list has been filled, so btClose_Click does nothing until then.
    // Later activations leave the list and the user's choice as they are.
    bFirstActivation = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmTcpConfig::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    cycle->queryUnload(Cancel, UnloadMode);
}

void frmTcpConfig::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    const QString regno = registers::takeChosenRegister(*this).regno;
    rsTcpConfig = tcpconfig::openTcpConfig(regno);
    if (hasRow()) {
        Primary2Text(rsTcpConfig);
        // These boxes start locked for a newly shown row, even when the group around them is
        // enabled next; cmdEditTransactionID is the separate way in.
        for (QLineEdit* box : {txtGamingTransIdCurrent, txtGamingTransIdHigh, txtGamingTransIdLow})
            box->setEnabled(false);
        // Index 2 is "Halcyra", the one interface that opens the transaction ID group here. The
        // test comes after Primary2Text so that it sees the new row's interface and not the
        // previous register's.
        ChangeStateTransIdThings(cboGamingInterface->currentIndex() == 2);
    } else {
        btCancel->setEnabled(false);
        btEdit->setEnabled(false);
        setCancelButton(btClose);
        // Without this the boxes would go on showing the previous register's values next to a
        // register that has no row.
        ResetDataBoxes();
        showNoData();
    }
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmTcpConfig::btEdit_Click() {
    FS_SUB("btEdit_Click");
    f.bUserCancel = false;
    cycle->editClicked();
}

void frmTcpConfig::beginEdit() {
    // Everything is enabled first and the interface's exceptions are applied afterwards; in the
    // other order this call would undo them.
    ChangeControlState(true, kWhite);
    const bool computaGame = cboGamingInterface->currentIndex() == 5;
    if (computaGame) ChangeStateComputaGameThings(false);
    // Index 5 is "ComputaGame". Setting the box explicitly makes its state depend on the interface
    // alone: open at 5, locked for any other.
    txtGamingComputaGameReConvertRate->setEnabled(computaGame);
    // The button follows its group, so it can be pressed during an edit just when the chosen
    // interface has the transaction IDs enabled.
    cmdEditTransactionID->setEnabled(fraTransactionIDs->isEnabled());
    editors::focusIfShown(txtGatewayAddress);
}

// The row is written before the buttons and the edit state go back to browsing: a write the disk refuses
// keeps the edit open with the entries.
bool frmTcpConfig::acceptEdit() {
    ValidateEntries();
    // ValidateEntries reports through the shared flag f.bValidationFailed. Returning false here
    // leaves the row unwritten.
    if (f.bValidationFailed) return false;
    Primary2Db(rsTcpConfig);
    return true;
}

void frmTcpConfig::afterSave() {
    registers::LoadRegDetailsFrame(*this);
    ChangeControlState(false, kWhite);
    // The button is on the list ChangeControlState skips, so it has to be locked separately when
    // the edit ends.
    cmdEditTransactionID->setEnabled(false);
}

void frmTcpConfig::btCancel_Click() {
    FS_SUB("btCancel_Click");
    // Set before the cycle runs, so that code called during the cancel can already see that the
    // user asked for it.
    f.bUserCancel = true;
    cycle->cancelClicked();
}

void frmTcpConfig::afterCancel() {
    // Typed entries are discarded by showing the row again from rsTcpConfig, which acceptEdit
    // writes to just after validation succeeds.
    Primary2Text(rsTcpConfig);
    ChangeControlState(false, kWhite);
    InitTransIdThings();
    cmdEditTransactionID->setEnabled(false);
    // ChangeControlState passes over cbRegno, so the register choice must be given back
    // explicitly.
    cbRegno->setEnabled(true);
}

void frmTcpConfig::btClose_Click() {
    FS_SUB("btClose_Click");
    // Before the first activation has finished the register list may not be filled, and closing
    // would remember a register the user has not chosen.
    if (bFirstActivation) return;
    // Read before Unload, while the form still holds the chosen register.
    registers::lastRegisterNumberUsed = registers::GetRegisterNumber(*this);
    Unload();
}

void frmTcpConfig::ChangeControlState(bool state, const QColor& back_colour) {
    FS_SUB_ARGS("ChangeControlState", QStringLiteral("(state=%1)").arg(state ? "True" : "False"));
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // The type and name tests leave out tab pages and Qt's own inner widgets, which are
        // unnamed or named "qt_...". What remains is switched as a whole, while the background
        // colour goes to the "txt" boxes alone.
        const bool formControl = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w) ||
                                 qobject_cast<QGroupBox*>(w) || qobject_cast<QPushButton*>(w);
        if (!formControl || name.isEmpty() || name.startsWith(QLatin1String("qt_")) || keepsItsState(name))
            continue;
        w->setEnabled(state);
        if (name.startsWith(QLatin1String("txt"))) registers::setBackColor(w, back_colour);
    }
}

// A tab strip that gets the focus passes it on into its page; the Gaming page first shows "Accrue".
void frmTcpConfig::SSTabTcp_GotDuzuz(int page) {
    // Outer page 3 with inner page 1 is the same pair Form_Load opens. Other outer pages, or a
    // disabled inner strip, leave the inner page unchanged.
    if (page == 3 && SSTabGaming->isEnabled()) SSTabGaming->setCurrentIndex(1);
}
