#include "editors/common/gui/EntryChecks.h"

#include "platform/Prompter.h"

#include <QWidget>

namespace editors {

void refuseEntry(const QString& message) {
    platform::prompter().msgBox(message, platform::vbOKOnly + platform::vbExclamation,
                                QStringLiteral("Entry Error"));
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
