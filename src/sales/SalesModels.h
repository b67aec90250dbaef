#pragma once

#include "runstate/ModelGroups.h"

// Model pairs that the sales read and the clearing treat alike.
namespace sales {

// The KV-360 and KV-380: "/20-" jobs only, customer sales in file 5Fh, one attempt per report job
// followed by on-line status polls.
inline bool isKv360Or380(int regtype) {
    return comms::modelHas(regtype, comms::Ability::kv380Series);
}

// The MC-B120 and MC-B130: transaction sales in file 31h, job type 00 for their sales files.
inline bool isMcB120Or130(int regtype) {
    return comms::modelHas(regtype, comms::Ability::mc130Series);
}

} // namespace sales
