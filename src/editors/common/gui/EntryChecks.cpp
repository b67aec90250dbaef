#include "editors/common/gui/EntryChecks.h"

#include "editors/common/FieldRules.h"
#include "platform/Prompter.h"

#include <QLineEdit>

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

void zeroUnlessNumber(QLineEdit* box) {
    if (!readsAsNumber(box->text())) box->setText(QStringLiteral("0"));
}

namespace {
double valueOf(const QLineEdit* box) {
    return box->text().trimmed().toDouble();
}
} // namespace

void checkPromoGroup(QLineEdit* box, bool& Cancel, EditorFlags& flags) {
    zeroUnlessNumber(box);
    if (valueOf(box) > 2)
        refuseBox(box, QStringLiteral("Promotion Groups are either 0, 1 or 2.  Please enter a valid number."),
                  Cancel, flags);
}

void checkPointsMultiplier(QLineEdit* box, bool& Cancel, EditorFlags& flags) {
    zeroUnlessNumber(box);
    // The box holds hundredths: 999 is the 9.99 of the message. A stored value above it is reported here,
    // never cut by a save.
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

bool runChecks(const QList<CheckStep>& steps) {
    for (const CheckStep& step : steps) {
        if (step.passes()) continue;
        focusIfShown(step.focusOnRefusal);
        return false;
    }
    return true;
}

} // namespace editors
