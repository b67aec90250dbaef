/*
 * Lays out the header dialog and carries its answer back. A derived dialog adds its number boxes
 * and their tests, and finishLayout puts the description and buttons beneath them and installs the
 * focus handling. Ok goes through okTests and writeResults, while Cancel and the close box go
 * through writeCancelled. Both buttons end in accept(), so the caller must look at the values
 * written and not at the dialog's result.
 */
#include "editors/condiments/gui/HeaderDialog.h"

#include "base/FailSafe.h"
#include "editors/common/gui/EntryChecks.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/FormControls.h"
#include "platform/Prompter.h"
#include "platform/gui/MaskedEdit.h"

#include <QLineEdit>
#include <QPushButton>

using platform::placeTwips;

namespace editors::condiments {

namespace {
constexpr int kLeft = 240;
constexpr int kBoxWidth = 3615;
constexpr int kRowHeight = 660;
constexpr int kDescriptionLength = 255; // the description column's width
} // namespace

HeaderDialog::HeaderDialog(QWidget* parent) : platform::FormDialog(parent) {}

platform::MaskedEdit* HeaderDialog::numberBox(const char* name, const char* caption, const char* tip,
                                              int top) {
    const QString boxName = QString::fromLatin1(name);
    editors::label(this, boxName + QStringLiteral("Label"), caption, kLeft, top, kBoxWidth);
    auto* box = new platform::MaskedEdit(this);
    box->setObjectName(boxName);
    box->setMaxLength(64);
    box->setFormat(QStringLiteral("0"));
    editors::tip(box, tip);
    placeTwips(box, kLeft, top + 255, 1215, 315);
    return box;
}

// Positions are in twips and follow from `top`. With top 900 the description box sits at 1155, the
// buttons at 900 + 660 + 120 = 1680, and the window is 1680 + 375 + 240 = 2295 high. Cancel starts
// at 240 + 3615 - 1215 = 2640, which lines its right edge up with the box.
void HeaderDialog::finishLayout(const char* descriptionTip, int top) {
    editors::label(this, QStringLiteral("txtDescriptionLabel"), "Description", kLeft, top, kBoxWidth);
    txtDescription =
        editors::textBox(this, QStringLiteral("txtDescription"), kLeft, top + 255, kBoxWidth, "");
    txtDescription->setMaxLength(kDescriptionLength);
    editors::tip(txtDescription, descriptionTip);
    const int buttons = top + kRowHeight + 120;
    btOk = editors::button(this, "btOk", "O&k", kLeft, buttons, 1215, 375);
    editors::tip(btOk, "Accept the changes");
    btCancel = editors::button(this, "btCancel", "Ca&ncel", kLeft + kBoxWidth - 1215, buttons, 1215, 375);
    editors::tip(btCancel, "Cancel the changes");
    setFixedSize(platform::twips(kLeft * 2 + kBoxWidth), platform::twips(buttons + 375 + 240));

    // addTest may have created the focus handling already; a second object would lose the tests
    // registered with the first.
    if (!focus) focus = new editors::EntryFocus(this, userCancel);
    focus->add(txtDescription, {editors::Paint::Shared, editors::Paint::Shared, {}, {}});
    // Moving to Ok or Cancel runs no box test, so okTests has to check the entries itself.
    focus->setCausesValidation(btOk, false);
    focus->setCausesValidation(btCancel, false);
    focus->install();
    connect(btOk, &QPushButton::clicked, this, [this] { btOk_Click(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancel_Click(); });
    setDefaultButton(btOk);
    setCancelButton(btCancel);
}

void HeaderDialog::addTest(QLineEdit* box, std::function<void(bool& Cancel)> test) {
    if (!focus) focus = new editors::EntryFocus(this, userCancel);
    focus->add(box, {editors::Paint::Shared, editors::Paint::Shared, {}, std::move(test)});
}

// The message comes before the focus, since a message box takes the focus while it is open. The
// text is selected so that typing replaces it. An empty message refuses without a box.
void HeaderDialog::refuse(QLineEdit* box, const QString& message, bool& Cancel, bool focusBox, bool beep) {
    if (!message.isEmpty()) editors::refuseEntry(message);
    if (focusBox) editors::focusIfShown(box);
    box->setSelection(0, int(box->text().size()));
    Cancel = true;
    failedTest = true;
    if (beep) platform::prompter().beep();
}

void HeaderDialog::btOk_Click() {
    FS_SUB("btOk_Click");
    if (!okTests()) return;
    writeResults();
    // Raised before accept(), so that Form_QueryUnload does not overwrite the results just written
    // with the cancelled state.
    closing = true;
    accept();
}

void HeaderDialog::btCancel_Click() {
    FS_SUB("btCancel_Click");
    writeCancelled();
    closing = true;
    accept();
}

// The close box counts as Cancel, so the editor never acts on values of an earlier use.
void HeaderDialog::Form_QueryUnload(bool& Cancel, int UnloadMode) {
    Q_UNUSED(Cancel);
    Q_UNUSED(UnloadMode);
    if (!closing) writeCancelled();
}

} // namespace editors::condiments
