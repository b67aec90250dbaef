#pragma once

#include "runstate/comms_t.h"

#include <QByteArray>
#include <cstdint>
#include <functional>

// The receive conversation every retrieval runs through, and the two link tests built on it.
// Results: 1 all received, -1 the job refused with EOT, -2 no answer, -4 the handler stopped it,
// 0 any other failure; the on-line status check adds -6.
namespace comms {

int16_t establishRecvComms(comms_t& ct, int16_t Handler, bool gettingFDS = false,
                           bool ResetProgressForm = true);
int16_t establishLoopBackComms(comms_t& ct);
int16_t registerCommsTest(comms_t& ct);
int16_t CheckOnLineStatus(comms_t& ct, int16_t discernmentCode);
int16_t registerOnLineStatusCheck(comms_t& ct, int16_t discernmentCode);

// The numbered record handlers belong to the retrieval subsystem, which installs its dispatcher
// here; 0 goes on, anything else stops the receive. Until then handler numbers above 46 stop
// and the others accept every packet.
using RecordHandlerDispatch =
    std::function<int16_t(comms_t& ct, int16_t handler, int32_t index, const QByteArray& packet)>;
void setRecordHandlerDispatch(RecordHandlerDispatch dispatch);

} // namespace comms
