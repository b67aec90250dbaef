#pragma once

#include <functional>

// Services of other subsystems that the link asks for; a test may put its own in their place.
namespace comms {

struct LinkServices {
    std::function<bool()> synchronousTcpipComms;
};

LinkServices& linkServices();

// Option 31 "Synchronous TCPIP Comms" of the options file.
bool synchronousTcpipComms();

} // namespace comms
