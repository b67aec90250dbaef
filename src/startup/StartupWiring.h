#pragma once

// Hands the start-up's services to the subsystems that ask for them through hooks of their own.
namespace startup {

void installStartupServices();

} // namespace startup
