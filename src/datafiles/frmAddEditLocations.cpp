/*
 * Builds and runs the dialog for one location: its number, its description and the path of its
 * linked database. The caller creates it over a frmLocations, calls fill for an edit and then
 * shows it, and Form_Load takes the add or edit layout from the owner's editState. OK checks the
 * number and copies the three boxes into the owner; Cancel, the close box and a declined file
 * choice only raise the owner's bAddEditLocationCancelled. The path gets tested only when it comes
 * through the file picker, where judge decides whether to take it, ask again or close the dialog.
 */
#include "datafiles/frmAddEditLocations.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "datafiles/CsvImport.h"
#include "datafiles/Locations.h"
#include "datafiles/frmLocations.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "platform/Prompter.h"
#include "registers/QtFormHelpers.h"
#include "startup/QtStartupSupport.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

using registers::withObjectName;

namespace {

// Adds one captioned row to the frame and returns its edit box, which the parent owns. Captions
// start at 120 twips and boxes at 1260, so the rows line up in two columns; the caption sits 45
// twips lower than its box to level the two texts.
QLineEdit* box(QWidget* parent, const char* name, const char* label, const QString& tip, int top, int width) {
    auto* caption = new QLabel(QString::fromLatin1(label), parent);
    platform::placeTwips(caption, 120, top + 45, 1095, 255);
    auto* edit = withObjectName(new QLineEdit(parent), QString::fromLatin1(name));
    edit->setToolTip(tip);
    platform::placeTwips(edit, 1260, top, width, 315);
    return edit;
}

// Plain decimal numbers with an optional sign and decimal point.
bool isNumeric(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

} // namespace

frmAddEditLocations::frmAddEditLocations(frmLocations& owner) : platform::FormDialog(&owner), owner(owner) {
    setObjectName(QStringLiteral("frmAddEditLocations"));
    setWindowTitle(QStringLiteral("Add Locations"));
    setFixedSize(platform::twips(7200), platform::twips(2460));

    auto* frame =
        withObjectName(new QGroupBox(QStringLiteral("Location Details"), this), QStringLiteral("Frame1"));
    platform::placeTwips(frame, 120, 60, 6960, 1695);
    mebLocNum = box(frame, "mebLocNum", "Number:", QStringLiteral("The Location Number"), 300, 1095);
    mebLocNum->setMaxLength(64);
    txtLocDesc =
        box(frame, "txtLocDesc", "Description:", QStringLiteral("The Name of the Location"), 720, 5535);
    txtLocDesc->setMaxLength(datafiles::locationTextLength);
    txtDatabaseName = box(frame, "txtDatabaseName", "Database:",
                          QStringLiteral("The Database Name (including Drive and Path) of the Database to be "
                                         "linked to this location."),
                          1140, 5055);
    txtDatabaseName->setMaxLength(datafiles::locationTextLength);
    cmdOpenDialog =
        withObjectName(new QPushButton(QStringLiteral(". . ."), frame), QStringLiteral("cmdOpenDialog"));
    platform::placeTwips(cmdOpenDialog, 6360, 1140, 435, 315);

    btOk = withObjectName(new QPushButton(QStringLiteral("O&k"), this), QStringLiteral("btOk"));
    btOk->setToolTip(QStringLiteral("Accept the changes"));
    platform::placeTwips(btOk, 4320, 1920, 1215, 375);
    btCancel = withObjectName(new QPushButton(QStringLiteral("Ca&ncel"), this), QStringLiteral("btCancel"));
    btCancel->setToolTip(QStringLiteral("Cancel the changes"));
    platform::placeTwips(btCancel, 5760, 1920, 1215, 375);
    setDefaultButton(btOk);
    setCancelButton(btCancel);

    focus = new editors::EntryFocus(this, bUserCancel);
    focus->add({mebLocNum, txtLocDesc, txtDatabaseName},
               {editors::Paint::Shared, editors::Paint::Shared, {}, {}});
    // Only the number box gets a validation callback; through Cancel it can refuse to let the
    // focus go.
    focus->add(mebLocNum, {editors::Paint::Shared, editors::Paint::Shared, {}, [this](bool& Cancel) {
                               mebLocNum_Validate(Cancel);
                           }});
    // OK runs the number check itself; Cancel does not need it.
    focus->setCausesValidation(btOk, false);
    focus->setCausesValidation(btCancel, false);
    focus->install();
    // One wrapper serves all three buttons. The member pointer is captured by value because the
    // click comes long after this constructor has returned.
    const auto handle = [this](QPushButton* b, void (frmAddEditLocations::*slot)()) {
        focus->onClick(b, [this, slot] { startup::runHandler([&] { (this->*slot)(); }); });
    };
    handle(btOk, &frmAddEditLocations::btOk_Click);
    handle(btCancel, &frmAddEditLocations::btCancel_Click);
    handle(cmdOpenDialog, &frmAddEditLocations::cmdOpenDialog_Click);
}

frmAddEditLocations::~frmAddEditLocations() = default;

// Must run before Form_Load, which builds the edit title from the number box.
void frmAddEditLocations::fill(const QString& locNum, const QString& desc, const QString& databaseName) {
    mebLocNum->setText(locNum);
    txtLocDesc->setText(desc);
    txtDatabaseName->setText(databaseName);
}

void frmAddEditLocations::Form_Load() {
    FS_SUB("Form_Load");
    editors::centreOnScreen(this);
    if (owner.editState == 2) {
        // The box has to be enabled before it is given the focus, since Qt does not focus a
        // disabled widget.
        mebLocNum->setEnabled(true);
        mebLocNum->setFocus();
        setWindowTitle(QStringLiteral("Add Location"));
    } else {
        mebLocNum->setEnabled(false); // an edit cannot change the number
        txtLocDesc->setFocus();
        setWindowTitle(QStringLiteral("Edit Location ") + mebLocNum->text());
    }
}

void frmAddEditLocations::Form_Activate() {
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmAddEditLocations::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    // The close box counts as Cancel; every other way out has set the result already.
    if (UnloadMode == vbFormControlMenu) owner.bAddEditLocationCancelled = true;
}

// Turns the typed text into a whole number, writing to number only when it returns true. Both the
// validation and OK go through here, so they cannot disagree on what is accepted.
bool frmAddEditLocations::locationNumber(int& number) const {
    const QString text = mebLocNum->text().trimmed();
    if (!isNumeric(text)) return false;
    // The range is that of the number as typed; a fraction within it is rounded half away from zero.
    const double value = text.toDouble();
    // Testing before rounding matters at the edges. With the limits of 1 and 9999 that the message
    // names, 0.6 and 9999.4 are refused although they would round to 1 and 9999, while 12.5 passes
    // and becomes 13.
    if (value < datafiles::lowestLocationNumber || value > datafiles::highestLocationNumber) return false;
    number = int(std::round(value));
    return true;
}

// Refuses a bad number by setting Cancel, which it never clears, so a caller must pass it in as
// false. A number out of range gets a message; text that is no number at all, an empty box
// included, gets only the beep and the selection.
void frmAddEditLocations::mebLocNum_Validate(bool& Cancel) {
    FS_SUB("mebLocNum_Validate");
    int number = 0;
    if (locationNumber(number)) return;
    if (isNumeric(mebLocNum->text().trimmed()))
        platform::prompter().msgBox(
            QStringLiteral("Valid Location Numbers are between 1 and 9999.  Please enter a valid number."),
            platform::vbExclamation, QStringLiteral("Entry Error"));
    mebLocNum->setFocus();
    mebLocNum->selectAll();
    Cancel = true;
    platform::prompter().beep();
}

// Calls the validation directly because the button was set not to trigger it on a focus change.
// Nothing reaches the owner until the number has passed.
void frmAddEditLocations::btOk_Click() {
    FS_SUB("btOk_Click");
    bool Cancel = false;
    mebLocNum_Validate(Cancel);
    if (Cancel) return;
    // The same text has just passed the same test, so the second call cannot fail and its result
    // is ignored.
    int number = 0;
    (void)locationNumber(number);
    // The range check keeps the value at 9999 or less, well inside the 32767 a qint16 can hold.
    owner.LocationLocNum = qint16(number);
    owner.LocationLocDesc = txtLocDesc->text();
    // A typed path is taken as typed, untested: a location on a share not mounted now can still be saved.
    owner.LocationDatabaseName = txtDatabaseName->text();
    // The one place in this dialog that reports success; it comes after the three values are set
    // and before the form closes.
    owner.bAddEditLocationCancelled = false;
    Unload();
}

void frmAddEditLocations::btCancel_Click() {
    FS_SUB("btCancel_Click");
    owner.bAddEditLocationCancelled = true;
    Unload();
}

// Ends the whole dialog as cancelled when the user declines to pick another file. Clearing touches
// only the box on screen; the owner's database name stays as it was.
void frmAddEditLocations::abandon(bool clearDatabase) {
    if (clearDatabase) txtDatabaseName->clear();
    owner.bAddEditLocationCancelled = true;
    Unload();
}

// Tests a picked file and asks the user about one that fails. Answering No closes the dialog from
// in here, so on Abandoned the caller has nothing left to do but return.
frmAddEditLocations::Verdict frmAddEditLocations::judge(const QString& path) {
    auto& ask = platform::prompter();
    const QString name = QFileInfo(path).fileName();
    const QString family = base::programFamilyName + QStringLiteral(".mdb");
    switch (datafiles::checkLinkedDatabase(path)) {
    case datafiles::LinkCheck::Fine:
        return Verdict::Accept;
    case datafiles::LinkCheck::CannotOpen:
        return Verdict::CannotOpen;
    case datafiles::LinkCheck::WrongName:
        if (ask.msgBox(QStringLiteral("We don't know about ") + name +
                           QStringLiteral(".  The database we need is called ") + family +
                           QStringLiteral(".  Do you want to select a different file?"),
                       platform::vbYesNo + platform::vbExclamation,
                       QStringLiteral("File Selection Error")) == platform::vbYes)
            return Verdict::Retry;
        // A wrong file name leaves the path already in the box alone; the missing table below
        // clears it.
        abandon(false);
        return Verdict::Abandoned;
    case datafiles::LinkCheck::MissingTable:
        if (ask.msgBox(name + QStringLiteral(" is missing a required table.  You will need to open ") + path +
                           QStringLiteral(" with ") + base::programTitle +
                           QStringLiteral(" to update the database before adding to the Locations.   Do you "
                                          "want to select a different file?"),
                       platform::vbYesNo + platform::vbExclamation,
                       QStringLiteral("Out of Date Database")) == platform::vbYes)
            return Verdict::Retry;
        abandon(true);
        return Verdict::Abandoned;
    }
    // Reached only by a result outside the four cases, which is treated like a file that cannot be
    // opened.
    return Verdict::CannotOpen;
}

// Shows the picker again for as long as judge answers Retry. Only an accepted path is written to
// the box.
void frmAddEditLocations::cmdOpenDialog_Click() {
    FS_SUB("cmdOpenDialog_Click");
    for (;;) {
        const QString path = platform::prompter().openFileName(
            {QStringLiteral("Open ") + base::programShortName + QStringLiteral(" Files"),
             base::databaseFolder, base::programShortName + QStringLiteral(".mdb"),
             datafiles::fileFilter(QStringLiteral("Access Databases"), {QStringLiteral("mdb")})});
        // An empty path means no file was chosen; the box keeps its text and the dialog stays
        // open.
        if (path.isEmpty()) return;
        switch (judge(path)) {
        case Verdict::Accept:
            txtDatabaseName->setText(path);
            return;
        case Verdict::Retry:
            // Applies to the enclosing loop, not the switch, and so brings the picker up again.
            continue;
        case Verdict::Abandoned:
        case Verdict::CannotOpen: // nothing happens and nothing is shown
            return;
        }
    }
}
