/*
 * Hands functions of higher layers to lower ones, which then need not include them.
 */
#include "startup/StartupWiring.h"

#include "database/CommsLog.h"
#include "database/RegisterOps.h"
#include "database/Version.h"
#include "errortrap/FailSafeHooks.h"
#include "linkutil/TlMiscZot.h"
#include "runstate/CommsLogRegister.h"

namespace startup {

void installStartupServices() {
    // Reads the variable at every call, so a version that changes later is reported correctly.
    errortrap::setDatabaseVersionReader([] { return long(database::dbVersionNumber); });
    database::setRegisterDeletion(linkutil::ZotRegisterFromDatabase);
    database::setCurrentRegisterSource(runstate::commsLogRegister);
}

} // namespace startup
