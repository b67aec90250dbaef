#include "startup/CommsLogPort.h"

#include "database/CommsLog.h"

namespace startup {

const CommsLogPort& commsLog() {
    static const CommsLogPort port{[] { return database::commsLogOpen; }, database::OpenTheLogFile,
                                   database::CloseTheLogFile, database::AppendCommsLogLine};
    return port;
}

} // namespace startup
