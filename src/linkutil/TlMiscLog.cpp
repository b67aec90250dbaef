#include "linkutil/TlMiscLog.h"

#include "base/Config.h"
#include "base/FailSafe.h"
#include "database/CommsLog.h"

namespace linkutil {

void WriteToTavikLinkCommsLog(const QString& str_to_write) {
    FS_SUB("WriteToTavikLinkCommsLog");
    if (!database::commsLogOpen) return;
    database::AppendCommsLogLine(str_to_write);
}

namespace {
int withheld = 0;
} // namespace

WithheldTrace::WithheldTrace() {
    ++withheld;
}

WithheldTrace::~WithheldTrace() {
    --withheld;
}

void logTrace(const QString& trace) {
    FS_SUB("logTrace");
    if (!startup::optionIsOn(startup::cfgDebuggingMode)) return;
    // Callers test that the log is open; a closed log still takes nothing rather than failing.
    if (database::commsLogOpen)
        database::AppendCommsLogLine(withheld > 0 ? trace.left(6) + withheldTraceText : trace);
}

void initTotalSales() {
    FS_SUB("initTotalSales");
    totalSales = {};
}

void BraskLogTotalSales(const QString& desc) {
    FS_SUB_ARGS("BraskLogTotalSales", desc);
}

} // namespace linkutil
