/*
 * Runs the list of ECR locations as a modal grid with Add, Edit, Delete and Close. Form_Load lays
 * out the window and reads the rows; adding, editing and deleting then go through the datafiles
 * functions, after which datLocations, the model behind the grid, is requeried. The location
 * dialog gets this form by reference and leaves its answer in the Location fields and
 * bAddEditLocationCancelled, which the handlers read once showDialog returns. Row 0 of the grid is
 * the heading, so locations start at row 1.
 */
#include "datafiles/frmLocations.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Session.h"
#include "datafiles/Locations.h"
#include "datafiles/frmAddEditLocations.h"
#include "editors/common/gui/FormControls.h"
#include "platform/Prompter.h"
#include "platform/grid/RecordGridModel.h"
#include "platform/grid/gui/FlexGrid.h"
#include "registers/QtFormHelpers.h"
#include "registers/RefusedWrite.h"
#include "startup/QtStartupSupport.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

using registers::withObjectName;

namespace {

// The top of 4440 is provisional: Form_Load moves the buttons below the grid once the grid's
// height is known. The parent widget owns the button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* b = withObjectName(new QPushButton(caption, parent), QString::fromLatin1(name));
    platform::placeTwips(b, left, 4440, 1215, 375);
    return b;
}

} // namespace

// The controls belong to the form through their Qt parent. The model is held by datLocations
// instead, and the grid is handed a bare pointer to it.
frmLocations::frmLocations(QWidget* parent) : platform::FormDialog(parent) {
    setObjectName(QStringLiteral("frmLocations"));
    setWindowTitle(QStringLiteral("Edit ECR Locations"));
    setFixedSize(platform::twips(9840), platform::twips(5040));

    lblLocInfo = withObjectName(new QLabel(this), QStringLiteral("lblLocInfo"));
    platform::placeTwips(lblLocInfo, 120, 60, 9600, 255);
    vsFgLocations = withObjectName(new platform::FlexGrid(this), QStringLiteral("vsFgLocations"));
    vsFgLocations->setSortable(false);
    datLocations =
        std::make_unique<platform::RecordGridModel>(database::dbWorking, datafiles::locationsSource());
    // The handlers read these columns by position: 0 is the location number that serves as the
    // key, 1 and 2 are the texts handed to the Edit dialog. A change in the column order of
    // locationsSource has to be matched in showDialog, selectLocation, btEdit_Click and
    // btDelete_Click.
    datLocations->setAlignment(0, Qt::AlignCenter);
    datLocations->setAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    datLocations->setAlignment(2, Qt::AlignLeft | Qt::AlignVCenter);
    vsFgLocations->setRecordModel(datLocations.get());
    vsFgLocations->setColumnWidths({platform::twips(735), platform::twips(3600), platform::twips(4800)});
    vsFgLocations->verticalHeader()->hide();
    lblInfo = withObjectName(new QLabel(QStringLiteral("DoubleClick in the grid to Add/Edit the data"), this),
                             QStringLiteral("lblInfo"));
    platform::placeTwips(lblInfo, 120, 4080, 9600, 255);

    // The buttons stand 1260 twips apart and are 1215 wide, which leaves 45 between them; the last
    // ends at 8580 + 1215 = 9795, within the form's 9840.
    btAdd = button(this, "btAdd", QStringLiteral("&Add"), 4800);
    btEdit = button(this, "btEdit", QStringLiteral("&Edit"), 6060);
    btDelete = button(this, "btDelete", QStringLiteral("&Delete"), 7320);
    btClose = button(this, "btClose", QStringLiteral("&Close"), 8580);
    setCancelButton(btClose);
    setDefaultButton(nullptr); // only while the Edit dialog is open is Edit the default

    // The inner lambda copies the member pointer, because the parameters of this call no longer
    // exist when a click arrives.
    const auto handle = [this](QPushButton* b, void (frmLocations::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { startup::runHandler([&] { (this->*slot)(); }); });
    };
    handle(btAdd, &frmLocations::btAdd_Click);
    handle(btEdit, &frmLocations::btEdit_Click);
    handle(btDelete, &frmLocations::btDelete_Click);
    handle(btClose, &frmLocations::btClose_Click);
    vsFgLocations->DblClick = [this] { startup::runHandler([this] { vsFgLocations_DblClick(); }); };
}

