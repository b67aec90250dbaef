#pragma once

#include <QString>

#include <cstdint>

// Lines of the comms log, and the totals of the sales collected in one step.
namespace linkutil {

void WriteToTavikLinkCommsLog(const QString& str_to_write);
void logTrace(const QString& trace);

// While one lives, trace lines keep their first six characters ("Send: ", "Recv: ") and a note in
// place of their text: the frames of the transfer under way carry a password.
class WithheldTrace {
public:
    WithheldTrace();
    ~WithheldTrace();
    WithheldTrace(const WithheldTrace&) = delete;
    WithheldTrace& operator=(const WithheldTrace&) = delete;
};
inline const QString withheldTraceText = QStringLiteral("(not logged: the data holds a password)");

// Currency: a signed 64-bit amount in ten-thousandths.
struct totalSales_t {
    int64_t total = 0;
    int64_t second = 0;
    int64_t third = 0;
};
inline totalSales_t totalSales;

void initTotalSales();
void BraskLogTotalSales(const QString& desc);

} // namespace linkutil
