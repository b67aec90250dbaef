#include "linkutil/TlMiscLog.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "database/CommsLog.h"
#include "errortrap/Redact.h"

namespace linkutil {

void WriteToTavikLinkCommsLog(const QString& str_to_write) {
    FS_SUB("WriteToTavikLinkCommsLog");
    if (!database::commsLogOpen) return;
    database::AppendCommsLogLine(str_to_write);
}

void logTrace(const QString& trace) {
    FS_SUB("logTrace");
    if (!startup::optionIsOn(optionDebuggingMode)) return;
    // Callers test that the log is open; a closed log still takes nothing rather than failing.
    // A trace shows packets as they go, passwords inside them included: known secrets are masked.
    if (database::commsLogOpen) database::AppendCommsLogLine(fs::redactSecrets(trace));
}

void initTotalSales() {
    FS_SUB("initTotalSales");
    totalSales = {};
}

void BraskLogTotalSales(const QString& desc) {
    FS_SUB_ARGS("BraskLogTotalSales", desc);
}

} // namespace linkutil
