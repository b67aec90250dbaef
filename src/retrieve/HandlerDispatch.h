#pragma once

#include "link/HandlerIds.h"
#include "link/ReceiveResults.h"
#include "runstate/comms_t.h"

#include <QByteArray>

#include <cstdint>

// The receive dispatcher: the one place where the link's receive loop hands a packet to a numbered
// record handler of this subsystem, of the sales subsystem or of the touch-screen keyboard.
namespace retrieve {

// A record handler: goOn, or stop the transfer (setting lastLinkError first when it has a reason to
// report).
using RecordHandler = comms::HandlerVerdict (*)(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// Runs handler `Handler` on the packet: stopTransfer for a number outside 0 to 46, and for a number
// whose handler is not installed (with lastLinkError errNoRecordHandler); number 0 accepts every packet.
comms::HandlerVerdict handler_dispatch(comms::comms_t& ct, comms::HandlerId Handler, int32_t packet,
                                       const QByteArray& buf);

// The sales and keyboard subsystems install their handlers by number at start-up; nullptr empties
// an entry. Numbers outside 1 to 46 are ignored.
void registerRecordHandler(comms::HandlerId id, RecordHandler handler);
RecordHandler recordHandler(comms::HandlerId id);

// Fills this subsystem's entries and hands handler_dispatch to the receive loop.
void installRetrievalHandlers();

// Time spent in the record handlers and in the commits of the retrieve sections, for the benchmark
// and the trace: the program's own share of a retrieval, apart from the wire and its pauses.
struct HandlingTime {
    int64_t handlerNs = 0; // inside the handlers, their row inserts included
    int64_t insertNs = 0;  // of which the inserts of the transfer's rows
    int64_t commitNs = 0;
    int64_t packets = 0;
};
HandlingTime& handlingTime();

} // namespace retrieve
