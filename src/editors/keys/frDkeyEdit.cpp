/*
 * Lets the user set, for one direct key, what it does on each keyboard level: nothing, a PLU or a
 * department. The opener must first fill the shared DirectKeyEdit, because Form_Load uses its row
 * number to find the key in directKeyList and takes the code width from it. Level 1 governs the
 * others, so changing its kind rebuilds every level's list of kinds. OK checks and writes the
 * codes, copies them into directKeyList and sets editOK, which tells the opener to redraw its
 * rows; Cancel leaves both the database and the list alone.
 */
#include "editors/keys/frDkeyEdit.h"

#include "base/FailSafe.h"
#include "base/ProgramNames.h"
#include "database/Descriptions.h"
#include "editors/common/RecordStore.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "editors/keys/frDKeys.h"
#include "platform/Prompter.h"
#include "platform/gui/WindowPlace.h"
#include "registers/QtFormHelpers.h"
#include "registers/RefusedWrite.h"
#include "registers/RegSelect.h"
#include "startup/QtStartupSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using editors::keys::LevelKind;
using platform::twips;

namespace {

// Pads on the left to three characters and keeps the last three: 7 becomes two spaces and "7",
// while 1234 would show as "234".
QString lastThree(int16_t n) {
    return (QStringLiteral("   ") + QString::number(n)).right(3);
}

} // namespace

// The editor is held by reference, as the opener reads editOK from it after the dialog ends; it
// must therefore outlive the dialog.
frDkeyEdit::frDkeyEdit(DirectKeyEdit& editor, registers::EditedRegister reg, QWidget* parent)
    : platform::FormDialog(parent), editor(editor), edited(std::move(reg)) {
    setObjectName(QStringLiteral("frDkeyEdit"));
    setWindowTitle(QStringLiteral("Direct Key Editor"));
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedSize(twips(7980), twips(4170 - 400));

    auto* frame =
        editors::frame(this, QStringLiteral("fraDkeyType"), "Direct Key Level Settings", 120, 60, 7695, 2835);
    for (int i = 0; i < editors::keys::kDirectKeyLevels; ++i) {
        // Levels run down two columns of five: i = 7 lands in the right column at top 300 + 2 *
        // 480 = 1260.
        const int left = i < 5 ? 120 : 3960;
        const int top = 300 + (i % 5) * 480;
        Label1[i] = editors::label(frame, editors::indexed("Label1", i),
                                   (QStringLiteral("Level %1:").arg(i + 1)).toLatin1().constData(), left,
                                   top + 45, 855);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[i]->setFont(editors::bold(Label1[i]));
        cboKeyType[i] =
            editors::combo(frame, editors::indexed("cboKeyType", i), left + 915, top, 1005, false);
        medLevel[i] = editors::textBox(frame, editors::indexed("medLevel", i), left + 1980, top, 1455, "");
        const int index = i;
        connect(cboKeyType[i], &QComboBox::currentIndexChanged, this, [this, index](int item) {
            // An index of -1 means the list was emptied or has no kind, so there is no kind change
            // to run.
            if (item >= 0) cboKeyType_Click(index);
        });
    }
    editors::label(this, editors::indexed("Label2", 1), "Direct Key", 120, 3000, 855);
    txtDK = editors::textBox(this, QStringLiteral("txtDK"), 1035, 3000, 615, "");
    editors::label(this, editors::indexed("Label2", 0), "Free Key", 1770, 3000, 855);
    txtFK = editors::textBox(this, QStringLiteral("txtFK"), 2685, 3000, 615, "");
    for (QLineEdit* box : {txtDK, txtFK}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFont(editors::bold(box));
        registers::setBackColor(box, editors::EntryFocus::buttonFace());
        box->setFocusPolicy(Qt::NoFocus);
    }
    btOK = editors::button(this, "btOK", "OK", 5160, 3000, 1215, 375);
    editors::tip(btOK, "Save the displayed settings");
    btCancel = editors::button(this, "btCancel", "Cancel", 6480, 3000, 1215, 375);
    editors::tip(btCancel, "Discard the changes and close this form");
    setDefaultButton(btOK);
    setCancelButton(btCancel);

    focus = std::make_unique<editors::EntryFocus>(this, bUserCancel);
    for (int i = 0; i < editors::keys::kDirectKeyLevels; ++i) {
        const int index = i;
        focus->add(medLevel[i],
                   editors::FocusEntry{
                       editors::Paint::Shared, editors::Paint::Shared, {}, [this, index](bool& Cancel) {
                           medLevel_Validate(index, Cancel);
                       }});
    }
    // Cancel does not trigger the level check, so a wrong entry need not be corrected before
    // leaving.
    focus->setCausesValidation(btCancel, false);
    focus->install();
    focus->onClick(btOK, [this] { btOk_Click(); });
    focus->onClick(btCancel, [this] { btCancel_Click(); });
}

