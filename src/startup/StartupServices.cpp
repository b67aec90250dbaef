/*
 * Holds the two process-wide hook sets, each created on first use.
 */
#include "startup/StartupServices.h"

namespace startup {

DatabaseStartup& databaseStartup() {
    static DatabaseStartup d;
    return d;
}

OtherStartupHooks& startupHooks() {
    static OtherStartupHooks h;
    return h;
}

} // namespace startup
