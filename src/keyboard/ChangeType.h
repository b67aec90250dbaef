#pragma once

#include "platform/dao/Dao.h"

#include <QString>

#include <cstdint>
#include <optional>

// The change of a register to its model's smart-card type, in the working database only: the MC-B370,
// MC-B390, MC-B870 and MC-B890 have their rows rewritten, the KV-5800 its keyboard upgraded to the
// TavikSmart attribute set. Either way the register's directory and RAM image go and it is marked
// modified, so that the next Send run reads its directory again.
namespace keyboard {

// The smart-card type of a type code (370, 390, 870, 890, 5800: one above); none for any other.
std::optional<int16_t> smartCardType(int regtype);

struct TypeChange {
    bool changed = false;
    // The disk's refusal that kept the change out, when that was the cause.
    std::optional<platform::dao::DaoError> refusal;
};

// Changes register `regno` (as stored) of type `from` on the working database in one transaction of
// `ws`. Nothing changed when the keyboard upgrade failed or the disk refused the change; the keyboard
// upgrade's result row and comms-log block tell its outcome once the change is committed or refused.
[[nodiscard]] TypeChange changeToSmartCard(platform::dao::Workspace& ws, const QString& regno, int16_t from);

} // namespace keyboard