// Defined here because the header only forward-declares RecordGridModel, and unique_ptr needs the
// complete type to delete it.
frmLocations::~frmLocations() = default;

// The hourglass set here stays on until the end of Form_Load, which puts the default pointer back.
void frmLocations::showModal(QWidget* parent) {
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    frmLocations form(parent);
    form.exec();
}

// The order matters: the row height gives the grid its size, the grid's bottom edge places the
// label and buttons, and the buttons fix the height of the form.
void frmLocations::Form_Load() {
    FS_SUB("Form_Load");
    editors::centreOnScreen(this);
    // Room for the heading and 20 rows.
    const int rowHeight = vsFgLocations->verticalHeader()->defaultSectionSize();
    vsFgLocations->setGeometry(platform::twips(120), platform::twips(360), platform::twips(9600),
                               21 * rowHeight + platform::twips(50));
    const int below = vsFgLocations->geometry().bottom() + platform::twips(120);
    lblInfo->move(lblInfo->x(), below);
    for (QPushButton* b : {btAdd, btEdit, btDelete, btClose})
        b->move(b->x(), below + platform::twips(360));
    setFixedSize(width(), btClose->geometry().bottom() + platform::twips(180));
    SetLocationRecordsource();
    lblLocInfo->setText(QStringLiteral("Locations are linked to valid ") + base::programTitle +
                        QStringLiteral(" databases.  Multiple locations can share the same database."));
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmLocations::SetLocationRecordsource() {
    datLocations->requery();
}

// Close becomes the cancel button again whenever it is enabled, so Esc keeps working.
void frmLocations::SetupCmdButtons(bool Add_state, bool Edit_state, bool Delete_state, bool Close_state) {
    btAdd->setEnabled(Add_state);
    btEdit->setEnabled(Edit_state);
    btDelete->setEnabled(Delete_state);
    btClose->setEnabled(Close_state);
    if (Close_state) setCancelButton(btClose);
}

// A number that is not listed, for instance after a refused add, leaves the selection as it was.
void frmLocations::selectLocation(int locNum) {
    const int row = vsFgLocations->FindRow(QString::number(locNum), 1, 0);
    if (row < 1) return;
    vsFgLocations->setRow(row);
    vsFgLocations->ShowCell(row, 0);
}

// State 2 opens an empty dialog for adding; state 1 fills it from the current row, so the caller
// must have made sure that a location row is selected.
void frmLocations::showDialog(int state) {
    editState = state;
    // Set before the dialog opens, so leaving it in any way that does not accept an entry counts
    // as cancelled.
    bAddEditLocationCancelled = true;
    frmAddEditLocations dialog(*this);
    if (state == 1) {
        const int row = vsFgLocations->Row();
        dialog.fill(vsFgLocations->TextMatrix(row, 0), vsFgLocations->TextMatrix(row, 1),
                    vsFgLocations->TextMatrix(row, 2));
    }
    dialog.exec();
}

// Redrawing is off from before the dialog until the end, so the requery and the new selection
// appear in one step.
void frmLocations::btAdd_Click() {
    FS_SUB("btAdd_Click");
    vsFgLocations->setRedraw(false);
    showDialog(2);
    if (!bAddEditLocationCancelled) {
        const datafiles::Location location{LocationLocNum, LocationLocDesc, LocationDatabaseName};
        std::optional<datafiles::AddOutcome> outcome; // none: the disk refused it
        (void)registers::savedOrTold(QStringLiteral("Location ") + QString::number(location.locNum),
                                     [&] { outcome = datafiles::addLocation(location); });
        if (outcome == datafiles::AddOutcome::AlreadyThere)
            platform::prompter().msgBox(QStringLiteral("Location ") + QString::number(location.locNum) +
                                            QStringLiteral(", using Database ") + location.databaseName +
                                            QStringLiteral(" already exists."),
                                        platform::vbInformation, QStringLiteral("Add Location Error"));
        // The number in use with other databases only is refused without a word, the list as it was.
        if (outcome != datafiles::AddOutcome::NumberInUse) {
            // Also reached when the disk refused the row, since an empty outcome differs from
            // NumberInUse. For AlreadyThere it selects the row with that number.
            SetLocationRecordsource();
            selectLocation(location.locNum);
        }
        // Deleting the last location disables Edit and Delete; this turns them on again.
        SetupCmdButtons(true, true, true, true);
    }
    editState = 0;
    vsFgLocations->setRedraw(true);
}

void frmLocations::btEdit_Click() {
    FS_SUB("btEdit_Click");
    // Edit is enabled while the list is empty too; without a row there is nothing to edit.
    if (vsFgLocations->Row() < 1) return;
    vsFgLocations->setRedraw(false);
    // The number is taken from the grid before the dialog opens and used for the write, so an edit
    // changes the description and database but not the key.
    const int locNum = vsFgLocations->TextMatrix(vsFgLocations->Row(), 0).toInt();
    setDefaultButton(btEdit);
    showDialog(1);
    if (!bAddEditLocationCancelled) {
        (void)registers::savedOrTold(QStringLiteral("Location ") + QString::number(locNum), [&] {
            datafiles::editLocation({locNum, LocationLocDesc, LocationDatabaseName});
        });
        // Runs after a refused write too, so the grid shows what the table really holds.
        SetLocationRecordsource();
        selectLocation(locNum);
        if (btEdit->isEnabled() && btEdit->isVisible()) btEdit->setFocus();
    }
    setDefaultButton(nullptr);
    editState = 0;
    vsFgLocations->setRedraw(true);
}

void frmLocations::btDelete_Click() {
    FS_SUB("btDelete_Click");
    int row = vsFgLocations->Row();
    // Rows counts the heading, so fewer than 2 means an empty list. Returning here, before the
    // hourglass and the redraw stop, leaves nothing to undo.
    if (vsFgLocations->Rows() < 2 || row < 1) return;
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    vsFgLocations->setRedraw(false);
    const int locNum = vsFgLocations->TextMatrix(row, 0).toInt();
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
    const int answer = platform::prompter().msgBox(
        QStringLiteral("Please confirm deletion of Location ") + QString::number(locNum) +
            QStringLiteral(", ") + vsFgLocations->TextMatrix(row, 1) + QStringLiteral("."),
        platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2,
        QStringLiteral("Delete Location"));
    // The deletion is tried only after Yes, and the list is read again only when it went through.
    if (answer == platform::vbYes &&
        registers::savedOrTold(QStringLiteral("The deletion of location ") + QString::number(locNum),
                               [&] { datafiles::deleteLocation(locNum); })) {
        ReQueryData(row, true);
        if (vsFgLocations->Rows() < 2) {
            btEdit->setEnabled(false);
            btDelete->setEnabled(false);
        }
        btAdd->setEnabled(true);
    }
    vsFgLocations->setRedraw(true);
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// After a deletion the row above is selected: deleting row 3 selects row 2, while deleting row 1
// stays on row 1, where the next location has moved up. The caller's row variable is changed as
// well. An empty list gets no selection, as only the heading is left.
void frmLocations::ReQueryData(int& row_to_Set, bool is_Delete) {
    if (is_Delete && row_to_Set != 1) --row_to_Set;
    datLocations->requery();
    if (vsFgLocations->Rows() > 1) {
        vsFgLocations->setRow(row_to_Set);
        vsFgLocations->ShowCell(row_to_Set, 0);
    }
}

// A double-click outside the rows adds a location and one on a location edits it; row 0, the
// heading, does nothing. The clicked row is made current first because btEdit_Click works on the
// current row.
void frmLocations::vsFgLocations_DblClick() {
    FS_SUB("vsFgLocations_DblClick");
    const int row = vsFgLocations->MouseRow();
    if (row < 0) {
        btAdd_Click();
    } else if (row >= 1) {
        vsFgLocations->setRow(row);
        btEdit_Click();
    }
}

// The locations are passed on before the form unloads. As Close is also the cancel button, Esc
// takes this path too.
void frmLocations::btClose_Click() {
    FS_SUB("btClose_Click");
    startup::setScreenPointer(startup::ScreenPointer::Hourglass);
    datafiles::propagateLocations();
    startup::setScreenPointer(startup::ScreenPointer::Default);
    Unload();
}
