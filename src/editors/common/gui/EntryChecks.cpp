/*
 * Checks what is typed into the editors' boxes and reports refusals. A load marks each box with
 * its stored text, and the field checks let that text pass unchanged, so old values outside
 * today's rules do not block a save. Refusals go through refuseBox, which only raises Cancel and
 * bValidationFailed; lowering them is left to the caller.
 */
#include "editors/common/gui/EntryChecks.h"

#include "editors/common/FieldRules.h"
#include "platform/Prompter.h"

#include <QLineEdit>
#include <QVariant>

namespace editors {

void refuseEntry(const QString& message) {
    platform::prompter().msgBox(message, platform::vbOKOnly + platform::vbExclamation,
                                QStringLiteral("Entry Error"));
}

void refuseBox(QLineEdit* box, const QString& message, bool& Cancel, EditorFlags& flags) {
    refuseEntry(message);
    box->setSelection(0, int(box->text().size()));
    Cancel = true;
    flags.bValidationFailed = true;
}

namespace {

constexpr const char* storedTextProperty = "storedText";

double valueOf(const QLineEdit* box) {
    return box->text().trimmed().toDouble();
}

} // namespace

void markStoredText(QLineEdit* box) {
    box->setProperty(storedTextProperty, box->text());
}

// A box that was never marked has no such property and so never counts as showing its stored text.
bool showsStoredText(const QLineEdit* box) {
    const QVariant stored = box->property(storedTextProperty);
    return stored.isValid() && stored.toString() == box->text();
}

bool refuseUnlessNumber(QLineEdit* box, bool& Cancel, EditorFlags& flags) {
    if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
    if (readsAsNumber(box->text()) || showsStoredText(box)) return true; // a stored text stays as stored
    const QVariant stored = box->property(storedTextProperty);
    // The text is put back before refuseBox runs, because that selects whatever the box then
    // holds. Typing "1x" over a stored "12" brings back "12"; over a stored "abc" it gives "0".
    box->setText(stored.isValid() && readsAsNumber(stored.toString()) ? stored.toString()
                                                                      : QStringLiteral("0"));
    refuseBox(box, QStringLiteral("Only a number can be entered here.  The entry keeps the value it had."),
              Cancel, flags);
    return false;
}

// A false result means the refusal has already been shown, so returning avoids a second message. A
// typed 3 is refused, while a stored 3 left alone is kept.
void checkPromoGroup(QLineEdit* box, bool& Cancel, EditorFlags& flags) {
    if (!refuseUnlessNumber(box, Cancel, flags) || showsStoredText(box)) return;
    if (valueOf(box) > 2)
        refuseBox(box, QStringLiteral("Promotion Groups are either 0, 1 or 2.  Please enter a valid number."),
                  Cancel, flags);
}

void checkPointsMultiplier(QLineEdit* box, bool& Cancel, EditorFlags& flags) {
    if (!refuseUnlessNumber(box, Cancel, flags) || showsStoredText(box)) return;
    // The box holds hundredths: 999 is the 9.99 of the message. A stored value above it that the box
    // still shows is kept by the save.
    if (valueOf(box) > 999)
        refuseBox(
            box,
            QStringLiteral(
                "The ZAD Points Multiplier can be between 0.00 and 9.99.\r\nPlease enter a valid number."),
            Cancel, flags);
}

void focusIfShown(QWidget* control) {
    if (control && control->isEnabled() && control->isVisible()) control->setFocus(Qt::OtherFocusReason);
}

// Steps after the first refusal are not run, so the user is not shown their messages. Each step
// needs a passes function, but focusOnRefusal may be null; an empty list passes.
bool runChecks(const QList<CheckStep>& steps) {
    for (const CheckStep& step : steps) {
        if (step.passes()) continue;
        focusIfShown(step.focusOnRefusal);
        return false;
    }
    return true;
}

} // namespace editors
