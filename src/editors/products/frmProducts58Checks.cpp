// The product editor's entry checks: each entry's check as the focus leaves it, and ValidateEntries.
#include "base/FailSafe.h"
#include "editors/common/FieldRules.h"
#include "editors/common/gui/EntryFocus.h"
#include "editors/common/gui/RecordCycle.h"
#include "editors/products/ProductCodes.h"
#include "editors/products/ProductStore.h"
#include "editors/products/frmProducts58.h"
#include "platform/Prompter.h"
#include "platform/grid/gui/FlexGrid.h"
#include "platform/gui/MaskedEdit.h"
#include "registers/QtFormHelpers.h"

#include <QComboBox>
#include <QPushButton>

using editors::refuseEntry;

namespace {

// Position of "Preset" in the entry type list that fillFixedLists fills: Inhibited is 0, Open 1,
// Preset 2. Reordering that list means changing this number too.
constexpr int kPreset = 2;

const QString& codeMessage() {
    static const QString text =
        QStringLiteral("The PLU/EAN Code cannot be left blank or contain non-numeric characters. ") +
        QStringLiteral("PLU Codes can be between 1 and 999999.  Codes ") +
        QStringLiteral("greater than this are EAN's.  NB.  On the KV-360 and KV-380 PLU numbers are ") +
        QStringLiteral("between 1 and 99999, numbers of 6 digits and above are EANs!!!");
    return text;
}

const QString& rangeMessage() {
    static const QString text =
        QStringLiteral("Please enter a valid PLU Code or EAN.  These must be numeric and ") +
        QStringLiteral("up to 14 characters.  PLU Codes can be between 1 and 999999.  Codes ") +
        QStringLiteral("greater than this are EAN's.");
    return text;
}

// The value of a code of digits only, as far as the range test needs it.
bool inCodeRange(const QString& digits) {
    // The test compares text and its length and never converts to a number, so a very long run of
    // digits cannot overflow. The code box itself accepts up to 64 characters, so the upper limit
    // is kept here. An entry whose significant part is "0" is refused.
    const QString significant = editors::products::significant(digits);
    return significant != QLatin1String("0") && significant.size() <= editors::products::kCodeDigits;
}

void selectWhole(QLineEdit* box) {
    box->setSelection(0, int(box->text().size()));
}

} // namespace

// Checks the entered code in the order digits, range, duplicate, and reports through both Cancel
// and f.bValidationFailed. The text is stored in strEnteredCode before the test for an open
// record, so the field follows the box even when nothing is being added or edited.
void frmProducts58::mebCode_Validate(bool& Cancel) {
    FS_SUB("mebCode_Validate");
    strEnteredCode = mebCode->text().trimmed();
    if (!cycle->isOpen()) return;
    f.bValidationFailed = false;
    // With bUserCancel set, the tests are skipped and the entry passes. The flag is cleared at the
    // end, so it covers a single run of this check.
    if (!f.bUserCancel) {
        // Used for entries that can't be a code at all: the box is emptied so that the user starts
        // afresh. A duplicate is handled differently below, with its text left in place.
        const auto refuse = [&](const QString& message) {
            refuseEntry(message);
            mebCode->setText(QString());
            mebCode->setCursorPosition(0);
            Cancel = true;
            f.bValidationFailed = true;
        };
        // A code is digits only: "4.2" or "1e3" would read as numbers and be stored as codes.
        if (!editors::digitsOnly(strEnteredCode)) {
            refuse(codeMessage());
        } else if (!inCodeRange(strEnteredCode)) {
            refuse(rangeMessage());
        } else {
            // Code14 too: "042" beside a stored 42 would pass on Code alone and fail the save.
            if (editors::products::codeExists(strEnteredCode)) {
                const bool ean = editors::products::isEanCode(strEnteredCode);
                refuseEntry((ean ? QStringLiteral("EAN ") : QStringLiteral("PLU Code ")) + strEnteredCode +
                            QStringLiteral(" already exists."));
                // The duplicate stays in the box and is selected, so the user can type over it or
                // correct a digit.
                mebCode->setSelection(0, int(strEnteredCode.size()));
                Cancel = true;
                f.bValidationFailed = true;
            }
            // An EAN is always preset; a PLU changes nothing else, so a combo an EAN disabled stays so.
            bEanCode = editors::products::isEanCode(strEnteredCode);
            if (bEanCode) {
                cboPluEntryType->setCurrentIndex(kPreset);
                cboPluEntryType->setEnabled(false);
                if (btEditEAN->isVisible()) btEditEAN->setEnabled(false);
            }
        }
    }
    f.bUserCancel = false;
}

