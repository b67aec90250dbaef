#include "linkutil/FileDefinitions.h"

#include "base/FailSafe.h"
#include "runstate/ModelGroups.h"

namespace linkutil {

void setClerkFileDefinitions(int16_t reg_Type, int16_t& clerkFn, int16_t& cashierFn) {
    FS_SUB_ARGS("setClerkFileDefinitions", QString::number(reg_Type));
    // A type code the table does not list keeps its clerks in file 51h and its cashiers in 41h.
    const comms::ModelTraits* m = comms::modelTraitsOf(reg_Type);
    const comms::ClerkFiles files = m ? m->clerkFiles : comms::ClerkFiles{0x51, 0x41};
    clerkFn = files.clerk;
    cashierFn = files.cashier;
}

} // namespace linkutil
