/*
 * Lets the user pick a key function either by group or by searching the descriptions, and hands it
 * back through the caller's KeyPick object. Both routes end in performSKSNsearch, which refills
 * keyList and List2 in the same order, so a row of one is an index into the other. btOk_Click and
 * btCancel_Click record the decision in accepted and unload; the result itself is written in
 * Form_QueryUnload. The caller sets currentSKSN before the form loads, since it decides which
 * group and which key are highlighted first.
 */
#include "editors/keys/frmKeyFunction.h"

#include "base/FailSafe.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/FormControls.h"
#include "platform/Prompter.h"
#include "platform/gui/WindowPlace.h"
#include "startup/QtStartupSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using platform::twips;

// owner is held by reference and written to as the form unloads, so it must outlive the form.
frmKeyFunction::frmKeyFunction(editors::keys::KeyPick& owner, QWidget* parent)
    : platform::FormDialog(parent), owner(owner) {
    setObjectName(QStringLiteral("frmKeyFunction"));
    setWindowTitle(QStringLiteral("Free Key Functions"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedSize(twips(7560), twips(6240));

    // Each caption's marked letter moves the focus to the control under or beside it.
    QLabel* lblGroup = editors::label(this, QStringLiteral("lblGroup"), "Key &Group", 120, 120, 3135);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    platform::placeTwips(List1, 120, 360, 3135, 3840);
    lblGroup->setBuddy(List1);
    QLabel* lblList = editors::label(this, QStringLiteral("lblList"), "Key &List", 3360, 120, 4065);
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    platform::placeTwips(List2, 3360, 360, 4065, 3840);
    lblList->setBuddy(List2);
    QLabel* lblSearch = editors::label(this, QStringLiteral("lblSearch"), "&Search Text:", 120, 4380, 1095);
    tbSearch = editors::textBox(this, QStringLiteral("tbSearch"), 1260, 4320, 3000, "");
    lblSearch->setBuddy(tbSearch);
    tbSearch->installEventFilter(this);
    Label3 = editors::label(this, QStringLiteral("Label3"), "", 120, 4800, 7305, 855);
    Label3->setWordWrap(true);
    btOK = editors::button(this, "btOK", "&OK", 4920, 5760, 1215, 375);
    btCancel = editors::button(this, "btCancel", "&Cancel", 6210, 5760, 1215, 375);
    setDefaultButton(btOK);
    setCancelButton(btCancel);

    connect(btOK, &QPushButton::clicked, this, [this] { btOk_Click(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    // The signal can also carry -1, when the list has no current row; that is not a choice of
    // group. Arrow keys and setCurrentRow trigger it as well as clicks.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) List1_Click();
    });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { btOk_Click(); });
    connect(tbSearch, &QLineEdit::textChanged, this, [this] { tbSearch_Change(); });
}

void frmKeyFunction::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    firstActivate = true;
    // A model without a key-group table lists no groups; the search still finds its functions.
    groupList = editors::keys::keyGroups(editors::keys::keyGroupTable, owner.isTavikSmart);
    int current = -1;
    for (const editors::keys::KeyGroupEntry& g : groupList) {
        // count() is read before the item is added, so it is the row the item is about to get:
        // with 2 groups listed, the next becomes row 2. Testing current < 0 keeps the first match.
        if (g.skg == editors::keys::keyGroupOf(owner.currentSKSN) && current < 0) current = List1->count();
        List1->addItem(g.description);
    }
    // Setting the row fires currentRowChanged, which runs List1_Click and fills List2 with the
    // group's functions. groupList must be complete by now, because List1_Click indexes it. If no
    // group matches, List2 stays empty until a group is chosen or a search is typed.
    if (current >= 0) List1->setCurrentRow(current);
    searchActive = false;
    Label3->setText(
        QStringLiteral("Select an entry from the Key Group list AND an entry from the Key List OR enter "
                       "Search Text to find only those keys with descriptions containing the Search "
                       "Text.") +
        QStringLiteral("\r\n\r\n") + QStringLiteral("NB. The Key Groups are assigned by Tavik ") +
        QStringLiteral("and some Groups are not applicable to all models."));
}

void frmKeyFunction::Form_Activate() {
    // The search box takes the focus on the first activation alone; coming back from another
    // window later leaves the focus where it was.
    if (firstActivate) editors::focusIfShown(tbSearch);
    firstActivate = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

void frmKeyFunction::List1_Click() {
    FS_SUB("List1_Click");
    const int row = List1->currentRow();
    if (row < 0 || row >= groupList.size()) return;
    performSKSNsearch(
        editors::keys::keyFunctionsOfGroup(editors::keys::keyFunctionTable, groupList[row].skg));
}

// Replaces the Key List with the given rows and highlights the caller's key if it is among them:
// found at index 3, it highlights row 3. If it is not there nothing is highlighted, and an empty
// argument just clears the list.
void frmKeyFunction::performSKSNsearch(const QList<editors::keys::KeyFunctionEntry>& rows) {
    FS_SUB("performSKSNsearch");
    keyList = rows;
    List2->clear();
    int current = -1;
    for (const editors::keys::KeyFunctionEntry& e : keyList) {
        if (e.keyValue == owner.currentSKSN && current < 0) current = List2->count();
        List2->addItem(e.keyFunction);
    }
    if (current >= 0) List2->setCurrentRow(current);
}

void frmKeyFunction::tbSearch_Change() {
    FS_SUB("tbSearch_Change");
    const QString text = tbSearch->text();
    if (!text.isEmpty()) {
        // The groups are hidden once, when a search begins; searchActive remembers this, so
        // further typing only renews the results.
        if (!searchActive) {
            searchActive = true;
            List1->hide();
        }
        performSKSNsearch(editors::keys::keyFunctionsContaining(editors::keys::keyFunctionTable, text));
    } else if (searchActive) {
        searchActive = false;
        List1->show();
        // Showing the groups again does not change the current row, so no signal would refill the
        // list and List1_Click is called directly. With no group highlighted, the search results
        // are cleared away.
        if (List1->currentRow() >= 0 && List1->currentItem()->isSelected())
            List1_Click();
        else
            performSKSNsearch({});
    }
}

bool frmKeyFunction::eventFilter(QObject* watched, QEvent* event) {
    // A typed apostrophe is swallowed with a beep: the key press neither reaches the search box
    // nor starts a search.
    if (watched == tbSearch && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QStringLiteral("'")) {
        platform::prompter().beep();
        return true;
    }
    return platform::FormDialog::eventFilter(watched, event);
}

void frmKeyFunction::btOk_Click() {
    FS_SUB("btOk_Click");
    const int row = List2->currentRow();
    // The row tests come first, so currentItem() is used only where a current row exists. That row
    // must also be selected, since being current alone is no choice.
    if (row < 0 || row >= keyList.size() || !List2->currentItem()->isSelected()) {
        platform::prompter().msgBox(QStringLiteral("You must select a key from the Key List"),
                                    platform::vbOKOnly + platform::vbExclamation,
                                    QStringLiteral("Free Key Functions"));
        return;
    }
    // Must be set before Unload(), because Form_QueryUnload reads it.
    accepted = true;
    Unload();
}

void frmKeyFunction::btCancel_Click() {
    FS_SUB("btCancel_Click");
    accepted = false;
    Unload();
}

// Every way out lands here: only an accepted key whose row still exists is handed back.
void frmKeyFunction::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_Unload");
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    // Lowered before the checks, so each early return below leaves the caller with no result and
    // its currentSKSN unchanged.
    owner.KeyFunction = false;
    if (!accepted) return;
    const int row = List2->currentRow();
    if (row < 0 || row >= keyList.size()) return;
    // The function is looked up again by its key value, and what is handed back comes from this
    // lookup, not from the list.
    const std::optional<editors::keys::KeyFunctionEntry> again =
        editors::keys::keyFunction(editors::keys::keyFunctionTable, keyList[row].keyValue);
    if (!again) return;
    owner.currentSKSN = again->keyValue;
    owner.currentSKSNdesc = again->keyFunction;
    // Raised last, once both values are in place.
    owner.KeyFunction = true;
}
