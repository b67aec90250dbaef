/*
 * Keeps one process-wide record of a requested end. The first now() stores its code and runs the
 * handler, or leaves the event loops when none is set; the call then throws ProgramEnded, which
 * unwindIfRequested() raises again in code that was waiting meanwhile.
 */
#include "platform/EndProgram.h"

#include <QCoreApplication>

#include <exception>

namespace platform {

namespace {
struct State {
    EndProgram::Handler handler;
    bool requested = false;
    int code = 0;
};
State& state() {
    static State s;
    return s;
}
} // namespace

void EndProgram::now(int exitCode) {
    auto& s = state();
    if (!s.requested) {
        // Set before the handler runs, so a now() called from inside the handler only throws and
        // does not run it again.
        s.requested = true;
        s.code = exitCode;
        if (s.handler)
            s.handler(exitCode);
        else
            QCoreApplication::exit(exitCode); // leaves every running event loop
    }
    throw ProgramEnded{exitCode};
}

void EndProgram::unwindIfRequested() {
    if (state().requested && std::uncaught_exceptions() == 0) throw ProgramEnded{state().code};
}

void EndProgram::setHandler(Handler h) {
    state().handler = std::move(h);
}
bool EndProgram::requested() {
    return state().requested;
}
int EndProgram::exitCode() {
    return state().code;
}
void EndProgram::reset() {
    state().requested = false;
    state().code = 0;
}

} // namespace platform
