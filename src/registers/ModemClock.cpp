/*
 * Measures how long a connection lasts by subtracting a stored start from a millisecond clock, and
 * renders the difference as text. StartTiming has to run first, because connectionTimeText counts
 * from the start it stores.
 */
#include "registers/ModemClock.h"

#include "base/FailSafe.h"
#include "registers/ModemWindow.h"

#include <QElapsedTimer>

namespace registers {
namespace {
std::function<qint64()>& clock() {
    static std::function<qint64()> c;
    return c;
}
} // namespace

void setModemClock(std::function<qint64()> nowMs) {
    clock() = std::move(nowMs);
}

qint64 modemClockNow() {
    if (clock()) return clock()();
    // Started by the first reading, so a single value means nothing by itself; only the difference
    // between two readings does.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid()) monotonic.start();
    return monotonic.elapsed();
}

void StartTiming() {
    FS_SUB("StartTiming");
    modemConnectTime = modemClockNow();
    modemWindow().setTimer1Enabled(true);
}

void StopTiming() {
    FS_SUB("StopTiming");
    modemWindow().setTimer1Enabled(false);
    modemWindow().setModemStatusText(QStringLiteral("Hanging Up"));
}

QString durationText(qint64 elapsedMs) {
    // Shown as a time of day: a connection of 24 hours or more starts again from 00:00:00.
    constexpr qint64 secondsPerDay = 24 * 3600;
    // 90,061,000 ms is 90,061 s, which wraps to 3,661 s and shows "01:01:01"; a negative
    // difference shows "00:00:00".
    const qint64 seconds = std::max<qint64>(0, elapsedMs / 1000) % secondsPerDay;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString connectionTimeText() {
    return durationText(modemClockNow() - modemConnectTime);
}

} // namespace registers