// Index goes to the trace only: whichever of the seven boxes was left, the text tested is that of
// description 1. Blank boxes 2 to 7 need no question, as ValidateEntries fills them from the
// first.
void frmProducts58::txtDesc_Validate(int Index, bool& Cancel) {
    FS_SUB_ARGS("txtDesc_Validate", QStringLiteral("(Index=%1)").arg(Index));
    f.bValidationFailed = false;
    if (f.bUserCancel) return;
    if (!txtDesc[1]->text().isEmpty()) return;
    // The flag is up while the question is open, so a description check set off in the meantime
    // returns at once and does not ask a second time. It must come down again before the answer is
    // handled, or later checks would be skipped.
    f.bUserCancel = true;
    const int answer = platform::prompter().msgBox(
        QStringLiteral("You have left the Description blank.  Please confirm that this is correct."),
        platform::vbYesNo + platform::vbQuestion, QStringLiteral("Confirm Field Contents"));
    f.bUserCancel = false;
    if (answer == platform::vbNo) {
        selectWhole(txtDesc[1]);
        Cancel = true;
        f.bValidationFailed = true;
    } else {
        f.bValidationFailed = false;
    }
}

void frmProducts58::mebPromoGroup_Validate(bool& Cancel) {
    FS_SUB("mebPromoGroup_Validate");
    editors::checkPromoGroup(mebPromoGroup, Cancel, f);
}

void frmProducts58::mebPointsX_Validate(bool& Cancel) {
    FS_SUB("mebPointsX_Validate");
    f.bValidationFailed = false;
    editors::checkPointsMultiplier(mebPointsX, Cancel, f);
}

// Zeros are added on the right: an empty entry becomes "00" and "5" becomes "50", not "05".
// Entries of two or more characters are left alone, and nothing is refused.
void frmProducts58::mebPintQty_Validate() {
    FS_SUB("mebPintQty_Validate");
    const QString entry = mebPintQty->text();
    if (entry.size() < 2) mebPintQty->setText(entry.leftJustified(2, QLatin1Char('0')));
}

// Runs all the checks before a save and leaves the verdict in f.bValidationFailed, as it returns
// nothing. The steps with rules of their own come first, then the plain number boxes, and the pint
// quantity is padded last.
void frmProducts58::ValidateEntries(bool edit) {
    FS_SUB_ARGS("ValidateEntries", QStringLiteral("(edit=%1)").arg(edit ? "True" : "False"));
    bool ignored = false; // the handlers' own Cancel is not looked at here
    const auto passed = [this] { return !f.bValidationFailed; };
    QList<editors::CheckStep> steps{{[this] {
                                         if (cboDeptNo->currentIndex() >= 0) return true;
                                         refuseEntry(
                                             QStringLiteral("Please select a valid Department Number."));
                                         f.bValidationFailed = true;
                                         return false;
                                     },
                                     cboDeptNo}};
    // An edited product's code is already stored, so the duplicate test would refuse it; only an
    // added product has its code checked.
    if (!edit)
        steps << editors::CheckStep{[&] {
                                        mebCode_Validate(ignored);
                                        return passed();
                                    },
                                    mebCode};
    steps << editors::CheckStep{[&] {
                                    txtDesc_Validate(1, ignored);
                                    return passed();
                                },
                                txtDesc[1]};
    steps << editors::CheckStep{[&] {
                                    // The copying has to follow the description step, which
                                    // settles description 1 first. With "Cola" in box 1 and
                                    // "Large" in box 3, boxes 2 and 4 to 7 become "Cola" and box 3
                                    // keeps its text; the seven display texts are then filled the
                                    // same way.
                                    for (int n = 2; n <= 7; ++n)
                                        if (txtDesc[n]->text().isEmpty())
                                            registers::fillBox(txtDesc[n], txtDesc[1]->text());
                                    for (int n = 1; n <= 7; ++n)
                                        if (txtDisplayDesc[n]->text().isEmpty())
                                            registers::fillBox(txtDisplayDesc[n], txtDesc[1]->text());
                                    mebPromoGroup_Validate(ignored);
                                    return passed();
                                },
                                mebPromoGroup};
    steps << editors::CheckStep{[&] {
                                    mebPointsX_Validate(ignored);
                                    return passed();
                                },
                                mebPointsX};
    if (!editors::runChecks(steps)) return;
    vsFgProd->setRedraw(false); // the save's end draws it again
    // The order of this list decides which wrong box is reported first. It holds the same boxes as
    // those given to numberBox in buildFocusTables, so a new number box belongs in both places.
    QList<platform::MaskedEdit*> rest;
    for (int n = 1; n <= 7; ++n)
        rest << mebPrice[n];
    for (int n = 1; n <= 7; ++n)
        rest << mebPoints[n];
    rest << mebBaseQty << mebPricingQty << mebPluStock << mebMinimumStock;
    for (int n = 1; n <= 7; ++n)
        rest << mebRecipeTable[n];
    rest << mebCondimentTableNumber << mebLinkCombo << mebPromotionTable;
    for (int n = 1; n <= 7; ++n)
        rest << mebPintPrice[n];
    rest << mebPluGroup;
    // A box that holds letters where a number belongs stops the save; its stored value is back in it.
    for (platform::MaskedEdit* box : rest) {
        if (!editors::refuseUnlessNumber(box, ignored, f)) {
            editors::focusIfShown(box);
            // A refusal means no save follows to turn drawing back on, so it is done here before
            // leaving.
            vsFgProd->setRedraw(true);
            return;
        }
    }
    mebPintQty_Validate();
}
