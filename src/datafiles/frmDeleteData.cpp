/*
 * Runs the dialog that deletes either all PLU and department data or one register with its data.
 * Form_Load disables the options that have nothing to delete, and the first Form_Activate fills
 * the register list. Picking a register stores its number and type in selectedRegno and
 * selectedRegtype, which btDelete_Click then works from. The form stays open after a deletion,
 * falls back to the option that deletes nothing and updates its message from the options still
 * enabled.
 */
#include "datafiles/frmDeleteData.h"

#include "base/FailSafe.h"
#include "database/Counts.h"
#include "database/RegisterOps.h"
#include "datafiles/DataFilesForms.h"
#include "datafiles/DeleteData.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "registers/QtFormHelpers.h"
#include "registers/QtRegisterContext.h"
#include "registers/RegSelect.h"
#include "registers/RegisterContext.h"
#include "startup/QtStartupSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using registers::withObjectName;

namespace {

// The values index both optDeleteData and the caption table in the constructor, so the order of
// the rows there must match.
enum DeleteOption { stockOption = 0, registerOption = 1, nothingOption = 2 };

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    auto* l = withObjectName(new QLabel(text, parent), name);
    platform::placeTwips(l, left, top, width, 255);
    return l;
}

} // namespace

frmDeleteData::frmDeleteData(QWidget* parent) : platform::FormDialog(parent) {
    setObjectName(QStringLiteral("frmDeleteData"));
    setWindowTitle(QStringLiteral("Delete Data"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(platform::twips(5040), platform::twips(4320));

    Frame2 = withObjectName(new QGroupBox(QStringLiteral("Current ECR"), this), QStringLiteral("Frame2"));
    platform::placeTwips(Frame2, 120, 60, 4800, 1335);
    label(Frame2, QStringLiteral("lblRegisterNumber(0)"), QStringLiteral("Register:"), 120, 360, 855);
    cbRegno = withObjectName(new QComboBox(Frame2), QStringLiteral("cbRegno"));
    platform::placeTwips(cbRegno, 1020, 300, 3615, 315);
    lblRegisterName = label(Frame2, QStringLiteral("lblRegisterName"), {}, 1020, 780, 2775);
    lblRegisterType = label(Frame2, QStringLiteral("lblRegisterType"), {}, 3900, 780, 735);
    lblRegisterType->setToolTip(QStringLiteral("The selected Register Type"));

    Frame5 =
        withObjectName(new QGroupBox(QStringLiteral("Delete Data Options"), this), QStringLiteral("Frame5"));
    platform::placeTwips(Frame5, 120, 1500, 4800, 1455);
    // A doubled ampersand shows as a single one; alone it would mark the next character as a
    // shortcut key.
    const struct {
        const char* caption;
        const char* tip;
    } options[3] = {
        {"PLU && Department Data", "This will delete ALL Department and PLU data from the database"},
        {"Register && Its Data", "This will delete ALL data for the selected register from the database."},
        {"Don't Delete Any Data", "Do nothing"},
    };
    for (int i = 0; i < 3; ++i) {
        optDeleteData[i] = withObjectName(new QRadioButton(QString::fromLatin1(options[i].caption), Frame5),
                                          QStringLiteral("optDeleteData(%1)").arg(i));
        optDeleteData[i]->setToolTip(QString::fromLatin1(options[i].tip));
        // Rows are 360 twips apart, with tops at 300, 660 and 1020; the last ends at 1335, inside
        // the frame's 1455.
        platform::placeTwips(optDeleteData[i], 240, 300 + 360 * i, 4335, 315);
    }
    optDeleteData[nothingOption]->setChecked(true);

    lblNoData = label(this, QStringLiteral("lblNoData"), {}, 120, 3060, 4800);
    lblNoData->setAlignment(Qt::AlignCenter);
    btDelete = withObjectName(new QPushButton(QStringLiteral("&Delete"), this), QStringLiteral("btDelete"));
    platform::placeTwips(btDelete, 1440, 3480, 1575, 375);
    btCancel = withObjectName(new QPushButton(QStringLiteral("Ca&ncel"), this), QStringLiteral("btCancel"));
    platform::placeTwips(btCancel, 3240, 3480, 1575, 375);
    // Cancel takes both the default and the cancel role, so Delete has to be chosen on purpose.
    setDefaultButton(btCancel);
    setCancelButton(btCancel);

    connect(btDelete, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { btDelete_Click(); }); });
    connect(btCancel, &QPushButton::clicked, this,
            [this] { startup::runHandler([this] { btCancel_Click(); }); });
    // The signal also fires when code changes the index, not only on a user's pick. Qt sends -1
    // when the box is emptied; that is ignored here, and fillRegisterList makes the call for an
    // empty list itself.
    connect(cbRegno, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) startup::runHandler([this] { cbRegno_Click(); });
    });
}

