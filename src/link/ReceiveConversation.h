#pragma once

#include "link/HandlerIds.h"
#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

// The receive conversation every retrieval runs through, and the two link tests built on it; their
// results are LinkResults (the on-line status check alone gives noStatusMatch).
namespace comms {

LinkResult establishRecvComms(comms_t& ct, HandlerId Handler, bool gettingFDS = false,
                              bool ResetProgressForm = true);
LinkResult establishLoopBackComms(comms_t& ct);
LinkResult registerCommsTest(comms_t& ct);
LinkResult CheckOnLineStatus(comms_t& ct, int16_t discernmentCode);
LinkResult registerOnLineStatusCheck(comms_t& ct, int16_t discernmentCode);

// The numbered record handlers belong to the retrieval subsystem, which installs its dispatcher
// here; goOn goes on, anything else stops the receive. Until then handler numbers above 46 stop
// and the others accept every packet.
using RecordHandlerDispatch =
    std::function<HandlerVerdict(comms_t& ct, HandlerId handler, int32_t index, const QByteArray& packet)>;
void setRecordHandlerDispatch(RecordHandlerDispatch dispatch);

} // namespace comms
