#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

// The one way the link waits: a local event loop that keeps the GUI alive, woken by the devices'
// readyRead/bytesWritten or a short timer, and ended by its condition, its time limit, or a flag.
namespace comms {

enum class WaitEnd { Condition, TimeLimit, Stopped, Aborted };

struct WaitOn {
    bool stopComms = true;   // end when bStopComms is set
    bool modemAbort = false; // end when modemAbort is set
};

// Pumps events until `done()` is true, `limitMs` have passed, or a watched flag is set. The
// condition is looked at first, so a wait whose condition already holds returns at once. Once the
// program's end was asked, every wait (and pumpEventsOnce) unwinds its caller with
// platform::ProgramEnded; one that runs while an exception unwinds returns Stopped at once.
WaitEnd waitUntil(const std::function<bool()>& done, int limitMs, WaitOn on = {},
                  std::initializer_list<QObject*> wakers = {});

// Pumps events for `ms` (a pause the protocol asks for); ends early only on a watched flag.
WaitEnd pauseFor(int ms, WaitOn on = {false, false});

// Serves the events waiting now, once.
void pumpEventsOnce();

} // namespace comms
