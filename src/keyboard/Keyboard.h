#pragma once

#include "runstate/comms_t.h"

// The touch-screen keyboard of a KV-5800 register: its five tables (free keys, key attributes,
// screen names, direct keys, key sizes) read from and sent to the register. Progress goes through
// the run's progress model; True on success, otherwise the reason in runstate::lastLinkError.
namespace keyboard {

// Reads the register's file directory again and replaces its keyboard tables on ct.db.
[[nodiscard]] bool GetFreeKeyTable5800(runstate::comms_t& ct, bool Progress);

// Sends the register's keyboard tables from ct.db: four byte tables and the direct-key blocks.
[[nodiscard]] bool SendKeyData(runstate::comms_t& ct, bool Progress);

} // namespace keyboard
