#pragma once

#include "link/ReceiveResults.h"
#include "runstate/FDSEntry.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QList>

#include <cstdint>

// The file directory as the all-files dump and the all-files send read it: record handler 32 takes each
// directory packet ("/HDR1/" header of one file) into one of two lists.
namespace retrieve {

// The directory of the register being dumped, or of the dump being sent back; the highest index in use
// stands in the count (-1 when empty).
inline QList<linkutil::FDSEntry> suckFdsEntries;
inline int32_t suckFdsCount = -1;
// The directory of the all-files send's target register.
inline QList<linkutil::FDSEntry> registerFdsEntries;
inline int32_t registerFdsCount = -1;
// 0: the handler fills suckFdsEntries and writes the dump's directory line; 1: registerFdsEntries only.
inline int16_t useRegisterFds = 0;

// Handler 32. goOn; a packet that is no file header (or holds more than 79 fields) stops the
// receive with lastLinkError 56.
comms::HandlerVerdict suckFds_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

} // namespace retrieve
