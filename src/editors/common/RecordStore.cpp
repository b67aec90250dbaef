/*
 * Finishes a record editor's save by writing the pending row or cancelling it, and tells the user
 * when a record has disappeared.
 */
#include "editors/common/RecordStore.h"

#include "platform/Prompter.h"
#include "registers/RefusedWrite.h"

namespace editors {

SaveOutcome storeUnlessKeyTaken(platform::dao::Recordset& rs, bool keyTaken,
                                const std::function<void()>& refused, const QString& record) {
    // All refusals end here: the user is told first, then the pending row is dropped and the
    // recordset closed.
    const auto refuse = [&](const std::function<void()>& tell) {
        tell();
        rs.CancelUpdate();
        rs.Close();
        return SaveOutcome::Refused;
    };
    if (keyTaken) return refuse(refused);
    try {
        rs.Update();
    } catch (const platform::dao::DaoError& e) {
        // Another program can store the same key between the form's check and Update, so a
        // duplicate key is treated like keyTaken. Errors that are neither this nor a disk refusal
        // go on to the caller.
        if (e.number() == platform::dao::errc::DuplicateKey) return refuse(refused);
        if (!platform::dao::isDiskRefusal(e)) throw;
        return refuse([&] { registers::tellNotSaved(record, e); });
    }
    rs.Close();
    return SaveOutcome::Saved;
}

void reportGone(const QString& record, const QString& title) {
    platform::prompter().msgBox(record +
                                    QStringLiteral(" is no longer in the database; the list is read again."),
                                platform::vbOKOnly + platform::vbExclamation, title);
}

} // namespace editors