frDkeyEdit::~frDkeyEdit() = default;

LevelKind frDkeyEdit::kindOf(int Index) const {
    // The list position is the kind itself, so the order in which SetupTypeListboxes adds the
    // items must match the values of LevelKind.
    return LevelKind(cboKeyType[Index]->currentIndex());
}

void frDkeyEdit::setBoxEnabled(int Index, bool on) {
    medLevel[Index]->setEnabled(on);
    registers::setBackColor(medLevel[Index], on ? registers::duzuzWhite : editors::EntryFocus::buttonFace());
}

void frDkeyEdit::select(int Index, LevelKind kind) {
    cboKeyType[Index]->setCurrentIndex(int(kind)); // runs the kind change
}

void frDkeyEdit::Form_Load() {
    FS_SUB("Form_Load");
    platform::placeWindow(this, platform::Placement::CentreOnOwner);
    // frDKeys refuses to open the dialog without a code width, so the fallback of 2 does not arise
    // from there. The width must be set before the first select, whose kind change pads PLU codes
    // to it.
    w = editor.codeWidth.value_or(2);
    txtDK->setText(lastThree(editor.CurrentDirectKey));
    txtFK->setText(lastThree(editor.CurrentFreeKey));
    // While this is set, a kind change on level 1 does not rebuild the lists; they are built once
    // below, when level 1's kind is known.
    bLoading = true;
    bUserCancel = false;
    const editors::keys::DirectKeyEntry& e = editors::keys::directKeyList[editor.CurrentGridRow];
    const int n = database::NumberOfKeyboardLevels(edited.regtype);
    for (int L = 1; L <= editors::keys::kDirectKeyLevels; ++L) {
        const int i = L - 1;
        if (L > n) {
            Label1[i]->hide();
            cboKeyType[i]->hide();
            medLevel[i]->hide();
            continue;
        }
        const QString& c = e.codeLevel[L];
        const LevelKind kind = editors::keys::kindOfCode(c);
        if (L == 1) {
            OrigLevelOneSetting = int16_t(kind == LevelKind::Inhibit ? 0 : kind == LevelKind::Dept ? 2 : 1);
            // Level 1 comes first in the loop because the lists are empty until this call, and no
            // level could be given a kind before it.
            SetupTypeListboxes(kind != LevelKind::Dept);
        }
        if (kind == LevelKind::Inhibit) {
            select(i, LevelKind::Inhibit);
            medLevel[i]->clear();
            setBoxEnabled(i, false);
        } else if (kind == LevelKind::Dept && L == 1) {
            medLevel[i]->setText(c.right(2));
            select(i, LevelKind::Dept);
        } else if (kind == LevelKind::Plu && OrigLevelOneSetting == 1) {
            // The text goes in before the kind is selected, because the kind change reads the box
            // and fits its text to the width.
            medLevel[i]->setText(c);
            select(i, LevelKind::Plu);
        } else {
            // Not a code this level can hold beside level 1's kind: left without a kind, not written.
            const QSignalBlocker quiet(cboKeyType[i]);
            cboKeyType[i]->setCurrentIndex(-1);
            medLevel[i]->clear();
            setBoxEnabled(i, true);
        }
    }
    setWindowTitle(QStringLiteral("Editing Direct Keys for ECR ") + edited.regno);
    bLoading = false;
    startup::setScreenPointer(startup::ScreenPointer::Default);
}

// Refills each list and puts its former position back, cut to the last item left. With plu false,
// level 2 on PLU (position 1) finds only Inhibit, so it falls to position 0 and its box is emptied
// and disabled. Level 1 keeps all three kinds either way.
void frDkeyEdit::SetupTypeListboxes(bool plu) {
    FS_SUB_ARGS("SetupTypeListboxes", plu ? QStringLiteral("(plu=True)") : QStringLiteral("(plu=False)"));
    for (int i = 0; i < editors::keys::kDirectKeyLevels; ++i) {
        QComboBox* list = cboKeyType[i];
        const int p = list->currentIndex();
        {
            // Without the blocker, the first item added would be selected at once and run the
            // Inhibit change, wiping the box's text.
            const QSignalBlocker quiet(list);
            list->clear();
            list->addItem(QStringLiteral("Inhibit"));
            if (plu || i == 0) list->addItem(QStringLiteral("PLU"));
            if (i == 0) list->addItem(QStringLiteral("Dept"));
            // Back at -1, restoring even position 0 counts as a change, and a level that had no
            // kind stays without one.
            list->setCurrentIndex(-1);
        }
        const bool was = bLoading;
        // Restoring level 1 runs its kind change, which would call this method again without end
        // if bLoading were not set. The former value is put back because Form_Load also calls this
        // while loading.
        bLoading = true;
        if (p >= 0) {
            list->setCurrentIndex(std::min(p, list->count() - 1));
            if (list->currentIndex() >= 0) cboKeyType_Click(i); // a selection runs its kind change
        }
        bLoading = was;
    }
}