// Registers the function that opens this form, so it has to run before the delete command can show
// anything. The hourglass set here stays until Form_Activate restores the pointer. The form lives
// on the stack and is gone once exec returns.
void frmDeleteData::install() {
    datafiles::dataFilesForms().deleteData = [] {
        startup::setScreenPointer(startup::ScreenPointer::Hourglass);
        frmDeleteData form(QApplication::activeWindow());
        form.exec();
    };
}

void frmDeleteData::Form_Load() {
    FS_SUB("Form_Load");
    bFirstActivate = true;
    editors::centreOnScreen(this);
    lblNoData->clear();
    if (database::NoRegistersExist()) {
        optDeleteData[registerOption]->setEnabled(false);
        selectNothing();
    }
    // Both tables must be empty before the option is disabled; rows in either one are enough to
    // keep it.
    if (!database::TableDataExists(QStringLiteral("tblPluRetail")) &&
        !database::TableDataExists(QStringLiteral("tblDepartments"))) {
        optDeleteData[stockOption]->setEnabled(false);
        selectNothing();
    }
    DisplayNoDataMessage();
}

void frmDeleteData::Form_Activate() {
    FS_SUB("Form_Activate");
    // The list is filled on the first activation only. Coming back to the form later, for example
    // from a message box, must not rebuild it and lose the selected register.
    if (bFirstActivate) {
        fillRegisterList();
        editors::focusIfShown(cbRegno);
    }
    bFirstActivate = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmDeleteData::fillRegisterList() {
    registers::GUIpopulate_cbRegno(*this, 195, true, false);
    if (cbRegno->count() == 0) cbRegno_Click(); // no register: empty labels, nothing selected
}

// Keeps the selection for btDelete_Click. The number is read first because the type is looked up
// with it; a type that is not a number becomes 0.
void frmDeleteData::cbRegno_Click() {
    FS_SUB("cbRegno_Click");
    registers::LoadRegDetailsFrame(*this);
    selectedRegno = registers::GetRegisterNumber(*this);
    selectedRegtype = registers::GetRegisterType(*this, true, selectedRegno).toInt();
}

// With the third option checked neither branch runs, and only the count display is refreshed.
void frmDeleteData::btDelete_Click() {
    FS_SUB("btDelete_Click");
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    if (optDeleteData[stockOption]->isChecked()) {
        // A deletion the disk refused can be tried again.
        if (datafiles::DeleteStockData()) optDeleteData[stockOption]->setEnabled(false);
        selectNothing();
        DisplayNoDataMessage();
    } else if (optDeleteData[registerOption]->isChecked()) {
        if (database::NoRegistersExist()) {
            optDeleteData[registerOption]->setEnabled(false);
        } else {
            optDeleteData[registerOption]->setEnabled(true);
            // Works from the values cbRegno_Click stored, not from the box itself.
            database::DeleteRegister(selectedRegno, selectedRegtype);
            // The list is read again so that it follows the database; once it comes back empty,
            // the option is disabled.
            fillRegisterList();
            if (cbRegno->count() == 0) optDeleteData[registerOption]->setEnabled(false);
        }
        selectNothing();
        DisplayNoDataMessage();
    }
    database::UpdatePLUCountDisplay();
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// Before the first activation the list has not been filled, and the remembered register is then
// left unchanged.
void frmDeleteData::btCancel_Click() {
    FS_SUB("btCancel_Click");
    // The editors' current register is remembered, not the one picked here.
    if (!bFirstActivate) registers::lastRegisterNumberUsed = registers::editorsLastRegister().formatted();
    Unload();
}

// Checking this button unchecks the others in the frame. That is needed whenever an option is
// disabled, because a disabled button stays checked and btDelete_Click looks only at isChecked.
void frmDeleteData::selectNothing() {
    optDeleteData[nothingOption]->setChecked(true);
}

// Reads the enabled state of the two options, so it must come after every change to them. An empty
// message hides the label.
void frmDeleteData::DisplayNoDataMessage() {
    const QString message = datafiles::noDataMessage(optDeleteData[stockOption]->isEnabled(),
                                                     optDeleteData[registerOption]->isEnabled());
    lblNoData->setText(message);
    lblNoData->setVisible(!message.isEmpty());
    // Paints at once, without waiting for the event loop, as btDelete_Click still has the count
    // update to do after this.
    repaint();
}
