#include "link2_helpers.h"

namespace {
HandlerLog* current = nullptr;
}

HandlerLog::HandlerLog() {
    current = this;
    comms::setRecordHandlerDispatch([](comms::comms_t&, int16_t, int32_t index, const QByteArray& packet) {
        current->packets.append(packet);
        current->indexes.append(index);
        return int16_t(index == current->stopAt ? 1 : 0);
    });
}

HandlerLog::~HandlerLog() {
    comms::setRecordHandlerDispatch({});
    current = nullptr;
}
