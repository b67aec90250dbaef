/*
 * Installs a record handler that notes every packet in the live HandlerLog, found through one
 * shared pointer, so only one log can be in use at a time.
 */
#include "link2_helpers.h"

namespace {
HandlerLog* current = nullptr;
}

HandlerLog::HandlerLog() {
    current = this;
    comms::setRecordHandlerDispatch([](comms::comms_t&, comms::HandlerId, int32_t index,
                                       const QByteArray& packet) {
        current->packets.append(packet);
        current->indexes.append(index);
        return index == current->stopAt ? comms::HandlerVerdict::stopTransfer : comms::HandlerVerdict::goOn;
    });
}

HandlerLog::~HandlerLog() {
    // The handler uses the pointer unchecked, so it is removed before the pointer is cleared.
    comms::setRecordHandlerDispatch({});
    current = nullptr;
}
