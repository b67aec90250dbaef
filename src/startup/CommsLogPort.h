#pragma once

#include "database/NonCommsLog.h"

#include <QString>

#include <functional>

// The comms log as the start-up hands it to the link layer: the database layer's log file.
namespace startup {

struct CommsLogPort {
    std::function<bool()> isOpen;                       // commsLogOpen
    std::function<void()> open;                         // OpenTheLogFile
    std::function<void()> close;                        // CloseTheLogFile
    std::function<void(const QString& line)> writeLine; // one line, CR LF added
};

const CommsLogPort& commsLog();

} // namespace startup
