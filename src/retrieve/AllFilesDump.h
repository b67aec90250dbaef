#pragma once

#include "link/ReceiveResults.h"
#include "retrieve/RetrieveSection.h"
#include "runstate/comms_t.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The all-files dump: a register's directory, every file it lists and its RAM tables C0h to FEh,
// written as text to the dump file that the all-files send reads back.
namespace retrieve {

inline constexpr int32_t errOutputAppending = 31; // lastLinkError: the output file is in append mode

// The progress texts of the dump: its stage and the request under way.
inline QString stageLabel;
inline QString dumpStepText;

// Writes the dump into the open output file (createOutputFile on ioFilePath), which it leaves open.
// True when the directory and every file came (a file or directory the register refused with EOT is
// passed over) and every table request ended with an answer or a refusal.
[[nodiscard]] bool suck_Tavik_register(comms::comms_t& ct);

// Handlers 33 (and 37) and 34: one file section, one table section.
comms::HandlerVerdict suckFdsFile_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);
comms::HandlerVerdict suckFdsTable_handler(comms::comms_t& ct, int32_t packet, const QByteArray& buf);

// The dump of the register of `ct` into "Suck" + its number + ".txt" in the current folder. The new
// file takes the place of the earlier one only when the dump completed; otherwise that one stays.
[[nodiscard]] bool dumpAllFiles(comms::comms_t& ct);

// The Retrieve run's "All ECR Files" section, offered on the 370, 360, 390, 380, 890 and 5800.
RetrieveSection allFilesSection();

} // namespace retrieve
