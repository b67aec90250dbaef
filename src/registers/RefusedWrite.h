#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <functional>

// A change the disk refuses (full, failing, or a medium that may only be read) fails the command that
// made it, never the program: the user is told what was not saved and why, the change is not kept, and
// the session goes on. Every other database error still leaves as a run-time error.
namespace registers {

// The box that tells it: "<what> was not saved: <the engine's words>".
void tellNotSaved(const QString& what, const platform::dao::DaoError& refusal);

// Runs `save`, which writes in a transaction of its own or in a single statement; false, once the user
// is told, when the disk refused it, so that nothing of it was kept.
[[nodiscard]] bool savedOrTold(const QString& what, const std::function<void()>& save);

} // namespace registers
