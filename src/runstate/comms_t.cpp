#include "runstate/comms_t.h"

#include "errortrap/FailSafeHooks.h"
#include "runstate/CommsTrace.h"

namespace runstate {
namespace {

// Every program that uses the comms record gets its dump in the error report.
const bool commsTraceRegistered = [] {
    errortrap::setCommsTraceWriter([](QTextStream& out) { fsCommsTrace(TlCt, out); });
    return true;
}();

} // namespace

comms_t::comms_t() {
    (void)commsTraceRegistered;
}
comms_t::~comms_t() = default;
comms_t::comms_t(comms_t&&) noexcept = default;
comms_t& comms_t::operator=(comms_t&&) noexcept = default;

} // namespace runstate
