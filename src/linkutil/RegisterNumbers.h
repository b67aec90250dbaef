#pragma once

#include "base/NumberTexts.h"

#include <QString>

#include <cstdint>

// The check of a register number. It logs what it refuses in debugging mode, so it sits above the
// comms log; the number texts it builds on are in base/NumberTexts.h.
namespace linkutil {

enum regno_type_t : int32_t { regnoNumber = 0, regnoIpAddress = 1, regnoInvalid = 2 };

// True for one to six digits (1..999999) or a dotted IPv4 address; regnoType says which.
[[nodiscard]] bool verifyRegisterNumber(const QString& regno, regno_type_t& regnoType,
                                        bool isNetMask = false);

// The register in table form (RNFormat) as file names hold it: "Suck000000.txt", "20240105R0000000X.CSV".
// Empty when the text holds anything but digits and dots, which could lead the name out of its folder.
// Every stored register number passes, 000000 included.
QString registerFilePart(const QString& register_number);

} // namespace linkutil
