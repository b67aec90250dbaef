/*
 * Turns a refused save into a message box and a false result; a save that goes through gives true
 * and shows nothing.
 */
#include "registers/RefusedWrite.h"

#include "base/ProgramNames.h"
#include "platform/Prompter.h"

namespace registers {

void tellNotSaved(const QString& what, const platform::dao::DaoError& refusal) {
    platform::prompter().msgBox(what + QStringLiteral(" was not saved: ") + refusal.description(),
                                platform::vbOKOnly + platform::vbExclamation, base::programTitle);
}

bool savedOrTold(const QString& what, const std::function<void()>& save) {
    // The box waits until refusalOf has returned, so the save is no longer running while the user
    // reads it.
    const std::optional<platform::dao::DaoError> refused = platform::dao::refusalOf(save);
    if (refused) tellNotSaved(what, *refused);
    return !refused;
}

} // namespace registers
