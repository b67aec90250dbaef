#include "startup/StartupWiring.h"

#include "link/LinkLog.h"
#include "link/LinkServices.h"
#include "startup/CommsLogPort.h"
#include "startup/Config.h"

namespace startup {

namespace {
constexpr int cfgSynchronousTcpipComms = 31;
}

void installStartupServices() {
    comms::linkLogSinks().nonCommsMessage = LogNonCommsMessage;
    comms::linkServices().synchronousTcpipComms = [] { return getConfig(cfgSynchronousTcpipComms).toBool(); };
}

} // namespace startup
