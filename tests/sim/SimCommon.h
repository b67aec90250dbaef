#pragma once

// The simulated register and modem that tests talk to. Written from what a register does on the
// wire, apart from the program's own framing code, so that the two check each other.
namespace sim {}
