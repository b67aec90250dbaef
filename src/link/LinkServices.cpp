#include "link/LinkServices.h"

namespace comms {

LinkServices& linkServices() {
    static LinkServices services;
    return services;
}

} // namespace comms
