#include "linkutil/TlMiscLog.h"

#include "base/FailSafe.h"
#include "linkutil/LinkNeighbours.h"

namespace linkutil {

void WriteToTavikLinkCommsLog(const QString& str_to_write) {
    FS_SUB("WriteToTavikLinkCommsLog");
    if (!nb::commsLogOpen()) return;
    nb::appendCommsLogLine(str_to_write);
}

void logTrace(const QString& trace) {
    FS_SUB("logTrace");
    if (!nb::optionIsOn(optionDebuggingMode)) return;
    // Callers test that the log is open; a closed log still takes nothing rather than failing.
    if (nb::commsLogOpen()) nb::appendCommsLogLine(trace);
}

void initTotalSales() {
    FS_SUB("initTotalSales");
    totalSales = {};
}

void BraskLogTotalSales(const QString& desc) {
    FS_SUB_ARGS("BraskLogTotalSales", desc);
}

} // namespace linkutil
