#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <functional>

// How a record editor's save ends: the row written, the key refused, or the row gone (deleted by
// another program since the list was read).
namespace editors {

enum class SaveOutcome { Saved, Refused, Gone }; // Refused: nothing was written

// Writes the recordset's pending row (after Edit or AddNew) unless its key is taken: `keyTaken` as the
// form's own check found it just before, or the database refusing a duplicate key (a row stored
// meanwhile by another program). A taken key runs `refused` (which tells the user), then cancels the
// pending row. A row the disk refuses is refused too, once the user is told that `record` ("The
// product 42") was not saved. The recordset is closed either way.
SaveOutcome storeUnlessKeyTaken(platform::dao::Recordset& rs, bool keyTaken,
                                const std::function<void()>& refused, const QString& record);

// Tells the user that `record` ("The product 42") is no longer in the database, in a box titled `title`.
void reportGone(const QString& record, const QString& title);

} // namespace editors
