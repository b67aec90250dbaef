/*
 * Blocks the caller in a local event loop while the program's events go on being served. Device
 * signals, a poll timer and a deadline timer all run the same check, which tests program end,
 * condition, flags and time limit in that order and quits the loop on the first that holds. A
 * requested program end is then raised in the caller after the loop has returned.
 */
#include "link/LinkWait.h"

#include "link/LinkTiming.h"
#include "platform/EndProgram.h"
#include "runstate/LinkFlags.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace comms {
namespace {

std::optional<WaitEnd> flagEnd(WaitOn on) {
    if (on.stopComms && runstate::bStopComms) return WaitEnd::Stopped;
    if (on.modemAbort && runstate::modemAbort) return WaitEnd::Aborted;
    return std::nullopt;
}

// A fatal error in a handler that a wait served ends the program at once: the waiting procedure is
// unwound too, rather than told of a time-out and left to write its rows, log lines and bytes.
bool programEnding() {
    platform::EndProgram::unwindIfRequested();
    return platform::EndProgram::requested();
}

} // namespace

WaitEnd waitUntil(const std::function<bool()>& done, int limitMs, WaitOn on,
                  std::initializer_list<QObject*> wakers) {
    // The condition goes before the flags, so finished work counts as Condition even when a stop
    // is already set.
    if (done()) return WaitEnd::Condition;
    if (auto f = flagEnd(on)) return *f;
    if (limitMs <= 0) return WaitEnd::TimeLimit;

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    WaitEnd result = WaitEnd::TimeLimit;
    bool finished = false;
    auto check = [&] {
        // Signals may still arrive between quit and the loop's return; they must not change the
        // result.
        if (finished) return;
        if (platform::EndProgram::requested()) {
            result = WaitEnd::Stopped;
        } else if (done()) {
            result = WaitEnd::Condition;
        } else if (auto f = flagEnd(on)) {
            result = *f;
        } else if (clock.elapsed() >= limitMs) {
            result = WaitEnd::TimeLimit;
        } else {
            return;
        }
        finished = true;
        loop.quit();
    };

    QTimer poll;
    // The early return above keeps limitMs at 1 or more, which clamp needs as its upper bound; a 4
    // ms limit polls every 4 ms, not 10.
    poll.setInterval(std::clamp(linkTiming().pollMs, 1, limitMs));
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, check);
    deadline.start(limitMs);
    for (QObject* w : wakers) {
        // A null waker, or one that is no QIODevice, is skipped and the wait relies on polling.
        if (auto* dev = qobject_cast<QIODevice*>(w)) {
            QObject::connect(dev, &QIODevice::readyRead, &loop, check);
            QObject::connect(dev, &QIODevice::bytesWritten, &loop, check);
            QObject::connect(dev, &QIODevice::aboutToClose, &loop, check); // a port that was lost
        }
    }
    loop.exec();
    if (programEnding()) return WaitEnd::Stopped;
    return result;
}

WaitEnd pauseFor(int ms, WaitOn on) {
    const WaitEnd end = waitUntil([] { return false; }, ms, on);
    return end;
}

void pumpEventsOnce() {
    QCoreApplication::processEvents();
    (void)programEnding();
}

} // namespace comms
