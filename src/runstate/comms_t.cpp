#include "runstate/comms_t.h"

#include "errortrap/FailSafeHooks.h"
#include "runstate/CommsTrace.h"

namespace comms {
namespace {

// Every program that uses the comms record gets its dump in the error report.
const bool commsTraceRegistered = [] {
    fs::setCommsTraceWriter([](QTextStream& out) { fsCommsTrace(TlCt, out); });
    return true;
}();

} // namespace

comms_t::comms_t() {
    (void)commsTraceRegistered;
}
comms_t::~comms_t() = default;
comms_t::comms_t(comms_t&&) noexcept = default;
comms_t& comms_t::operator=(comms_t&&) noexcept = default;

PacketLimits packetLimitsFor(int regtype) {
    switch (regtype) {
    case 107:
    case 120:
    case 130:
    case 160:
    case 244:
    case 254:
    case 360:
    case 380:
    case 872:
    case 890:
    case 891:
    case 5800:
    case 5801:
    case 5899:
        return {990, 4};
    default:
        return {242, 2};
    }
}

} // namespace comms
