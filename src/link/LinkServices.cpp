/*
 * Keeps one process-wide table of replaceable services; an empty hook falls back to option 31,
 * read on each call.
 */
#include "link/LinkServices.h"

#include "base/Config.h"

namespace comms {

LinkServices& linkServices() {
    static LinkServices services;
    return services;
}

bool synchronousTcpipComms() {
    const auto& hook = linkServices().synchronousTcpipComms;
    return hook ? hook() : startup::getConfig(31).toBool();
}

} // namespace comms