void frDkeyEdit::cboKeyType_Click(int Index) {
    FS_SUB_ARGS("cboKeyType_Click", QStringLiteral("(Index=%1)").arg(Index));
    QLineEdit* box = medLevel[Index];
    switch (kindOf(Index)) {
    case LevelKind::Inhibit:
        if (Index == 0 && !bLoading) SetupTypeListboxes(false);
        if (!box->isHidden()) box->clear();
        setBoxEnabled(Index, false);
        break;
    case LevelKind::Plu:
        // Fits the text to w digits from the right: with w = 6, "12" becomes "000012", "12345678"
        // becomes "345678" and an empty box becomes "000000".
        box->setText(box->text().rightJustified(w, QLatin1Char('0')).right(w));
        if (!box->isEnabled()) setBoxEnabled(Index, true);
        if (Index == 0 && !bLoading) SetupTypeListboxes(true);
        break;
    case LevelKind::Dept:
        // Keeps the last two digits, so "000012" becomes "12"; a shorter text is not padded.
        box->setText(box->text().right(2));
        if (!box->isEnabled()) setBoxEnabled(Index, true);
        if (Index == 0 && !bLoading) SetupTypeListboxes(false);
        break;
    default:
        break;
    }
}

// Runs for a box through the focus handling and again from btOk_Click. A refused entry stays in
// the box with Cancel set; an accepted one is replaced by the form the check returns.
void frDkeyEdit::medLevel_Validate(int Index, bool& Cancel) {
    FS_SUB_ARGS("medLevel_Validate", QStringLiteral("(Index=%1)").arg(Index));
    const editors::keys::LevelCheck check =
        editors::keys::checkLevelEntry(medLevel[Index]->text(), kindOf(Index), w);
    if (!check.ok) {
        platform::prompter().msgBox(check.message, platform::vbOKOnly + platform::vbExclamation,
                                    base::programTitle);
        Cancel = true;
        return;
    }
    medLevel[Index]->setText(check.shown);
}

void frDkeyEdit::btOk_Click() {
    FS_SUB("btOk_Click");
    const int n = database::NumberOfKeyboardLevels(edited.regtype);
    // The box that has the focus passes its check first, also when Enter pressed OK.
    for (int i = 0; i < n; ++i) {
        if (!medLevel[i]->hasFocus()) continue;
        bool Cancel = false;
        medLevel_Validate(i, Cancel);
        if (Cancel) return;
    }
    // This refers to the entry in the shared list itself, so the list must not be replaced before
    // the codes are copied back below.
    editors::keys::DirectKeyEntry& e = editors::keys::directKeyList[editor.CurrentGridRow];
    // Indexed by level from 1, with slot 0 unused; an empty slot means that the level is left as
    // stored.
    std::array<std::optional<QString>, editors::keys::kDirectKeyLevels + 1> codes;
    for (int L = 1; L <= editors::keys::kDirectKeyLevels; ++L) {
        // Levels the register does not have are written as inhibited: with n = 2, that is level 3
        // and up.
        const LevelKind kind = L <= n ? kindOf(L - 1) : LevelKind::Inhibit;
        if (kind == LevelKind::None) continue; // a level without a kind keeps its stored code
        codes[L] = editors::keys::levelCode(kind, L <= n ? medLevel[L - 1]->text() : QString(), w);
    }
    bool exists = false;
    // A key the disk refuses keeps the dialog open with the entries, for another OK or Cancel.
    if (!registers::savedOrTold(QStringLiteral("Direct key ") + QString::number(e.keyNumber), [&] {
            exists = editors::keys::writeDirectKeyLevels(edited.formatted(), e.keyNumber, codes);
        }))
        return;
    if (!exists) {
        editors::reportGone(QStringLiteral("The direct key ") + QString::number(e.keyNumber),
                            QStringLiteral("Direct Key Editor"));
        // The key was not there to write to, so the list keeps its old codes and the opener
        // redraws nothing.
        editor.editOK = false;
    } else {
        // The list changes only after the write succeeded, so the grid cannot show codes that were
        // not stored. The opener then copies this entry's levels to the other rows with the same
        // key number.
        for (int L = 1; L <= editors::keys::kDirectKeyLevels; ++L)
            if (codes[L]) e.codeLevel[L] = *codes[L];
        editor.editOK = true;
    }
    // Must be set before Unload, or Form_QueryUnload refuses to close the dialog.
    closing = true;
    Unload();
}

void frDkeyEdit::btCancel_Click() {
    FS_SUB("btCancel_Click");
    editor.editOK = false;
    bUserCancel = true;
    registers::lastRegisterNumberUsed = edited.formatted();
    closing = true;
    Unload();
}

void frDkeyEdit::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    FS_SUB("Form_QueryUnload");
    // The dialog ends through OK or Cancel only.
    if (UnloadMode != vbFormCode || !closing) Cancel = true;
}
