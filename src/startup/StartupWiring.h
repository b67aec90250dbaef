#pragma once

// Sets, once at start-up, the few interfaces through which a lower layer asks a higher one: the
// error report's database version, the database's register deletion (the link helpers' deletion),
// and the register that the comms log header names (the comms record's).
namespace startup {

void installStartupServices();

} // namespace startup
