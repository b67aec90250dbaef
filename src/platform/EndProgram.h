#pragma once

#include <functional>

// Ending the program at once, from anywhere. The handler decides what "end" means (the program
// leaves its event loops; a test records it); the call then unwinds the caller with ProgramEnded,
// which the application's event dispatch and main() catch, so no code after the call runs.
namespace platform {

struct ProgramEnded {
    int exitCode = 0;
};

class EndProgram {
public:
    using Handler = std::function<void(int exitCode)>;

    [[noreturn]] static void now(int exitCode = 0);
    // Once the end was asked, unwinds the caller as now() does, so that a procedure whose wait served
    // the handler that ended the program takes no further step. While an exception unwinds already (a
    // wait in a destructor) it returns, and the caller ends its wait at once.
    static void unwindIfRequested();
    static void setHandler(Handler h);
    static bool requested();
    static int exitCode();
    static void reset(); // for tests: forget an earlier request
};

} // namespace platform
