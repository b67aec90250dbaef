#pragma once

#include <functional>

// Services of other subsystems that the link asks for, installed by their owners at start.
namespace comms {

struct LinkServices {
    // Option 31 "Synchronous TCPIP Comms" of the options file (false until installed).
    std::function<bool()> synchronousTcpipComms;
};

LinkServices& linkServices();

} // namespace comms
